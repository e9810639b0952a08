// The general ledger dialog: an association's exercise, or a period put together from the yearly
// files' labels and months, listed account by account with a running balance and a totals row,
// and written to the data folder's "ExcelDir".
#pragma once

#include "common/GridCsvExport.h"
#include "reports/GeneralLedger.h"

#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/grid.h>

class wxButton;
class wxChoice;
class wxRadioButton;

// What the opener hands over.
class GrandLivreDTX : public wxObject {
public:
    wxString DataFolder;         // with its trailing "/"
    wxString DataFolderName;     // a yearly file is <DataFolder><DataFolderName><label>.db
    wxArrayString DatabaseFiles; // the data folder's "*.db" files, the general base among them
    int LedgerStartMonth = 1, LedgerEndMonth = 12;
    wxString LedgerStartYear, LedgerEndYear; // calendar years of the open exercise
    wxString LedgerExportFolder;             // "<DataFolder>ExcelDir/"
    wxString CurrentExerciseText;            // the exercise as the main window shows it
    wxFont ApplicationFont;
    wxString LedgerDatabasePath; // the open yearly file
    ExportClock Clock = LocalNow;

    void CopyFrom(const GrandLivreDTX& other) { *this = other; }
};

// The grid's rows as the ledger holds them; the texts are made only for the cells drawn.
class LedgerTable : public wxGridTableBase {
public:
    void SetLedger(LedgerResult ledger);
    int GetNumberRows() override { return static_cast<int>(m_ledger.rows.size()) + 1; }
    int GetNumberCols() override { return kLedgerColumnCount; }
    wxString GetValue(int row, int col) override;
    void SetValue(int, int, const wxString&) override {}
    wxString GetColLabelValue(int col) override;
    // The longest cell text of each column, to size the columns by measuring one
    // text each rather than every cell.
    std::vector<wxString> WidestTexts();

private:
    LedgerResult m_ledger;
};

class GrandLivre : public wxDialog {
public:
    enum {
        ID_DIALOG = 10253,
        ID_CURRENT = 10254,
        ID_START_YEAR = 10256,
        ID_START_MONTH = 10257,
        ID_END_YEAR = 10258,
        ID_END_MONTH = 10259,
        ID_GENERATE = 10260,
        ID_GRID = 10261,
        ID_EXCEL = 10262,
        ID_FINISHED = 10263
    };

    GrandLivre(wxWindow* parent, const wxString& title);

    bool TransferDataToWindow() override;
    GrandLivreDTX& Data() { return m_data; }

    // Generate: false (with a message shown, the grid as it was) when a file could not be read.
    bool Generate();
    // Excel file: writes the grid to the export folder; true when written.
    bool WriteExcelFile();
    wxGrid* Grid() const { return m_grid; }
    // The files and bounds Generate reads.
    std::vector<wxString> PeriodFiles() const;
    wxString StartIso() const;
    wxString EndIso() const;

private:
    void CreateControls();
    void UpdateGenerate();
    void FitToWorkArea();
    void OnCurrentExercise(wxCommandEvent&);
    void OnStartYear(wxCommandEvent&);
    void OnStartMonth(wxCommandEvent&);
    void OnEndYear(wxCommandEvent&);
    void OnEndMonth(wxCommandEvent&);
    void OnGenerate(wxCommandEvent&);
    void OnExcelFile(wxCommandEvent&);

    GrandLivreDTX m_data;
    std::vector<wxString> m_yearFiles;
    std::vector<wxString> m_labels; // parallel to m_yearFiles
    bool m_currentExercise = true;
    LedgerPeriod m_period; // the chosen labels and months; -1 while a month is not chosen
    LedgerTable* m_table = nullptr;
    wxString m_generatedStart, m_generatedEnd; // the bounds of the grid's rows, for the file name

    wxRadioButton* m_current = nullptr;
    wxChoice *m_startYear = nullptr, *m_startMonth = nullptr, *m_endYear = nullptr, *m_endMonth = nullptr;
    wxButton *m_generate = nullptr, *m_excel = nullptr;
    wxGrid* m_grid = nullptr;
};
