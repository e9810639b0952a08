// Reports / "By Category" and "By Third party": the scope dialog, then the report window beside the
// main window.
#include "mainframe/gui/Accounts.h"

#include "accounts/PrincipalCurrencyStore.h"
#include "reports/ReportScope.h"
#include "reports/gui/ReportCommands.h"
#include "reports/gui/ReportParameters.h"

#include <wx/intl.h>

// Collects what the two report kinds share; the caller adds the accounts and the scope. The
// pending measures are taken first, before the row height and column widths are read from the
// frame. The database is handed over as a bare pointer, so the frame keeps ownership of it.
ReportDTX FrameReportData(Accounts& frame, ReportKind kind) {
    frame.TakePendingReportMeasures();
    const ExercisePeriod& period = frame.General.exercisePeriod;
    ReportDTX dtx;
    dtx.Database = frame.YearDatabase.get();
    dtx.Request.kind = kind;
    dtx.Request.startMonth = period.startMonth;
    dtx.Request.endMonth = period.endMonth;
    dtx.Request.startYear = period.firstYear;
    dtx.Request.endYear = period.lastYear;
    dtx.Request.excludedCategories = DefaultExcludedCategories();
    dtx.Request.totalsLabel = _("Totals");
    // A measure of zero or less counts as not set and leaves the default of ReportDTX in place.
    if (frame.ReportRowHeight > 0) dtx.RowHeight = frame.ReportRowHeight;
    if (frame.ReportMonthWidth > 0) dtx.MonthColumnWidth = frame.ReportMonthWidth;
    dtx.CommaSeparator = frame.General.preferences.separatorComma;
    dtx.DateOrder = frame.General.preferences.dateOrder;
    dtx.SubCategoryIndent = "   ";
    dtx.ReportFont = frame.ApplicationFont;
    dtx.RowColour0 = frame.RowColours[0];
    dtx.RowColour1 = frame.RowColours[1];
    dtx.RowColour2 = frame.RowColours[2];
    dtx.RowColour3 = frame.RowColours[3];
    return dtx;
}

// Show returns at once, so the caller's data may be gone while the window is still up: the report
// works from its own Data, filled before TransferDataToWindow is called by hand.
void OpenReportWindow(Accounts& frame, const ReportDTX& data) {
    auto* report = new Report(&frame, _("Report"));
    report->Data.CopyFrom(data);
    report->TransferDataToWindow();
    report->Show();
}

namespace {

// The scope dialog of a report by categories or by third parties; the report opens on OK only.
void ReportOnChosenScope(Accounts& frame, ReportKind kind) {
    // This test comes before the closing of windows, so with no open year database a report on
    // screen stays there.
    if (!frame.YearDatabase || !frame.YearDatabase->IsOpen()) return;
    // A report already open belongs to another scope: it goes, whatever the answer here.
    CloseFloatingWindows();
    ::SharedLists& lists = frame.SharedLists;
    const bool byCategories = kind == ReportKind::ByCategories;
    // Stays empty when the general database is not open. The dialog gets a pointer to this local,
    // which is enough because ShowModal returns before the function ends.
    wxArrayString currencies;
    if (frame.GeneralDatabase && frame.GeneralDatabase->IsOpen())
        currencies = ReadCurrencyCodesSorted(*frame.GeneralDatabase);

    ReportParametersDTX data;
    data.Database = frame.YearDatabase.get();
    data.Font = frame.ApplicationFont;
    data.AccountsList = &lists.cashAccounts;
    data.AccountGroupsList = &lists.accountGroups;
    data.GroupKindWords = &frame.GroupKindLabels;
    data.CurrencyCodes = &currencies;
    data.ByCategories = byCategories;
    data.ByThirdParties = !byCategories;
    if (byCategories) {
        data.CategoriesList = &lists.categories;
        data.CategoryGroupsList = &lists.categoryGroups;
    } else {
        data.ThirdPartiesList = &lists.thirdParties.Of(*frame.YearDatabase);
        data.ThirdPartyGroupsList = &lists.thirdPartyGroups;
    }
    ReportParameters dialog(&frame, _("Report parameters"), wxSize(100, 300));
    // With one account there is nothing to choose: the report covers it.
    if (byCategories && lists.cashAccounts.size() == 1) dialog.HideAccountChoice();
    dialog.Data.CopyFrom(data);
    if (dialog.ShowModal() != ReportParameters::ID_OK) return;
    // The user's choices are in the dialog's own Data and are brought back before the request is
    // built from them.
    data.CopyFrom(dialog.Data);

    ReportDTX dtx = FrameReportData(frame, kind);
    dtx.Request.accounts = ReportAccountsOf(data.Account);
    dtx.AccountTitle = data.AccountTitle;
    if (byCategories) {
        dtx.Request.categories = ReportCategoriesOf(data.Category, data.SecondIsGroup, lists.categoryGroups);
        // The label column takes the name width plus one month column: 200 and 80 give 280.
        // MonthColumnWidth must already be final, which FrameReportData has seen to.
        if (frame.ReportNameWidth > 0) dtx.LabelColumnWidth = frame.ReportNameWidth + dtx.MonthColumnWidth;
    } else {
        dtx.Request.thirdParties =
            ReportThirdPartiesOf(data.ThirdParty, data.SecondIsGroup, lists.thirdPartyGroups);
        // For third parties the stored width is used as it is, with no month column added.
        if (frame.ReportPartyWidth > 0) dtx.LabelColumnWidth = frame.ReportPartyWidth;
    }
    OpenReportWindow(frame, dtx);
}

} // namespace

void Accounts::OnReportByCategory(wxCommandEvent&) { ReportOnChosenScope(*this, ReportKind::ByCategories); }

void Accounts::OnReportByThirdParty(wxCommandEvent&) { ReportOnChosenScope(*this, ReportKind::ByThirdParties); }
