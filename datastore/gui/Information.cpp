#include "datastore/gui/Information.h"

#include <algorithm>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/dcclient.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

// The gauge's steps: finer than any box is wide.
constexpr int kGaugeRange = 1000;
// How often the windows are drawn again while work reports: often enough to look alive, seldom
// enough that drawing costs the work nothing to speak of.
constexpr long kRedrawEveryMs = 50;
// How long a new part of the work waits at most for the box to be drawn: a frame of the display, on
// a machine that is not overloaded.
constexpr long kNewPartWaitMs = 1000;

} // namespace

wxIMPLEMENT_CLASS(Information, wxDialog);

wxBEGIN_EVENT_TABLE(Information, wxDialog) wxEND_EVENT_TABLE();

Information::Information(wxWindow* parent, const wxString& title, const wxSize& size) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, ID_DIALOG, title, wxDefaultPosition, size,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL, "dialog");
    auto* top = new wxBoxSizer(wxVERTICAL);
    Text = new wxStaticText(this, wxID_STATIC, title, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    top->Add(Text, 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, 30);
    Detail = new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    top->Add(Detail, 0, wxEXPAND | wxLEFT | wxRIGHT, 30);
    Gauge = new wxGauge(this, wxID_ANY, kGaugeRange, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
    top->Add(Gauge, 0, wxEXPAND | wxALL, 30);
    Waiting = new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    top->Add(Waiting, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 30);
    Waiting->Hide();
    Notice = new wxStaticText(this, wxID_STATIC, _("The program will close when this step ends."),
                              wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    top->Add(Notice, 0, wxALIGN_CENTRE_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 30);
    Notice->Hide();
    ShowProgressControls(false);
    SetSizer(top);
    top->SetSizeHints(this);
    Centre(wxBOTH);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        m_painted = true;
    });
}

void Information::ShowProgressControls(bool show) {
    Detail->Show(show);
    Gauge->Show(show);
}

void Information::ShowWithTitle(const wxString& title, const std::vector<wxString>& waitingFor) {
    // A box already up stays up for the next step of the same work: what it said of a close asked
    // meanwhile still holds.
    const bool wasShown = IsShown();
    SetTitle(title);
    Text->SetLabel(title);
    Detail->SetLabel(wxString());
    Detail->SetMinSize(wxDefaultSize);
    Gauge->SetValue(0);
    m_part.clear();
    ShowProgressControls(false);
    if (!wasShown) {
        Notice->Hide();
        Waiting->SetLabel(wxString());
        Waiting->SetMinSize(wxDefaultSize);
        Waiting->Hide();
    }
    SetWaitingFor(waitingFor);
    GetSizer()->SetSizeHints(this);
    Layout();
    Centre(wxBOTH);
    Show();
    Refresh();
    // The long step that follows keeps the event loop busy (waiting for another program's lock, at
    // worst): the box is drawn now, through the events that draw windows only.
    DrawNow(500);
    Update();
}

void Information::ShowClosingNotice() {
    if (!IsShown() || Notice->IsShown()) return;
    Notice->Show();
    GetSizer()->SetSizeHints(this);
    Layout();
    Centre(wxBOTH);
    // Drawn by the toolkit's turn that brought the request, or the next one.
    Refresh();
}

bool Information::SetWaitingFor(const std::vector<wxString>& files) {
    wxString text;
    if (files.size() == 1) {
        text = wxString::Format(_("Waiting for the file '%s': another program is using it."),
                                wxFileName(files.front()).GetFullName());
    } else if (!files.empty()) {
        wxString names;
        for (const wxString& file : files)
            names << (names.empty() ? "" : ", ") << "'" << wxFileName(file).GetFullName() << "'";
        text = wxString::Format(_("Waiting for the files %s: another program is using one of them."), names);
    }
    if (text == Waiting->GetLabel()) return false;
    Waiting->SetLabel(text);
    if (text.empty()) return false;
    // The box grows for a longer text, never shrinks while the work runs.
    Waiting->InvalidateBestSize();
    const wxSize best = Waiting->GetBestSize(), now = Waiting->GetMinSize();
    if (Waiting->IsShown() && best.x <= now.x && best.y <= now.y) return false;
    Waiting->SetMinSize(wxSize(std::max(best.x, now.x), std::max(best.y, now.y)));
    Waiting->Show();
    return true;
}

void Information::ShowWaitingFor(const std::vector<wxString>& files) {
    if (!IsShown()) return;
    const wxString before = Waiting->GetLabel();
    if (SetWaitingFor(files)) {
        GetSizer()->SetSizeHints(this);
        Layout();
        Centre(wxBOTH);
    }
    if (Waiting->GetLabel() != before) Refresh();
}

void Information::KeepDrawn() {
    if (IsShown() && m_sinceDrawn.Time() >= kRedrawEveryMs) YieldToDrawing();
}

void Information::YieldToDrawing() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        loop->YieldFor(wxEVT_CATEGORY_UI);
    } else {
        wxGUIEventLoop starting; // before the program's loop runs
        starting.YieldFor(wxEVT_CATEGORY_UI);
    }
    m_sinceDrawn.Start();
}

void Information::DrawNow(long limitMs) {
    m_painted = false;
    const wxStopWatch waited;
    while (true) {
        YieldToDrawing();
        if (m_painted || waited.Time() >= limitMs) break;
        wxMilliSleep(5);
    }
}

void Information::ShowProgress(const wxString& part, const wxString& detail, double done) {
    if (!IsShown()) return;
    bool resized = false;
    if (!Gauge->IsShown()) {
        ShowProgressControls(true);
        resized = true;
    }
    const wxString what = part.empty() || detail.empty() ? part + detail : part + "\n" + detail;
    const int value = std::clamp(static_cast<int>(done * kGaugeRange + 0.5), 0, kGaugeRange);
    const bool changed = resized || value != Gauge->GetValue() || what != Detail->GetLabel();
    if (what != Detail->GetLabel()) {
        Detail->SetLabel(what);
        // The box grows for a longer text, never shrinks while the work runs: it does not jump.
        Detail->InvalidateBestSize();
        const wxSize best = Detail->GetBestSize(), now = Detail->GetMinSize();
        if (best.x > now.x || best.y > now.y) {
            Detail->SetMinSize(wxSize(std::max(best.x, now.x), std::max(best.y, now.y)));
            resized = true;
        }
    }
    Gauge->SetValue(value);
    if (resized) {
        GetSizer()->SetSizeHints(this);
        Layout();
        Centre(wxBOTH);
    }
    if (resized || part != m_part) {
        // Each part of the work (each year) is drawn before the work goes on, however quick it is.
        m_part = part;
        Refresh();
        DrawNow(kNewPartWaitMs);
    } else if (m_sinceDrawn.Time() >= kRedrawEveryMs) {
        if (changed) Refresh();
        YieldToDrawing();
    }
}
