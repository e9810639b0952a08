// What the main window keeps for the display of a statement from one click to the next: the layouts
// and the scroll a display holds back until it ends, what the last layout was made from, and the
// year's lists the transaction dialog and the Members item need, each read again only once it may
// have changed.
#pragma once

#include "datastore/SharedLists.h"
#include "statement/CashAccount.h"
#include "statement/RowActions.h"
#include "statement/StatementSearch.h"

#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/wxsqlite3.h>

class TransactionListCtrl;
class wxWindow;

class StatementDisplay {
public:
    // The frame whose layouts are held back, and its statement list pointer (null until a base
    // opens; read at each use, as the list is made later than the frame).
    StatementDisplay(wxWindow& frame, TransactionListCtrl* const& list) : m_frame(frame), m_list(list) {}
    StatementDisplay(const StatementDisplay&) = delete;
    StatementDisplay& operator=(const StatementDisplay&) = delete;

    // A display asks for the frame's layout at each of its steps (captions, hint, balances, the
    // bank-statement period). Each layout sizes every control again and makes GTK repaint the
    // list, so a display takes them as one, at its end, and scrolls to the last line there, once
    // the list has its final size. A message shown on the way lets the frame lay itself out while it
    // is up (MessageShown).
    class LayoutBatch {
    public:
        explicit LayoutBatch(StatementDisplay& display) : m_display(display) { ++m_display.m_batch; }
        ~LayoutBatch() {
            if (--m_display.m_batch == 0) m_display.Flush();
        }
        LayoutBatch(const LayoutBatch&) = delete;
        LayoutBatch& operator=(const LayoutBatch&) = delete;

    private:
        StatementDisplay& m_display;
    };

    // While a message shown in the middle of a display is up: the frame is laid out first, then
    // lays itself out as its own events ask until the message is answered (GTK gives some labels
    // their final size only once they are realised, and the frame measures them again then), so
    // that the user reads the message over a finished window, not a half laid out header.
    class MessageShown {
    public:
        explicit MessageShown(StatementDisplay& display) : m_display(display), m_batch(display.m_batch) {
            m_display.Flush();
            m_display.m_batch = 0;
        }
        ~MessageShown() { m_display.m_batch = m_batch; }
        MessageShown(const MessageShown&) = delete;
        MessageShown& operator=(const MessageShown&) = delete;

    private:
        StatementDisplay& m_display;
        int m_batch;
    };

    // True when a batch is open: the frame's layout is then noted as wanted and not made.
    bool HoldLayout();
    // Called by the frame after each layout it made: what it was made from.
    void NoteLayout();
    // False when a layout now would give what the last one gave (LayoutPrint.h).
    bool LayoutWouldChange() const;
    // Lays out what the batch held back, when anything that counts changed, and makes the scroll
    // it waited for.
    void Flush();
    // The statement list shows its last line: now, or once the batch lays the frame out.
    void ScrollToEnd();

    // After a savings, loan or association display: the year's lists the transaction dialog
    // needs (ledger numbers, third parties, card numbers) are read again, once, when it next opens.
    // Read at the click, 20,000 third parties would cost each click after any write.
    void YearListsChanged() { m_ledgerNumbersToRead = m_thirdPartiesToRead = true; }
    // After a write that may have given a card or a name (an association's session): the third
    // parties and card numbers only.
    void ThirdPartiesChanged() { m_thirdPartiesToRead = true; }
    // The ledger numbers the year uses (the dialog checks a new number against them and adds to
    // them); read from the year when they are due and the file is open.
    wxArrayString& LedgerNumbersInUse(wxSQLite3Database* yearDb);
    // The year's third parties and card numbers into the lists, when they are due and the file is
    // open; the table is read again only once the file or the lists changed (ThirdPartiesOfYear),
    // so that another program's new names are seen.
    void ReadThirdPartiesWhenDue(wxSQLite3Database* yearDb, OpenYearThirdParties& thirdParties,
                                 wxArrayString& cardNumbers);
    // Whether the year records a membership fee, and whether a third party holds a member card:
    // asked of the file again only once it may have changed.
    bool HasMembershipFees(wxSQLite3Database& yearDb) { return m_membershipFees.Has(yearDb); }
    bool HasMemberCards(wxSQLite3Database& yearDb) { return m_memberCards.Has(yearDb); }

    // The search in the statement.
    StatementSearch search;
    // The other year's file while the bank-statement view lists its rows (January's view of last
    // December): the marks are written there.
    std::unique_ptr<wxSQLite3Database> viewDatabase;
    // While set, a failed move of the shown account's rows across the cut-off is not shown: the
    // opening, whose posting of the due rows failed for the same cause, says once what stayed
    // pending.
    bool moveFailuresToldByOpening = false;
    // The row actions: the line the row menu belongs to and its bounds in the list, and the last
    // deletion with the file it was made in, for Undo.
    long clickedRow = -1;
    wxRect clickedRowRect;
    // While a key of the list acts on its current row: the row's dialog then leaves the row chosen,
    // for the keys to go on from it, where the mouse's right click leaves none.
    bool rowByKeys = false;
    // The row a command let go (a mark set by Space, the row of a dialog the mouse opened), for the
    // next arrow to go on from; -1 once a key came.
    long rowLetGo = -1;
    RowActions::DeletedRows lastDeletion;
    wxString lastDeletionFile;

private:
    wxWindow& m_frame;
    TransactionListCtrl* const& m_list;
    int m_batch = 0;
    bool m_layoutWanted = false;
    bool m_scrollToEndWanted = false;
    std::vector<int> m_layoutPrint;
    wxSize m_layoutClientSize;

    bool m_ledgerNumbersToRead = false;
    wxArrayString m_ledgerNumbers;
    YearAnswer m_membershipFees{::HasMembershipFees};
    YearAnswer m_memberCards{::HasMemberCards};
    bool m_thirdPartiesToRead = false;
    ThirdPartiesOfYear m_thirdParties;
};
