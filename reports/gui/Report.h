// The modeless report window and its four-pane grid: the corner, the month headings, the row
// labels and the canvas of cells. Only the canvas scrolls; the headings follow it horizontally and
// the row labels vertically. The panes paint what the ReportModel holds and never read the base.
#pragma once

#include "common/gui/PaintedTexts.h"
#include "reports/ReportModel.h"
#include "common/gui/LongWork.h"

#include <memory>
#include <optional>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

class wxSQLite3Database;
class SubCanvas;
class SubColLabels;
class SubRowLabels;
class SubCornerLabels;

// What the command that opens a report hands to the window.
struct ReportDTX {
    wxSQLite3Database* Database = nullptr;
    ReportRequest Request;
    wxString AccountTitle; // the account, the group's name, or empty for every account
    int RowHeight = 20;
    int MonthColumnWidth = 80;
    int LabelColumnWidth = 160;
    bool CommaSeparator = true;
    int DateOrder = 0; // of the preferences: 0 ISO, 1 day first, 2 month first
    wxString SubCategoryIndent = "   ";
    wxFont ReportFont;
    wxColour RowColour0{220, 255, 255};
    wxColour RowColour1{145, 215, 250};
    wxColour RowColour2{220, 255, 220};
    wxColour RowColour3{140, 240, 140};

    void CopyFrom(const ReportDTX& source) { *this = source; }
};

class SubScrolledWindow;

class Report : public wxFrame {
public:
    Report(wxWindow* parent, const wxString& title);
    ~Report() override;

    ReportDTX Data;

    bool TransferDataToWindow() override;
    // The build the timer runs 100 ms after the window shows; tests call it directly. Returns
    // false when the window is closing instead (no data, or a database error shown to the user).
    bool BuildNow();

    const ReportModel& Model() const { return *m_model; }
    ReportModel& Model() { return *m_model; }
    SubScrolledWindow* Grid() const { return m_grid; }
    // The criteria of the last row or cell clicked, for the transaction list.
    const std::optional<ReportDetailCriteria>& LastDetailCriteria() const { return m_lastDetail; }
    void SetLastDetail(std::optional<ReportDetailCriteria> criteria) { m_lastDetail = std::move(criteria); }
    // Lists the transactions behind the last row or cell clicked, in the modal detail list.
    void OpenDetailList();

private:
    void OnBuildTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void FitToDisplay();

    std::unique_ptr<ReportModel> m_model;
    SubScrolledWindow* m_grid = nullptr;
    ProgramTimer m_buildTimer;
    std::optional<ReportDetailCriteria> m_lastDetail;
};

// The one open report window and its grid; both cleared by the window's destructor.
extern Report* ActiveReportFrame;
extern SubScrolledWindow* ActiveReportGrid;

class SubScrolledWindow : public wxScrolled<wxWindow> {
public:
    SubScrolledWindow(Report* parent, const ReportFit& fit);

    Report* Owner() const { return m_owner; }
    SubCanvas* Canvas() const { return m_canvas; }
    SubRowLabels* RowLabels() const { return m_rowLabels; }
    SubColLabels* ColLabels() const { return m_colLabels; }
    SubCornerLabels* Corner() const { return m_corner; }
    // The pixel offset of the canvas's view.
    wxPoint ScrolledOffset() const;

protected:
    wxSize GetSizeAvailableForScrollTarget(const wxSize& size) override;

private:
    Report* m_owner;
    SubCornerLabels* m_corner;
    SubColLabels* m_colLabels;
    SubRowLabels* m_rowLabels;
    SubCanvas* m_canvas;
};

class SubCornerLabels : public wxWindow, public PaintedTexts {
public:
    explicit SubCornerLabels(SubScrolledWindow* owner);

private:
    void OnPaint(wxPaintEvent& event);
    SubScrolledWindow* m_owner;
};

class SubColLabels : public wxWindow, public PaintedTexts {
public:
    explicit SubColLabels(SubScrolledWindow* owner);

private:
    void OnPaint(wxPaintEvent& event);
    SubScrolledWindow* m_owner;
};

class SubRowLabels : public wxWindow, public PaintedTexts {
public:
    explicit SubRowLabels(SubScrolledWindow* owner);
    // A release of the left button at a point of the pane, in its own coordinates.
    void ClickAt(const wxPoint& point);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    SubScrolledWindow* m_owner;
};

class SubCanvas : public wxPanel, public PaintedTexts {
public:
    SubCanvas(SubScrolledWindow* owner, SubColLabels* colLabels, SubRowLabels* rowLabels);
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;
    void ClickAt(const wxPoint& point);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    // The keyboard's cell: the arrows move it (scrolling it into view), Return and the Menu key open
    // its transactions as a click on it does.
    void OnKey(wxKeyEvent& event);
    void ScrollCursorIntoView();
    SubScrolledWindow* m_owner;
    SubColLabels* m_colLabels;
    SubRowLabels* m_rowLabels;
};
