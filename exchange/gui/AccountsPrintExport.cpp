// The statement's print and Excel buttons and Management/"Export transactions to Excel": the month
// choice, the page setup question, the printout and the ";"-separated files. The rows printed or
// written are read from what the statement list shows, through its line source.
#include "common/gui/ChooserSize.h"
#include "common/gui/TransactionList.h"
#include "exchange/TextExports.h"
#include "exchange/gui/SelectMonthToPrint.h"
#include "mainframe/gui/Accounts.h"
#include "reports/PrintSettings.h"
#include "reports/StatementPrintBody.h"
#include "reports/gui/ListCtrlPrint.h"
#include "reports/gui/PrintRunner.h"
#include "statement/CashAccount.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

namespace {

// The lines of the statement list, whether it shows the statement's model or lines of its own
// (a share statement).
class ListLineSource : public TransactionLineSource {
public:
    // Only a reference is kept, so the list must outlive this source. Each call reads the list as
    // it stands at that moment: rows chosen through it by number go wrong if the list is refilled
    // before they are printed or written.
    explicit ListLineSource(const TransactionListCtrl& list) : m_list(list) {}
    long LineCount() const override { return m_list.GetLineCount(); }
    LineKind KindOf(long line) const override { return m_list.GetLineKind(line); }
    wxString CellText(long line, int column) const override { return m_list.GetCell(line, column); }
    // The colours seen on screen are not passed on; a line gets a default LineColours whatever its
    // kind.
    LineColours ColoursOf(long) const override { return {}; }

private:
    const TransactionListCtrl& m_list;
};

// The two vectors run in step with the list's columns, hidden ones included, so an index into
// either is also the list's column number. A column hidden by width 0 keeps its heading and is
// marked as not shown: widths 80, 0, 60 give three headings and shown = true, false, true.
StatementPrintColumns ListColumns(const wxListCtrl& list) {
    StatementPrintColumns columns;
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        wxListItem item;
        // GetColumn fills only the fields the mask asks for; without this the heading would come
        // back empty.
        item.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(c, item);
        columns.headings.push_back(item.GetText());
        columns.shown.push_back(list.GetColumnWidth(c) > 0);
    }
    return columns;
}

// Starts from -1, which means before the first row, and goes on until GetNextItem gives -1 back.
// The rows come in ascending order. An empty result is what makes OnPrintStatement ask for a
// month.
std::vector<size_t> SelectedRows(const wxListCtrl& list) {
    std::vector<size_t> rows;
    for (long row = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list.GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<size_t>(row));
    return rows;
}

// Month numbers index the names directly, so entry 0 is not a month: with 13 entries, 12 is the
// last valid month, while 0 and 13 give an empty title. Month 3 with exercise "2024" gives
// monthNames[3], a space and "2024".
wxString MonthTitle(const wxArrayString& monthNames, int month, const wxString& exercise) {
    if (month < 1 || static_cast<size_t>(month) >= monthNames.size()) return wxString();
    return monthNames[month] + " " + exercise;
}

} // namespace

namespace {

// What both commands need of the shown statement: its kind, its opening balance (read afresh for
// a cash account) and how to read its rows.
struct ShownStatement {
    bool stocks = false;
    StatementRowRequest request;
};

// The month of the request is not set here: callers that print or write a whole month put it into
// their own copy of the request, and a print of selected rows uses the request as it comes.
ShownStatement DescribeShownStatement(wxSQLite3Database& year, const StatementModel& model,
                                      const wxString& account, const wxString& type,
                                      const UserPreferences& preferences) {
    ShownStatement shown;
    // Either sign is enough: the account's type or the kind of the model now shown.
    shown.stocks = type == "Stocks" || model.Kind() == StatementKind::Shares;
    shown.request.stocks = shown.stocks;
    shown.request.comma = preferences.separatorComma;
    shown.request.dateOrder = preferences.dateOrder;
    // A consolidated statement takes the balance its model already holds; another cash statement
    // reads the account's settings from the year file. For shares the opening balance keeps its
    // default.
    if (!shown.stocks) {
        shown.request.openingBalance = model.IsConsolidated()
                                           ? model.OpeningBalance()
                                           : ReadCashAccountSettings(year, account).openingBalance;
    }
    return shown;
}

// The month choice of both commands: the exercise's months up to the latest transaction's.
void SetUpMonthChoice(SelectMonthToPrint& dialog, const Accounts& frame, bool exportMode, int latestMonth) {
    dialog.Data.PageSetupAllowed = frame.General.preferences.displayPageSetupDialog;
    dialog.Data.ExportMode = exportMode;
    dialog.Data.Font = frame.ApplicationFont;
    dialog.Months = PrintableMonths(frame.General.exercisePeriod.startMonth, latestMonth);
    // The dialog gets the address of the frame's names, not a copy, so it must not outlive the
    // frame. Both callers show it modally from their own stack.
    dialog.MonthNames = &frame.MonthNames;
}

} // namespace

// Selected rows decide the path: with a selection those rows are printed at once and without a
// title, otherwise the month dialog chooses the rows and gives the title.
void Accounts::OnPrintStatement(wxCommandEvent&) {
    if (!StatementList || !YearDatabase || !YearDatabase->IsOpen() || !GeneralDatabase) return;
    // One setup object serves the whole command: the question below, the page setup button of the
    // month dialog and the print job share it, so a change made in either place reaches the
    // printout.
    wxPageSetupDialogData setup = DefaultPageSetup();
    if (General.preferences.displayPageSetupDialog) {
        CurrentPrintRunner().PageSetup(this, setup);
        if (wxMessageBox(_("Deactivate Page Setup button?"), _("Page Setup Dialog option"), wxYES_NO, this) ==
            wxYES) {
            // Stored in the database for later runs and in the preferences in memory for this one.
            // SetUpMonthChoice reads the copy in memory, so the month dialog opened next already
            // follows the new answer.
            StorePageSetupDialogOption(*GeneralDatabase, false);
            General.preferences.displayPageSetupDialog = false;
        }
    }
    General.preferences.printFontSize = ReadPrintFontSize(*GeneralDatabase);
    const int latestMonth = LatestTransactionMonth(*YearDatabase);
    const ShownStatement shown = DescribeShownStatement(*YearDatabase, Statement(), DisplayedAccount,
                                                        DisplayedAccountType, General.preferences);

    const ListLineSource lines(*StatementList);
    const std::vector<size_t> selected = SelectedRows(*StatementList);
    StatementRowChoice choice;
    wxString title;
    if (selected.empty()) {
        SelectMonthToPrint dialog(this, _("Select month to print"));
        SetUpMonthChoice(dialog, *this, false, latestMonth);
        // Captures the local setup by reference, which holds because the dialog is destroyed
        // before this function goes on to print.
        dialog.RunPageSetup = [this, &setup]() { CurrentPrintRunner().PageSetup(this, setup); };
        // Leaving here prints nothing, but a page setup option switched off above stays off.
        if (dialog.ShowModal() != wxID_OK) return;
        StatementRowRequest request = shown.request;
        request.month = dialog.ChosenMonth();
        choice = ChooseStatementRows(lines, request);
        title = MonthTitle(MonthNames, request.month, AccountLineFirstText->GetLabel());
    } else {
        choice = ChooseSelectedStatementRows(lines, selected, shown.request);
    }

    // Filled before the body, whose constructor needs the number of headings; the columns are
    // moved into the job only afterwards, since a moved vector can no longer be counted on for its
    // size.
    StatementPrintColumns columns = ListColumns(*StatementList);
    const StatementPrintBody body(lines, std::move(choice), columns.headings.size(), !shown.stocks,
                                  General.preferences.separatorComma,
                                  {_("Opening balance"), _("Totals"), _("Results"), _("Closing balance")});
    StatementPrintJob job;
    // The job holds only an address: body, and the lines it was built from, must stay alive until
    // PrintAccountStatement returns.
    job.body = &body;
    job.columns = std::move(columns);
    job.caption = AccountNameText->GetLabel();
    job.title = title;
    job.stocks = shown.stocks;
    job.printFontSize = General.preferences.printFontSize;
    job.font = ApplicationFont;
    PrintAccountStatement(this, job, setup);
}

// Works by month only: a selection in the list is not looked at, unlike in printing. Nothing is
// written until the month, the file and any replacement have been settled, and a refusal at one of
// these steps ends the command without a message.
void Accounts::OnExportStatementMonth(wxCommandEvent&) {
    if (!StatementList || !YearDatabase || !YearDatabase->IsOpen()) return;
    const int latestMonth = LatestTransactionMonth(*YearDatabase);
    SelectMonthToPrint dialog(this, _("Select month to print"));
    SetUpMonthChoice(dialog, *this, true, latestMonth);
    if (dialog.ShowModal() != wxID_OK) return;

    wxFileDialog files(this, "Select a file", wxEmptyString, wxEmptyString, "*.*",
                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
    FitChooserToScreen(files);
    if (files.ShowModal() != wxID_OK) return;
    // A path typed into the chooser names its own folder, not the one the chooser shows.
    const wxString chosen = files.GetPath();
    const wxString path = StatementExportPath(chosen);
    // The chooser asked about the name chosen, not about the one with ".XLS" added.
    if (path != chosen && wxFileExists(path)) {
        // The star is replaced after translation, so a translation must keep it for the path to
        // appear.
        wxString question = _("The file '*' already exists.\nReplace it?");
        question.Replace("*", path);
        if (wxMessageBox(question, "Message", wxYES_NO, this) != wxYES) return;
    }

    // Described after the dialogs, so the opening balance is read just before the file is written.
    const ShownStatement shown = DescribeShownStatement(*YearDatabase, Statement(), DisplayedAccount,
                                                        DisplayedAccountType, General.preferences);
    StatementRowRequest request = shown.request;
    request.month = dialog.ChosenMonth();
    const ListLineSource lines(*StatementList);
    const StatementRowChoice choice = ChooseStatementRows(lines, request);
    StatementExportTexts texts;
    texts.caption = AccountNameText->GetLabel();
    texts.title = MonthTitle(MonthNames, request.month, AccountLineFirstText->GetLabel());
    // Only the headings are taken and the shown flags are dropped, so headings of hidden columns
    // are passed on too.
    texts.headings = ListColumns(*StatementList).headings;
    texts.openingLabel = _("Opening balance");
    texts.totalsLabel = _("Totals");
    texts.closingLabel = _("Closing balance");
    const wxString error =
        WriteStatementExport(path, StatementExportText(lines, choice, texts, shown.stocks, request.comma));
    // An empty string means that the file was written.
    if (!error.empty()) {
        wxMessageBox(error, "Message", wxOK, this);
        return;
    }
    wxString done = _("Excel file created: '*'");
    done.Replace("*", path);
    wxMessageBox(done, "Message", wxOK, this);
}

// A FolderChooser, when set, takes the place of the folder dialog. Both ways end in one string,
// and an empty one, as after Cancel, stops the command without a message.
void Accounts::OnExportMovements(wxCommandEvent&) {
    if (!YearDatabase || !YearDatabase->IsOpen()) return;
    wxString folder;
    if (FolderChooser) {
        folder = FolderChooser();
    } else {
        wxDirDialog dialog(this, _("Folder in which to save the file 'MouvementsRevizizIrodazu.txt'?"),
                           wxEmptyString, wxDD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
        FitChooserToScreen(dialog);
        if (dialog.ShowModal() == wxID_OK) folder = dialog.GetPath();
    }
    if (folder.empty()) return;
    const std::vector<wxString> titles(ColumnLabels.begin(), ColumnLabels.end());
    const GridExportResult result = ExportMovements(*YearDatabase, folder, titles);
    if (!result.ok) {
        wxMessageBox(result.error, "Message", wxOK, this);
        return;
    }
    wxString done = _("'MouvementsRevizizIrodazu.txt' is saved in 'P*ath' with the semicolon as separator");
    // The placeholder must stand in each translation exactly as "P*ath"; otherwise Replace finds
    // nothing and the message shows no folder.
    done.Replace("P*ath", folder);
    wxMessageBox(done, "Message", wxOK, this);
}
