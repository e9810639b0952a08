// Reports / Shares portfolio: the held shares valued at their latest web quotes, with gains and
// losses against the average cost, the totals, printing and a share's operations.
#pragma once

#include "shares/PortfolioValuation.h"
#include "common/gui/LongWork.h"

#include <memory>
#include <wx/dialog.h>
#include <wx/font.h>

class wxBitmapButton;
class wxChoice;
class wxGauge;
class wxGrid;
class wxGridEvent;
class wxSQLite3Database;
class wxStaticText;

class RapportPortefeuilleDTX : public wxObject {
public:
    void CopyFrom(const RapportPortefeuilleDTX& other) { *this = other; }

    wxSQLite3Database* YearDatabase = nullptr;
    wxSQLite3Database* GeneralDatabase = nullptr;
    wxFont ListFont;
    bool CommaSeparator = true;
    int DateOrder = 0;
    bool PageSetupFlag = false;
    wxString PrincipalCurrency;
    HeldShareLists* Held = nullptr;
    wxArrayString YearFileList;
    wxString DataFolderName;
};

class RapportPortefeuille : public wxDialog {
public:
    enum {
        ID_DIALOG = 10441,
        ID_GAUGE = 10442,
        ID_EVOLUTION = 10443,
        ID_PRINT = 10444,
        ID_GRID = 10445,
        ID_COMPLETION_TIMER = 10449,
    };
    static constexpr int kPollPeriod = 200;

    RapportPortefeuille(wxWindow* parent, const wxString& title, QuoteSiteSettings sites);
    ~RapportPortefeuille() override;

    bool TransferDataToWindow() override;
    // One step of the wait (the timer's work): moves the readers on, shows a reader's message or the
    // time-out once, and fills the values when both readers are done.
    void Tick();
    // Prints the grid (the print button).
    void Print();
    // The print title: "Shares portfolio?Quotes of <quote time of the last held share>".
    wxString PrintTitle() const;
    // Opens the value chart over the period chosen in "Evolution" (the choice's translated text).
    void OpenValueChart(const wxString& periodName);

    RapportPortefeuilleDTX Data;
    // Tests step the wait with Tick themselves.
    bool TimerDriven = true;
    wxGauge* Gauge = nullptr;
    wxStaticText* WaitingText = nullptr;
    wxChoice* EvolutionChoice = nullptr;
    wxBitmapButton* PrintButton = nullptr;
    wxGrid* Grid = nullptr;
    int TotalsRow = -1;

private:
    void CreateControls();
    int AppendShareRow(const wxColour& colour);
    void Complete();
    // Every column at least as wide as its heading and its cells, the grid no wider than the
    // screen (it scrolls), the window fitted to it.
    void FitToScreen();
    void OnTimer(wxTimerEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnEvolutionChoice(wxCommandEvent& event);
    void OnCellClick(wxGridEvent& event);

    QuoteSiteSettings m_sites;
    std::unique_ptr<PortfolioRun> m_run;
    ProgramTimer m_timer;
    bool m_messageShown = false;
};
