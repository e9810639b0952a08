/*
 * Shows the held shares in a grid at once, then fills in quotes, values and gains when the web
 * quotes have arrived. TransferDataToWindow writes the known columns and starts a PortfolioRun;
 * the timer then calls Tick, which moves the run on until it is done or has failed, and Complete
 * adds the values and a totals row. Grid row i stands for entry i of the lists in Data.Held, and
 * the filling, the valuation and the click on a row all rely on it. Data, with Held set, must be
 * complete before the window is shown.
 */
#include "shares/gui/RapportPortefeuille.h"

#include "common/gui/EscapeCloses.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/ScreenMetrics.h"

#include "common/Amounts.h"
#include "pending/DetailQueries.h"
#include "pending/gui/DetailDesOperations.h"
#include "reports/PrintSettings.h"
#include "reports/gui/PrintGrid.h"
#include "reports/gui/PrintRunner.h"
#include "shares/ValueChart.h"
#include "shares/gui/ValeurBourse.h"

#include <algorithm>
#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

namespace {

struct Column {
    const char* label;
    int width;
    int align;
};
// The position in this table is the grid column number written as a literal further down: 3 is the
// average cost, 9 to 11 the value and gain columns. Moving or adding a column means changing those
// numbers, kColumnCount and kAllColumnsWidth too. The labels are only marked for translation here
// and looked up when the headings are set.
const Column kColumns[] = {
    {wxTRANSLATE("Share"), 270, wxALIGN_LEFT},           {wxTRANSLATE("ISIN code"), 240, wxALIGN_CENTRE},
    {wxTRANSLATE("Exchange code"), 170, wxALIGN_CENTRE}, {wxTRANSLATE("WAUC*"), 170, wxALIGN_CENTRE},
    {wxTRANSLATE("Quantity"), 240, wxALIGN_CENTRE},      {wxTRANSLATE("Exchange"), 120, wxALIGN_CENTRE},
    {wxTRANSLATE("Latest quote"), 120, wxALIGN_CENTRE},  {wxTRANSLATE("Quote on"), 180, wxALIGN_LEFT},
    {wxTRANSLATE("Currency"), 120, wxALIGN_CENTRE},      {wxTRANSLATE("Value"), 120, wxALIGN_RIGHT},
    {wxTRANSLATE("Value (*)"), 120, wxALIGN_RIGHT},      {wxTRANSLATE("P/L (*)"), 120, wxALIGN_RIGHT},
};
constexpr int kColumnCount = 12;
constexpr int kAllColumnsWidth = 2026; // the widths plus 3 pixels per column

const wxColour kBlue(0, 0, 255), kRed(255, 0, 0);

} // namespace

RapportPortefeuille::RapportPortefeuille(wxWindow* parent, const wxString& title, QuoteSiteSettings sites)
    : wxDialog(parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_sites(std::move(sites)), m_timer(this, ID_COMPLETION_TIMER) {
    // The controls come first, because the click handler below is bound on Grid itself and needs
    // it to exist.
    CreateControls();
    Bind(wxEVT_TIMER, &RapportPortefeuille::OnTimer, this, ID_COMPLETION_TIMER);
    Bind(wxEVT_BUTTON, &RapportPortefeuille::OnPrint, this, ID_PRINT);
    Bind(wxEVT_CHOICE, &RapportPortefeuille::OnEvolutionChoice, this, ID_EVOLUTION);
    Grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &RapportPortefeuille::OnCellClick, this);
}

RapportPortefeuille::~RapportPortefeuille() {
    // The readers go with the run, so nothing reaches this window once it is gone.
    m_timer.Stop();
}

void RapportPortefeuille::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(
        new wxStaticText(this, wxID_ANY, _("Quotes are read from the two quote sites set for the program")),
        0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    Gauge =
        new wxGauge(this, ID_GAUGE, 100, wxDefaultPosition, wxSize(400, 10), wxGA_HORIZONTAL | wxGA_SMOOTH);
    Gauge->SetValue(1);
    top->Add(Gauge, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    WaitingText = new wxStaticText(this, wxID_ANY, _("Getting information from the internet..."));
    top->Add(WaitingText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, _("Evolution")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxArrayString periods;
    for (const char* name : ChartPeriodNames())
        periods.Add(wxGetTranslation(name));
    EvolutionChoice = new wxChoice(this, ID_EVOLUTION, wxDefaultPosition, wxDefaultSize, periods);
    row->Add(EvolutionChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    PrintButton = new wxBitmapButton(this, ID_PRINT, wxArtProvider::GetBitmap(wxART_PRINT, wxART_BUTTON));
    PrintButton->SetToolTip(_("Print"));
    // Printing waits for Complete, which enables the button once values and totals are in the
    // grid.
    PrintButton->Disable();
    row->Add(PrintButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    Grid =
        new wxGrid(this, ID_GRID, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL);
    // The single row is a placeholder, removed by TransferDataToWindow before the shares are
    // added.
    Grid->CreateGrid(1, kColumnCount, wxGrid::wxGridSelectCells);
    Grid->SetDefaultColSize(50);
    Grid->SetDefaultRowSize(25);
    Grid->SetColLabelSize(25);
    Grid->SetRowLabelSize(50);
    Grid->EnableEditing(false);
    top->Add(Grid, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    top->Add(new wxStaticText(this, wxID_ANY, _("* Weighted Average Unit Cost")), 0,
             wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(top);
    top->SetSizeHints(this);
    Centre();
    // No button closes the window: Escape does, as the close box, once the controls shown while
    // the quotes are read have made way for the grid.
    CloseOnEscape(this);
    KeepFocusInEveryWindow();
}

// Adds one empty row at the end, with the alignments of kColumns and the given background, and
// returns its index. It serves the share rows as well as the totals row, so both line up.
int RapportPortefeuille::AppendShareRow(const wxColour& colour) {
    Grid->AppendRows(1);
    const int r = Grid->GetNumberRows() - 1;
    for (int c = 0; c < kColumnCount; ++c) {
        Grid->SetCellAlignment(r, c, kColumns[c].align, c == 7 || c == 8 ? wxALIGN_TOP : wxALIGN_CENTRE);
        Grid->SetCellBackgroundColour(r, c, colour);
    }
    return r;
}

// Runs when the dialog is initialised for showing. It sets fonts and headings, writes columns 0 to
// 5 from the held lists, and starts the reading of the quotes; columns 6 to 11 stay blank until
// Complete. The held lists are read in parallel by one index, so they must have the same length.
bool RapportPortefeuille::TransferDataToWindow() {
    if (Data.ListFont.IsOk()) {
        SetFont(Data.ListFont);
        Grid->SetLabelFont(Data.ListFont);
        Grid->SetDefaultCellFont(Data.ListFont);
        // The labels were measured in the font they had before; the Fit below takes their room.
        FitLabelsToFont(this);
    }
    const int displayWidth = wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND
                                           ? 0u
                                           : static_cast<unsigned>(wxDisplay::GetFromWindow(this)))
                                 .GetClientArea()
                                 .GetWidth();
    Grid->SetCellHighlightPenWidth(0);
    Grid->SetRowLabelSize(0);
    Grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    for (int c = 0; c < kColumnCount; ++c) {
        // The scaling below rounds down: on a display 1013 pixels wide, 270 becomes 270 * 1013 /
        // 2026 = 135. FitToScreen afterwards widens a column whose text needs more.
        int width = kColumns[c].width;
        // A narrower display shrinks every column in proportion.
        if (displayWidth > 0 && displayWidth < kAllColumnsWidth)
            width = width * displayWidth / kAllColumnsWidth;
        Grid->SetColSize(c, width);
        wxString label = wxGetTranslation(kColumns[c].label);
        // With EUR as principal currency, "Value (*)" becomes "Value (EUR)". "WAUC*" has no
        // parentheses, so it keeps the star that the footnote under the grid explains.
        label.Replace("(*)", "(" + Data.PrincipalCurrency + ")");
        Grid->SetColLabelValue(c, label);
    }
    Grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    // Starting from no rows at all makes the first share row 0, which keeps grid rows and held
    // lists on the same index.
    Grid->DeleteRows(0, Grid->GetNumberRows());

    HeldShareLists& held = *Data.Held;
    for (size_t i = 0; i < held.HeldNames.size(); ++i) {
        const int r = AppendShareRow(i % 2 == 0 ? wxColour(220, 255, 255) : wxColour(145, 215, 250));
        Grid->SetCellValue(r, 0, held.HeldNames[i]);
        Grid->SetCellValue(r, 1, held.HeldIsinCodes[i]);
        Grid->SetCellValue(r, 2, held.HeldExchangeCodes[i]);
        // Stored with six decimals ("100.500000"): shown as every amount.
        Grid->SetCellValue(r, 3, QuoteText(held.HeldAverageCosts[i], Data.CommaSeparator));
        Grid->SetCellValue(r, 4, wxString::Format("%d", held.HeldQuantities[i]));
        Grid->SetCellValue(r, 5, held.HeldExchanges[i]);
    }
    Grid->AutoSizeRows();

    // The run must exist and be started before the timer is, since Tick does nothing without it.
    // The gauge takes its range from the run's tick limit, so a full gauge means the waiting time
    // is used up.
    m_run = std::make_unique<PortfolioRun>(held, Data.PrincipalCurrency, m_sites);
    m_run->Start();
    Gauge->SetRange(m_run->Wait().TickLimit());
    Gauge->SetValue(0);
    TotalsRow = -1;
    m_messageShown = false;
    if (TimerDriven) m_timer.Start(kPollPeriod);
    FitToScreen();
    return true;
}

void RapportPortefeuille::Tick() {
    if (!m_run || !Data.GeneralDatabase) return;
    // The general database is handed over at each step, which is why Tick returns early while none
    // is set.
    const ValuationWait::State state = m_run->Tick(*Data.GeneralDatabase);
    // Capped at the range, because a gauge accepts no value beyond it.
    Gauge->SetValue(std::min(m_run->Wait().TickCount(), Gauge->GetRange()));
    if (state == ValuationWait::State::Waiting) return;
    // Stopped before anything else: the message box below runs its own event loop, in which the
    // timer would go on firing, and Complete appends a totals row each time it is called.
    m_timer.Stop();
    WaitingText->Hide();
    if (state == ValuationWait::State::Done) {
        Complete();
    } else if (!m_messageShown) {
        m_messageShown = true;
        Layout();
        wxMessageBox(m_run->Wait().Message(), _("Message"), wxOK, this);
    }
}

// Writes the result of the finished run into the rows made earlier, then adds the totals and opens
// the way to printing. Quotes, their dates and currencies come from the held lists, the computed
// amounts from the run's values.
void RapportPortefeuille::Complete() {
    const PortfolioValues& values = m_run->Values();
    const HeldShareLists& held = *Data.Held;
    const bool comma = Data.CommaSeparator;
    for (size_t i = 0; i < values.rows.size(); ++i) {
        const PortfolioRow& row = values.rows[i];
        // A share without a valuation keeps its row, with columns 6 to 11 blank.
        if (!row.valued) continue;
        const int r = static_cast<int>(i);
        Grid->SetCellValue(r, 6, QuoteText(held.HeldQuotes[i], comma));
        Grid->SetCellValue(r, 7, held.HeldQuoteDates[i]);
        Grid->SetCellValue(r, 8, held.HeldCurrencies[i]);
        Grid->SetCellValue(r, 9, DoubleToAmountText(row.value, comma));
        Grid->SetCellValue(r, 10, DoubleToAmountText(row.principalValue(), comma));
        Grid->SetCellValue(r, 11, DoubleToAmountText(row.principalGain(), comma));
        // The sign is taken from row.gain although the cell shows principalGain(). A gain of
        // exactly zero is blue.
        Grid->SetCellTextColour(r, 11, row.gain >= 0 ? kBlue : kRed);
    }
    Gauge->Hide();
    // The totals row comes after the last share, so its index equals the number of held shares;
    // OnCellClick uses that to leave it out. Only the two principal currency columns are totalled.
    TotalsRow = AppendShareRow(*wxWHITE);
    Grid->SetCellValue(TotalsRow, 0, _("Totals"));
    Grid->SetCellTextColour(TotalsRow, 0, kBlue);
    Grid->SetCellValue(TotalsRow, 10, DoubleToAmountText(values.totalValue, comma));
    Grid->SetCellValue(TotalsRow, 11, DoubleToAmountText(values.totalGain, comma));
    Grid->SetCellTextColour(TotalsRow, 11, values.totalGain >= 0 ? kBlue : kRed);
    Grid->AutoSizeRows();
    PrintButton->Enable();
    FitToScreen();
    Refresh();
}

// Called once for the holdings and again after the values are in, as new text may need wider
// columns. Columns are only widened here, so widths already set are a minimum.
void RapportPortefeuille::FitToScreen() {
    constexpr int kCellMargins = 2 * 5;
    wxClientDC dc(Grid);
    for (int c = 0; c < Grid->GetNumberCols(); ++c) {
        dc.SetFont(Grid->GetLabelFont());
        int needed = dc.GetTextExtent(Grid->GetColLabelValue(c)).x;
        for (int r = 0; r < Grid->GetNumberRows(); ++r) {
            // Measured in each cell's own font, since a text extent depends on the font selected
            // in the device context.
            dc.SetFont(Grid->GetCellFont(r, c));
            needed = std::max(needed, dc.GetTextExtent(Grid->GetCellValue(r, c)).x);
        }
        if (Grid->GetColSize(c) < needed + kCellMargins) Grid->SetColSize(c, needed + kCellMargins);
    }
    Grid->SetMinSize(wxDefaultSize);
    // Without dropping the cached best size, GetBestSize could still answer for the old column
    // widths.
    Grid->InvalidateBestSize();
    const wxSize best = Grid->GetBestSize();
    // The width left for the grid is the work area less the sizer's 5 pixel border on both sides
    // and the window frame. With 1920 pixels and a frame of 16 in all, that is 1894, and a grid
    // needing 2100 is held to 1894 and scrolls.
    const int room = DisplayWorkArea().x - 2 * 5 - std::max(0, GetSize().x - GetClientSize().x);
    // A horizontal scroll bar would cover part of the last row, so its height is added below. The
    // metric can be -1 where the platform does not know it, hence the max with 0.
    const int bar = best.x > room ? wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, Grid) : 0;
    Grid->SetMinSize(wxSize(std::min(best.x, room), best.y + std::max(bar, 0)));
    Fit();
    Layout();
    Centre();
}

wxString RapportPortefeuille::PrintTitle() const {
    wxString title = _("Shares portfolio?Quotes of *");
    const wxArrayString& dates = Data.Held->HeldQuoteDates;
    // With no quote dates the star is replaced by nothing.
    title.Replace("*", dates.empty() ? wxString() : dates.Last());
    return title;
}

// Shows the page setup first when that option is on, then prints the grid as it stands. A database
// error on the way ends the printing with a message.
void RapportPortefeuille::Print() {
    if (!Data.GeneralDatabase) return;
    wxPageSetupDialogData setup = DefaultPageSetup();
    try {
        if (Data.PageSetupFlag) {
            CurrentPrintRunner().PageSetup(this, setup);
            if (wxMessageBox(_("Deactivate Page Setup button?"), _("Page Setup Dialog option"), wxYES_NO,
                             this) == wxYES) {
                StorePageSetupDialogOption(*Data.GeneralDatabase, false);
                // The copy in Data is changed along with the stored option, so the next print from
                // this window does not ask again.
                Data.PageSetupFlag = false;
            }
        }
        const int fontSize = ReadPrintFontSize(*Data.GeneralDatabase);
        PrintGridNow(Grid, PrintTitle(), Data.CommaSeparator, setup, setup.GetPrintData(), Data.ListFont,
                     fontSize);
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(e.GetMessage(), _("Message"), wxOK | wxICON_ERROR, this);
    }
}

void RapportPortefeuille::OnTimer(wxTimerEvent&) {
    Tick();
}

void RapportPortefeuille::OnPrint(wxCommandEvent&) {
    Print();
}

void RapportPortefeuille::OnEvolutionChoice(wxCommandEvent& event) {
    OpenValueChart(event.GetString());
}

void RapportPortefeuille::OpenValueChart(const wxString& periodName) {
    ValeursBourseDTX d;
    d.Font = Data.ListFont;
    d.GeneralDatabase = Data.GeneralDatabase;
    d.PeriodName = periodName;
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // The chart window lives on the stack, until ShowChart returns. Its data must be copied in
    // before that call.
    ValeurBourse chart(this, "Valeur Bourse", wxDefaultPosition,
                       wxSize(area.GetWidth() - 10, area.GetHeight() - 10));
    chart.Data.CopyFrom(d);
    chart.ShowChart();
}

// Opens the list of operations of the clicked share over all accounts. It needs only the holdings,
// so it works while quotes are still being read. The event is not skipped, so the grid's own click
// handling, such as moving the cell cursor, does not follow.
void RapportPortefeuille::OnCellClick(wxGridEvent& event) {
    const int r = event.GetRow();
    // The upper bound leaves out the totals row, which stands for no share.
    if (r < 0 || r >= static_cast<int>(Data.Held->HeldNames.size()) || !Data.YearDatabase) return;
    DetailDesOperationsDTX d;
    d.YearConnection = Data.YearDatabase;
    d.GeneralConnection = Data.GeneralDatabase;
    d.WindowTitle = _("Detail of report element");
    d.LabelTemplate = _("Transaction details for '*' (CD) during % ?");
    d.ShareName = Grid->GetCellValue(r, 0);
    d.ShareMarker = true;
    d.AccountList.Add(kAllAccountsMarker);
    d.YearFileList = Data.YearFileList;
    d.DataFolderName = Data.DataFolderName;
    d.CommaSeparator = Data.CommaSeparator;
    d.DateOrder = Data.DateOrder;
    d.ListFontOfDialog = Data.ListFont;
    DetailDesOperations list(this, _("List of transactions"));
    list.Data.CopyFrom(d);
    list.ShowModal();
}
