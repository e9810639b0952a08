/*
 * Runs the ledger dialog: it offers a period, builds the ledger for it, shows it in a grid and
 * hands that grid to the CSV export. The data must be set through Data() before
 * TransferDataToWindow runs, as the caption, the period and the year lists come from it. The
 * choice handlers edit m_period, and UpdateGenerate opens the Generate button once both labels and
 * both months are there. Generate turns the period into files and two bounds, then moves the
 * result into LedgerTable, which makes cell texts on request. The bounds are kept apart from
 * m_period, so the export describes the rows shown.
 */
#include "reports/gui/GrandLivre.h"

#include "common/gui/FontHelpers.h"
#include "common/gui/GridCsvExportGui.h"
#include "datastore/YearFiles.h"

#include <algorithm>
#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

// The headings "Journal", "Date" and "Note" are shown as they stand.
const bool kTranslated[kLedgerColumnCount] = {true, true, false, false, false, true,
                                              true, true, true,  true,  true};

// wxTRANSLATE only marks a text for the catalogue; the lookup happens at each call, so the static
// array holds the untranslated keys. The column must lie in range, which GetColLabelValue checks
// first.
wxString Heading(int col) {
    static const char* const headings[kLedgerColumnCount] = {wxTRANSLATE("Account"),
                                                             wxTRANSLATE("Mvt #"),
                                                             "Journal",
                                                             "Date",
                                                             "Note",
                                                             wxTRANSLATE("Piece #"),
                                                             wxTRANSLATE("Category"),
                                                             wxTRANSLATE("Label"),
                                                             wxTRANSLATE("Debit amount"),
                                                             wxTRANSLATE("Credit amount"),
                                                             wxTRANSLATE("Cumulated balance")};
    return kTranslated[col] ? wxGetTranslation(headings[col]) : wxString(headings[col]);
}

// The grid's minimum at creation, and again after FitToWorkArea has measured the window, so the
// window can be made small whatever the ledger's length.
const wxSize kLeastGridSize(200, 150);

wxString MonthText(int month) {
    return wxString::Format("%02d", month);
}

} // namespace

void LedgerTable::SetLedger(LedgerResult ledger) {
    // Counted before the move, since GetNumberRows reads m_ledger. The count includes the totals
    // row: going from 10 ledger rows to 4 gives 11 and 5, so 6 rows are deleted from position 5.
    const int before = GetNumberRows();
    m_ledger = std::move(ledger);
    const int after = GetNumberRows();
    if (!GetView()) return;
    // The grid learns of the new row count, so no row of a longer ledger stays behind.
    if (after < before) {
        wxGridTableMessage removed(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, after, before - after);
        GetView()->ProcessTableMessage(removed);
    } else if (after > before) {
        wxGridTableMessage added(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, after - before);
        GetView()->ProcessTableMessage(added);
    }
    // Needed even when both counts are equal: no message is sent then, yet the cells hold other
    // texts.
    GetView()->ForceRefresh();
}

wxString LedgerTable::GetValue(int row, int col) {
    if (col < 0 || col >= kLedgerColumnCount || row < 0) return wxString();
    // The row after the last ledger row is the totals row; in an empty ledger that is row 0.
    if (row < static_cast<int>(m_ledger.rows.size()))
        return LedgerRowCells(m_ledger, static_cast<size_t>(row))[col];
    return LedgerTotalsCells(m_ledger)[col];
}

wxString LedgerTable::GetColLabelValue(int col) {
    return col >= 0 && col < kLedgerColumnCount ? Heading(col) : wxString();
}

std::vector<wxString> LedgerTable::WidestTexts() {
    return LedgerWidestCells(m_ledger);
}

GrandLivre::GrandLivre(wxWindow* parent, const wxString& title) {
    // The base was default-constructed, so the window exists only from here on, and the controls
    // need it as their parent.
    Create(parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    CreateControls();
    // Fits the window to the sizer and makes that size its minimum, so it has to follow
    // CreateControls.
    GetSizer()->SetSizeHints(this);
    Centre();
}

void GrandLivre::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // The only button of its group: no other button clears it, so OnStartYear does it in code.
    m_current = new wxRadioButton(this, ID_CURRENT, _("Current exercise (*)"), wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
    m_current->SetValue(true);
    top->Add(m_current, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    wxArrayString months;
    for (int m = 1; m <= 12; ++m)
        months.Add(MonthText(m));
    auto* period = new wxBoxSizer(wxHORIZONTAL);
    // Builds one captioned year and month pair for both ends of the period. The last two
    // parameters are references to the member pointers, filled here. The choices and labels are
    // children of the static box, not of the dialog.
    auto box = [this, &months, period](const wxString& caption, const wxString& yearLabel, int yearId,
                                       const wxString& monthLabel, int monthId, wxChoice*& year,
                                       wxChoice*& month) {
        auto* sizer = new wxStaticBoxSizer(wxVERTICAL, this, caption);
        auto* grid = new wxFlexGridSizer(2, 5, 5);
        year = new wxChoice(sizer->GetStaticBox(), yearId, wxDefaultPosition, wxSize(80, -1));
        month = new wxChoice(sizer->GetStaticBox(), monthId, wxDefaultPosition, wxSize(50, -1), months);
        grid->Add(new wxStaticText(sizer->GetStaticBox(), wxID_ANY, yearLabel), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(year);
        grid->Add(new wxStaticText(sizer->GetStaticBox(), wxID_ANY, monthLabel), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(month);
        sizer->Add(grid, 0, wxALL, 5);
        return sizer;
    };
    period->Add(box(_("Start"), _("Start year"), ID_START_YEAR, _("Start month"), ID_START_MONTH, m_startYear,
                    m_startMonth));
    period->AddSpacer(20);
    period->Add(
        box(_("End"), _("End year"), ID_END_YEAR, _("End month"), ID_END_MONTH, m_endYear, m_endMonth));
    // The choices open one after the other: the start year enables the start month, that enables
    // the end year, and that enables the end month.
    m_startMonth->Disable();
    m_endYear->Disable();
    m_endMonth->Disable();
    top->Add(period, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    m_generate = new wxButton(this, ID_GENERATE, _("Generate"));
    top->Add(m_generate, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    m_grid =
        new wxGrid(this, ID_GRID, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxSUNKEN_BORDER);
    m_table = new LedgerTable;
    // With true the grid owns the table and deletes it; m_table is a second pointer to it and must
    // not be deleted.
    m_grid->SetTable(m_table, true);
    m_grid->SetDefaultColSize(50);
    m_grid->SetDefaultRowSize(25);
    m_grid->SetColLabelSize(25);
    m_grid->SetRowLabelSize(50);
    // What the ledger holds is what it writes: the cells are not edited here.
    m_grid->EnableEditing(false);
    for (int col = 0; col < kLedgerColumnCount; ++col) {
        // SetColAttr takes over the reference it is given, so each column gets an attribute of its
        // own. Columns 8 to 10, the two amounts and the balance, are aligned right.
        auto* attr = new wxGridCellAttr;
        attr->SetAlignment(col >= 8 ? wxALIGN_RIGHT : wxALIGN_CENTRE, wxALIGN_CENTRE);
        m_grid->SetColAttr(col, attr);
    }
    // The grid scrolls: the window never needs more than a few of its rows.
    m_grid->SetMinSize(kLeastGridSize);
    // Hidden until the first successful Generate; until then the table would show a totals row
    // alone.
    m_grid->Hide();
    top->Add(m_grid, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_excel = new wxButton(this, ID_EXCEL, _("Excel file"));
    m_excel->Disable();
    buttons->Add(m_excel, 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_FINISHED, _("Finished")), 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    Bind(wxEVT_RADIOBUTTON, &GrandLivre::OnCurrentExercise, this, ID_CURRENT);
    Bind(wxEVT_CHOICE, &GrandLivre::OnStartYear, this, ID_START_YEAR);
    Bind(wxEVT_CHOICE, &GrandLivre::OnStartMonth, this, ID_START_MONTH);
    Bind(wxEVT_CHOICE, &GrandLivre::OnEndYear, this, ID_END_YEAR);
    Bind(wxEVT_CHOICE, &GrandLivre::OnEndMonth, this, ID_END_MONTH);
    Bind(wxEVT_BUTTON, &GrandLivre::OnGenerate, this, ID_GENERATE);
    Bind(wxEVT_BUTTON, &GrandLivre::OnExcelFile, this, ID_EXCEL);
    // Leaving this way returns wxID_CANCEL from the modal loop, while the Excel button returns
    // wxID_OK.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, ID_FINISHED);
    m_generate->SetDefault();
    // Escape acts as the Finished button.
    SetEscapeId(ID_FINISHED);
}

bool GrandLivre::TransferDataToWindow() {
    if (m_data.ApplicationFont.IsOk()) {
        ApplyFontRecursively(this, m_data.ApplicationFont);
        m_grid->SetDefaultCellFont(m_data.ApplicationFont);
    }
    wxString caption = m_current->GetLabel();
    caption.Replace("*", m_data.CurrentExerciseText);
    // The exercise's caption is longer than the one the button was measured for.
    SetCheckLabel(m_current, caption);
    // The font and the caption have changed the controls' sizes, so the hints set by the
    // constructor no longer hold.
    GetSizer()->SetSizeHints(this);
    Layout();
    m_currentExercise = true;
    m_period = LedgerPeriod{m_data.LedgerStartYear, m_data.LedgerEndYear, m_data.LedgerStartMonth,
                            m_data.LedgerEndMonth};
    // The yearly files of the data folder itself, in label order; never the general base.
    m_yearFiles.clear();
    m_labels.clear();
    wxArrayString files = m_data.DatabaseFiles;
    // Sorted before the labels are taken, because the order of m_labels decides which end years
    // OnStartYear offers.
    files.Sort();
    for (const wxString& f : files) {
        const wxString label = YearLabelOfFile(f, m_data.DataFolderName);
        // A file without a year label is left out of both lists, so that one index serves
        // m_yearFiles, m_labels and the start year choice.
        if (label.empty()) continue;
        m_yearFiles.push_back(f);
        m_labels.push_back(label);
    }
    m_startYear->Clear();
    m_endYear->Clear();
    for (const wxString& label : m_labels) {
        m_startYear->Append(label);
        m_endYear->Append(label);
    }
    UpdateGenerate();
    return true;
}

// An empty label or a month of -1 stands for a choice still to be made, and any one of them keeps
// the button off.
void GrandLivre::UpdateGenerate() {
    m_generate->Enable(!m_period.startLabel.empty() && !m_period.endLabel.empty() &&
                       m_period.startMonth != -1 && m_period.endMonth != -1);
}

// The open exercise reads its one file directly and needs no label. Any other period is matched
// against the yearly files and may come back empty, which Generate reports.
std::vector<wxString> GrandLivre::PeriodFiles() const {
    if (m_currentExercise) return {m_data.LedgerDatabasePath};
    return LedgerFilesForPeriod(m_yearFiles, m_data.DataFolderName, m_period);
}

// Both bounds take the exercise's first month from m_data besides the period, since
// m_period.startMonth holds the month the user picked.
wxString GrandLivre::StartIso() const {
    return LedgerStartIso(m_period, m_data.LedgerStartMonth);
}

wxString GrandLivre::EndIso() const {
    return LedgerEndIso(m_period, m_data.LedgerStartMonth);
}

void GrandLivre::OnCurrentExercise(wxCommandEvent&) {
    // Back to the open year: its file again, whatever period was put together before.
    m_currentExercise = true;
    m_period = LedgerPeriod{m_data.LedgerStartYear, m_data.LedgerEndYear, m_data.LedgerStartMonth,
                            m_data.LedgerEndMonth};
    // Turned on without UpdateGenerate's test, since PeriodFiles needs no label for the open
    // exercise.
    m_generate->Enable();
}

void GrandLivre::OnStartYear(wxCommandEvent&) {
    const int chosen = m_startYear->GetSelection();
    if (chosen == wxNOT_FOUND) return;
    m_current->SetValue(false);
    m_currentExercise = false;
    // A new start year drops the start month, so Generate stays off until OnStartMonth sets one
    // again.
    m_period.startMonth = -1;
    m_period.startLabel = m_labels[chosen];
    m_endYear->Clear();
    // The end years begin at the chosen start year, so an earlier one cannot be picked. With
    // labels 2021, 2022 and 2023, choosing 2022 (index 1) leaves 2022 and 2023.
    for (size_t i = static_cast<size_t>(chosen); i < m_labels.size(); ++i)
        m_endYear->Append(m_labels[i]);
    // The former end year stays selected if the shortened list still has it. Otherwise nothing is
    // selected and the label is cleared: an end of 2021 is lost when the start becomes 2022.
    if (!m_period.endLabel.empty()) m_endYear->SetStringSelection(m_period.endLabel);
    if (m_endYear->GetSelection() == wxNOT_FOUND) m_period.endLabel.clear();
    m_endYear->SetSize(m_endYear->GetBestSize());
    Layout();
    m_startMonth->Enable();
    UpdateGenerate();
}

void GrandLivre::OnStartMonth(wxCommandEvent&) {
    // The list is zero-based: "01" is index 0 and becomes month 1.
    m_period.startMonth = m_startMonth->GetSelection() + 1;
    m_endYear->Enable();
    UpdateGenerate();
}

void GrandLivre::OnEndYear(wxCommandEvent&) {
    m_period.endLabel = m_endYear->GetStringSelection();
    m_endMonth->Enable();
    UpdateGenerate();
}

void GrandLivre::OnEndMonth(wxCommandEvent&) {
    // The month is tried on a copy, so a refused one never enters m_period. After a refusal the
    // end month is -1 and Generate is off before the message appears.
    LedgerPeriod asked = m_period;
    asked.endMonth = m_endMonth->GetSelection() + 1;
    if (!LedgerPeriodAccepted(asked)) {
        m_period.endMonth = -1;
        UpdateGenerate();
        wxMessageBox(_("The end must be after the beginning"), "Message", wxOK, this);
        return;
    }
    m_period = asked;
    UpdateGenerate();
}

bool GrandLivre::Generate() {
    wxBusyCursor busy;
    const std::vector<wxString> files = PeriodFiles();
    // This and the failed read below return before the table or the kept bounds change, so an
    // earlier ledger stays on the grid and can still be exported.
    if (files.empty()) {
        wxMessageBox(_("No yearly database holds this period; the general ledger was not generated."),
                     "Message", wxOK, this);
        return false;
    }
    LedgerResult ledger = BuildGeneralLedger(files, StartIso(), EndIso());
    if (!ledger.ok) {
        wxString message =
            _("The general ledger was not generated: the yearly database '*' could not be read.");
        message.Replace("*", ledger.failedFile);
        wxMessageBox(message + "\n\n" + ledger.error, "Message", wxOK, this);
        return false;
    }
    // The user may alter m_period after this, while the grid still shows these rows; the export
    // uses these copies.
    m_generatedStart = StartIso();
    m_generatedEnd = EndIso();
    m_table->SetLedger(std::move(ledger));
    // Columns fit their widest text, measured once per column rather than cell by cell.
    wxClientDC dc(m_grid->GetGridWindow());
    const std::vector<wxString> widest = m_table->WidestTexts();
    for (int col = 0; col < kLedgerColumnCount; ++col) {
        dc.SetFont(m_grid->GetDefaultCellFont());
        const int text = dc.GetTextExtent(widest[col]).GetWidth();
        dc.SetFont(m_grid->GetLabelFont());
        const int heading = dc.GetTextExtent(m_table->GetColLabelValue(col)).GetWidth();
        // The wider of text and heading plus 16, from a floor of 50: a text of 120 under a heading
        // of 70 gives 136, and two short ones give 66.
        m_grid->SetColSize(col, std::max({50, text, heading}) + 16);
    }
    m_grid->Show();
    // The grid now matches the period; the button comes back through the handlers of the period
    // controls.
    m_generate->Disable();
    m_excel->Enable();
    FitToWorkArea();
    return true;
}

void GrandLivre::FitToWorkArea() {
    // A long ledger would make the window taller and wider than the screen: it takes what the work
    // area gives, whole on screen, and the grid scrolls.
    const wxRect area = wxGetClientDisplayRect();
    // The minimum is raised to the grid's full size only while the dialog is measured, then put
    // back so that the window can shrink. Best sizes are cached, hence the invalidation after each
    // change.
    m_grid->SetMinSize(m_grid->GetBestSize());
    InvalidateBestSize();
    const wxSize best = GetBestSize();
    m_grid->SetMinSize(kLeastGridSize);
    InvalidateBestSize();
    const wxSize size(std::min(best.x, area.width), std::min(best.y, area.height));
    SetSize(size);
    Layout();
    // Centres the window in the work area: a width of 1000 in an area of 1920 leaves 460 on each
    // side. The size was capped to the area, so the offsets are not negative.
    Move(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2);
}

void GrandLivre::OnGenerate(wxCommandEvent&) {
    Generate();
}

bool GrandLivre::WriteExcelFile() {
    return ExportGridToCsvWithSubtitle(*m_grid, m_data.LedgerExportFolder, "GL", m_generatedStart,
                                       m_generatedEnd, m_data.Clock);
}

void GrandLivre::OnExcelFile(wxCommandEvent&) {
    WriteExcelFile();
    EndModal(wxID_OK);
}
