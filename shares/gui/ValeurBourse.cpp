#include "shares/gui/ValeurBourse.h"

#include "common/gui/EscapeCloses.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/PaintedTexts.h"

#include <limits>
#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/wxsqlite3.h>

namespace {

const wxColour kBlue(0, 0, 255), kRed(255, 0, 0);
// Pixels kept between two labels of the bottom line, so that "10" and "11" never read "1011".
const int kLeastLabelGap = 6;

// A value written on a white box, so that the lines behind it do not cross its digits. (A flood
// fill would do the same on a plain DC, but the smooth DC used on screen has none.)
void DrawValueLabel(wxDC& dc, const ChartLabel& label, PaintedTexts& painted) {
    const wxString text = wxString::Format("%lld", static_cast<long long>(label.value));
    const wxSize extent = dc.GetTextExtent(text);
    int left = label.x, top = label.y;
    if (label.centred) {
        left = label.x - extent.GetWidth() / 2;
        top = label.below ? label.y + 4 : label.y - extent.GetHeight() - 4;
    }
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(left, top, extent.GetWidth(), extent.GetHeight());
    dc.SetTextForeground(*wxBLACK);
    painted.PaintText(dc, text, left, top, PaintedText::Figure);
}

// The panel the chart is drawn on, which keeps what it wrote.
class ChartPanel : public wxPanel, public PaintedTexts {
public:
    ChartPanel(wxWindow* parent, wxWindowID id) : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER) {}
    void StartChart() { StartPaint(); }
};

void DrawLine(wxDC& dc, const ChartLine& line) {
    dc.DrawLine(line.x1, line.y1, line.x2, line.y2);
}

} // namespace

ValueChartPlan DrawValueChart(wxDC& dc, ChartPeriod period, const wxDateTime& today,
                              const std::vector<ChartSnapshot>& snapshots, const wxSize& size,
                              PaintedTexts* painted) {
    PaintedTexts scratch;
    PaintedTexts& texts = painted ? *painted : scratch;
    const int w999 = dc.GetTextExtent("999").GetWidth();
    const int th = dc.GetTextExtent("0123456789").GetHeight();
    const ValueChartPlan plan =
        PlanValueChart(period, today, snapshots, size.GetWidth(), size.GetHeight(), w999, th);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetPen(wxPen(kBlue, 1, wxPENSTYLE_SOLID));
    // The frame and the highest and lowest lines with their values, then one line per slot.
    for (size_t i = 0; i < kChartValueLines && i < plan.lines.size(); ++i)
        DrawLine(dc, plan.lines[i]);
    for (size_t i = 0; i < kChartLineLabels && i < plan.labels.size(); ++i)
        DrawValueLabel(dc, plan.labels[i], texts);
    dc.SetPen(wxPen(kBlue, 1, wxPENSTYLE_SOLID));
    dc.SetTextForeground(*wxBLACK);
    // Where the slots are closer than their labels are wide (52 weeks on a small screen), a label
    // that would run into the one before it is left out; every slot keeps its line.
    int lastRight = std::numeric_limits<int>::min();
    for (size_t i = 0; i < plan.tickLabels.size(); ++i) {
        const ChartTickLabel& tick = plan.tickLabels[i];
        const wxSize extent = dc.GetTextExtent(tick.text);
        const int left = tick.x - extent.GetWidth() / 2;
        if (left >= lastRight + kLeastLabelGap) {
            texts.PaintText(dc, tick.text, left, plan.plotHeight - extent.GetHeight() - 1, PaintedText::Heading);
            lastRight = left + extent.GetWidth();
        }
        if (kChartValueLines + i < plan.lines.size()) DrawLine(dc, plan.lines[kChartValueLines + i]);
    }
    dc.SetPen(wxPen(kRed, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (const ChartCircle& c : plan.circles)
        dc.DrawEllipse(c.x - 5, c.y - 5, 10, 10);
    for (size_t i = kChartLineLabels; i < plan.labels.size(); ++i)
        DrawValueLabel(dc, plan.labels[i], texts);
    return plan;
}

ValeurBourse::ValeurBourse(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxDialog(parent, ID_DIALOG, title, pos, size, wxDEFAULT_DIALOG_STYLE), m_baseTitle(title) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The panel fills the dialog, so the chart keeps the size the opener asked for (the whole
    // display but a few pixels) rather than growing past it by the panel's border.
    Panel = new ChartPanel(this, ID_PANEL);
    Panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    top->Add(Panel, 1, wxEXPAND | wxALL, 5);
    SetSizer(top);
    Layout();
    Centre();
    Panel->Bind(wxEVT_PAINT, &ValeurBourse::OnPaint, this);
    CloseOnEscape(this);
}

wxDateTime ValeurBourse::Today() const {
    return Data.Today.IsValid() ? Data.Today : wxDateTime::Today();
}

bool ValeurBourse::TransferDataToWindow() {
    if (Data.Font.IsOk()) {
        // Only the chart's text takes the font: fitted to its sizer, the window would shrink to the
        // empty panel's few pixels instead of keeping the size the opener gave it.
        ApplyFontRecursively(Panel, Data.Font);
        Layout();
    }
    return true;
}

bool ValeurBourse::LoadSnapshots() {
    m_ready = false;
    m_snapshots.clear();
    const std::optional<ChartPeriod> period = ChartPeriodFromName(Data.PeriodName);
    if (period && Data.GeneralDatabase) {
        m_period = *period;
        SetTitle(m_baseTitle + " " + Data.PeriodName);
        try {
            m_snapshots = LoadChartSnapshots(*Data.GeneralDatabase, m_period, Today());
        } catch (const wxSQLite3Exception& e) {
            wxMessageBox(e.GetMessage(), _("Message"), wxOK | wxICON_ERROR, GetParent());
            return false;
        }
    }
    if (m_snapshots.size() < 2) {
        wxMessageBox(_("No evolution to display"), _("Message"), wxOK, GetParent());
        return false;
    }
    m_ready = true;
    Panel->Refresh();
    return true;
}

int ValeurBourse::ShowChart() {
    if (!LoadSnapshots()) return wxID_CANCEL;
    return ShowModal();
}

void ValeurBourse::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC paintDc(Panel);
    auto* chart = static_cast<ChartPanel*>(Panel);
    chart->StartChart();
    paintDc.SetBackground(wxBrush(Panel->GetBackgroundColour()));
    paintDc.Clear();
    if (!m_ready) return;
    // Drawn through the graphics context for smooth circles.
    wxGCDC dc(paintDc);
    dc.SetFont(Panel->GetFont());
    DrawValueChart(dc, m_period, Today(), m_snapshots, Panel->GetClientSize(), chart);
}
