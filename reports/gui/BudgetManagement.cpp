/*
 * Edits the budget of one account in a grid whose rows mirror m_view: grid row n shows
 * m_view.rows[n], and the row after the last one holds the totals. The first paint queues the
 * first FillGrid; after that an add, a change or a delete goes through Store, which runs the
 * database work and then has FillGrid read everything again. The click handlers find the category
 * of a row through m_view, so grid and view must be rebuilt together. Amounts come back from
 * BudgetModification as signed text, which SignedAmount turns into a number.
 */
#include "reports/gui/BudgetManagement.h"

#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/RowKeys.h"
#include "reference/gui/Categories.h"
#include "reports/gui/BudgetModification.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

#include <algorithm>

// Only the add button is routed here; the grid's events are bound in CreateControls. "Terminated"
// carries wxID_OK, so wxDialog itself closes the window.
wxBEGIN_EVENT_TABLE(BudgetManagement, wxDialog)
    EVT_BUTTON(BudgetManagement::ID_ADD_CATEGORY, BudgetManagement::OnAddCategory) wxEND_EVENT_TABLE()

        namespace {

    const wxColour kBlue(0, 0, 255);
    const wxColour kTotalsGreen(0, 255, 0);

    // Takes off one leading minus, parses the rest and puts the sign back: "-250" is parsed as 250
    // and gives -250. On false the amount must not be used.
    bool SignedAmount(const wxString& text, int64_t& amount) {
        const bool negative = text.StartsWith("-");
        if (!ParseBudgetAmount(negative ? text.Mid(1) : text, amount)) return false;
        if (negative) amount = -amount;
        return true;
    }

} // namespace

BudgetManagement::BudgetManagement(wxWindow* parent, const wxString& title) {
    wxDialog::Create(parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    CreateControls();
    SetIcon(CompiledIcon("ecb32.xpm"));
    GetSizer()->SetSizeHints(this);
    Centre();
    // The grid is filled only after the first paint, when the caller has had time to set Data.
    Bind(wxEVT_PAINT, &BudgetManagement::OnFirstPaint, this);
}

void BudgetManagement::CreateControls() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, 5105, _("Left-click a line to modify, right-click to delete")), 0,
               wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_addCategory = new wxButton(this, ID_ADD_CATEGORY, _("Add category"));
    buttons->Add(m_addCategory, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* terminated = new wxButton(this, wxID_OK, _("Terminated"));
    terminated->SetDefault();
    buttons->Add(terminated, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_grid = new wxGrid(this, ID_GRID, wxDefaultPosition, wxSize(620, 500), wxSUNKEN_BORDER);
    // The cell highlight is off (its pen has no width): the keyboard's line shows as a chosen row.
    m_grid->CreateGrid(1, 4, wxGrid::wxGridSelectRows);
    m_grid->EnableEditing(false);
    TabLeavesGrid(m_grid);
    RightClickByKeyboard(m_grid);
    ReturnClicksRow(m_grid);
    // Hidden while it has no content; FillGrid shows it. The single row made above is deleted
    // there too.
    m_grid->Hide();
    sizer->Add(m_grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    sizer->SetMinSize(wxSize(620, -1));
    SetSizer(sizer);
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &BudgetManagement::OnCellLeftClick, this);
    m_grid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &BudgetManagement::OnCellRightClick, this);
    m_grid->Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& event) {
        event.Skip();
        // The grid moves its cursor once this event is handled, and a move by the keys clears
        // the chosen rows: the cursor's row is chosen after it.
        CallAfter([this] {
            // This runs later, when FillGrid may have changed the number of rows, so the cursor's
            // row is checked against the present count. A row already chosen is not selected
            // again.
            const int row = m_grid->GetGridCursorRow();
            if (row >= 0 && row < m_grid->GetNumberRows() && !m_grid->IsInSelection(row, 0))
                m_grid->SelectRow(row);
        });
    });
}

// Sets fonts, title and columns only. The lines are not read here but by the FillGrid that the
// first paint queues.
bool BudgetManagement::TransferDataToWindow() {
    const wxFont font = Data.ApplicationFont.IsOk() ? Data.ApplicationFont : GetFont();
    ApplyFontRecursively(this, font);
    m_grid->SetLabelFont(font);
    m_grid->SetDefaultCellFont(font);
    SetTitle(Data.BudgetAccount);
    const wxString labels[] = {_("Category"), _("Expenditure"), _("Receipt"), "D/C"};
    // The direction column has width 0: it holds "D" or "C" for each line without being seen. The
    // other three make 600 of the grid's 620 pixels.
    const int widths[] = {300, 150, 150, 0};
    for (int column = 0; column < 4; ++column) {
        m_grid->SetColLabelValue(column, labels[column]);
        m_grid->SetColSize(column, widths[column]);
    }
    m_grid->SetCellHighlightPenWidth(0);
    m_grid->SetCellHighlightROPenWidth(0);
    m_grid->SetRowLabelSize(0);
    Fit();
    Layout();
    // The window opens on "Terminated", which Return presses; "Add category" comes before it.
    if (wxWindow* terminated = FindWindow(wxID_OK)) terminated->SetFocus();
    return true;
}

void BudgetManagement::OnFirstPaint(wxPaintEvent& event) {
    event.Skip();
    if (m_painted) return;
    // Set before the fill is queued, so a second paint arriving in between does not queue another
    // one.
    m_painted = true;
    {
        wxClientDC dc(this);
        dc.SetFont(Data.ApplicationFont.IsOk() ? Data.ApplicationFont : GetFont());
        m_textHeight = dc.GetTextExtent("Abc").GetHeight();
    }
    // Filling shows the grid and resizes the dialog: not from inside the paint itself.
    CallAfter([this] { FillGrid(); });
}

// Colours columns 0 to 2; the fourth has no width.
void BudgetManagement::ColourRow(int row, const wxColour& background, const wxColour& text) {
    for (int column = 0; column < 3; ++column) {
        m_grid->SetCellBackgroundColour(row, column, background);
        m_grid->SetCellTextColour(row, column, text);
    }
}

void BudgetManagement::FillGrid(const wxString& lineToChoose) {
    // The line the user worked on stays chosen: its category's line, else the same place.
    const bool lineChosen = !m_grid->GetSelectedRows().IsEmpty();
    // The selection and the cursor are read before the rows are deleted, because deleting them
    // loses both.
    const int chosenRow = m_grid->GetGridCursorRow();
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    // Emptied before the read, so after a database error BudgetLineCount is 0 and the click
    // handlers ignore every row.
    m_view = BudgetGrid();
    try {
        if (Data.Database)
            m_view =
                BuildBudgetGrid(ReadBudgetLines(*Data.Database, Data.BudgetAccount), Data.SubCategoryIndent);
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(_("Database error. Nothing done") + "\n\n" + e.GetMessage(), "Message", wxOK, this);
    }
    // A call that comes before the first paint has no text height yet and measures it here.
    if (m_textHeight == 0) {
        wxClientDC dc(this);
        dc.SetFont(Data.ApplicationFont.IsOk() ? Data.ApplicationFont : GetFont());
        m_textHeight = dc.GetTextExtent("Abc").GetHeight();
    }
    const int lines = static_cast<int>(m_view.rows.size());
    // The extra row is for the totals. Its index equals BudgetLineCount, which is why the click
    // handlers do nothing on it.
    m_grid->AppendRows(lines + 1);
    for (int row = 0; row < lines; ++row) {
        const BudgetGridRow& line = m_view.rows[row];
        m_grid->SetRowSize(row, m_textHeight + 4);
        m_grid->SetCellValue(row, 0, line.text);
        // The magnitude has no sign; the column tells the side. An expenditure of 250 shows 250 in
        // column 1, a receipt of 250 shows it in column 2.
        m_grid->SetCellValue(row, line.expenditure() ? 1 : 2,
                             wxString::Format("%lld", static_cast<long long>(line.magnitude)));
        m_grid->SetCellValue(row, 3, line.direction);
        if (line.subLine)
            ColourRow(row, *wxWHITE, *wxBLACK);
        else
            ColourRow(row, Data.MainRowColour, kBlue);
    }
    m_grid->SetCellValue(lines, 0, _("Totals"));
    m_grid->SetCellValue(lines, 1, wxString::Format("%lld", static_cast<long long>(m_view.expenditureTotal)));
    m_grid->SetCellValue(lines, 2, wxString::Format("%lld", static_cast<long long>(m_view.receiptTotal)));
    ColourRow(lines, kTotalsGreen, *wxBLACK);
    m_grid->Show();
    // The grid counts in the sizer only once it is shown, so the size limits are worked out again.
    GetSizer()->SetSizeHints(this);
    Fit();
    Layout();
    Centre();
    // On the first fill nothing was chosen and no line is asked for, so no row is selected.
    if (!lineChosen && lineToChoose.empty()) return;
    // Keeps the old place within the new rows. With five lines and row 4 chosen, deleting that
    // line leaves four, so row 4 is now the totals row and is chosen. A matching category below
    // takes precedence over the place.
    int row = std::clamp(chosenRow, 0, lines);
    for (int line = 0; line < lines; ++line)
        if (m_view.rows[line].category == lineToChoose) row = line;
    m_grid->SetGridCursor(row, 0);
    m_grid->SelectRow(row);
    m_grid->MakeCellVisible(row, 0);
}

// The grid is filled again after a failure as well as a success, so it shows what the database
// holds. Only wxSQLite3Exception is caught; another exception passes through and skips the refill.
template <class Work> void BudgetManagement::Store(Work work, const wxString& lineToChoose) {
    try {
        work();
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(_("Database error. Nothing done") + "\n\n" + e.GetMessage(), "Message", wxOK, this);
    }
    FillGrid(lineToChoose);
}

void BudgetManagement::OnAddCategory(wxCommandEvent&) {
    if (!Data.Database || !Data.CategoryList) return;
    const CategoryPickerResult picked =
        PickCategory(this, *Data.Database, *Data.CategoryList, Data.ApplicationFont, Data.DataFolder, true);
    if (picked.finished) AddCategory(picked.category);
}

void BudgetManagement::AddCategory(const wxString& category) {
    if (category.empty() || !Data.Database) return;
    bool present = false;
    // The check goes through Store so that a read error is reported like a failed write. It
    // compares the full category text, main and sub part together.
    Store([&] {
        for (const BudgetLine& line : ReadBudgetLines(*Data.Database, Data.BudgetAccount))
            if (line.category == category) present = true;
    });
    if (present) {
        wxString message = _("Category '*' already present in budget. Ignored.");
        message.Replace("*", category);
        wxMessageBox(message, "Message", wxOK, this);
        return;
    }
    // The direction stays empty, which the editor shows as Expenditure. A category such as
    // "Food:Bread" goes whole into the main field, and the caption reads the same as if it were
    // split.
    BudgetModificationDTX line;
    line.BudgetMainCategory = category;
    line.ApplicationFont = Data.ApplicationFont;
    BudgetModification editor(this, _("Budget modification"));
    editor.Data.CopyFrom(line);
    if (editor.ShowModal() != wxID_OK) return;
    line.CopyFrom(editor.Data);
    int64_t amount = 0;
    if (!SignedAmount(line.BudgetAmountText, amount)) return;
    // Passing the category makes FillGrid choose the new line wherever it lands.
    Store([&] { AddBudgetLine(*Data.Database, Data.BudgetAccount, category, amount, line.BudgetDirection); },
          category);
}

void BudgetManagement::OnCellLeftClick(wxGridEvent& event) {
    const int row = event.GetRow();
    if (row < 0 || row >= BudgetLineCount() || !Data.Database) return;
    const BudgetGridRow& line = m_view.rows[row];
    // The view lists sub lines right after their main line, so looking at the next row is enough
    // to know whether this one has any. The bound keeps the last line from looking past the end.
    if (!line.subLine && row + 1 < BudgetLineCount() && m_view.rows[row + 1].subLine) {
        wxMessageBox(_("Main category amount cannot be modified if there are sub-categories"), "Message",
                     wxOK, this);
        return;
    }
    BudgetModificationDTX edit;
    // "Food:Bread" has its colon at 4 and splits into "Food" and "Bread". Find gives -1 when there
    // is no colon, hence the test for more than 0.
    const int colon = line.category.Find(':');
    if (line.subLine || colon > 0) {
        edit.BudgetMainCategory = line.category.Left(colon);
        edit.BudgetSubCategory = line.category.Mid(colon + 1);
    } else {
        edit.BudgetMainCategory = line.category;
    }
    // A sub line keeps the direction chosen for it, so the editor opens on its own.
    edit.BudgetDirection = line.direction;
    // Given without sign, as the editor takes digits and adds the minus itself on OK.
    edit.BudgetAmountText = wxString::Format("%lld", static_cast<long long>(line.magnitude));
    edit.ApplicationFont = Data.ApplicationFont;
    // A copy is needed: Store passes this text on to FillGrid, which replaces m_view before
    // comparing with it, and the reference held in line would then point into rows that are gone.
    const wxString category = line.category;
    BudgetModification editor(this, _("Budget modification"));
    editor.Data.CopyFrom(edit);
    if (editor.ShowModal() != wxID_OK) return;
    edit.CopyFrom(editor.Data);
    int64_t amount = 0;
    if (!SignedAmount(edit.BudgetAmountText, amount)) return;
    Store(
        [&] { ChangeBudgetLine(*Data.Database, Data.BudgetAccount, category, amount, edit.BudgetDirection); },
        category);
}

void BudgetManagement::OnCellRightClick(wxGridEvent& event) {
    const int row = event.GetRow();
    if (row < 0 || row >= BudgetLineCount() || !Data.Database) return;
    // Copied, not referenced, since Store rebuilds m_view.
    const BudgetGridRow line = m_view.rows[row];
    // Only a main line asks for confirmation, because its group goes with it; a sub line is
    // deleted without a question.
    const bool mainLine = !line.subLine && line.category.Find(':') <= 0;
    if (mainLine && wxMessageBox(_("Delete the whole group ?"), wxString(), wxYES_NO, this) != wxYES) return;
    // No category is given, so the selection stays at the same place in the shorter list.
    Store([&] { DeleteBudgetLine(*Data.Database, Data.BudgetAccount, line.category); });
}
