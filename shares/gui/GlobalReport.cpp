/*
 * Shows the value of accounts and held shares in one principal currency, first without rates and
 * again once the quotes and rates have been read. TransferDataToWindow prepares the window and
 * queues Build, which reads the accounts, shows the first layout and starts a wait if pages are
 * needed. Tick moves that wait on and replaces the layout when it is done. Row i of the grid is
 * line i of m_layout, which lets ClickLine find the account or share total to open. With
 * TimerDriven off, neither Build nor Tick is started from here, and the caller has to call them.
 */
#include "shares/gui/GlobalReport.h"

#include "common/Amounts.h"
#include "common/gui/EscapeCloses.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/RowKeys.h"
#include "pending/gui/DetailDesOperations.h"
#include "statement/CashAccount.h"

#include <algorithm>
#include <wx/datetime.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

namespace {

const wxColour kBlue(0, 0, 255);
const int kLeastNameWidth = 400;

// Leaves the grid with one blank row: the header writes into it, the other grids delete it before
// they are filled. CreateGrid may be called only once for a grid, so later changes go through the
// row methods.
void SetUpGrid(wxGrid* grid, int columns, wxGrid::wxGridSelectionModes mode) {
    grid->CreateGrid(1, columns, mode);
    grid->SetDefaultColSize(50);
    grid->SetDefaultRowSize(25);
    grid->SetColLabelSize(25);
    grid->SetRowLabelSize(50);
    grid->EnableEditing(false);
}

} // namespace

GlobalReport::GlobalReport(wxWindow* parent, const wxString& title, const wxSize& size,
                           QuoteSiteSettings sites)
    : wxDialog(parent, ID_DIALOG, title, wxDefaultPosition, wxSize(size.GetWidth(), -1),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL),
      m_sites(std::move(sites)), m_timer(this, ID_PROGRESS_TIMER) {
    // Must come before the bindings below, which need Grid to exist.
    CreateControls();
    Bind(wxEVT_TIMER, &GlobalReport::OnTimer, this, ID_PROGRESS_TIMER);
    CloseOnEscape(this);
    Grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &GlobalReport::OnCellClick, this);
    KeysOpenRow(Grid);
}

GlobalReport::~GlobalReport() {
    m_timer.Stop();
}

void GlobalReport::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    Header = new wxGrid(this, ID_HEADER, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
    SetUpGrid(Header, 2, wxGrid::wxGridSelectCells);
    top->Add(Header, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_currencyLabel = new wxStaticText(this, wxID_ANY, _("Principal currency:"));
    row->Add(m_currencyLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    Currency = new wxStaticText(this, wxID_ANY, "   ");
    row->Add(Currency, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(row, 0, wxALL, 5);
    Gauge = new wxGauge(this, ID_GAUGE, 100, wxDefaultPosition, wxSize(300, 20), wxGA_HORIZONTAL);
    Gauge->SetValue(1);
    top->Add(Gauge, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    WaitingText = new wxStaticText(this, wxID_ANY, _("Getting information from the internet..."));
    // Stays hidden until Build finds that pages must be read.
    WaitingText->Hide();
    top->Add(WaitingText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_detailsHint = new wxStaticText(this, wxID_ANY, _("For details click line"));
    top->Add(m_detailsHint, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    Grid =
        new wxGrid(this, ID_GRID, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL);
    SetUpGrid(Grid, 3, wxGrid::wxGridSelectRows);
    top->Add(Grid, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(top);
    top->Fit(this);
    Centre();
}

bool GlobalReport::TransferDataToWindow() {
    if (Data.Font.IsOk()) {
        SetFont(Data.Font);
        Header->SetDefaultCellFont(Data.Font);
        Grid->SetDefaultCellFont(Data.Font);
        Grid->SetLabelFont(Data.Font);
    }
    // A moment given by the caller is kept; otherwise the present one is taken, once, so that the
    // header, the accounts read and the detail lists agree. The cutting below relies on the ISO
    // form: "2024-03-07T09:05:00" is shown as "07-03-2024 09h05".
    if (Data.Now.empty()) Data.Now = wxDateTime::Now().FormatISOCombined('T');
    // Shown as DD-MM-YYYY HHhMM whatever the date-order preference.
    const wxString shown = Data.Now.Mid(8, 2) + "-" + Data.Now.Mid(5, 2) + "-" + Data.Now.Left(4) + " " +
                           Data.Now.Mid(11, 2) + "h" + Data.Now.Mid(14, 2);
    // Without labels, lines and cell frame the header grid looks like a plain line of text.
    Header->SetRowLabelSize(0);
    Header->SetColLabelSize(0);
    Header->EnableGridLines(false);
    Header->SetCellHighlightPenWidth(0);
    Header->SetCellValue(0, 0, _("Values on"));
    Header->SetCellValue(0, 1, shown);
    Header->AutoSize();
    Currency->SetLabel(Data.PrincipalCurrency);
    // The labels take the report's font, measured in it (the toolkit would measure them in their
    // former font until the window is on screen).
    for (wxStaticText* label : {m_currencyLabel, Currency, WaitingText, m_detailsHint}) {
        if (Data.Font.IsOk()) label->SetFont(Data.Font);
        FitLabelToFont(label);
    }

    // Hidden while it holds only its blank row; Build shows it once the lines are in.
    Grid->Hide();
    Grid->SetRowLabelSize(0);
    wxString valueLabel = _("Values (*)");
    valueLabel.Replace("*", Data.PrincipalCurrency);
    Grid->SetColLabelValue(0, _("Accounts"));
    Grid->SetColLabelValue(1, valueLabel);
    Grid->SetColSize(0, kLeastNameWidth);
    // The grid takes over this attribute with SetColAttr, so it must not be released here.
    auto* names = new wxGridCellAttr;
    names->SetFitMode(wxGridFitMode::Ellipsize(wxELLIPSIZE_MIDDLE));
    Grid->SetColAttr(0, names);
    Grid->SetColSize(1, 150);
    Grid->HideCol(2); // the transaction count behind each line
    Grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    Grid->SetDefaultCellAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    Gauge->SetValue(0);
    Layout();
    Centre();
    // Queued rather than called, so that Build runs from the event loop after this method has
    // returned, and its error message does not hold up the opening of the dialog.
    if (TimerDriven) CallAfter([this] { Build(); });
    return true;
}

// Needs Data.YearDatabase and Data.Held to be set. If the accounts cannot be read, it returns
// before any layout or wait exists: the grid stays hidden and Tick has nothing to do.
void GlobalReport::Build() {
    try {
        m_accounts = ReadGlobalAccounts(*Data.YearDatabase, Data.Now);
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(e.GetMessage(), _("Message"), wxOK | wxICON_ERROR, this);
        return;
    }
    HeldShareLists& held = *Data.Held;
    m_currencies = GlobalCurrencies(Data.PrincipalCurrency, m_accounts, held);
    const bool needsRates = ValuationWait::NeedsRatePages(m_currencies, Data.PrincipalCurrency);
    // The empty rate list and the false mark a layout made before any rate is known; Tick makes it
    // again with the rates and true.
    m_layout = LayOutGlobalValuation(Data.PrincipalCurrency, m_accounts, held, m_currencies, {}, false,
                                     Data.CommaSeparator);
    if (!held.HeldNames.empty() || needsRates) {
        // One page for each held share and, if rates are needed, one for each currency less one.
        // Three shares and four currencies give 3 + 3 = 6 pages, and so a limit of six times
        // kTicksPerPage.
        const int pages = static_cast<int>(held.HeldNames.size()) +
                          (needsRates ? static_cast<int>(m_currencies.size()) - 1 : 0);
        m_wait = std::make_unique<ValuationWait>(m_sites);
        m_wait->Start(held, m_currencies, Data.PrincipalCurrency, kTicksPerPage * pages);
        // The range comes from the wait itself, so that the gauge and the time limit count the
        // same ticks.
        Gauge->SetRange(m_wait->TickLimit());
        WaitingText->Show();
        if (TimerDriven) m_timer.Start(kPollPeriod);
    }
    ShowLayout();
    Grid->Show();
    Fit();
    Layout();
    Refresh();
    Centre();
    // The lines hold the keys, so that the arrows and Return reach a line's detail at once.
    Grid->SetFocus();
}

// Rebuilds the rows from m_layout and can be called again after each new layout. Rows must be
// added in the order of the lines, with none left out, or ClickLine would open the wrong one.
void GlobalReport::ShowLayout() {
    if (Grid->GetNumberRows() > 0) Grid->DeleteRows(0, Grid->GetNumberRows());
    Grid->AppendRows(static_cast<int>(m_layout.lines.size()));
    // The bold font is made from a copy, so the report's own font stays as it was.
    wxFont bold = Data.Font.IsOk() ? Data.Font : Grid->GetDefaultCellFont();
    bold.MakeBold();
    for (size_t i = 0; i < m_layout.lines.size(); ++i) {
        const GlobalLine& line = m_layout.lines[i];
        const int r = static_cast<int>(i);
        Grid->SetCellValue(r, 0, line.label);
        Grid->SetCellValue(r, 1, line.amount);
        if (line.kind == GlobalLineKind::Account)
            Grid->SetCellValue(r, 2, wxString::Format("%d", line.count));
        if (line.kind == GlobalLineKind::Account || line.kind == GlobalLineKind::ShareValues) {
            Grid->SetCellBackgroundColour(r, 0, Data.NameColour);
            // Odd rows take the value colour and even rows are white; the count is by grid row, so
            // total lines in between also count.
            Grid->SetCellBackgroundColour(r, 1, r % 2 == 1 ? Data.ValueColour : *wxWHITE);
        } else {
            for (int c = 0; c < 2; ++c) {
                Grid->SetCellTextColour(r, c, kBlue);
                Grid->SetCellBackgroundColour(r, c, Data.TotalsColour);
                if (line.kind == GlobalLineKind::TotalValue) Grid->SetCellFont(r, c, bold);
            }
        }
    }
    // The names' column as wide as its longest name, up to what the screen leaves beside the
    // values; a name still longer is shortened in its middle.
    wxClientDC dc(Grid->GetGridWindow());
    int widest = 0;
    for (int r = 0; r < Grid->GetNumberRows(); ++r) {
        // Each cell is measured in its own font, since a bold total is wider than the same text in
        // the normal font.
        dc.SetFont(Grid->GetCellFont(r, 0));
        widest = std::max(widest, dc.GetTextExtent(Grid->GetCellValue(r, 0)).GetWidth());
    }
    // On a screen 1920 wide with a value column of 150, room is 1710: a widest name of 520 gives
    // 532, one of 300 is raised to 400, and one of 1900 is held at 1710. On a very narrow screen
    // the least width wins over room.
    const int room = wxGetClientDisplayRect().width - Grid->GetColSize(1) - 60;
    Grid->SetColSize(0, std::max(kLeastNameWidth, std::min(widest + 12, room)));
    Grid->ForceRefresh();
}

// Does nothing if Build started no wait. The wait is kept after it has ended, because ClickLine
// still takes the rates from it.
void GlobalReport::Tick() {
    if (!m_wait) return;
    const ValuationWait::State state = m_wait->Tick();
    Gauge->SetValue(std::min(m_wait->TickCount(), Gauge->GetRange()));
    if (state == ValuationWait::State::Waiting) return;
    // Must come before the message boxes below: they run an event loop of their own, in which a
    // running timer would enter Tick again.
    m_timer.Stop();
    WaitingText->Hide();
    if (state == ValuationWait::State::Done) {
        // Uses the accounts and currencies from Build again, without a second reading of the
        // database.
        m_layout = LayOutGlobalValuation(Data.PrincipalCurrency, m_accounts, *Data.Held, m_currencies,
                                         m_wait->Rates(), true, Data.CommaSeparator);
        ShowLayout();
        Fit();
        Layout();
        Centre();
        if (!m_layout.unavailable.empty()) {
            wxString text = _("Exchange rate not available for: %s");
            wxMessageBox(wxString::Format(text, wxJoin(m_layout.unavailable, ' ')), _("Message"), wxOK, this);
        }
    } else if (!m_messageShown) {
        // Set before the box opens, so that a further Tick on a failed wait does not show the
        // message again. The first layout stays on screen.
        m_messageShown = true;
        Layout();
        wxMessageBox(m_wait->Message(), _("Message"), wxOK, this);
    }
}

void GlobalReport::ClickLine(int row) {
    if (row < 0 || static_cast<size_t>(row) >= m_layout.lines.size()) return;
    // This refers into m_layout, which a Tick may replace while a modal window is open. Whatever
    // is needed from the line must be read or copied before ShowModal.
    const GlobalLine& line = m_layout.lines[static_cast<size_t>(row)];
    if (line.label.empty() || line.amount.empty()) return;
    if (line.kind == GlobalLineKind::ShareValues) {
        SharesInstantReport grid(this, _("Shares Instant Report"));
        // If no wait was started there are no fetched rates, and a single rate of 1.0 is passed
        // instead.
        grid.Fill(*Data.Held, m_currencies, m_wait ? m_wait->Rates() : std::vector<double>{1.0},
                  Data.PrincipalCurrency, Data.TotalsColour, Data.Font, Data.CommaSeparator);
        grid.ShowModal();
    } else if (line.kind == GlobalLineKind::Account) {
        if (line.count == 0) {
            wxMessageBox(_("No transactions recorded for the period\n\n "), _("Message"), wxOK, this);
        } else {
            int64_t opening = 0;
            try {
                // The opening balance is not part of the line, so it is read at the click; if that
                // fails, the detail list does not open.
                opening = ReadCashAccountSettings(*Data.YearDatabase, line.account).openingBalance;
            } catch (const wxSQLite3Exception& e) {
                wxMessageBox(e.GetMessage(), _("Message"), wxOK | wxICON_ERROR, this);
                return;
            }
            DetailDesOperationsDTX d;
            d.YearConnection = Data.YearDatabase;
            d.AccountName = line.account;
            // Only the date part is passed on: "2024-03-07T09:05:00" becomes "2024-03-07".
            d.StatementLastDate = Data.Now.Left(10);
            d.OpeningBalance = opening;
            d.LabelTemplate = _("Details of account ") + "*";
            d.ListFontOfDialog = Data.Font;
            d.CommaSeparator = Data.CommaSeparator;
            d.DateOrder = Data.DateOrder;
            d.RowColour2 = Data.ValueColour;
            d.RowColour3 = Data.SecondDetailColour;
            DetailDesOperations list(this, _("List of transactions"));
            list.Data.CopyFrom(d);
            list.ShowModal();
        }
    }
    Grid->SetCellHighlightPenWidth(0);
}

void GlobalReport::OnTimer(wxTimerEvent&) {
    Tick();
}

void GlobalReport::OnCellClick(wxGridEvent& event) {
    // The event is not skipped, so the grid's own handling of the click does not follow.
    ClickLine(event.GetRow());
}

// Builds an empty window; Fill must be called before it is shown.
SharesInstantReport::SharesInstantReport(wxWindow* parent, const wxString& title)
    : wxDialog(parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    Grid =
        new wxGrid(this, ID_GRID, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL);
    SetUpGrid(Grid, 8, wxGrid::wxGridSelectCells);
    top->Add(Grid, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(top);
    top->Fit(this);
    CloseOnEscape(this);
    Centre();
}

// Copies the values into cells as text, so the open window keeps the figures it was filled with
// even if the report behind it gets new rates.
void SharesInstantReport::Fill(HeldShareLists& held, const wxArrayString& currencies,
                               const std::vector<double>& rates, const wxString& principal,
                               const wxColour& rowColour, const wxFont& font, bool comma) {
    // These texts are only marked for translation here and looked up in the loop. The star is
    // replaced after the lookup, so one translation serves every currency: "Value (*)" becomes
    // "Value (EUR)". Labels, alignments and cells are matched by position and must keep the same
    // order.
    const char* labels[] = {wxTRANSLATE("Share"),        wxTRANSLATE("Quantity"), wxTRANSLATE("Exchange"),
                            wxTRANSLATE("Latest quote"), wxTRANSLATE("Quote on"), wxTRANSLATE("Currency"),
                            wxTRANSLATE("Value"),        wxTRANSLATE("Value (*)")};
    const int align[] = {wxALIGN_LEFT, wxALIGN_CENTRE, wxALIGN_CENTRE, wxALIGN_CENTRE,
                         wxALIGN_LEFT, wxALIGN_CENTRE, wxALIGN_RIGHT,  wxALIGN_RIGHT};
    for (int c = 0; c < 8; ++c) {
        wxString label = wxGetTranslation(labels[c]);
        label.Replace("*", principal);
        Grid->SetColLabelValue(c, label);
    }
    Grid->SetRowLabelSize(0);
    if (font.IsOk()) Grid->SetDefaultCellFont(font);
    Grid->DeleteRows(0, Grid->GetNumberRows());
    const std::vector<ShareValueRow> rows = ShareValueRows(held, currencies, rates, comma);
    for (size_t i = 0; i < rows.size(); ++i) {
        const ShareValueRow& v = rows[i];
        Grid->AppendRows(1);
        const int r = static_cast<int>(i);
        const wxString cells[] = {v.name,      v.quantity, v.exchange, v.quote,
                                  v.quoteDate, v.currency, v.value,    v.principalValue};
        // The last row is left unshaded even when its index is odd: of six rows, 1 and 3 are
        // coloured and 5 is not.
        const bool last = i + 1 == rows.size();
        for (int c = 0; c < 8; ++c) {
            Grid->SetCellAlignment(r, c, align[c], wxALIGN_CENTRE);
            Grid->SetCellValue(r, c, cells[c]);
            if (r % 2 == 1 && !last) Grid->SetCellBackgroundColour(r, c, rowColour);
        }
    }
    Grid->SetCellHighlightPenWidth(0);
    // The columns are sized first, as the window is then fitted to the grid.
    Grid->AutoSize();
    GetSizer()->Fit(this);
    Layout();
    Centre();
}
