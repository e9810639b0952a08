/*
 * Sizes the report grid, fits it to the display and turns the engine's data into cell texts and
 * the criteria behind a row or cell. Positions on screen are shown rows; DataRow maps them to data
 * rows according to the detail level, which ClickRowLabels switches. Mouse clicks and the keyboard
 * cursor both end in RowDetail or CellDetail, so they give the same criteria for the same place.
 * Build has to succeed before there are rows to read, since the constructor sets just the kind and
 * the month order.
 */
#include "reports/ReportModel.h"

#include "common/Amounts.h"

#include <algorithm>

ReportMetrics ComputeReportMetrics(ReportKind kind, int labelColumnWidth, int monthColumnWidth,
                                   int rowHeight) {
    ReportMetrics m;
    // Sizes are held to at least 1 because the row height and month width are divisors in the fit
    // and the hit tests.
    m.rowHeight = std::max(rowHeight, 1);
    m.monthColumnWidth = std::max(monthColumnWidth, 1);
    m.labelColumnWidth = std::max(labelColumnWidth, 1);
    m.narrowColumnWidth = 9 * m.monthColumnWidth / 10;
    switch (kind) {
    case ReportKind::ByThirdParties:
        m.monthBlockWidth = 2 * m.monthColumnWidth;
        m.rowLabelAreaWidth = m.labelColumnWidth + 2 * m.monthColumnWidth;
        m.headerHeight = 4 * m.rowHeight + 5;
        m.headingTop = m.rowHeight;
        break;
    case ReportKind::BudgetComparison:
        m.monthBlockWidth = m.monthColumnWidth;
        // Label 160 and month 80 give a narrow width of 72, so 160 + 80 + 3 * 77 = 471.
        m.rowLabelAreaWidth = m.labelColumnWidth + m.monthColumnWidth + 3 * (m.narrowColumnWidth + 5);
        m.headerHeight = 3 * m.rowHeight + 5;
        m.headingTop = 40;
        break;
    case ReportKind::ByCategories:
        m.monthBlockWidth = m.monthColumnWidth;
        m.rowLabelAreaWidth = m.labelColumnWidth + m.monthColumnWidth;
        m.headerHeight = m.rowHeight / 2 + 2 * m.rowHeight;
        // The boxed totals sit below the month names, whatever the font's height.
        m.headingTop = std::max(24, m.rowHeight + 4);
        // The header must hold the boxed totals, which start at headingTop, as well as three rows.
        // A row height of 20 gives max(50, 48, 65) = 65; a height of 10 gives max(25, 38, 35) =
        // 38.
        m.headerHeight = std::max({m.headerHeight, m.headingTop + m.rowHeight + 4, 3 * m.rowHeight + 5});
        break;
    }
    return m;
}

ReportFit FitReportToDisplay(const ReportMetrics& metrics, ReportKind kind, int rowCount, int dataColumns,
                             int displayWidth, int displayHeight, int borderWidth, int borderHeight,
                             int captionHeight) {
    if (borderWidth < 0) borderWidth = 4;
    if (borderHeight < 0) borderHeight = 4;
    if (captionHeight < 0) captionHeight = 24;
    ReportFit fit;
    fit.visibleRows = rowCount;
    // At least one row is kept however small the display. For example, 40 rows of 20 with a header
    // of 65 exceed 768, so with margin 10, border 4 and caption 24 the count is 645 / 20 - 1 = 31.
    if (metrics.rowHeight * rowCount + metrics.headerHeight > displayHeight)
        fit.visibleRows = std::max(
            1, (displayHeight - 3 * metrics.margin - metrics.headerHeight - borderHeight - captionHeight) /
                       metrics.rowHeight -
                   1);
    // Third parties lose a whole month at a time, so a debit column is never shown without its
    // credit. With 12 columns of 80, label area 240, border 4 and margin 10, the width needed is
    // 1246; a 1024 display brings it down to 9 columns, 1006 wide.
    const int step = kind == ReportKind::ByThirdParties ? 2 : 1;
    fit.visibleColumns = dataColumns;
    while (fit.visibleColumns > step && metrics.monthColumnWidth * fit.visibleColumns + 2 * borderWidth +
                                                metrics.rowLabelAreaWidth + metrics.margin + 28 >
                                            displayWidth)
        fit.visibleColumns -= step;
    return fit;
}

std::vector<wxString> ReportMonthHeadings(const ReportRequest& request,
                                          const std::array<wxString, kReportColumns>& monthNames) {
    const bool calendar = request.startMonth == 1 && request.endMonth == 12;
    std::vector<wxString> headings;
    for (int m : ReportMonthOrderFor(request.startMonth)) {
        // Month 0 stands for the period, whose heading comes from ReportPeriodHeading.
        if (m == 0) continue;
        wxString heading = monthNames[m];
        // In a September to August exercise, months 9 to 12 are above endMonth 8 and take
        // startYear; months 1 to 8 take endYear.
        if (!calendar) heading << " " << (m > request.endMonth ? request.startYear : request.endYear);
        headings.push_back(heading);
    }
    return headings;
}

wxString ReportPeriodHeading(const ReportRequest& request,
                             const std::array<wxString, kReportColumns>& monthNames) {
    if (request.startMonth == 1 && request.endMonth == 12) return monthNames[0];
    return wxString::Format("%d-%d", request.startYear, request.endYear);
}

ReportModel::ReportModel(const ReportRequest& request, const ReportMetrics& metrics, bool comma)
    : m_request(request), m_metrics(metrics), m_comma(comma) {
    m_data.kind = request.kind;
    m_data.monthOrder = ReportMonthOrderFor(request.startMonth);
}

void ReportModel::Build(wxSQLite3Database& db) {
    // Building into a local leaves the data and the detail level untouched when the engine throws.
    // The cursor is not reset here; CursorRow fits it to the new rows.
    ReportData built = BuildReportData(db, m_request);
    m_data = std::move(built);
    m_showSubCategories = true;
}

size_t ReportModel::DataRow(size_t shownRow) const {
    if (m_request.kind == ReportKind::ByThirdParties || m_showSubCategories) return shownRow;
    // With sub-categories hidden, a shown row counts main rows only: if mainRowIndex is {0, 4, 7},
    // shown row 1 is data row 4. The position is not checked, so callers keep it below RowCount().
    return m_data.mainRowIndex[shownRow];
}

wxString ReportModel::RowText(size_t shownRow) const {
    if (m_request.kind == ReportKind::ByThirdParties) return m_data.thirdPartyRows[shownRow];
    return m_data.rows[DataRow(shownRow)];
}

bool ReportModel::IsTotalsRow(size_t shownRow) const {
    // Adding 1 to the row, instead of taking 1 from the size, avoids an unsigned wrap when the
    // list is empty.
    return m_request.kind == ReportKind::ByThirdParties && shownRow + 1 == m_data.thirdPartyRows.size();
}

bool ReportModel::IsMainRow(size_t shownRow) const {
    return RowText(shownRow).Find(':') == wxNOT_FOUND;
}

int64_t ReportModel::CategoryAmount(int month, size_t shownRow) const {
    return m_data.categoryAmounts[month][DataRow(shownRow)];
}

wxString ReportModel::CellText(int month, size_t shownRow, bool credit) const {
    int64_t cents = 0;
    if (m_request.kind != ReportKind::ByThirdParties)
        cents = CategoryAmount(month, shownRow);
    else if (IsTotalsRow(shownRow))
        cents = credit ? m_data.creditTotals[month] : m_data.debitTotals[month];
    else
        cents = (credit ? m_data.thirdPartyCredits : m_data.thirdPartyDebits)[month][shownRow];
    return Cents64ToAmountText(cents, m_comma);
}

wxString ReportModel::TotalText(int month, TotalPart part) const {
    int64_t cents = m_data.categoryTotals[month];
    if (m_request.kind == ReportKind::ByThirdParties) {
        const int64_t debits = m_data.debitTotals[month], credits = m_data.creditTotals[month];
        // Debits of 5000 and credits of 8000 give a net of 3000.
        cents = part == TotalPart::Debit ? debits : part == TotalPart::Credit ? credits : credits - debits;
    }
    return Cents64ToAmountText(cents, m_comma);
}

// For third parties the two sides are tested apart, so a month with 500 on each side is filled
// although its net is 0. Both columns of the month share the answer: a click on the empty debit
// beside a credit still gives criteria.
bool ReportModel::CellFilled(int month, size_t shownRow) const {
    if (m_request.kind == ReportKind::ByThirdParties)
        return m_data.thirdPartyDebits[month][shownRow] != 0 ||
               m_data.thirdPartyCredits[month][shownRow] != 0;
    return CategoryAmount(month, shownRow) != 0;
}

std::optional<ReportDetailCriteria> ReportModel::ClickRowLabels(int x, int y) {
    // The last month block of the label area holds the row's period total. With an area of 240 and
    // a block of 80, x below 160 is the label part and the rest asks for the row's detail.
    const int labelAreaEnd = m_metrics.rowLabelAreaWidth - m_metrics.monthBlockWidth;
    if (x < labelAreaEnd) {
        if (m_request.kind != ReportKind::ByThirdParties) m_showSubCategories = !m_showSubCategories;
        return std::nullopt;
    }
    // Division truncates toward zero, so without this test y = -5 would hit row 0.
    if (y < 0) return std::nullopt;
    return RowDetail(static_cast<size_t>(y / m_metrics.rowHeight));
}

std::optional<ReportDetailCriteria> ReportModel::ClickCanvas(int x, int y) const {
    if (x < 0 || y < 0) return std::nullopt;
    return CellDetail(x / m_metrics.monthColumnWidth, static_cast<size_t>(y / m_metrics.rowHeight));
}

std::optional<ReportDetailCriteria> ReportModel::RowDetail(size_t shownRow) const {
    if (shownRow >= RowCount() || IsTotalsRow(shownRow)) return std::nullopt;
    // Month 0 asks for the whole exercise.
    return FillReportDetail(m_request, 0, RowText(shownRow));
}

std::optional<ReportDetailCriteria> ReportModel::CellDetail(int column, size_t shownRow) const {
    if (column < 0 || column >= DataColumns() || shownRow >= RowCount() || IsTotalsRow(shownRow))
        return std::nullopt;
    // The + 1 passes over entry 0 of the order, which no data column shows. Column 4 reads entry 5
    // with one column a month, and entry 3 with two.
    const int month = m_data.monthOrder[column / ColumnsPerMonth() + 1];
    if (!CellFilled(month, shownRow)) return std::nullopt;
    return FillReportDetail(m_request, month, RowText(shownRow));
}

size_t ReportModel::CursorRow() const {
    // A change of detail level may have taken the row away: the last row shown stands for it.
    const size_t rows = RowCount();
    // The stored row is left as it is, so switching the detail level back returns to it unless the
    // cursor has moved meanwhile.
    return rows == 0 ? 0 : std::min(m_cursorRow, rows - 1);
}

bool ReportModel::MoveCursor(int rows, int columns) {
    const long long lastRow = static_cast<long long>(RowCount()) - 1;
    // Signed arithmetic lets a step above the first row go negative and be clamped to 0. The inner
    // max keeps the upper limit from falling below the lower one when there are no rows, which
    // std::clamp requires.
    const long long row = std::clamp(static_cast<long long>(CursorRow()) + rows, 0LL, std::max(lastRow, 0LL));
    const int column = std::clamp(m_cursorColumn + columns, kPeriodColumn, std::max(DataColumns() - 1, 0));
    // The comparison is with CursorRow(), not the stored row, so a stored row beyond the present
    // end does not count as a move.
    const bool moved = static_cast<size_t>(row) != CursorRow() || column != m_cursorColumn;
    m_cursorRow = static_cast<size_t>(row);
    m_cursorColumn = column;
    return moved;
}

std::optional<ReportDetailCriteria> ReportModel::CursorDetail() const {
    return m_cursorColumn == kPeriodColumn ? RowDetail(CursorRow()) : CellDetail(m_cursorColumn, CursorRow());
}
