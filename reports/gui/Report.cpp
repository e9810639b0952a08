/*
 * Shows a report in its own frame and opens the transactions behind a cell. TransferDataToWindow
 * makes the model and starts a timer; BuildNow then reads the database, and FitToDisplay measures
 * the texts and creates the grid. The grid has four panes: a fixed corner, column labels, row
 * labels and the canvas, which is the scroll target and passes its scrolling on to the labels. The
 * panes paint from one model and its metrics, which must be final before the panes are made.
 * Clicks and keys go to the model, whose answer OpenDetailList turns into a list of transactions.
 */
#include "reports/gui/Report.h"

#include "common/Amounts.h"
#include "common/Dates.h"
#include "common/gui/EscapeCloses.h"
#include "common/gui/RowKeys.h"
#include "common/gui/Images.h"
#include "mainframe/FrameIds.h"
#include "pending/gui/DetailDesOperations.h"

#include <algorithm>
#include <cstdlib>
#include <wx/datetime.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/control.h>
#include <wx/msgdlg.h>
#include <wx/tooltip.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/wxsqlite3.h>

// The report made last and, once it is built, its grid. The destructor clears each pointer only
// while it still names its own window, so closing an older report leaves a newer one's pointers in
// place.
Report* ActiveReportFrame = nullptr;
SubScrolledWindow* ActiveReportGrid = nullptr;

namespace {

const int kBuildTimerId = 10472;
const wxColour kWhite(255, 255, 255);
const wxColour kLilac(239, 210, 247);
const wxColour kGrey(120, 120, 120);
const wxColour kLightGrey(222, 222, 222);

// A cell: a solid tile one pixel narrower and lower than the cell, so a thin line separates cells.
void Tile(wxDC& dc, const wxColour& colour, int x, int y, int width, int height) {
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(wxPen(colour));
    dc.DrawRectangle(x, y, width - 1, height - 1);
}

// The keyboard's cell: a frame inside its bounds.
void FrameCell(wxDC& dc, const wxRect& cell) {
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 2));
    // The pen is two pixels wide and straddles the outline; without the deflation part of the
    // stroke would fall on the neighbouring cells.
    dc.DrawRectangle(wxRect(cell).Deflate(1));
}

void Box(wxDC& dc, int x, int y, int width, int height) {
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(x, y, width, height);
}

// Zero becomes an empty text, so cells without an amount stay blank. Callers that divide by 100
// first truncate toward zero: 1999 gives 19, while 99 gives 0 and so shows nothing.
wxString Units(int64_t value) {
    return value == 0 ? wxString() : wxString::Format("%lld", static_cast<long long>(value));
}

// Entry 0 names the whole period and entries 1 to 12 the months, so a month number is its own
// index. The texts are looked up at each call and follow the language in force then.
std::array<wxString, kReportColumns> MonthNames() {
    return {_("Jan-Dec"), _("January"), _("February"),  _("March"),   _("April"),    _("May"),     _("June"),
            _("July"),    _("August"),  _("September"), _("October"), _("November"), _("December")};
}

// The months as a sentence names them: French writes them in lower case there ("en janvier"), while
// the grid's headings keep their capital.
std::array<wxString, kReportColumns> MonthNamesInSentence() {
    // These entries are only marked for the translation catalogue; the lookup happens in the loop
    // below and must use the same context string, or the sentence forms would not be found. The
    // table starts at January, so month 1 is entry 0.
    static const char* const months[] = {wxTRANSLATE_IN_CONTEXT("in a sentence", "January"),
                                         wxTRANSLATE_IN_CONTEXT("in a sentence", "February"),
                                         wxTRANSLATE_IN_CONTEXT("in a sentence", "March"),
                                         wxTRANSLATE_IN_CONTEXT("in a sentence", "April"),
                                         wxTRANSLATE_IN_CONTEXT("in a sentence", "May"),
                                         wxTRANSLATE_IN_CONTEXT("in a sentence", "June"),
                                         wxTRANSLATE_IN_CONTEXT("in a sentence", "July"),
                                         wxTRANSLATE_IN_CONTEXT("in a sentence", "August"),
                                         wxTRANSLATE_IN_CONTEXT("in a sentence", "September"),
                                         wxTRANSLATE_IN_CONTEXT("in a sentence", "October"),
                                         wxTRANSLATE_IN_CONTEXT("in a sentence", "November"),
                                         wxTRANSLATE_IN_CONTEXT("in a sentence", "December")};
    // Starting from the headings gives entry 0 its text, since the loop replaces only entries 1 to
    // 12.
    std::array<wxString, kReportColumns> names = MonthNames();
    for (size_t month = 1; month < kReportColumns; ++month)
        names[month] = wxGetTranslation(months[month - 1], wxString(), "in a sentence");
    return names;
}

// The heading over a column: the period (month 0) or a month, as the grid shows it with `names`.
wxString ColumnHeading(const ReportRequest& request, int month,
                       const std::array<wxString, kReportColumns>& names = MonthNames()) {
    // A month outside 1 to 12 gets the period's heading. For the others the place in the report's
    // month order picks the heading: the search skips the order's first entry, which has no month
    // heading, hence the `at - 1`. With an order of 0, 4, 5, 6 and so on, month 6 is found at 3
    // and takes heading 2.
    if (month <= 0 || month >= kReportColumns) return ReportPeriodHeading(request, names);
    const std::vector<int> order = ReportMonthOrderFor(request.startMonth);
    const size_t at = static_cast<size_t>(std::find(order.begin() + 1, order.end(), month) - order.begin());
    return ReportMonthHeadings(request, names)[at - 1];
}

// A budget comparison's period as its corner shows it, and as its column is measured for.
wxString BudgetPeriodHeading(const ReportRequest& request) {
    // Four characters of each name keep the heading narrow: months 1 to 4 give "Janu-Apri" in
    // English. Both months index the names directly and must lie within 0 to 12.
    const std::array<wxString, kReportColumns> names = MonthNames();
    return names[request.startMonth].Left(4) + "-" + names[request.endMonth].Left(4);
}

// The corner's two lines about the detail level, written over the name column it is measured for.
std::vector<wxString> DetailHints() {
    return {_("Click a label to change"), _("the level of details")};
}

// Measuring and painting both take their font from here. If they used different ones, the measured
// columns would no longer fit the texts painted in them.
wxFont Font(const ReportDTX& data) {
    return data.ReportFont.IsOk() ? data.ReportFont : *wxNORMAL_FONT;
}

wxFont HintFont(const wxFont& font) {
    wxFont small = font;
    // A 12 point font gives 10 points. The fractional size keeps values such as 7.5, which a 9
    // point font gives, from being rounded.
    small.SetFractionalPointSize(font.GetFractionalPointSize() / 1.2);
    return small;
}

// Where a row's name starts, the left end of its grey tile, and the room the name has before the
// figures of the period column.
int NameLeft(ReportKind kind) {
    // The name starts two pixels inside its tile, so these values go together with those of
    // NameTileLeft. Changing one kind's indent means changing both functions and the tiles
    // SubRowLabels::OnPaint draws at 20 and 5.
    return kind == ReportKind::ByThirdParties ? 22 : 7;
}
int NameTileLeft(ReportKind kind) {
    return kind == ReportKind::ByThirdParties ? 20 : 5;
}
constexpr int kNameRightMargin = 4;
// Both the shortening of names and the hover test use this width, so they agree on which names are
// cut. A third party column of 150 pixels leaves 150 - 22 - 4 = 124.
int NameRoom(ReportKind kind, const ReportMetrics& m) {
    return m.labelColumnWidth - NameLeft(kind) - kNameRightMargin;
}

// The name of a shown row as the row labels write it: a sub-category indented, without its main.
wxString RowName(const ReportModel& model, const ReportDTX& dtx, size_t row) {
    const wxString text = model.RowText(row);
    if (model.Kind() == ReportKind::ByThirdParties) return text;
    // "Food:Bread" becomes the indent and "Bread", while "Food" stays whole. A colon in first
    // place has no main category before it, so that text is left whole too. Third party names have
    // already returned above, so a colon inside one is kept.
    const int colon = text.Find(':');
    return colon > 0 ? dtx.SubCategoryIndent + text.Mid(colon + 1) : text;
}

// The widest of the texts in the DC's font.
int Widest(wxDC& dc, const std::vector<wxString>& texts) {
    int widest = 0;
    for (const wxString& text : texts)
        widest = std::max(widest, dc.GetTextExtent(text).GetWidth());
    return widest;
}

// The grid's measures from the texts it shows, in its font: each month column at least as wide as
// its widest amount or heading, whatever the screen (the canvas scrolls sideways instead), and the
// name column as wide as its widest name, up to a quarter of the screen; a longer name is shortened
// and shown whole on hover.
ReportMetrics MeasureGrid(wxDC& dc, const ReportModel& model, const ReportDTX& dtx, int displayWidth) {
    const ReportData& data = model.Data();
    const ReportKind kind = model.Kind();
    // The month width and row height handed in are lower bounds: the measuring below can only
    // raise them. The name column is different, since its width is worked out afresh from the
    // names and the handed-in one is not used.
    const ReportMetrics given = model.Metrics();
    using Part = ReportModel::TotalPart;
    const std::array<wxString, kReportColumns> names = MonthNames();
    const wxFont font = Font(dtx);
    dc.SetFont(font);

    std::vector<wxString> amounts; // one column each
    std::vector<wxString> spanning; // across a month block (two columns for third parties)
    int monthWidth = given.monthColumnWidth;
    // A third party month is a pair of columns. Amounts must fit in one of them, while headings
    // and net totals may use both, so each column needs half of a spanning text's width, rounded
    // up: 121 pixels with the 10 of padding need (121 + 10 + 1) / 2 = 66.
    if (kind == ReportKind::ByThirdParties) {
        amounts = {_("Debit"), _("Credit")};
        spanning = ReportMonthHeadings(model.Request(), names);
        spanning.push_back(ReportPeriodHeading(model.Request(), names));
        // Month 0 is included, so the period's columns, which share the width of the month
        // columns, have room for the larger sums too.
        for (int month = 0; month < kReportColumns; ++month) {
            for (size_t r = 0; r < model.RowCount(); ++r) {
                amounts.push_back(model.CellText(month, r, false));
                amounts.push_back(model.CellText(month, r, true));
            }
            amounts.push_back(model.TotalText(month, Part::Debit));
            amounts.push_back(model.TotalText(month, Part::Credit));
            spanning.push_back(model.TotalText(month, Part::Net));
        }
        // Figures end ten pixels before their column's end; the totals line starts five to the left.
        monthWidth = std::max({monthWidth, Widest(dc, amounts) + 16, (Widest(dc, spanning) + 10 + 1) / 2});
    } else {
        for (const wxString& heading : ReportMonthHeadings(model.Request(), names))
            amounts.push_back(heading);
        amounts.push_back(ReportPeriodHeading(model.Request(), names));
        for (int month = 0; month < kReportColumns; ++month) {
            for (size_t r = 0; r < model.RowCount(); ++r)
                amounts.push_back(model.CellText(month, r));
            amounts.push_back(model.TotalText(month));
        }
        monthWidth = std::max(monthWidth, Widest(dc, amounts) + 12);
        if (kind == ReportKind::BudgetComparison) {
            // The three narrow columns are nine tenths of a month column.
            std::vector<wxString> narrow = {_("Expenditure"), _("Receipt"), _("Margin")};
            // The amount is measured without its sign because the row labels print it that way;
            // the column it stands in tells expenditure from receipt. The margin keeps its sign in
            // both places.
            for (size_t t = 0; t < data.budgetAmounts.size(); ++t) {
                narrow.push_back(Units(std::abs(data.budgetAmounts[t])));
                narrow.push_back(Units(data.budgetMargins[t]));
            }
            for (int64_t total : {data.budgetExpenditureTotal, data.budgetReceiptTotal, data.budgetMarginTotal})
                narrow.push_back(Units(total));
            const int narrowNeeded = Widest(dc, narrow) + 12;
            // Turns the width a narrow column needs into the month width that yields it, rounded
            // up. A need of 100 gives (1000 + 8) / 9 = 112, and nine tenths of 112 is still at
            // least 100; 111 would fall just short.
            monthWidth = std::max(monthWidth, (narrowNeeded * 10 + 8) / 9);
            monthWidth = std::max(monthWidth, dc.GetTextExtent(BudgetPeriodHeading(model.Request())).GetWidth() + 12);
        }
    }

    std::vector<wxString> rowNames;
    for (size_t r = 0; r < model.RowCount(); ++r)
        rowNames.push_back(RowName(model, dtx, r));
    rowNames.push_back(_("Totals"));
    int nameWidth = Widest(dc, rowNames) + NameLeft(kind) + kNameRightMargin;
    // The corner writes the hint about the detail level over the name column.
    int least = 0;
    // Third party reports have no hint in the corner, so their name column has no such minimum.
    // The grid's font is set again afterwards because the row height below is measured with it.
    if (kind != ReportKind::ByThirdParties) {
        dc.SetFont(HintFont(font));
        least = Widest(dc, DetailHints()) + 10;
        dc.SetFont(font);
    }
    // The cap is a quarter of the screen but at least 120 pixels, and the hint's width wins over
    // the cap. On a 1920 pixel screen names needing 600 pixels get 480; on a 400 pixel one the cap
    // is 120, yet a hint needing 150 still gets 150.
    nameWidth = std::max(least, std::min(nameWidth, std::max(displayWidth / 4, 120)));
    // A row as tall as its text and the lines around it, whatever height was handed in.
    const int rowHeight = std::max(given.rowHeight, dc.GetTextExtent(names[12]).GetHeight() + 5);
    return ComputeReportMetrics(kind, nameWidth, monthWidth, rowHeight);
}

} // namespace

// The model starts as an empty one, so the pointer is not null before TransferDataToWindow puts
// the real model there. No grid exists yet: it is made only after a successful build.
Report::Report(wxWindow* parent, const wxString& title)
    : m_model(std::make_unique<ReportModel>(ReportRequest(), ReportMetrics(), true)),
      m_buildTimer(this, kBuildTimerId) {
    Create(parent, frameid::ReportWindow, title, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxFULL_REPAINT_ON_RESIZE, "frame");
    SetSizer(new wxBoxSizer(wxVERTICAL));
    SetIcon(CompiledIcon("ecb32.xpm"));
    CentreOnParent();
    SetMaxSize(wxGetClientDisplayRect().GetSize());
    Bind(wxEVT_CLOSE_WINDOW, &Report::OnClose, this);
    // No button closes the report: Escape does, as in the other list windows.
    CloseOnEscape(this);
    Bind(wxEVT_TIMER, &Report::OnBuildTimer, this, kBuildTimerId);
    ActiveReportFrame = this;
}

Report::~Report() {
    // A report may close before its timer has fired. Stopping the timer here keeps it from calling
    // into a frame that is being destroyed, and `m_grid` is still null in that case, hence the
    // test below.
    m_buildTimer.Stop();
    if (ActiveReportFrame == this) ActiveReportFrame = nullptr;
    if (m_grid && ActiveReportGrid == m_grid) ActiveReportGrid = nullptr;
}

// `Data` must be filled in before this call, since the request, the sizes and the separator are
// copied into the model here. The metrics made from it are provisional: FitToDisplay replaces them
// once there are texts to measure. The database is not read yet; that waits for the timer or for a
// direct call of BuildNow.
bool Report::TransferDataToWindow() {
    SetFont(Font(Data));
    m_model = std::make_unique<ReportModel>(
        Data.Request,
        ComputeReportMetrics(Data.Request.kind, Data.LabelColumnWidth, Data.MonthColumnWidth, Data.RowHeight),
        Data.CommaSeparator);
    m_buildTimer.StartOnce(100);
    return wxFrame::TransferDataToWindow();
}

void Report::OnBuildTimer(wxTimerEvent&) {
    BuildNow();
}

// Reads the data and shows the grid. False means that the user has been told why and the frame is
// already marked for destruction, so the caller must not go on using it. It is meant to succeed
// once per report, because each success adds a new grid to the sizer.
bool Report::BuildNow() {
    // A direct call may come before the timer fires. Without this stop the timer would run the
    // build again and add a second grid.
    m_buildTimer.Stop();
    switch (Data.Request.kind) {
    case ReportKind::ByThirdParties:
        SetTitle(_("Report by third parties"));
        break;
    case ReportKind::ByCategories:
        SetTitle(_("Report by categories"));
        break;
    case ReportKind::BudgetComparison: {
        wxString title = _("Budget report on %");
        // The translated title carries a % as the place of the date, so a translation must keep
        // it. The date put there is today's, not the end of the report's period.
        title.Replace("%", IsoToDisplayDate(wxDateTime::Today().FormatISODate(), 1));
        SetTitle(title);
        break;
    }
    }
    try {
        // A missing database is thrown as the same exception a failed read gives, so both end in
        // the one message and the one way out below.
        if (!Data.Database) throw wxSQLite3Exception(WXSQLITE_ERROR, _("No database is open."));
        m_model->Build(*Data.Database);
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(_("The report could not be built and nothing is shown.") + "\n\n" + e.GetMessage(),
                     "Message", wxOK | wxICON_ERROR, this);
        Destroy();
        return false;
    }
    // Only the third party report closes when nothing was found. The other two kinds go on to the
    // grid, whatever their amounts are.
    if (Data.Request.kind == ReportKind::ByThirdParties && !m_model->Data().hasData) {
        wxMessageBox(_("No data to display"), "Message", wxOK, this);
        Destroy();
        return false;
    }
    FitToDisplay();
    return true;
}

// The order matters: the model must be built before its texts can be measured, the measured
// metrics must be stored before the fit is worked out, and both must be ready before the grid is
// made, because the panes take their sizes in their constructors.
void Report::FitToDisplay() {
    const wxRect display = wxGetClientDisplayRect();
    {
        // The inner block releases the drawing context before the child windows are created and
        // the frame is resized.
        wxClientDC dc(this);
        m_model->SetMetrics(MeasureGrid(dc, *m_model, Data, display.width));
    }
    // The 28 pixels held back from the width here are added again in the grid's minimum size, so
    // the two numbers must change together.
    const ReportFit fit = FitReportToDisplay(
        m_model->Metrics(), m_model->Kind(), static_cast<int>(m_model->RowCount()), m_model->DataColumns(),
        display.width - 28, display.height, wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_X, this),
        wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_Y, this),
        wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this));
    m_grid = new SubScrolledWindow(this, fit);
    ActiveReportGrid = m_grid;
    GetSizer()->Add(m_grid, 1, wxEXPAND);
    m_grid->Show();
    SetClientSize(m_grid->GetMinSize());
    Fit();
    Layout();
    CentreOnParent();
    // The keys start on the cells, where the first month of the first row is the keyboard's cell.
    m_grid->Canvas()->SetFocus();
}

// The event is not asked whether it can be vetoed: closing always ends the report. The toolkit
// delays the deletion of a frame until pending events are handled, so the frame is hidden first to
// vanish at once.
void Report::OnClose(wxCloseEvent&) {
    Hide();
    Destroy();
}

// Needs a parent whose model is built and measured. The canvas is made after the two label panes
// because it keeps pointers to them in order to scroll them along.
SubScrolledWindow::SubScrolledWindow(Report* parent, const ReportFit& fit)
    : wxScrolled<wxWindow>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL,
                           "panel"),
      m_owner(parent) {
    const ReportModel& model = parent->Model();
    const ReportMetrics& m = model.Metrics();
    SetFont(parent->GetFont());
    m_corner = new SubCornerLabels(this);
    m_colLabels = new SubColLabels(this);
    m_rowLabels = new SubRowLabels(this);
    m_canvas = new SubCanvas(this, m_colLabels, m_rowLabels);
    // The scrollbars belong to this window but move the canvas alone; the corner stays put, and
    // the labels follow through SubCanvas::ScrollWindow. This has to precede SetScrollbars, which
    // works on the target window.
    SetTargetWindow(m_canvas);

    // Corner and column labels form the first row, row labels and canvas the second. Only the
    // second row and column grow, so the headers keep their height and the names their width when
    // the frame is resized.
    auto* sizer = new wxFlexGridSizer(2, 2, m.margin, m.margin);
    sizer->Add(m_corner, 0, wxEXPAND);
    sizer->Add(m_colLabels, 0, wxEXPAND);
    sizer->Add(m_rowLabels, 0, wxEXPAND);
    sizer->Add(m_canvas, 0, wxEXPAND);
    sizer->AddGrowableRow(1);
    sizer->AddGrowableCol(1);
    SetSizer(sizer);

    // One step is a month block across and a row down, the units ScrollCursorIntoView also counts
    // in. The extra row makes room for the totals line, which the category and budget kinds draw
    // below their last row.
    SetScrollbars(m.monthBlockWidth, m.rowHeight, model.Data().periodMonths,
                  static_cast<int>(model.RowCount()) + 1);
    SetMinSize(wxSize(m.monthColumnWidth * fit.visibleColumns + m.rowLabelAreaWidth + 28 + m.margin,
                      (fit.visibleRows + 2) * m.rowHeight + m.headerHeight + m.margin));
    Scroll(0, 0);
    // The panes are laid out first, so the scrollbars are then worked out from the canvas's new
    // size rather than its old one.
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
        Layout();
        AdjustScrollbars();
    });
}

// The toolkit asks for this when it decides whether scrollbars are needed. The labels take their
// share of the window first: 800 by 600 with a 200 pixel label area, an 80 pixel header and a
// margin of 4 leaves 596 by 516. Returning the full size would make the scrollbars appear too
// late.
wxSize SubScrolledWindow::GetSizeAvailableForScrollTarget(const wxSize& size) {
    const ReportMetrics& m = m_owner->Model().Metrics();
    return size - wxSize(m.rowLabelAreaWidth + m.margin, m.headerHeight + m.margin);
}

// The view start counts scroll steps, which this turns into pixels: a start of (2, 5) with blocks
// of 90 and rows of 20 gives (180, 100). The label panes need it because the toolkit shifts only
// its target window, and the clicks need it to find the cell under the pointer.
wxPoint SubScrolledWindow::ScrolledOffset() const {
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    const wxPoint start = GetViewStart();
    return wxPoint(start.x * unitX, start.y * unitY);
}

SubCornerLabels::SubCornerLabels(SubScrolledWindow* owner)
    : wxWindow(owner, wxID_ANY, wxDefaultPosition,
               wxSize(owner->Owner()->Model().Metrics().rowLabelAreaWidth,
                      owner->Owner()->Model().Metrics().headerHeight),
               0, "panel"),
      m_owner(owner) {
    SetBackgroundColour(owner->GetBackgroundColour());
    Bind(wxEVT_PAINT, &SubCornerLabels::OnPaint, this);
}

// Paints without a scroll offset, since the corner holds the headings and totals of the columns
// that never move sideways. The totals come from the model at each paint, not from anything stored
// here.
void SubCornerLabels::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    StartPaint();
    using Role = PaintedText::Role;
    const Report& report = *m_owner->Owner();
    const ReportModel& model = report.Model();
    const ReportData& data = model.Data();
    const ReportMetrics& m = model.Metrics();
    using Part = ReportModel::TotalPart;
    const wxFont font = Font(report.Data);
    // The bold font has to be set before the name is shortened and measured, because both use the
    // font of the drawing context. The height measured here also places the hints further down.
    dc.SetFont(font.Bold());
    dc.SetTextForeground(*wxRED);
    // The account's name keeps to the name column, shortened when longer.
    const wxString fullTitle = report.Data.AccountTitle.empty() ? _("All accounts") : report.Data.AccountTitle;
    const wxString title = wxControl::Ellipsize(fullTitle, dc, wxELLIPSIZE_END, m.labelColumnWidth - 4);
    const wxSize titleSize = dc.GetTextExtent(title);
    const wxRect nameColumn(0, 0, m.labelColumnWidth, m.headerHeight);
    PaintText(dc, title, std::max(0, (m.labelColumnWidth - titleSize.x) / 2), 10, Role::Heading, nameColumn,
              nameColumn);
    dc.SetFont(font);
    const wxString period = ReportPeriodHeading(report.Data.Request, MonthNames());

    if (model.Kind() == ReportKind::ByThirdParties) {
        dc.SetTextForeground(*wxBLACK);
        const wxRect block(m.labelColumnWidth, 0, m.monthBlockWidth, m.headerHeight);
        PaintCentred(dc, period, m.labelColumnWidth, m.monthBlockWidth, 5, Role::Heading, block);
        // One box holds three lines, a row height apart: the two column heads, the debit and
        // credit totals, and the net total centred across both columns.
        Box(dc, m.labelColumnWidth, m.headingTop, m.monthBlockWidth, 3 * m.rowHeight);
        for (int k = 0; k < 2; ++k) {
            const int left = m.labelColumnWidth + k * m.monthColumnWidth - 5;
            const wxRect column(m.labelColumnWidth + k * m.monthColumnWidth, m.headingTop, m.monthColumnWidth,
                                3 * m.rowHeight);
            PaintCentred(dc, k == 0 ? _("Debit") : _("Credit"), left, m.monthColumnWidth, m.rowHeight + 5,
                         Role::Heading, column);
            PaintCentred(dc, model.TotalText(0, k == 0 ? Part::Debit : Part::Credit), left,
                         m.monthColumnWidth, 2 * m.rowHeight + 5, Role::Figure, column);
        }
        PaintCentred(dc, model.TotalText(0, Part::Net), m.labelColumnWidth - 5, m.monthBlockWidth,
                     3 * m.rowHeight + 5, Role::Figure,
                     wxRect(m.labelColumnWidth, m.headingTop, m.monthBlockWidth, 3 * m.rowHeight));
        return;
    }
    dc.SetTextForeground(*wxBLUE);
    dc.SetFont(HintFont(font));
    const std::vector<wxString> hints = DetailHints();
    const int hintHeight = dc.GetTextExtent(hints[0]).y;
    PaintCentred(dc, hints[0], 0, m.labelColumnWidth, titleSize.y + 10, Role::Heading, nameColumn);
    PaintCentred(dc, hints[1], 0, m.labelColumnWidth, titleSize.y + 10 + hintHeight, Role::Heading, nameColumn);
    dc.SetFont(font);
    // The period column is the last one in the label area, so it is placed from the right-hand
    // end. SubRowLabels uses the same formula, which keeps the total above its rows.
    const int periodLeft = m.rowLabelAreaWidth - m.monthColumnWidth;
    const wxRect periodBox(periodLeft - 3, m.headingTop, m.monthColumnWidth + 2, m.rowHeight + 2);
    if (model.Kind() == ReportKind::BudgetComparison) {
        PaintCentred(dc, "Budget", m.labelColumnWidth, 3 * m.narrowColumnWidth, 5, Role::Heading);
        const wxString heads[] = {_("Expenditure"), _("Receipt"), _("Margin")};
        const int64_t totals[] = {data.budgetExpenditureTotal, data.budgetReceiptTotal,
                                  data.budgetMarginTotal};
        for (int k = 0; k < 3; ++k) {
            const int left = m.labelColumnWidth + k * m.narrowColumnWidth;
            const wxRect box(left + 3, m.headingTop, m.narrowColumnWidth - 2, m.rowHeight + 2);
            PaintCentred(dc, heads[k], left, m.narrowColumnWidth, m.rowHeight, Role::Heading,
                         wxRect(left, 0, m.narrowColumnWidth, m.headerHeight));
            Box(dc, box.x, box.y, box.width, box.height);
            PaintRight(dc, Units(totals[k]), left + m.narrowColumnWidth - 5, m.headingTop + 3, Role::Figure, box);
        }
        dc.SetTextForeground(*wxBLACK);
        PaintCentred(dc, BudgetPeriodHeading(report.Data.Request), periodLeft, m.monthColumnWidth, m.rowHeight, Role::Heading);
        Box(dc, periodBox.x, periodBox.y, periodBox.width, periodBox.height);
        // The budget figures are shown in whole units, so the period's total is divided by 100
        // before it is printed; 12345 appears as 123. SubRowLabels does the same with the rows,
        // and because each one is cut separately they need not add up to the printed total.
        PaintRight(dc, Units(data.categoryTotals[0] / 100), m.rowLabelAreaWidth - 5, m.headingTop + 3,
                   Role::Figure, periodBox);
        return;
    }
    PaintCentred(dc, period, periodLeft, m.monthColumnWidth, 3, Role::Heading);
    const wxRect box(periodLeft - 1, m.headingTop, m.monthColumnWidth + 2, m.rowHeight + 2);
    Box(dc, box.x, box.y, box.width, box.height);
    PaintRight(dc, model.TotalText(0), m.rowLabelAreaWidth - 5, m.headingTop + 3, Role::Figure, box);
}

SubColLabels::SubColLabels(SubScrolledWindow* owner)
    : wxWindow(owner, wxID_ANY, wxDefaultPosition, wxSize(-1, owner->Owner()->Model().Metrics().headerHeight),
               0, "panel"),
      m_owner(owner) {
    Bind(wxEVT_PAINT, &SubColLabels::OnPaint, this);
}

// Draws the headings and totals above the canvas. The month blocks of the whole period are drawn
// at their unscrolled places and the window clips those out of view.
void SubColLabels::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    StartPaint();
    using Role = PaintedText::Role;
    const Report& report = *m_owner->Owner();
    const ReportModel& model = report.Model();
    const ReportData& data = model.Data();
    const ReportMetrics& m = model.Metrics();
    // Only the horizontal offset is applied, so the headings follow the canvas sideways but keep
    // their height. What is drawn after this line moves with the columns, the budget notice
    // included.
    dc.SetDeviceOrigin(-m_owner->ScrolledOffset().x, 0);
    dc.SetFont(Font(report.Data));
    const std::array<wxString, kReportColumns> names = MonthNames();
    const std::vector<wxString> headings = ReportMonthHeadings(report.Data.Request, names);
    if (model.Kind() == ReportKind::BudgetComparison && data.calendarExercise) {
        dc.SetTextForeground(*wxRED);
        PaintText(dc, _("Year-to-date amounts include pending transactions"), 5, 5, Role::Heading);
    }
    dc.SetTextForeground(*wxBLACK);
    for (int c = 0; c < data.periodMonths; ++c) {
        const int x0 = c * m.monthBlockWidth;
        // The two lists are offset by one: the first entry of the month order is not a month
        // column, while the headings start with the first month. Column 0 therefore pairs
        // `headings[0]` with `monthOrder[1]`.
        const int month = data.monthOrder[c + 1];
        if (model.Kind() == ReportKind::ByThirdParties) {
            const wxRect box(x0, m.headingTop, m.monthBlockWidth, 3 * m.rowHeight);
            PaintCentred(dc, headings[c], x0, m.monthBlockWidth, 5, Role::Heading,
                         wxRect(x0, 0, m.monthBlockWidth, m.headerHeight));
            Box(dc, box.x, box.y, box.width, box.height);
            for (int k = 0; k < 2; ++k) {
                const int left = x0 + k * m.monthColumnWidth;
                const wxRect column(left, m.headingTop, m.monthColumnWidth, 3 * m.rowHeight);
                PaintCentred(dc, k == 0 ? _("Debit") : _("Credit"), left, m.monthColumnWidth, m.rowHeight + 5,
                             Role::Heading, column);
                PaintCentred(dc,
                             model.TotalText(month, k == 0 ? ReportModel::TotalPart::Debit
                                                           : ReportModel::TotalPart::Credit),
                             left, m.monthColumnWidth, 2 * m.rowHeight + 5, Role::Figure, column);
            }
            PaintCentred(dc, model.TotalText(month), x0, m.monthBlockWidth, 3 * m.rowHeight + 5, Role::Figure,
                         box);
            continue;
        }
        const bool budget = model.Kind() == ReportKind::BudgetComparison;
        const wxRect box(x0, m.headingTop, m.monthBlockWidth, m.rowHeight + 2);
        PaintCentred(dc, headings[c], x0, m.monthBlockWidth, budget ? m.rowHeight : 3, Role::Heading,
                     wxRect(x0, 0, m.monthBlockWidth, m.headerHeight));
        Box(dc, box.x, box.y, box.width, box.height);
        PaintCentred(dc, model.TotalText(month), x0, m.monthBlockWidth, m.headingTop + 3, Role::Figure, box);
    }
}

// The height of 100 is only a start; the sizer's growing row stretches the pane beside the canvas.
// The width is final and comes from the metrics.
SubRowLabels::SubRowLabels(SubScrolledWindow* owner)
    : wxWindow(owner, wxID_ANY, wxPoint(0, owner->Owner()->Model().Metrics().headerHeight),
               wxSize(owner->Owner()->Model().Metrics().rowLabelAreaWidth, 100), 0, "panel"),
      m_owner(owner) {
    Bind(wxEVT_PAINT, &SubRowLabels::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &SubRowLabels::OnLeftUp, this);
    Bind(wxEVT_MOTION, &SubRowLabels::OnMotion, this);
}

// Draws the fixed part of each row: the name, the budget figures where there are any, and the
// period's amount. The vertical positions are those of the canvas, so the two panes must use the
// same row height and offset for a row to run straight across.
void SubRowLabels::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    StartPaint();
    using Role = PaintedText::Role;
    const Report& report = *m_owner->Owner();
    const ReportModel& model = report.Model();
    const ReportData& data = model.Data();
    const ReportMetrics& m = model.Metrics();
    const ReportDTX& dtx = report.Data;
    const int offsetY = m_owner->ScrolledOffset().y;
    dc.SetDeviceOrigin(0, -offsetY);
    dc.SetFont(Font(dtx));
    const size_t rows = model.RowCount();
    // Only the rows in view are drawn.
    const size_t first = static_cast<size_t>(std::max(0, offsetY / m.rowHeight));
    // Two more rows than fit are drawn, to cover the partly visible ones at the top and bottom: a
    // 200 pixel pane with 20 pixel rows draws up to 12. The row count caps this near the end.
    const size_t last = std::min(rows, first + static_cast<size_t>(GetClientSize().y / m.rowHeight + 2));
    const int periodLeft = m.rowLabelAreaWidth - m.monthColumnWidth;
    const ReportKind kind = model.Kind();
    // The keyboard's cell, when it is a row's period total: drawn last, over the row.
    struct CursorFrame {
        // The frame is drawn by the destructor, so it comes after the rows on each way out of this
        // method, the early returns included. The object must be declared after `dc`, because it
        // is then destroyed while `dc` still exists.
        const SubCanvas& canvas;
        wxDC& dc;
        const ReportModel& model;
        ~CursorFrame() {
            if (!canvas.HasFocus() || model.RowCount() == 0 || model.CursorColumn() != ReportModel::kPeriodColumn)
                return;
            const ReportMetrics& m = model.Metrics();
            // The block's width is used rather than one column's, so in a third party report the
            // frame goes round debit and credit together.
            FrameCell(dc, wxRect(m.rowLabelAreaWidth - m.monthBlockWidth, static_cast<int>(model.CursorRow()) * m.rowHeight,
                                 m.monthBlockWidth, m.rowHeight));
        }
    } cursorFrame{*m_owner->Canvas(), dc, model};
    // A name keeps to its grey tile: a longer one is shortened (whole on hover) and never reaches
    // the figures beside it.
    auto name = [&](const wxString& text, int y) {
        const wxRect tile(NameTileLeft(kind), y, m.labelColumnWidth - NameTileLeft(kind), m.rowHeight);
        PaintText(dc, wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, NameRoom(kind, m)), NameLeft(kind), y + 1,
                  Role::Label, tile, tile);
    };
    auto cell = [&m](int left, int y, int width) { return wxRect(left, y, width, m.rowHeight); };
    if (kind == ReportKind::ByThirdParties) {
        for (size_t r = first; r < last; ++r) {
            const int y = static_cast<int>(r) * m.rowHeight;
            Tile(dc, kLightGrey, 20, y, m.labelColumnWidth - 20, m.rowHeight);
            // In a third party report the totals are one of the model's own rows, coloured
            // differently. That is why this branch returns without drawing the separate totals
            // line further down.
            const bool totals = model.IsTotalsRow(r);
            const wxColour& tile = totals ? dtx.RowColour3 : (r % 2 == 0 ? kWhite : dtx.RowColour2);
            Tile(dc, tile, m.labelColumnWidth, y, m.monthColumnWidth, m.rowHeight);
            Tile(dc, tile, m.labelColumnWidth + m.monthColumnWidth, y, m.monthColumnWidth, m.rowHeight);
            dc.SetTextForeground(totals ? *wxRED : *wxBLACK);
            name(model.RowText(r), y);
            dc.SetTextForeground(*wxBLACK);
            PaintRight(dc, model.CellText(0, r, false), m.labelColumnWidth + m.monthColumnWidth - 5, y + 1,
                       Role::Figure, cell(m.labelColumnWidth, y, m.monthColumnWidth));
            PaintRight(dc, model.CellText(0, r, true), m.labelColumnWidth + 2 * m.monthColumnWidth - 5, y + 1,
                       Role::Figure, cell(m.labelColumnWidth + m.monthColumnWidth, y, m.monthColumnWidth));
        }
        return;
    }
    const bool budget = kind == ReportKind::BudgetComparison;
    for (size_t r = first; r < last; ++r) {
        const int y = static_cast<int>(r) * m.rowHeight;
        // Two indexes are in play. `r` counts the rows shown and is what the model's text methods
        // take; `t` is the row's place in the data and is what the budget and category arrays
        // take. They differ when sub-categories are hidden.
        const size_t t = model.DataRow(r);
        Tile(dc, kLightGrey, 5, y, m.labelColumnWidth - 5, m.rowHeight);
        dc.SetTextForeground(*wxBLACK);
        name(RowName(model, dtx, r), y);
        dc.SetTextForeground(model.IsMainRow(r) ? *wxBLUE : kGrey);
        if (budget) {
            for (int k = 0; k < 3; ++k)
                Tile(dc, kLilac, m.labelColumnWidth + k * m.narrowColumnWidth + 2, y, m.narrowColumnWidth,
                     m.rowHeight);
            const int64_t amount = data.budgetAmounts[t];
            // A negative budget goes to the expenditure column and others to the receipt column,
            // printed without a sign: -300 appears as 300 in column 1. A zero falls to column 2
            // but prints as nothing.
            const int column = amount < 0 ? 1 : 2;
            PaintRight(dc, Units(amount < 0 ? -amount : amount),
                       m.labelColumnWidth + column * m.narrowColumnWidth - 5, y + 1, Role::Figure,
                       cell(m.labelColumnWidth + (column - 1) * m.narrowColumnWidth, y, m.narrowColumnWidth));
            PaintRight(dc, Units(data.budgetMargins[t]), m.labelColumnWidth + 3 * m.narrowColumnWidth - 5, y + 1,
                       Role::Figure, cell(m.labelColumnWidth + 2 * m.narrowColumnWidth, y, m.narrowColumnWidth));
            PaintRight(dc, Units(data.categoryAmounts[0][t] / 100), m.rowLabelAreaWidth - 5, y + 1, Role::Figure,
                       cell(periodLeft, y, m.monthColumnWidth));
        } else {
            Tile(dc, kWhite, periodLeft, y, m.monthColumnWidth, m.rowHeight);
            PaintRight(dc, model.CellText(0, r), m.rowLabelAreaWidth - 5, y + 1, Role::Figure,
                       cell(periodLeft, y, m.monthColumnWidth));
        }
    }
    // The totals line below the last row.
    const int totalsTop = static_cast<int>(rows) * m.rowHeight;
    // Drawn at each paint, even when it lies below the visible part, where the window clips it. It
    // is not a model row, so its place is the row count times the row height.
    Tile(dc, kLightGrey, 5, totalsTop, m.labelColumnWidth - 5, m.rowHeight);
    dc.SetTextForeground(*wxBLACK);
    if (budget) {
        const int64_t totals[] = {data.budgetExpenditureTotal, data.budgetReceiptTotal,
                                  data.budgetMarginTotal};
        for (int k = 0; k < 3; ++k) {
            Tile(dc, dtx.RowColour3, m.labelColumnWidth + k * m.narrowColumnWidth + 2, totalsTop,
                 m.narrowColumnWidth, m.rowHeight);
            PaintRight(dc, Units(totals[k]), m.labelColumnWidth + (k + 1) * m.narrowColumnWidth - 5, totalsTop + 1,
                       Role::Figure, cell(m.labelColumnWidth + k * m.narrowColumnWidth, totalsTop, m.narrowColumnWidth));
        }
        Tile(dc, dtx.RowColour3, periodLeft, totalsTop, m.monthColumnWidth, m.rowHeight);
        PaintRight(dc, Units(data.categoryTotals[0] / 100), m.rowLabelAreaWidth - 5, totalsTop + 1, Role::Figure,
                   cell(periodLeft, totalsTop, m.monthColumnWidth));
        return;
    }
    dc.SetTextForeground(*wxRED);
    name(_("Totals"), totalsTop);
    dc.SetTextForeground(*wxBLACK);
    Tile(dc, dtx.RowColour3, periodLeft, totalsTop, m.monthColumnWidth, m.rowHeight);
    PaintRight(dc, model.TotalText(0), m.rowLabelAreaWidth - 5, totalsTop + 1, Role::Figure,
               cell(periodLeft, totalsTop, m.monthColumnWidth));
}

// The whole name of a shortened row on hover.
void SubRowLabels::OnMotion(wxMouseEvent& event) {
    event.Skip();
    const Report& report = *m_owner->Owner();
    const ReportModel& model = report.Model();
    const ReportMetrics& m = model.Metrics();
    // The pane scrolls only up and down, so `y` needs the offset and `x` does not. The result is a
    // position among all the rows shown: 45 with an offset of 100 and 20 pixel rows is row 7.
    const int y = event.GetPosition().y + m_owner->ScrolledOffset().y;
    wxString whole;
    if (event.GetPosition().x < m.labelColumnWidth && y >= 0) {
        const size_t row = static_cast<size_t>(y / m.rowHeight);
        if (row < model.RowCount()) {
            wxClientDC dc(this);
            dc.SetFont(Font(report.Data));
            const wxString text = RowName(model, report.Data, row);
            // Tests the name as it is painted, indent included, against the room used for
            // shortening, so a tip appears just for the cut names. The tip itself shows the full
            // text with the main category, such as "Food:Bread".
            if (dc.GetTextExtent(text).GetWidth() > NameRoom(model.Kind(), m)) whole = model.RowText(row);
        }
    }
    // Motion events arrive in quick succession, so the tip is touched only when its text changes.
    // Leaving the name column or pointing below the last row removes it.
    if (whole.empty()) {
        if (GetToolTip()) UnsetToolTip();
    } else if (!GetToolTip() || GetToolTip()->GetTip() != whole) {
        SetToolTip(whole);
    }
}

void SubRowLabels::OnLeftUp(wxMouseEvent& event) {
    ClickAt(event.GetPosition());
}

// Takes a point in the pane's own coordinates and lets the model decide what it means: a cell with
// a detail, or a switch of the level of detail. The result is stored even when it is empty, so an
// earlier cell's criteria are not opened again.
void SubRowLabels::ClickAt(const wxPoint& point) {
    Report& report = *m_owner->Owner();
    const bool before = report.Model().ShowSubCategories();
    report.SetLastDetail(report.Model().ClickRowLabels(point.x, point.y + m_owner->ScrolledOffset().y));
    if (report.LastDetailCriteria()) report.OpenDetailList();
    // The switch changes which rows exist, so the canvas must be repainted together with the
    // names; otherwise the amounts would stand beside the wrong rows.
    if (report.Model().ShowSubCategories() != before) {
        Refresh();
        m_owner->Canvas()->Refresh();
    }
}

SubCanvas::SubCanvas(SubScrolledWindow* owner, SubColLabels* colLabels, SubRowLabels* rowLabels)
    : wxPanel(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_owner(owner), m_colLabels(colLabels), m_rowLabels(rowLabels) {
    // With this style the toolkit does not erase the background, which avoids flicker but obliges
    // OnPaint to clear the whole area before it draws.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &SubCanvas::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &SubCanvas::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &SubCanvas::OnKey, this);
    // The keyboard's cell is framed while the cells hold the keys.
    const auto reframe = [this](wxFocusEvent& event) {
        event.Skip();
        Refresh();
        m_rowLabels->Refresh();
    };
    Bind(wxEVT_SET_FOCUS, reframe);
    Bind(wxEVT_KILL_FOCUS, reframe);
}

// The toolkit calls this on its scroll target. The column labels receive only the sideways
// movement and the row labels only the vertical one, so each stays fixed along its other axis. The
// full refresh is needed because the row colours alternate from the first row in view: pixels that
// were merely shifted would keep the colour of their old place.
void SubCanvas::ScrollWindow(int dx, int dy, const wxRect* rect) {
    wxPanel::ScrollWindow(dx, dy, rect);
    m_colLabels->ScrollWindow(dx, 0, rect);
    m_rowLabels->ScrollWindow(0, dy, rect);
    Refresh();
}

void SubCanvas::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    StartPaint();
    using Role = PaintedText::Role;
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    // From here on positions are unscrolled ones: the toolkit shifts the origin by the current
    // offset, so row `r` is at `r` times the row height.
    m_owner->DoPrepareDC(dc);
    const Report& report = *m_owner->Owner();
    const ReportModel& model = report.Model();
    const ReportData& data = model.Data();
    const ReportMetrics& m = model.Metrics();
    const ReportDTX& dtx = report.Data;
    dc.SetFont(Font(dtx));
    const wxPoint offset = m_owner->ScrolledOffset();
    const wxSize client = GetClientSize();
    // Only the rows and columns in view are drawn.
    const int rows = static_cast<int>(model.RowCount());
    const int columns = model.DataColumns();
    const int firstRow = offset.y / m.rowHeight;
    const int lastRow = std::min(rows, firstRow + client.y / m.rowHeight + 2);
    // Counts single columns, not month blocks. An offset of 360 with 90 pixel columns starts at
    // column 4, which for third parties is the debit column of the third month shown.
    const int firstColumn = offset.x / m.monthColumnWidth;
    const int lastColumn = std::min(columns, firstColumn + client.x / m.monthColumnWidth + 2);
    const bool third = model.Kind() == ReportKind::ByThirdParties;
    // Drawn last, over the cells.
    struct CursorFrame {
        // Works as the frame in the row labels does and complements it: a cursor on the period
        // column is drawn there, any other one here, so exactly one pane shows it. The destructor
        // also covers the early return of third party reports.
        const SubCanvas& canvas;
        wxDC& dc;
        const ReportModel& model;
        ~CursorFrame() {
            if (!canvas.HasFocus() || model.RowCount() == 0 || model.CursorColumn() == ReportModel::kPeriodColumn)
                return;
            const ReportMetrics& m = model.Metrics();
            FrameCell(dc, wxRect(model.CursorColumn() * m.monthColumnWidth,
                                 static_cast<int>(model.CursorRow()) * m.rowHeight, m.monthColumnWidth,
                                 m.rowHeight));
        }
    } cursorFrame{*this, dc, model};
    for (int r = firstRow; r < lastRow; ++r) {
        const int y = r * m.rowHeight;
        // Third parties alternate from the first row in view starting white; categories start light green.
        const bool white = ((r - firstRow) % 2 == 0) == third;
        const bool totals = model.IsTotalsRow(static_cast<size_t>(r));
        const int shift = totals ? 5 : 0;
        for (int c = firstColumn; c < lastColumn; ++c)
            Tile(dc, totals ? dtx.RowColour3 : (white ? kWhite : dtx.RowColour2), c * m.monthColumnWidth - shift, y,
                 m.monthColumnWidth, m.rowHeight);
        for (int c = firstColumn; c < lastColumn; ++c) {
            // Several columns can share a month. For third parties column 5 gives 5 / 2 + 1 = 3,
            // the third month, and being odd it is the credit side; with one column per month it
            // gives entry 6.
            const int month = data.monthOrder[c / model.ColumnsPerMonth() + 1];
            const wxRect cell(c * m.monthColumnWidth - shift, y, m.monthColumnWidth, m.rowHeight);
            const size_t row = static_cast<size_t>(r);
            if (third) {
                dc.SetTextForeground(*wxBLACK);
                PaintRight(dc, model.CellText(month, row, c % 2 == 1), (c + 1) * m.monthColumnWidth - 10,
                           y + 1, Role::Figure, cell);
            } else {
                dc.SetTextForeground(model.IsMainRow(row) ? *wxBLUE : kGrey);
                PaintRight(dc, model.CellText(month, row), (c + 1) * m.monthColumnWidth - 5, y + 1,
                           Role::Figure, cell);
            }
        }
    }
    // Third party totals have been drawn already as one of the rows. The other kinds have one
    // column per month, so below the column number plus one leads straight to the month.
    if (third) return;
    const int totalsTop = rows * m.rowHeight;
    dc.SetTextForeground(*wxBLACK);
    for (int c = firstColumn; c < lastColumn; ++c) {
        const int month = data.monthOrder[c + 1];
        Tile(dc, dtx.RowColour3, c * m.monthColumnWidth, totalsTop, m.monthColumnWidth, m.rowHeight);
        PaintRight(dc, model.TotalText(month), (c + 1) * m.monthColumnWidth - 5, totalsTop + 1, Role::Figure,
                   wxRect(c * m.monthColumnWidth, totalsTop, m.monthColumnWidth, m.rowHeight));
    }
}

void SubCanvas::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    ClickAt(event.GetPosition());
}

// Enter or the context menu key opens the detail of the keyboard's cell, just as a click does, and
// plain arrows move that cell. An arrow held with a modifier is not taken as a move.
void SubCanvas::OnKey(wxKeyEvent& event) {
    Report& report = *m_owner->Owner();
    ReportModel& model = report.Model();
    const int key = event.GetKeyCode();
    if (IsContextMenuKey(event) ||
        (!event.HasAnyModifiers() && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER))) {
        report.SetLastDetail(model.CursorDetail());
        if (report.LastDetailCriteria()) report.OpenDetailList();
        return;
    }
    int rows = 0, columns = 0;
    if (!event.HasAnyModifiers()) {
        if (key == WXK_UP || key == WXK_NUMPAD_UP) rows = -1;
        if (key == WXK_DOWN || key == WXK_NUMPAD_DOWN) rows = 1;
        if (key == WXK_LEFT || key == WXK_NUMPAD_LEFT) columns = -1;
        if (key == WXK_RIGHT || key == WXK_NUMPAD_RIGHT) columns = 1;
    }
    // Keys not used here are passed on; without the skip the toolkit would not go on to its own
    // handling of them.
    if (rows == 0 && columns == 0) {
        event.Skip();
        return;
    }
    // At the edge of the grid the model reports no move, and there is nothing to scroll or
    // repaint.
    if (!model.MoveCursor(rows, columns)) return;
    ScrollCursorIntoView();
    Refresh();
    // The cursor can pass between the months and the period column, so the pane it left has to be
    // repainted as well as the one it entered.
    m_rowLabels->Refresh();
}

// Moves the view by the least that brings the cursor's cell in. With the view at row 3 and 10 rows
// visible, a cursor at row 15 gives 15 - 10 + 1 = 6, showing rows 6 to 15; a cursor at row 2 gives
// 2.
void SubCanvas::ScrollCursorIntoView() {
    const ReportModel& model = m_owner->Owner()->Model();
    const ReportMetrics& m = model.Metrics();
    const wxSize client = GetClientSize();
    const wxPoint start = m_owner->GetViewStart();
    // Scroll units: a month block across, a row down.
    int x = start.x, y = start.y;
    const int row = static_cast<int>(model.CursorRow());
    // At least one row is assumed to be visible. With zero, a very low window would be scrolled to
    // the row after the cursor's.
    const int rowsInView = std::max(1, client.y / m.rowHeight);
    if (row < y) y = row;
    if (row >= y + rowsInView) y = row - rowsInView + 1;
    // The period column lies in the fixed row labels, so a cursor there needs no sideways
    // scrolling and the months stay where they are.
    if (model.CursorColumn() != ReportModel::kPeriodColumn) {
        const int block = model.CursorColumn() / model.ColumnsPerMonth();
        const int blocksInView = std::max(1, client.x / m.monthBlockWidth);
        if (block < x) x = block;
        if (block >= x + blocksInView) x = block - blocksInView + 1;
    }
    if (x != start.x || y != start.y) m_owner->Scroll(x, y);
}

// Adds the scroll offset, since the model knows only unscrolled positions: a click at x 30 with
// the view moved by 180 is looked up at 210. A click that meets no cell clears the stored detail
// and opens nothing.
void SubCanvas::ClickAt(const wxPoint& point) {
    const wxPoint unscrolled = point + m_owner->ScrolledOffset();
    Report& report = *m_owner->Owner();
    report.SetLastDetail(report.Model().ClickCanvas(unscrolled.x, unscrolled.y));
    if (report.LastDetailCriteria()) report.OpenDetailList();
}

// Copies the stored criteria and the report's display settings into the dialog's data and shows
// the list. It does nothing without a chosen cell or an open database, and returns only when the
// modal list is closed.
void Report::OpenDetailList() {
    if (!m_lastDetail || !Data.Database) return;
    const ReportDetailCriteria& c = *m_lastDetail;
    DetailDesOperationsDTX detail;
    detail.YearConnection = Data.Database;
    detail.WindowTitle = _("Detail of report element");
    detail.LabelTemplate = _("Transaction details for '*' during $ ?");
    detail.ReportCell = true;
    // An empty account list in the criteria stands for all accounts, which the dialog is told by a
    // marker. The joined account name stays empty in that case; otherwise it reads like "A, B".
    if (c.accounts.empty()) detail.AccountList.Add(kAllAccountsMarker);
    for (const wxString& account : c.accounts) {
        detail.AccountList.Add(account);
        detail.AccountName += (detail.AccountName.empty() ? "" : ", ") + account;
    }
    detail.ByThirdParty = c.byThirdParty;
    if (c.byThirdParty) {
        detail.ThirdParty = c.thirdParty;
    } else {
        detail.CategoryPath = c.category.name;
        detail.MainCategory = c.category.withSubCategories;
        detail.CategoryLabel = c.elementName;
    }
    // The list reads the very rows the cell sums: every criterion goes on as it is.
    detail.DateAfter = c.fromDate;
    detail.DateBefore = c.toDate;
    detail.DirectionFilter = c.direction;
    detail.IncludePending = c.includePending;
    for (const wxString& category : c.excludedCategories)
        detail.ExcludedCategories.Add(category);
    // Month 0 gives the period's heading and 1 to 12 a month's. Any other value leaves the label
    // empty. The sentence forms are used because the name is read within a text rather than over a
    // column.
    if (c.month >= 0 && c.month < kReportColumns)
        detail.ColumnLabel = ColumnHeading(Data.Request, c.month, MonthNamesInSentence());
    detail.CommaSeparator = Data.CommaSeparator;
    detail.DateOrder = Data.DateOrder;
    detail.RowColour0 = Data.RowColour0;
    detail.RowColour1 = Data.RowColour1;
    detail.RowColour2 = Data.RowColour2;
    detail.RowColour3 = Data.RowColour3;
    detail.ListFontOfDialog = Data.ReportFont;
    // The data must be copied in before ShowModal, which runs until the user closes the list. The
    // dialog lives on the stack and is gone when this method returns.
    DetailDesOperations dialog(this, _("List of transactions"));
    dialog.Data.CopyFrom(detail);
    dialog.ShowModal();
}
