// The modal list of transactions behind a command: the pending transactions (with their actions),
// the rows of a report cell, an account's rows up to a date, a share's operations over the yearly
// files, or the shares an account holds. The opener fills the data object; the dialog chooses the
// view from what it holds, builds its statements with bound values and fills the list once shown.
#pragma once

#include "entry/CompositeGroups.h"
#include "pending/DetailQueries.h"
#include "common/gui/LongWork.h"

#include <cstdint>
#include <functional>
#include <vector>
#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>

class TransactionListCtrl;
class wxListCtrl;
class wxListEvent;
class wxSQLite3Database;
class wxStaticText;

class DetailDesOperationsDTX : public wxObject {
public:
    void CopyFrom(const DetailDesOperationsDTX& other);

    wxSQLite3Database* YearConnection = nullptr;
    wxSQLite3Database* GeneralConnection = nullptr; // numbers for items added to a pending group
    wxString WindowTitle;
    wxString LabelTemplate; // "*", "$", "?" and "%" are put in as the view needs
    bool PendingView = false;

    // A report cell: raw values, bound as they are.
    bool ReportCell = false;   // set by the report; a non-empty third party or category also says so
    bool ByThirdParty = false; // the cell of a third party (possibly the empty one)
    wxArrayString AccountList; // first entry "__AllAccounts__": every account
    wxString AccountName;      // named in the label; the account of an account statement or holdings
    wxString ThirdParty;       // a cell of a report by third party
    wxString CategoryPath;     // a cell of a report by category
    bool MainCategory = false; // with its sub-categories
    wxString CategoryLabel;    // named in the label of a category cell
    wxString DateAfter;        // first and last day of the cell's period ("-00" and "-32" days
    wxString DateBefore;       // take in whole months); empty: no bound
    bool IncludePending = false;
    wxString DirectionFilter;         // "D" or "C": only debits or credits
    wxString ColumnLabel;             // the period, for "$"
    wxArrayString ExcludedCategories; // left out of the report's sums, so left out here too

    // An account's rows up to a date.
    wxString StatementLastDate; // "YYYY-MM-DD"
    int64_t OpeningBalance = 0; // cents
    wxString PercentValue;      // for "%"

    // A share's operations and an account's holdings, over the yearly files.
    wxString ShareName;
    bool ShareMarker = false;
    wxArrayString YearFileList;
    wxString DataFolderName; // the general database's file name; the translated product word when empty
    wxArrayString ShareNameList;
    std::vector<double> QuoteValueList;
    wxArrayString QuoteTextList;

    // Lists the composite amount dialog needs for the items of a pending group (owned by the opener).
    const wxArrayString* ThirdPartyList = nullptr;
    const wxArrayString* CategoryList = nullptr;
    const wxArrayString* InstrumentNameList = nullptr;
    const wxArrayString* InstrumentSensList = nullptr;
    const wxArrayString* TermNameList = nullptr;  // stored (English) terms
    const wxArrayString* TermLabelList = nullptr; // their translations

    bool CommaSeparator = true;
    int DateOrder = 0;
    wxColour RowColour0 = wxColour(220, 255, 255);
    wxColour RowColour1 = wxColour(145, 215, 250);
    wxColour RowColour2 = wxColour(220, 255, 220);
    wxColour RowColour3 = wxColour(140, 240, 140);
    wxFont ListFontOfDialog;
    wxString TodayIso; // rows after it are future rows; today when empty

private:
    wxDECLARE_DYNAMIC_CLASS(DetailDesOperationsDTX);
};

// What the composite amount dialog receives for the items of a pending group.
struct PendingGroupRequest {
    wxSQLite3Database* yearDb = nullptr;
    wxFont font;
    MovementRow head;      // the group row
    wxString detailsLabel; // "Details composite credit" or "Details composite debit"
    std::vector<CompositeItem> items;
    const DetailDesOperationsDTX* lists = nullptr; // the term, instrument, third-party and category lists
};

// The composite amount dialog as the pending list opens it: read-only, or to change a group's
// items (tests put scripted dialogs in their place).
struct PendingCompositeAmountDialogs {
    // Shows the items read-only.
    std::function<void(wxWindow* parent, const PendingGroupRequest& request)> showItems;
    // Lets the user change, add and delete the items; true after OK, with the dialog's answer.
    std::function<bool(wxWindow* parent, const PendingGroupRequest& request, CompositeAnswer& answer)>
        editItems;
};
PendingCompositeAmountDialogs& PendingCompositeAmount();

class DetailDesOperations : public wxDialog {
public:
    enum {
        ID_DIALOG = 10200,
        ID_GRID = 10201,
        ID_LIST = 10202,
        ID_FILL_TIMER = 10204,
        ID_LABEL = 5105,
        ID_SHOW_GROUP = 10205,
        ID_MODIFY_OR_DELETE = 10206,
    };
    enum class View { Pending, ReportCell, AccountStatement, ShareOperations, Holdings };

    DetailDesOperations(wxWindow* parent, const wxString& title);
    ~DetailDesOperations() override;

    bool TransferDataToWindow() override;

    View ChosenView() const;
    // The fill the timer runs once the window is on screen; later calls do nothing.
    void FillNow();
    // A header click on a column of the list.
    void ClickHeader(int column);
    // The pending row actions: the choice of modifying or deleting (a group row is deleted or changed
    // as a group), or the items of a group shown read-only.
    void ActOnLine(long line, int command);
    bool GroupCommandsConnected() const;

    DetailDesOperationsDTX Data;
    // The fill runs 200 ms after the window is shown; a caller that fills with FillNow itself
    // (a test stepping through the window) turns that off.
    bool FillWhenShown = true;
    wxStaticText* Label = nullptr;
    TransactionListCtrl* List = nullptr; // the cash views
    wxListCtrl* ShareList = nullptr;     // the share views; made by the first fill that shows one
    const DetailLines& Lines() const { return m_lines; }

private:
    void CreateControls();
    void OnFillTimer(wxTimerEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnItemRightClick(wxListEvent& event);
    void OnClose(wxCloseEvent& event);
    wxString LabelText() const;
    // Fills the cash views; false when the query failed (shown) or listed nothing.
    // After an action, its message is shown once the rows are listed again.
    bool FillTransactions(const wxString& doneMessage = wxString());
    void FillShareOperations();
    void FillHoldings();
    void ShowShareList();
    void Finish(int code);
    void ModifyOrDelete(long line);
    void ShowGroupItems(long line);
    StatementDisplaySettings DisplaySettings() const;

    ProgramTimer m_fillTimer;
    bool m_filled = false;
    DetailLines m_lines;
    DetailOrder m_order;
    long m_menuLine = -1;
};
