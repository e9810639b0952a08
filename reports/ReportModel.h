// What the report window shows and what its clicks mean, kept apart from the panes so that both
// are tested without a display: the grid's geometry, the detail level, the hit tests and the
// criteria of the transactions behind a row or a cell.
#pragma once

#include "reports/ReportEngine.h"

#include <array>
#include <optional>

struct ReportMetrics {
    int rowHeight = 20;
    int monthColumnWidth = 80;
    int labelColumnWidth = 160;
    int monthBlockWidth = 80;   // two columns (debit, credit) for third parties
    int narrowColumnWidth = 72; // budget, expenditure/receipt/margin columns
    int rowLabelAreaWidth = 240;
    int headerHeight = 50;
    int margin = 10;
    int headingTop = 24; // top of the boxed totals in the headers
};

// The label column width is the one measured for the kind of report (categories: names plus one
// month column; third parties: names plus ten pixels).
ReportMetrics ComputeReportMetrics(ReportKind kind, int labelColumnWidth, int monthColumnWidth,
                                   int rowHeight);

// Rows and data columns that fit on the display. GTK may give -1 for the frame's border and caption
// before a window is shown: such values are replaced by small positive ones.
struct ReportFit {
    int visibleRows = 0;
    int visibleColumns = 0;
};
ReportFit FitReportToDisplay(const ReportMetrics& metrics, ReportKind kind, int rowCount, int dataColumns,
                             int displayWidth, int displayHeight, int borderWidth, int borderHeight,
                             int captionHeight);

// Headings of the month columns in the order of the exercise: the bare month names for a
// January-December exercise, otherwise each followed by its calendar year ("September 2025"), since
// the exercise's months lie in two years. `monthNames` holds "Jan-Dec" then January to December.
std::vector<wxString> ReportMonthHeadings(const ReportRequest& request,
                                          const std::array<wxString, kReportColumns>& monthNames);
// The heading of the period column: "Jan-Dec" (`monthNames[0]`) for a January-December exercise,
// otherwise the exercise's own label ("2025-2026").
wxString ReportPeriodHeading(const ReportRequest& request,
                             const std::array<wxString, kReportColumns>& monthNames);

class ReportModel {
public:
    // `comma`: the user's decimal separator, which every figure of the report takes.
    ReportModel(const ReportRequest& request, const ReportMetrics& metrics, bool comma);

    // Runs the engine; on a database error the model keeps its previous (empty) data and the
    // exception reaches the caller.
    void Build(wxSQLite3Database& db);

    const ReportRequest& Request() const { return m_request; }
    const ReportData& Data() const { return m_data; }
    const ReportMetrics& Metrics() const { return m_metrics; }
    // Measures taken once the texts to show are known (the window fits its columns to them).
    void SetMetrics(const ReportMetrics& metrics) { m_metrics = metrics; }
    ReportKind Kind() const { return m_request.kind; }
    bool ShowSubCategories() const { return m_showSubCategories; }

    size_t RowCount() const { return m_data.RowCount(m_showSubCategories); }
    int DataColumns() const { return m_data.periodMonths * ColumnsPerMonth(); }
    int ColumnsPerMonth() const { return m_request.kind == ReportKind::ByThirdParties ? 2 : 1; }
    // The row shown at a position, and its index in `Data().rows` (categories and budget).
    wxString RowText(size_t shownRow) const;
    size_t DataRow(size_t shownRow) const;
    bool IsTotalsRow(size_t shownRow) const;
    bool IsMainRow(size_t shownRow) const;
    // The amount of a shown row in a month (0 for the period) of a category or budget report.
    int64_t CategoryAmount(int month, size_t shownRow) const;

    // The figures as the grid writes them, every one with the user's separator and 0 left empty.
    // A shown row's figure in a month (0 for the period): its amount in a category or budget report,
    // its debit or its credit (`credit`) in a report by third parties, where the totals row holds
    // the month's totals.
    wxString CellText(int month, size_t shownRow, bool credit = false) const;
    // A month's total (0 for the period): the net of the month in a category or budget report (its
    // only total, `part` aside); the debits, the credits or their net in a report by third parties.
    enum class TotalPart { Debit, Credit, Net };
    wxString TotalText(int month, TotalPart part = TotalPart::Net) const;

    // A click on the row labels at (x, y) in unscrolled coordinates: in the label area of a
    // category or budget report it switches the detail level (and gives nothing); on a row it
    // gives the criteria of the row over the whole exercise. A report by third parties ignores
    // clicks in the label area.
    std::optional<ReportDetailCriteria> ClickRowLabels(int x, int y);
    // A click on the canvas at (x, y) in unscrolled coordinates: the criteria of a filled cell.
    std::optional<ReportDetailCriteria> ClickCanvas(int x, int y) const;

    // The cell the keyboard is on: a shown row, and a data column or the row's period total in the
    // row labels (kPeriodColumn). It starts on the first row's first month and keeps to the rows
    // shown at the present detail level.
    static constexpr int kPeriodColumn = -1;
    size_t CursorRow() const;
    int CursorColumn() const { return m_cursorColumn; }
    // Moves the cursor by rows and columns, stopping at the edges; false when it stayed.
    bool MoveCursor(int rows, int columns);
    // What a click on the cursor's cell gives: its criteria, or nothing on an empty cell or the
    // totals.
    std::optional<ReportDetailCriteria> CursorDetail() const;

private:
    bool CellFilled(int month, size_t shownRow) const;
    std::optional<ReportDetailCriteria> RowDetail(size_t shownRow) const;
    std::optional<ReportDetailCriteria> CellDetail(int column, size_t shownRow) const;

    ReportRequest m_request;
    ReportMetrics m_metrics;
    ReportData m_data;
    bool m_comma = true;
    bool m_showSubCategories = true;
    size_t m_cursorRow = 0;
    int m_cursorColumn = 0;
};
