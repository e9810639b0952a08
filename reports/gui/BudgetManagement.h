// The budget editor: one grid line per budget line of an account, expenditures and receipts in two
// columns, and a totals line. A left click changes a line, a right click deletes it (a main line
// with its group); every change is stored at once, each in one transaction.
#pragma once

#include "reports/Budget.h"

#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxGrid;
class wxGridEvent;
class wxSQLite3Database;

struct BudgetManagementDTX {
    wxSQLite3Database* Database = nullptr;
    wxString BudgetAccount;
    wxString SubCategoryIndent = "   ";
    wxFont ApplicationFont;
    wxColour MainRowColour{220, 255, 220};
    wxArrayString* CategoryList = nullptr; // for the category picker, which may add to it
    wxString DataFolder;                   // handed to the category picker

    void CopyFrom(const BudgetManagementDTX& other) { *this = other; }
};

class BudgetManagement : public wxDialog {
public:
    enum { ID_DIALOG = 10100, ID_ADD_CATEGORY = 10101, ID_TERMINATED = 10102, ID_GRID = 10103 };

    BudgetManagement(wxWindow* parent, const wxString& title);

    BudgetManagementDTX Data;
    bool TransferDataToWindow() override;
    // Reads the account's lines and shows them; a database error is shown and leaves the grid empty.
    // A line chosen before stays chosen (the line of `lineToChoose` when given, else its place).
    void FillGrid(const wxString& lineToChoose = wxString());
    // "Add category" once the picker has given a category: the duplicate check, the line editor and
    // the store. An empty pick adds nothing.
    void AddCategory(const wxString& category);

    wxGrid* Grid() const { return m_grid; }
    wxButton* AddCategoryButton() const { return m_addCategory; }
    int BudgetLineCount() const { return static_cast<int>(m_view.rows.size()); }

private:
    void CreateControls();
    void OnFirstPaint(wxPaintEvent& event);
    void OnAddCategory(wxCommandEvent& event);
    void OnCellLeftClick(wxGridEvent& event);
    void OnCellRightClick(wxGridEvent& event);
    // Runs one store of the editor; a database error is shown and the grid shows the table again.
    template <class Work> void Store(Work work, const wxString& lineToChoose = wxString());
    void ColourRow(int row, const wxColour& background, const wxColour& text);

    wxGrid* m_grid = nullptr;
    wxButton* m_addCategory = nullptr;
    BudgetGrid m_view;
    int m_textHeight = 0;
    bool m_painted = false;

    wxDECLARE_EVENT_TABLE();
};
