// Reports / Global: every account and the held shares valued now in the principal currency; a
// click opens an account's transactions or the share values grid.
#pragma once

#include "shares/GlobalValuation.h"
#include "shares/ValuationWait.h"
#include "common/gui/LongWork.h"

#include <memory>
#include <wx/dialog.h>
#include <wx/font.h>

class wxGauge;
class wxGrid;
class wxGridEvent;
class wxSQLite3Database;
class wxStaticText;

class GlobalReportDTX : public wxObject {
public:
    void CopyFrom(const GlobalReportDTX& other) { *this = other; }

    wxSQLite3Database* YearDatabase = nullptr;
    HeldShareLists* Held = nullptr;
    wxFont Font;
    wxColour ValueColour = wxColour(220, 255, 220);
    wxColour TotalsColour = wxColour(220, 255, 255);
    wxColour SecondDetailColour = wxColour(140, 240, 140);
    wxColour NameColour = wxColour(240, 240, 240);
    wxString PrincipalCurrency;
    bool CommaSeparator = true;
    int DateOrder = 0;
    wxString Now; // "YYYY-MM-DDTHH:MM:SS"; the current time when empty
};

class GlobalReport : public wxDialog {
public:
    enum {
        ID_DIALOG = 10450,
        ID_HEADER = 10451,
        ID_GAUGE = 10452,
        ID_GRID = 10453,
        ID_PROGRESS_TIMER = 10458
    };
    static constexpr int kPollPeriod = 200;

    GlobalReport(wxWindow* parent, const wxString& title, const wxSize& size, QuoteSiteSettings sites);
    ~GlobalReport() override;

    bool TransferDataToWindow() override;
    // Reads the accounts, shows the lines known at once and starts the readers when something
    // must come from the web.
    void Build();
    // One step of the wait: shows a reader's message or the time-out once, completes the lines
    // when every quote and rate is in.
    void Tick();
    // A click on a line: an account's transactions, or the share values grid.
    void ClickLine(int row);

    GlobalReportDTX Data;
    bool TimerDriven = true;
    wxGrid* Header = nullptr;
    wxStaticText* Currency = nullptr;
    wxGauge* Gauge = nullptr;
    wxStaticText* WaitingText = nullptr;
    wxGrid* Grid = nullptr;
    const GlobalLayout& CurrentLayout() const { return m_layout; }
    bool Waiting() const { return m_wait != nullptr && m_wait->GetState() == ValuationWait::State::Waiting; }

private:
    void CreateControls();
    void ShowLayout();
    void OnTimer(wxTimerEvent& event);
    void OnCellClick(wxGridEvent& event);

    QuoteSiteSettings m_sites;
    std::unique_ptr<ValuationWait> m_wait;
    std::vector<GlobalAccount> m_accounts;
    wxArrayString m_currencies;
    GlobalLayout m_layout;
    ProgramTimer m_timer;
    bool m_messageShown = false;
    wxStaticText* m_currencyLabel = nullptr;
    wxStaticText* m_detailsHint = nullptr;
};

// The share values grid opened from a share-value line of the global report.
class SharesInstantReport : public wxDialog {
public:
    enum { ID_DIALOG = 10507, ID_GRID = 10508 };
    SharesInstantReport(wxWindow* parent, const wxString& title);
    // Fills the grid, every figure with the user's separator (`comma`); `held` keeps its quotes
    // with "." before the decimals.
    void Fill(HeldShareLists& held, const wxArrayString& currencies, const std::vector<double>& rates,
              const wxString& principal, const wxColour& rowColour, const wxFont& font, bool comma);
    wxGrid* Grid = nullptr;
};
