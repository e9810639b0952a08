/*
 * Shows transactions in one of five views, picked from the fields of Data that are filled. The
 * opener copies its settings into Data and shows the dialog; TransferDataToWindow prepares the
 * texts and starts a timer, whose FillNow loads the list once. The cash views fill m_lines from
 * the year database and List displays them from there, while the share views build a second list
 * control out of the yearly files. In the pending view a right click leads to showing, changing or
 * deleting a transaction. Each such action reads the row again by its ordinal, and a completed
 * change ends in FillTransactions, which reloads the rows.
 */
#include "pending/gui/DetailDesOperations.h"

#include "common/DatabaseHelpers.h"

#include "common/gui/ScreenMetrics.h"
#include <wx/dcclient.h>

#include "common/Amounts.h"
#include "common/gui/EscapeCloses.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/RowKeys.h"
#include "common/gui/TransactionList.h"
#include "common/gui/TransactionListColumns.h"
#include "entry/EntryContext.h"
#include "entry/CompositeEntry.h"
#include "entry/gui/CompositeAmount.h"
#include "entry/gui/CompositeItemGrid.h"
#include "pending/PendingActions.h"
#include "pending/ShareOperations.h"
#include "pending/gui/ModifyAmount.h"
#include "pending/gui/ModifyOrDeleteFutureTransactions.h"

#include <wx/datetime.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(DetailDesOperationsDTX, wxObject);

// Copies field by field, so a field added to the class must be added here too or dialogs silently
// get its default. Connections and shared lists are copied as pointers: what they point to must
// outlive each copy.
void DetailDesOperationsDTX::CopyFrom(const DetailDesOperationsDTX& o) {
    if (&o == this) return;
    YearConnection = o.YearConnection;
    GeneralConnection = o.GeneralConnection;
    WindowTitle = o.WindowTitle;
    LabelTemplate = o.LabelTemplate;
    PendingView = o.PendingView;
    ReportCell = o.ReportCell;
    ByThirdParty = o.ByThirdParty;
    AccountList = o.AccountList;
    AccountName = o.AccountName;
    ThirdParty = o.ThirdParty;
    CategoryPath = o.CategoryPath;
    MainCategory = o.MainCategory;
    CategoryLabel = o.CategoryLabel;
    DateAfter = o.DateAfter;
    DateBefore = o.DateBefore;
    IncludePending = o.IncludePending;
    DirectionFilter = o.DirectionFilter;
    ColumnLabel = o.ColumnLabel;
    ExcludedCategories = o.ExcludedCategories;
    StatementLastDate = o.StatementLastDate;
    OpeningBalance = o.OpeningBalance;
    PercentValue = o.PercentValue;
    ShareName = o.ShareName;
    ShareMarker = o.ShareMarker;
    YearFileList = o.YearFileList;
    DataFolderName = o.DataFolderName;
    ShareNameList = o.ShareNameList;
    QuoteValueList = o.QuoteValueList;
    QuoteTextList = o.QuoteTextList;
    ThirdPartyList = o.ThirdPartyList;
    CategoryList = o.CategoryList;
    InstrumentNameList = o.InstrumentNameList;
    InstrumentSensList = o.InstrumentSensList;
    TermNameList = o.TermNameList;
    TermLabelList = o.TermLabelList;
    CommaSeparator = o.CommaSeparator;
    DateOrder = o.DateOrder;
    RowColour0 = o.RowColour0;
    RowColour1 = o.RowColour1;
    RowColour2 = o.RowColour2;
    RowColour3 = o.RowColour3;
    ListFontOfDialog = o.ListFontOfDialog;
    TodayIso = o.TodayIso;
}

namespace {

// Passes the group's account and reference with the pending table, and the dialog finds the items
// from these; request.items is not used here. The amount text is made with a decimal comma
// whatever the preference, which travels as the last argument.
void ShowPendingGroupItems(wxWindow* parent, const PendingGroupRequest& request) {
    const MovementRow& head = request.head;
    const DetailDesOperationsDTX* lists = request.lists;
    ShowCompositeAmountReadOnly(parent, *request.yearDb, MovementTableName(MovementTable::Pending),
                                head.compte, head.note, CentsTextToAmountText(head.montant, true),
                                wxGetTranslation(head.categorie), request.font,
                                lists ? const_cast<wxArrayString*>(lists->TermLabelList) : nullptr,
                                lists ? const_cast<wxArrayString*>(lists->TermNameList) : nullptr,
                                lists ? lists->CommaSeparator : true);
}

// The label a stored term shows: its DBTerms translation, the catalog's otherwise.
wxString LabelOfTerm(const wxString& stored, const DetailDesOperationsDTX* lists) {
    // The two lists are parallel: the position of the stored term in the names gives its label.
    // The size test covers a label list shorter than the name list.
    if (lists && lists->TermNameList && lists->TermLabelList) {
        const int at = lists->TermNameList->Index(stored, true);
        if (at != wxNOT_FOUND && static_cast<size_t>(at) < lists->TermLabelList->size())
            return (*lists->TermLabelList)[at];
    }
    return wxGetTranslation(stored);
}

// Returns true only when the dialog was accepted, and the answer is written only then; after a
// cancel it stays as the caller made it.
bool EditPendingGroupItems(wxWindow* parent, const PendingGroupRequest& request, CompositeAnswer& answer) {
    const MovementRow& head = request.head;
    const DetailDesOperationsDTX* lists = request.lists;
    // The composite dialog hands its answer back into an item grid of its opener: a hidden one.
    wxGrid* grid = new wxGrid(parent, wxID_ANY);
    grid->CreateGrid(0, kCompositeGridColumns);
    grid->Hide();
    SetUpCompositeItemGrid(grid);
    // The items are copied because their instruments are turned into display labels for the grid,
    // while request.items must keep the stored terms.
    std::vector<CompositeItem> items = request.items;
    for (CompositeItem& item : items)
        item.instrument = LabelOfTerm(item.instrument, lists);
    FillCompositeItemGrid(grid, items);

    // Copies of the shared lists: the dialog may add to them, and the pending rows are not written yet.
    wxArrayString thirdParties, categories, instruments, cardNumbers, ledgerNumbers;
    // Unlike the copied lists below, the term lists are the shared ones themselves, with the const
    // taken off because the dialog's fields are not const. Without lists both stay null.
    wxArrayString* translated = lists ? const_cast<wxArrayString*>(lists->TermLabelList) : nullptr;
    wxArrayString* english = lists ? const_cast<wxArrayString*>(lists->TermNameList) : nullptr;
    if (lists && lists->ThirdPartyList) thirdParties = *lists->ThirdPartyList;
    if (lists && lists->CategoryList) categories = *lists->CategoryList;
    if (lists && lists->InstrumentNameList)
        for (const wxString& name : *lists->InstrumentNameList)
            instruments.Add(LabelOfTerm(name, lists));

    // These locals receive the dialog's results. Both d and the dialog's own Data hold their
    // addresses, so they must be declared outside the block in which the dialog lives.
    std::vector<int> newRows, changedRows, deletedRows;
    std::vector<wxString> deletedOrdinals;
    wxString newThirdParty;
    CompositeAmountDTX d;
    d.Database = request.yearDb;
    d.Font = request.font;
    d.ItemGrid = grid;
    d.NewItemRows = &newRows;
    d.ChangedItemRows = &changedRows;
    d.DeletedItemRows = &deletedRows;
    d.DeletedOrdinals = &deletedOrdinals;
    d.NewThirdPartyName = &newThirdParty;
    d.InstrumentLabels = &instruments;
    d.TranslatedTerms = translated;
    d.EnglishTerms = english;
    d.ThirdParties = &thirdParties;
    d.CategoryPaths = &categories;
    d.CardNumbers = &cardNumbers;
    d.UsedLedgerNumbers = &ledgerNumbers;
    d.DecimalComma = lists ? lists->CommaSeparator : true;
    d.Mode = "Modify";
    d.Table = MovementTableName(MovementTable::Pending);
    d.Account = head.compte;
    // A pending group may be dated past the open year: its items' calendar opens on its date, unbounded.
    d.TransactionYear.shownDay = head.dateOperation;
    d.Reference = head.note;
    // The total is counted from the items in the request, not taken from the head row's stored
    // amount.
    d.Total = Cents64ToAmountText(CountedTotalCents(request.items), true);
    d.Category = head.categorie;
    d.DebitCredit = head.debitCredit;
    bool accepted = false;
    {
        CompositeAmount dialog(parent, _("Composite amount"));
        dialog.Data.CopyFrom(d);
        accepted = dialog.ShowModal() == wxID_OK;
        // The results are copied out while the dialog still exists. The grid is a child of the
        // parent and not of the dialog, so it survives the end of this block and can be read
        // afterwards.
        if (accepted) d.CopyFrom(dialog.Data);
    }
    if (accepted) {
        // The row lists hold positions in the grid, so the grid has to be read before it is
        // destroyed below.
        answer =
            AnswerFromHandBack(ReadCompositeGrid(grid), newRows, changedRows, deletedRows, deletedOrdinals);
        answer.reference = d.Reference;
        answer.credit = d.Credit;
        answer.changed = d.Changed;
    }
    // Reached after an accept and after a cancel alike; otherwise each edit would leave one more
    // hidden grid among the parent's children.
    grid->Destroy();
    return accepted;
}

} // namespace

// One pair of functions for the whole program, built on the first call with the two above. The
// reference is not const, so a caller can replace or empty either function; that is why the users
// here test a function before calling it.
PendingCompositeAmountDialogs& PendingCompositeAmount() {
    static PendingCompositeAmountDialogs dialogs{ShowPendingGroupItems, EditPendingGroupItems};
    return dialogs;
}

namespace {

// Puts the values in for the placeholder characters in one pass, so that a value holding one of
// them ("Bob's * account") stays as it is.
wxString FillPlaceholders(const wxString& pattern,
                          const std::vector<std::pair<wxUniChar, wxString>>& values) {
    // Walks the pattern and never the result, so inserted text is not scanned again: "* for ?"
    // with * as "A?" and ? as "all" gives "A? for all". A character without a value is copied
    // unchanged.
    wxString text;
    for (wxUniChar c : pattern) {
        bool replaced = false;
        for (const auto& v : values)
            if (c == v.first) {
                text += v.second;
                replaced = true;
                break;
            }
        if (!replaced) text += c;
    }
    return text;
}

void ShowMessage(wxWindow* parent, const wxString& text) {
    wxMessageBox(text, _("Message"), wxOK, parent);
}

void ShowDatabaseError(wxWindow* parent, const wxString& what, const wxSQLite3Exception& e) {
    wxMessageBox(what + "\n\n" + e.GetMessage(), _("Message"), wxOK | wxICON_ERROR, parent);
}

wxString SkippedFilesText(const wxArrayString& skipped) {
    wxString text = _("These yearly files could not be read and were left out:");
    for (const wxString& path : skipped)
        text += "\n" + path;
    return text;
}

// FromCDouble writes a point in every locale, so the replacement below finds it: 1234.5 becomes
// "1234.50", then "1234,50" with the comma preference.
wxString ValueText(double value, bool comma) {
    wxString text = wxString::FromCDouble(value, 2);
    if (comma) text.Replace(".", ",");
    return text;
}

} // namespace

// Runs before the opener has filled Data, so nothing here may depend on it; whatever does waits
// for TransferDataToWindow.
DetailDesOperations::DetailDesOperations(wxWindow* parent, const wxString& title)
    : m_fillTimer(this, ID_FILL_TIMER) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX);
    CreateControls();
    SetIcon(CompiledIcon("ecb32.xpm"));
    // GetFromWindow gives wxNOT_FOUND for a window that lies on no display; the first display is
    // then used, since a wxDisplay needs a valid index.
    const wxRect area = wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND
                                      ? 0u
                                      : static_cast<unsigned>(wxDisplay::GetFromWindow(this)))
                            .GetClientArea();
    SetSize(area.GetSize());
    Move(0, 0);
    const wxSize client = GetClientSize();
    // The 20 and 80 pixels leave room for the borders and the label above. ShowShareList later
    // gives this same minimum to the share list.
    List->SetMinSize(wxSize(client.x - 20, client.y - 80));
    Layout();

    Bind(wxEVT_TIMER, &DetailDesOperations::OnFillTimer, this, ID_FILL_TIMER);
    Bind(wxEVT_CLOSE_WINDOW, &DetailDesOperations::OnClose, this);
    CloseOnEscape(this);
    List->Bind(wxEVT_LIST_COL_CLICK, &DetailDesOperations::OnColumnClick, this);
    List->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &DetailDesOperations::OnItemRightClick, this);
    KeyboardRows(List);
    // The two ids are the ends of a range, so ID_SHOW_GROUP must not be the greater one; ActOnLine
    // ignores any other id between them. A menu event names no row, hence the line kept in
    // m_menuLine.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& e) { ActOnLine(m_menuLine, e.GetId()); }, ID_SHOW_GROUP,
        ID_MODIFY_OR_DELETE);
}

DetailDesOperations::~DetailDesOperations() {
    // A fill still waiting must not fire into a window that is being taken down.
    m_fillTimer.Stop();
    // The list shows the lines this dialog owns: it must not ask for them once they are gone.
    if (List) List->ShowSource(nullptr);
}

void DetailDesOperations::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Left empty because its text depends on Data, which is not filled yet at this point.
    Label = new wxStaticText(this, ID_LABEL, wxEmptyString);
    top->Add(Label, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    List =
        new TransactionListCtrl(this, ID_LIST, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VRULES);
    top->Add(List, 1, wxEXPAND | wxALL, 5);
    // The share list is made by the share views that show it: the cash views, most of the openings,
    // do without building a second list control.
}

// The toolkit calls this when the dialog is initialised for showing, after the opener has filled
// Data. The font goes first because the label is wrapped and measured in it further down.
bool DetailDesOperations::TransferDataToWindow() {
    if (Data.ListFontOfDialog.IsOk()) ApplyFontRecursively(this, Data.ListFontOfDialog);
    SetTitle(Data.WindowTitle);
    m_order = DetailOrder();
    Label->SetLabelText(LabelText());
    // A long hint wraps to the width the screen leaves, and gets the room its lines take in the
    // list's font (the toolkit measures it in the previous font until the window is shown).
    Label->Wrap(DisplayWorkArea().GetWidth() - 40);
    {
        wxClientDC dc(Label);
        dc.SetFont(Label->GetFont());
        Label->SetMinSize(dc.GetMultiLineTextExtent(Label->GetLabel()) + wxSize(2, 0));
    }
    Layout();
    m_lines.SetDisplaySettings(DisplaySettings());
    // The single shot of 200 ms puts the loading off until the event loop runs, so the window can
    // appear before the database is read. m_filled prevents a second load if this method runs
    // again; with FillWhenShown off, loading waits for a call of FillNow.
    if (!m_filled && FillWhenShown) m_fillTimer.StartOnce(200);
    return wxDialog::TransferDataToWindow();
}

// The order of the tests is the rule: a share name wins over everything, and PendingView wins over
// the report fields, so PendingView with a category path still gives Pending. Holdings is what
// remains when none of the deciding fields is set.
DetailDesOperations::View DetailDesOperations::ChosenView() const {
    if (!Data.ShareName.empty()) return View::ShareOperations;
    if (Data.PendingView) return View::Pending;
    if (Data.ReportCell || !Data.ThirdParty.empty() || !Data.CategoryPath.empty()) return View::ReportCell;
    if (!Data.StatementLastDate.empty()) return View::AccountStatement;
    return View::Holdings;
}

wxString DetailDesOperations::LabelText() const {
    const wxString& pattern = Data.LabelTemplate;
    switch (ChosenView()) {
    case View::Pending:
        return pattern;
    case View::ReportCell: {
        wxString withDirection = pattern;
        // This replacement must come before the names are put in: a third party called "CD Shop"
        // would otherwise become "Debit Shop". With any other filter value the "CD" of the
        // template stays.
        if (Data.DirectionFilter == "D")
            withDirection.Replace("CD", _("Debit"));
        else if (Data.DirectionFilter == "C")
            withDirection.Replace("CD", _("Credit"));
        // The third party names the element if there is one. A category stands in only when the
        // cell is not by third party, by its label first and by its path when the label is empty.
        wxString element = Data.ThirdParty;
        if (!Data.ByThirdParty && element.empty())
            element = !Data.CategoryLabel.empty() ? Data.CategoryLabel : Data.CategoryPath;
        wxString accounts = _("for all accounts");
        // Only the first entry is tested for the marker that means all accounts; an empty list
        // means the same.
        if (!Data.AccountList.empty() && Data.AccountList[0] != kAllAccountsMarker) {
            accounts = _("for account '*'");
            accounts.Replace("*", Data.AccountName, false);
        }
        std::vector<std::pair<wxUniChar, wxString>> values{{'*', element}, {'?', accounts}};
        // Without a column label the '$' gets no value and stays in the text as written.
        if (!Data.ColumnLabel.empty()) values.push_back({'$', Data.ColumnLabel});
        return FillPlaceholders(withDirection, values);
    }
    case View::ShareOperations:
        if (Data.ShareMarker) {
            // Everything from "(CD)" on is dropped: "Shares * (CD) ?" with the share "ABC" gives
            // "Shares ABC ". A template without that mark is used whole.
            const int cut = pattern.Find("(CD)");
            return FillPlaceholders(cut == wxNOT_FOUND ? pattern : pattern.Left(cut),
                                    {{'*', Data.ShareName}});
        }
        [[fallthrough]];
    default:
        // The '?' is given an empty value so that it disappears from the label; leaving it out of
        // the list would keep the character in the text.
        return FillPlaceholders(pattern,
                                {{'*', Data.AccountName}, {'%', Data.PercentValue}, {'?', wxString()}});
    }
}

StatementDisplaySettings DetailDesOperations::DisplaySettings() const {
    StatementDisplaySettings s;
    s.dateOrder = Data.DateOrder;
    s.comma = Data.CommaSeparator;
    // Colours 0 and 1 serve future rows, 2 and 3 past ones. The share lists stripe their rows with
    // 2 and 3 as well, row 0 getting RowColour3 and row 1 RowColour2.
    s.colours.futureSecond = FromWxColour(Data.RowColour0);
    s.colours.future = FromWxColour(Data.RowColour1);
    s.colours.pastEven = FromWxColour(Data.RowColour2);
    s.colours.pastOdd = FromWxColour(Data.RowColour3);
    // The opener can fix the day that counts as today; the system date is used only when it gives
    // none.
    s.today = Data.TodayIso.empty() ? wxDateTime::Today().FormatISODate() : Data.TodayIso;
    return s;
}

void DetailDesOperations::OnFillTimer(wxTimerEvent&) {
    FillNow();
}

// EndModal is valid only for a dialog shown modally; otherwise the code is stored and the window
// hidden. The timer is stopped first so that no fill starts on a dialog already finished.
void DetailDesOperations::Finish(int code) {
    m_fillTimer.Stop();
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

void DetailDesOperations::OnClose(wxCloseEvent&) {
    // Closing the window counts as wxID_OK, while a view with nothing to show ends in
    // FillTransactions with wxID_CANCEL. The event is not skipped, so the default close handling
    // does not run as well.
    Finish(wxID_OK);
}

// Loads at most once. The flag is set before the work, because the message boxes below run their
// own event loops, in which a second call could arrive; it also means that a failed load is not
// tried again from here.
void DetailDesOperations::FillNow() {
    if (m_filled) return;
    m_filled = true;
    m_fillTimer.Stop();
    // The share views open the yearly files by name and can do without the year connection. The
    // other three dereference it, so without one the dialog ends at once.
    if (!Data.YearConnection && ChosenView() != View::ShareOperations && ChosenView() != View::Holdings) {
        Finish(wxID_CANCEL);
        return;
    }
    switch (ChosenView()) {
    case View::Pending:
    case View::ReportCell:
        SetupCheckingListColumns(List, true, false);
        // On false the error has been shown or the dialog has been finished, so nothing is left to
        // lay out.
        if (!FillTransactions()) return;
        break;
    case View::AccountStatement:
        SetupCheckingListColumns(List, false, false);
        try {
            // False means that the period has no transactions: the user is told and the dialog
            // closes. A database error instead leaves the window open, with no source given to the
            // list.
            if (!m_lines.FillAccountStatement(*Data.YearConnection, Data.AccountName, Data.StatementLastDate,
                                              Data.OpeningBalance)) {
                ShowMessage(this, _("No transactions recorded for the period\n\n "));
                Finish(wxID_OK);
                return;
            }
        } catch (const wxSQLite3Exception& e) {
            ShowDatabaseError(this, _("Database Error"), e);
            return;
        }
        List->ShowSource(&m_lines);
        break;
    case View::ShareOperations:
        FillShareOperations();
        break;
    case View::Holdings:
        FillHoldings();
        break;
    }
    Layout();
}

// Serves the first load, a header click and the reload after a change; the message tells the
// result of that change and is empty in the first two cases. Returns true only when rows are
// listed. An empty result finishes the dialog, a database error does not.
bool DetailDesOperations::FillTransactions(const wxString& doneMessage) {
    BoundQuery query;
    if (ChosenView() == View::Pending) {
        query = PendingListQuery(m_order);
    } else {
        // The cell's rows are the report's own (ReadReportDetailOrdinals reads the same statement).
        ReportDetailCriteria c;
        std::vector<wxString> accounts(Data.AccountList.begin(), Data.AccountList.end());
        // A choice that covers all accounts leaves c.accounts empty rather than listing them.
        if (!CoversAllAccounts(accounts)) c.accounts = accounts;
        // A named third party makes the query one by third party even when the flag is off.
        c.byThirdParty = Data.ByThirdParty || !Data.ThirdParty.empty();
        c.thirdParty = Data.ThirdParty;
        c.category = CategoryChoice{Data.CategoryPath, Data.MainCategory};
        c.fromDate = Data.DateAfter;
        c.toDate = Data.DateBefore;
        c.includePending = Data.IncludePending;
        c.direction = Data.DirectionFilter;
        for (const wxString& category : Data.ExcludedCategories)
            c.excludedCategories.push_back(category);
        query = ReportCellQuery(c, m_order);
    }
    bool listed = false;
    try {
        listed = m_lines.Fill(*Data.YearConnection, query);
    } catch (const wxSQLite3Exception& e) {
        // The lines shown stay as they were, and the window stays open.
        ShowDatabaseError(this, _("Database Error"), e);
        return false;
    }
    // The source is given again after each fill, an empty one included, before any message box
    // opens over the list.
    List->ShowSource(&m_lines);
    // Deleting the last pending transaction ends here: first the message about the deletion, then
    // the one about no data, then the dialog closes.
    if (!listed) {
        if (!doneMessage.empty()) ShowMessage(this, doneMessage);
        ShowMessage(this, _("No data for this query"));
        Finish(wxID_CANCEL);
        return false;
    }
    if (List->GetItemCount() > 0) List->EnsureVisible(0);
    if (!doneMessage.empty()) {
        List->Update(); // painted before the message box covers the window
        ShowMessage(this, doneMessage);
    }
    return true;
}

// Puts the share list in the place of the cash list, creating it on the first call. Columns and
// rows can be added only after this, since ShareList is null until then.
void DetailDesOperations::ShowShareList() {
    if (!ShareList) {
        ShareList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VRULES);
        // The font was applied to the dialog's children before this control existed, so it has to
        // be set here by hand.
        if (Data.ListFontOfDialog.IsOk()) ShareList->SetFont(Data.ListFontOfDialog);
        ShareList->SetMinSize(List->GetMinSize());
        GetSizer()->Add(ShareList, 1, wxEXPAND | wxALL, 5);
    }
    // A sizer gives no room to a hidden window, so the share list takes over the space of the cash
    // list.
    List->Hide();
    ShareList->Show();
    Layout();
}

void DetailDesOperations::FillShareOperations() {
    ShowShareList();
    SetupSharesListColumns(ShareList, true);
    ShareOperationsRequest request;
    request.yearFiles = Data.YearFileList;
    request.dataFolderName = Data.DataFolderName.empty() ? _("Quendrix") : Data.DataFolderName;
    request.share = Data.ShareName;
    for (const wxString& account : Data.AccountList)
        request.accounts.push_back(account);
    request.dateOrder = Data.DateOrder;
    request.comma = Data.CommaSeparator;
    const ShareOperationsList list = LoadShareOperations(request);
    long row = 0;
    for (const ShareOperationLine& line : list.lines) {
        // InsertItem creates the row with its first cell and the others are set afterwards, which
        // is why the loop over the columns starts at 1.
        ShareList->InsertItem(row, line.cells[0]);
        for (int c = 1; c < kShareOpColumnCount; ++c)
            ShareList->SetItem(row, c, line.cells[static_cast<size_t>(c)]);
        if (line.totals)
            ShareList->SetItemTextColour(row, wxColour(0, 0, 255));
        else
            ShareList->SetItemBackgroundColour(row, row % 2 == 1 ? Data.RowColour2 : Data.RowColour3);
        ++row;
    }
    ShareList->Refresh();
    // Shown once the list is filled. The totals above then cover only the files that could be
    // read, and this message tells which are missing from them.
    if (!list.skippedFiles.empty()) ShowMessage(this, SkippedFilesText(list.skippedFiles));
}

void DetailDesOperations::FillHoldings() {
    ShowShareList();
    SetupPortfolioListColumns(ShareList);
    const wxSize client = GetClientSize();
    const wxPoint position = GetPosition();
    // Narrows the window to half and centres it in its former place: a client width of 1600 at x 0
    // becomes a window 800 wide at x 400. The client size and position must therefore be read
    // before this call.
    SetSize(client.x / 2, client.y);
    Move(position.x + client.x / 4, position.y);
    const wxString folderName = Data.DataFolderName.empty() ? _("Quendrix") : Data.DataFolderName;
    const Holdings held = LoadHoldings(Data.YearFileList, folderName, Data.AccountName, Data.ShareNameList,
                                       Data.QuoteValueList, Data.QuoteTextList);
    long row = 0;
    for (const HoldingLine& line : held.lines) {
        ShareList->InsertItem(row, line.share);
        ShareList->SetItem(row, 1, wxString::Format("%lld", line.quantity));
        ShareList->SetItem(row, 2, line.quoteText);
        ShareList->SetItem(row, 3, ValueText(line.value, Data.CommaSeparator));
        ShareList->SetItemBackgroundColour(row, row % 2 == 1 ? Data.RowColour2 : Data.RowColour3);
        ++row;
    }
    // After the loop, row is the number of holdings, so this line goes last; with no holdings it
    // is the only one, showing 0. The quote column stays blank, as quotes are not summed.
    ShareList->InsertItem(row, _("Totals"));
    ShareList->SetItem(row, 1, wxString::Format("%lld", held.totalQuantity));
    ShareList->SetItem(row, 3, ValueText(held.totalValue, Data.CommaSeparator));
    ShareList->SetItemTextColour(row, wxColour(0, 0, 255));
    ShareList->Refresh();
    if (!held.skippedFiles.empty()) ShowMessage(this, SkippedFilesText(held.skippedFiles));
}

void DetailDesOperations::OnColumnClick(wxListEvent& event) {
    ClickHeader(event.GetColumn());
}

void DetailDesOperations::ClickHeader(int column) {
    // The account statement keeps its date order: its balance lines follow the rows.
    const View view = ChosenView();
    if (view != View::Pending && view != View::ReportCell) return;
    // A single line has no order to change, so the query is not run again.
    if (List->GetLineCount() < 2) return;
    // ClickDetailHeader changes m_order in place and FillTransactions builds its query from it, so
    // the change has to come first. If the reload fails the old order is put back, and the next
    // click starts from the order of the rows still shown.
    const DetailOrder before = m_order;
    if (!ClickDetailHeader(m_order, column)) return;
    if (!FillTransactions()) m_order = before;
}

bool DetailDesOperations::GroupCommandsConnected() const {
    // Tests only the function that shows items. Whether a group can be modified depends on
    // editItems and the general database, which ModifyOrDelete checks itself.
    return static_cast<bool>(PendingCompositeAmount().showItems);
}

void DetailDesOperations::OnItemRightClick(wxListEvent& event) {
    if (ChosenView() != View::Pending) return;
    // While no line of the list is current (its first click), the toolkit sends a right click
    // that names no line before the one on the clicked line: only a clicked line is acted on.
    const long line = event.GetIndex();
    if (line < 0 || line >= m_lines.LineCount()) return;
    // The line gives only the ordinal; the row itself is read from the database, so the choice
    // below rests on what is stored now and not on the list's texts.
    std::optional<MovementRow> row;
    try {
        row = ReadPendingRow(*Data.YearConnection, m_lines.OrdinalAt(line));
    } catch (const wxSQLite3Exception& e) {
        ShowDatabaseError(this, _("Database Error"), e);
        return;
    }
    // A row that is no longer found takes this path too: ModifyOrDelete reads it again and reports
    // the problem there.
    if (!row || !IsPendingGroup(*row)) {
        ActOnLine(line, ID_MODIFY_OR_DELETE);
        return;
    }
    // Must be set before the menu opens, since the menu handler takes its line from here.
    m_menuLine = line;
    wxMenu menu;
    menu.Append(ID_SHOW_GROUP, _("Details of the composite amount"));
    menu.Enable(ID_SHOW_GROUP, GroupCommandsConnected());
    menu.Append(ID_MODIFY_OR_DELETE, _("Modify or Delete"));
    PopupMenu(&menu);
}

// Common entry of the menu and of the direct right click. The line must be one that m_lines holds;
// only the view, the connection and the command are checked here.
void DetailDesOperations::ActOnLine(long line, int command) {
    if (ChosenView() != View::Pending || !Data.YearConnection) return;
    if (command == ID_SHOW_GROUP)
        ShowGroupItems(line);
    else if (command == ID_MODIFY_OR_DELETE)
        ModifyOrDelete(line);
}

void DetailDesOperations::ShowGroupItems(long line) {
    const PendingCompositeAmountDialogs& dialogs = PendingCompositeAmount();
    if (!dialogs.showItems) return;
    PendingGroupRequest request;
    try {
        std::optional<MovementRow> row = ReadPendingRow(*Data.YearConnection, m_lines.OrdinalAt(line));
        // The row may have gone or changed since the menu was opened; then nothing is shown.
        if (!row || !IsPendingGroup(*row)) return;
        request.head = *row;
        request.items = PendingGroupItems(*Data.YearConnection, *row);
    } catch (const wxSQLite3Exception& e) {
        ShowDatabaseError(this, _("Database Error"), e);
        return;
    }
    request.yearDb = Data.YearConnection;
    request.font = Data.ListFontOfDialog;
    // Points into this dialog, which is valid because the request is used only during the call
    // below.
    request.lists = &Data;
    request.detailsLabel = request.head.categorie == kGroupedCredits ? _("Details composite credit")
                                                                     : _("Details composite debit");
    dialogs.showItems(this, request);
}

// Asks whether to delete or modify, then does it for a group or for a single transaction. Each
// cancel, refusal or error returns early, so the reload at the end is reached only after a change
// was carried out.
void DetailDesOperations::ModifyOrDelete(long line) {
    wxSQLite3Database& db = *Data.YearConnection;
    std::optional<MovementRow> row;
    try {
        row = ReadPendingRow(db, m_lines.OrdinalAt(line));
    } catch (const wxSQLite3Exception& e) {
        ShowDatabaseError(this, _("Database Error"), e);
        return;
    }
    const bool group = row && IsPendingGroup(*row);
    const PendingCompositeAmountDialogs& composite = PendingCompositeAmount();

    ModifyOrDeleteFutureTransactions choice(this, _("Modify or Delete"));
    ModifyOrDeleteFutureTransactionsDTX choiceData;
    choiceData.YearConnection = &db;
    choiceData.Font = Data.ListFontOfDialog;
    // Taken from the list cell, so it is the displayed text and is there even when the row was not
    // found.
    choiceData.Instrument = List->GetCell(line, kColOperation);
    if (row) {
        choiceData.Amount = CentsTextToAmountText(row->montant, Data.CommaSeparator);
        choiceData.ThirdParty = row->tier;
    }
    choice.Data.CopyFrom(choiceData);
    // A group's items are changed in the composite amount dialog; new items need numbers from the
    // general file, so without it a group can only be deleted.
    choice.OfferModify(!group || (static_cast<bool>(composite.editItems) && Data.GeneralConnection));
    const int code = choice.ShowModal();
    if (code != ModifyOrDeleteFutureTransactions::kDeleteResult && code != wxID_OK) return;
    choiceData.CopyFrom(choice.Data);
    // Tested only after the choice, so a user who cancels never sees the message. Past this point
    // the row can be dereferenced.
    if (!row) {
        ShowMessage(this, _("Technical problem. Abandon"));
        return;
    }

    wxString message;
    if (code == ModifyOrDeleteFutureTransactions::kDeleteResult) {
        try {
            // A group is deleted as a whole; the choice between this one and its copies is used
            // only for single transactions.
            if (group) {
                DeletePendingGroup(db, *row);
                message = GroupDeletedMessage(*row);
            } else {
                const PendingDeletion deletion = DeletePendingCopies(db, *row, choiceData.ScopeOnlyThis);
                // No row deleted counts as a failure, and the list is left without a reload.
                if (deletion.deleted < 1) {
                    ShowMessage(this, _("Technical problem. Abandon"));
                    return;
                }
                message = DeletionMessage(deletion);
            }
        } catch (const wxSQLite3Exception& e) {
            ShowDatabaseError(this, _("Delete failed"), e);
            return;
        }
    } else if (group) {
        // Repeats the condition under which Modify was offered, because the code below calls
        // editItems and dereferences the general connection.
        if (!composite.editItems || !Data.GeneralConnection) return;
        PendingGroupRequest request;
        request.yearDb = &db;
        request.font = Data.ListFontOfDialog;
        request.lists = &Data;
        request.head = *row;
        request.detailsLabel =
            row->categorie == kGroupedCredits ? _("Details composite credit") : _("Details composite debit");
        try {
            request.items = PendingGroupItems(db, *row);
        } catch (const wxSQLite3Exception& e) {
            ShowDatabaseError(this, _("Database Error"), e);
            return;
        }
        CompositeAnswer answer;
        // Accepting the dialog without changing anything is treated like a cancel: nothing is
        // written and the list is not read again.
        if (!composite.editItems(this, request, answer) || !answer.changed) return;
        EntryContext context;
        context.termsTranslated = const_cast<wxArrayString*>(Data.TermLabelList);
        context.termsEnglish = const_cast<wxArrayString*>(Data.TermNameList);
        try {
            const StoredGroupChange change =
                ApplyPendingGroupChange(db, *Data.GeneralConnection, context, *row, answer);
            // A change that ends in the removal of the group is reported as a deletion. In any
            // other case the message stays empty and the list is reloaded without a word.
            if (change.ending.kind == CompositeEnding::Kind::GroupDeleted)
                message = GroupDeletedMessage(*row);
        } catch (const wxSQLite3Exception& e) {
            ShowDatabaseError(this, _("Database Error\n\nThe group was not changed"), e);
            return;
        } catch (const OrdinalUnavailable& e) {
            ShowMessage(
                this, OrdinalsFailedMessage(
                          _("Changing the composite pending transaction: nothing was changed."), e.Cause()));
            return;
        }
    } else {
        // The dialog receives the amount as text and gives the new one back in cents, so the text
        // is not parsed again here.
        ModifyAmount amount(this, _("Modify Amount"));
        ModifyAmountDTX amountData;
        amountData.Amount = choiceData.Amount;
        amountData.Font = Data.ListFontOfDialog;
        amountData.CommaSeparator = Data.CommaSeparator;
        amount.Data.CopyFrom(amountData);
        if (amount.ShowModal() != wxID_OK) return;
        amountData.CopyFrom(amount.Data);
        try {
            message = AmountChangeMessage(
                ChangePendingAmount(db, *row, choiceData.ScopeOnlyThis, amountData.NewCents));
        } catch (const wxSQLite3Exception& e) {
            ShowDatabaseError(this, _("Database Error\n\nThe amount was not changed"), e);
            return;
        }
    }
    // The message is read over the rows as they now stand.
    FillTransactions(message);
}
