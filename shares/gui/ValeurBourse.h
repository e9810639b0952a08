// The portfolio's value chart: the recorded snapshots of its total value drawn over one period.
#pragma once

#include "shares/ValueChart.h"

#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/font.h>

class PaintedTexts;
class wxDC;
class wxPanel;
class wxPaintEvent;
class wxSQLite3Database;

class ValeursBourseDTX : public wxObject {
public:
    void CopyFrom(const ValeursBourseDTX& other) { *this = other; }

    wxFont Font;
    wxSQLite3Database* GeneralDatabase = nullptr;
    wxString PeriodName; // as the "Evolution" choice shows it (translated)
    wxDateTime Today;    // not valid: the current day
};

// Lays the chart out for the device context's font on a surface of `size` and draws it; works on
// a panel's paint DC as on a memory DC. Gives the plan it drew.
// The texts drawn go to `painted` when given.
ValueChartPlan DrawValueChart(wxDC& dc, ChartPeriod period, const wxDateTime& today,
                              const std::vector<ChartSnapshot>& snapshots, const wxSize& size,
                              PaintedTexts* painted = nullptr);

class ValeurBourse : public wxDialog {
public:
    enum { ID_DIALOG = 10441, ID_PANEL = 10534 };

    ValeurBourse(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);

    bool TransferDataToWindow() override;
    // Reads the period's snapshots and puts the period in the title. With fewer than two there is
    // nothing to draw: says "No evolution to display" and gives false (the chart is not shown).
    bool LoadSnapshots();
    // LoadSnapshots, then the chart shown modally when there is something to draw.
    int ShowChart();

    bool IsReady() const { return m_ready; }
    const std::vector<ChartSnapshot>& Snapshots() const { return m_snapshots; }
    wxDateTime Today() const;

    ValeursBourseDTX Data;
    wxPanel* Panel = nullptr;

private:
    void OnPaint(wxPaintEvent& event);

    wxString m_baseTitle;
    ChartPeriod m_period = ChartPeriod::CurrentWeek;
    std::vector<ChartSnapshot> m_snapshots;
    bool m_ready = false;
};
