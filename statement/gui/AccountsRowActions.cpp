// The main window's side of the statement's row actions: the right click and its menus, the
// selection total, delete or move through the read-only view of the row, Undo, and the openers of
// the transaction dialog. The rules and the writes are RowActions'; the window copies the
// statement model to its widgets afterwards.
#include "mainframe/gui/Accounts.h"
#include "statement/gui/StatementDisplay.h"

#include "common/gui/TransactionList.h"
#include "entry/MoveOrDeleteRules.h"
#include "entry/gui/CompositeAmount.h"
#include "entry/gui/MoveOrDeleteMovement.h"
#include "mainframe/FrameIds.h"
#include "statement/RowActions.h"
#include "statement/gui/RowMenu.h"
#include "statement/gui/StatementList.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/wxsqlite3.h>

namespace {

// One picker serves the whole program. It is created on first use and stays empty until
// SetRowMenuPicker stores one, which leaves the native popup in charge.
RowMenuPicker& Picker() {
    static RowMenuPicker picker;
    return picker;
}

} // namespace

// Returns the id of the chosen item, or wxID_NONE when the native popup is dismissed, so callers
// compare with the ids they offered.
int PickFromRowMenu(wxWindow* owner, wxMenu& menu, const wxPoint& at) {
    if (Picker()) return Picker()(owner, menu, at);
    return owner->GetPopupMenuSelectionFromUser(menu, at);
}

// Hands back the picker that was in place so that the caller can restore it later; setting an
// empty one brings the native popup back.
RowMenuPicker SetRowMenuPicker(RowMenuPicker picker) {
    RowMenuPicker previous = std::move(Picker());
    Picker() = std::move(picker);
    return previous;
}

// Turns a right click into one action according to the zone that was hit. The row is remembered
// first, because the menu commands that follow carry no row of their own.
void Accounts::OnStatementRightClick(wxListEvent& event) {
    const long line = event.GetIndex();
    const wxPoint at = event.GetPoint();
    CloseFloatingWindows();
    if (!StatementList || !YearDatabase || !YearDatabase->IsOpen()) return;
    if (line < 0 || line >= m_statement.LineCount()) return;
    // OnDeleteOrMove and OnModifyTransaction act on this row.
    m_display->clickedRow = line;

    const RowActions::ClickZone zone = RowActions::ZoneOfClick(StatementClickAt(*this, line, at.x));
    // DeleteOrMoveCashRow places its dialog from this rectangle, which is in the list's client
    // coordinates.
    if (zone != RowActions::ClickZone::TotalsToDateMenu) StatementList->GetItemRect(line, m_display->clickedRowRect);

    switch (zone) {
    case RowActions::ClickZone::TotalsToDateMenu:
        OfferTotalsToDateRemoval(at);
        break;
    case RowActions::ClickZone::SelectionTotal:
        ShowSelectionTotal();
        break;
    case RowActions::ClickZone::NotModifiable:
        wxMessageBox(_("Account is not modifiable"), _("Message"), wxOK, this);
        break;
    case RowActions::ClickZone::ToggleMark:
        // The toggle is the whole answer: it clears the selection and opens no menu, which the
        // next right click would otherwise meet on the row ticked before.
        ToggleReconciliation(line);
        break;
    case RowActions::ClickZone::RowMenu:
        // True means the click has been answered, by a question or an error message, and the row
        // menu must not open as well.
        if (m_statement.Kind() == StatementKind::Cash && OfferShareAccountOf(line)) break;
        OfferRowMenu(line, at, CommandChosenAhead(event));
        break;
    case RowActions::ClickZone::ShowComposite:
        ShowCompositeOf(line);
        break;
    case RowActions::ClickZone::Nothing:
        break;
    }
}

void Accounts::OfferTotalsToDateRemoval(const wxPoint& at) {
    wxMenu menu;
    menu.Append(frameid::DeleteOrMoveRow, _("Delete"));
    if (PickFromRowMenu(StatementList, menu, at) != frameid::DeleteOrMoveRow) return;
    // The totals line is taken out of the model with no database involved; when there was none to
    // remove, the list is not redrawn.
    if (!m_statement.RemoveTotalsToDateLine()) return;
    ShowStatementLines();
}

// Offers the commands of a transaction row and runs the chosen one through the window's ordinary
// menu handling.
void Accounts::OfferRowMenu(long line, const wxPoint& at, int chosenByKey) {
    if (line < 0 || line >= m_statement.LineCount() || m_statement.KindOf(line) != LineKind::Transaction)
        return;
    wxMenu menu;
    menu.Append(frameid::ModifyRow, _("Modify/Repeat"));
    menu.Append(frameid::DeleteOrMoveRow, _("Delete/Move"));
    // A command already chosen by key skips the popup; wxID_NONE means that the user still has to
    // be asked.
    const int chosen = chosenByKey != wxID_NONE ? chosenByKey : PickFromRowMenu(StatementList, menu, at);
    if (chosen != frameid::ModifyRow && chosen != frameid::DeleteOrMoveRow) return;
    // A command chosen by key has not gone through the popup, which would refuse a disabled item,
    // so the state is checked here.
    if (!menu.IsEnabled(chosen)) return;
    wxCommandEvent run(wxEVT_MENU, chosen);
    run.SetEventObject(this);
    // The handler runs before this call returns, while clickedRow still names the row that was
    // clicked.
    ProcessWindowEvent(run);
}

// Returns true when the click needs no further answer: the row is the cash side of a share
// operation, whether or not the user switches, or reading it failed. False lets the caller open
// the row menu.
bool Accounts::OfferShareAccountOf(long line) {
    std::optional<MovementRow> row;
    bool shareSide = false;
    try {
        row = RowActions::StoredRowOf(*YearDatabase, m_statement, line);
        // A row that is not found in the file leaves shareSide false, so the ordinary menu is
        // offered for it.
        shareSide = row && RowActions::IsShareCashSide(*YearDatabase, *row);
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(_("Database Error") + "\n\n" + e.GetMessage(), _("Message"), wxOK, this);
        return true;
    }
    if (!shareSide) return false;
    wxString question = _("This transaction cannot be modified directly since it is a result of a Stocks "
                          "transaction in account '*'.\n\nSwitch to '*'?");
    // Replace changes all occurrences, so the account is named in both sentences of the question.
    // On such a row, tier holds the share account's name.
    question.Replace("*", row->tier);
    if (wxMessageBox(question, wxString(), wxYES_NO, this) == wxYES) ShowChosenAccount(row->tier);
    return true;
}

void Accounts::ShowCompositeOf(long line) {
    try {
        const std::optional<MovementRow> row = RowActions::StoredRowOf(*YearDatabase, m_statement, line);
        if (!row) return;
        // The amount stands in column 6 or column 7; the second is read when the first is empty.
        wxString total = m_statement.CellText(line, 6);
        if (total.empty()) total = m_statement.CellText(line, 7);
        ShowCompositeAmountReadOnly(this, *YearDatabase, "Mouvements", row->compte, row->note, total,
                                    m_statement.CellText(line, 9), ApplicationFont,
                                    &SharedLists.termsTranslated, &SharedLists.termsEnglish,
                                    General.preferences.separatorComma);
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(_("Database Error") + "\n\n" + e.GetMessage(), _("Message"), wxOK, this);
    }
}

void Accounts::ShowSelectionTotal() {
    std::vector<std::pair<wxString, wxString>> texts;
    for (long line = StatementList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); line >= 0;
         line = StatementList->GetNextItem(line, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        texts.emplace_back(StatementList->GetItemText(line, 6), StatementList->GetItemText(line, 7));
    // The cells are read back as text, so the separator used to parse them must be the one they
    // were written with; the totals are formatted with it too.
    const bool comma = General.preferences.separatorComma;
    const RowActions::SelectionTotals totals = RowActions::AddSelection(texts, comma);
    wxMessageBox(RowActions::SelectionTotalMessage(
                     totals,
                     _("Total = %s \n\nTotal debits = %s \nTotal credits = %s \n\nClick any line to "
                       "remove selection"),
                     comma),
                 _("Message"), wxOK, this);
}

void Accounts::OnDeleteOrMove(wxCommandEvent&) {
    if (!StatementList || !YearDatabase || !YearDatabase->IsOpen()) return;
    // The row was stored at an earlier click and the statement may have been refilled since, so it
    // is checked against the present line count.
    const long line = m_display->clickedRow;
    if (line < 0 || line >= m_statement.LineCount()) return;
    // Tested before the kind of account, since this line goes without a dialog or a database write
    // in share and cash statements alike.
    if (line == m_statement.TotalsToDateLine()) {
        if (m_statement.RemoveTotalsToDateLine()) ShowStatementLines();
        return;
    }
    // A share row's deletion and move belong to the share statement's own actions.
    if (m_statement.Kind() == StatementKind::Shares) {
        DeleteOrMoveShareRow(line);
        return;
    }
    // An inactive account keeps its rows, and statements of other kinds have no deletion here.
    if (m_statement.Kind() != StatementKind::Cash || !AccountActive) return;
    DeleteOrMoveCashRow(line);
}

// Reads the stored row again, lets the user choose in a modal view, then deletes or moves it. The
// row read here, not the list's text, is what Delete and Move receive.
void Accounts::DeleteOrMoveCashRow(long line) {
    std::optional<MovementRow> row;
    try {
        row = RowActions::StoredRowOf(*YearDatabase, m_statement, line);
        // No message is needed: the right click already offers to switch to the share account for
        // such a row.
        if (row && RowActions::IsShareCashSide(*YearDatabase, *row)) return;
    } catch (const wxSQLite3Exception&) {
        // A failed read is treated like a missing row, so both end in the one message below.
        row.reset();
    }
    if (!row) {
        wxMessageBox(_("Database Error\n\nTransaction not deleted"), _("Message"), wxOK, this);
        return;
    }

    // A move needs an account besides the row's own. With a single cash account the view gets an
    // empty source and no list.
    const bool otherAccounts = SharedLists.cashAccounts.GetCount() >= 2;
    MoveOrDeleteMovement view(this, _("Move or Delete Movement"));
    MoveOrDeleteMovementDTX& data = view.Data;
    data.YearConnection = YearDatabase.get();
    data.SourceAccount = otherAccounts ? row->compte : wxString();
    // The view is given a pointer to the shared list, which has to stay in place while the dialog
    // is open.
    data.OfferedAccounts = otherAccounts ? &SharedLists.cashAccounts : nullptr;
    data.AccountTypeText = DisplayedAccountType;
    data.DialogFont = ApplicationFont;
    // The dialog is placed in screen coordinates: its top follows the clicked row and its left
    // edge the third party column.
    const wxPoint rowTop = StatementList->ClientToScreen(m_display->clickedRowRect.GetTopLeft());
    data.AnchorX = StatementList->ClientToScreen(wxPoint(ThirdPartyColumnLeft, 0)).x;
    data.AnchorY = rowTop.y;
    data.RowHeight = m_display->clickedRowRect.GetHeight();
    data.CommaSeparator = General.preferences.separatorComma;
    data.DateText = m_statement.CellText(line, 1);
    data.AmountLabel = _("Amount");
    data.InstrumentLabel = _("Instrument");
    data.PartyLabel = _("Party");
    data.OperationText = m_statement.CellText(line, 4);
    data.PartyText = row->tier;
    data.AmountText = row->montant;
    data.CategoryText = m_statement.CellText(line, 9);
    data.NoteText = row->note;
    const int result = view.ShowModal();

    if (result == kMoveOrDeleteDelete) {
        RowActions::DeletionOutcome outcome;
        try {
            outcome = RowActions::Delete(*YearDatabase, *row);
        } catch (const wxSQLite3Exception&) {
            // An empty outcome brings an exception to the same test as a deletion that removed
            // nothing, and the previous undo is kept in both cases.
            outcome = RowActions::DeletionOutcome();
        }
        if (outcome.deleted.empty()) {
            wxMessageBox(_("Database Error\n\nTransaction not deleted"), _("Message"), wxOK, this);
            return;
        }
        // Replaces what an earlier deletion left, so Undo reaches back one deletion.
        m_display->lastDeletion = outcome.deleted;
        m_display->lastDeletionFile = OpenYearFile;
        UndoButton->Enable();
        // Either the statement is read again from the file or the one line is taken out of what is
        // shown.
        if (outcome.refillNeeded)
            RefillStatement(m_statement.Account(), wxString(), false);
        else
            AdjustTotalsOnRemoval(line);
        Layout();
        Refresh();
        // The report commands follow what the year now holds, before any message is read.
        UpdateReportAvailability(*YearDatabase);
        // An empty name means that no matching row in another account was deleted.
        if (!outcome.twinAccount.empty()) {
            wxString message = _("The corresponding transaction in account '*' was also deleted.");
            message.Replace("*", outcome.twinAccount);
            wxMessageBox(message, _("Message"), wxOK, this);
        }
    } else if (result == kMoveOrDeleteMove) {
        const wxString target = view.Data.TargetAccount;
        int moved = 0;
        try {
            moved = RowActions::Move(*YearDatabase, *row, target);
        } catch (const wxSQLite3Exception&) {
            // Zero stands for both an exception and a move that found nothing to change.
            moved = 0;
        }
        // The rows Undo would write back may have moved meanwhile: a move ends the undo.
        m_display->lastDeletion = RowActions::DeletedRows();
        // This comes before the result is tested, so a failed move ends the undo too.
        UndoButton->Disable();
        if (moved == 0) {
            wxMessageBox(_("Database Error\n\nTransaction not moved"), _("Message"), wxOK, this);
            return;
        }
        // For this account a moved row is gone just as a deleted one is, so the totals are
        // adjusted in the same way.
        AdjustTotalsOnRemoval(line);
        Layout();
        Refresh();
        UpdateReportAvailability(*YearDatabase);
        wxString message = _("Transaction transferred to account '*'");
        message.Replace("*", target);
        wxMessageBox(message, _("Message"), wxOK, this);
    } else {
        // Let go as the Modify path lets go of its row: by keys the row stays chosen, so that the next
        // arrow moves on from it.
        LeaveRowAfterDialog(*this, line);
    }
}

// Puts the last deletion back, once: the button and the stored rows are cleared before the write,
// so a failed restore cannot be tried again.
void Accounts::OnUndo(wxCommandEvent&) {
    CloseFloatingWindows();
    UndoButton->Disable();
    // This has to be a copy, because the next statement empties the member it comes from.
    const RowActions::DeletedRows deleted = m_display->lastDeletion;
    m_display->lastDeletion = RowActions::DeletedRows();
    // The deletion belongs to the file it was made in.
    if (deleted.empty() || !YearDatabase || !YearDatabase->IsOpen() || m_display->lastDeletionFile != OpenYearFile)
        return;
    try {
        RowActions::Restore(*YearDatabase, deleted);
    } catch (const wxSQLite3Exception&) {
        wxMessageBox(_("Database Error\n\nThe deleted transaction could not be restored"), _("Message"), wxOK,
                     this);
        return;
    }
    // The user may have moved to another account since the deletion, so the account that got its
    // rows back is shown.
    ShowChosenAccount(deleted.account);
}

void Accounts::OnNewTransaction(wxCommandEvent&) {
    CloseFloatingWindows();
    // An inactive account, cash or share, takes no new transaction.
    if (!AccountActive && (SharesStatementShown || m_statement.Kind() == StatementKind::Cash)) {
        wxMessageBox(_("Account is not modifiable"), _("Message"), wxOK, this);
        return;
    }
    if (SharesStatementShown) {
        // A row of -1 asks for a new operation. The year file is tested again because the dialog
        // has run in between.
        if (OpenShareOperationDialog(-1) == wxID_OK && YearDatabase && YearDatabase->IsOpen())
            UpdateReportAvailability(*YearDatabase);
        ReorderButton->Enable();
        return;
    }
    OpenNewCashTransaction();
}

void Accounts::OnModifyTransaction(wxCommandEvent&) {
    if (SharesStatementShown) {
        CloseFloatingWindows();
        const long line = m_display->clickedRow;
        // A remembered line that is out of range opens no dialog, but the row is still let go
        // below.
        if (line >= 0 && line < m_statement.LineCount()) OpenShareOperationDialog(line);
        LeaveRowAfterDialog(*this, line);
        return;
    }
    OpenCashTransactionForRow(m_display->clickedRow);
}
