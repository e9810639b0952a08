/*
 * A modal member list, built in its constructor and filled when it is shown. TransferDataToWindow
 * numbers the cards through the year database and hands the result to ShowMembers, which fits the
 * grid to it. A click on a column label reads the members again in the order of that column and
 * goes through the same ShowMembers. The opener has to fill DTX before showing the dialog, because
 * YearDatabase is dereferenced without a null check.
 */
#include "reference/gui/Membership.h"

#include "common/gui/FontHelpers.h"
#include "common/MembershipFee.h"
#include "common/gui/GridCsvExportGui.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

void MembershipDTX::CopyFrom(const MembershipDTX& other) {
    *this = other;
}

Membership::Membership(wxWindow* parent, const wxString& title, const wxFont& font) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    m_font.Adopt(this, font);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_grid =
        new wxGrid(this, ID_GRID, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL);
    m_grid->SetDefaultColSize(50);
    m_grid->SetDefaultRowSize(25);
    m_grid->SetColLabelSize(25);
    m_grid->SetRowLabelSize(50);
    m_grid->CreateGrid(1, 3, wxGrid::wxGridSelectCells);
    top->Add(m_grid, 1, wxEXPAND | wxALL, 5);
    // A fee under another category (the other language's name, a misspelling) counts nobody: an
    // empty list says which category it reads.
    m_emptyHint = new wxStaticText(this, wxID_ANY, wxString());
    m_emptyHint->Hide();
    top->Add(m_emptyHint, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* end = new wxButton(this, ID_END, _("End"));
    end->SetDefault();
    // Escape and the close box act as a press on End, so they too end the dialog with wxID_OK.
    SetEscapeId(ID_END);
    buttons->Add(end, 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_EXCEL, _("Excel")), 0, wxALL, 5);
    top->SetSizeHints(this);
    Centre();

    m_grid->Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &Membership::OnLabelClick, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, ID_END);
    Bind(wxEVT_BUTTON, &Membership::OnExcel, this, ID_EXCEL);
}

bool Membership::TransferDataToWindow() {
    m_font.Follow(this, DTX.Font);
    // An invalid font would be no use to the grid, so its cells then keep the font they have.
    if (DTX.Font.IsOk()) m_grid->SetDefaultCellFont(DTX.Font);
    m_grid->SetCellHighlightPenWidth(0);
    m_grid->SetColLabelValue(0, _("Name"));
    m_grid->SetColLabelValue(1, _("Card #"));
    m_grid->SetColLabelValue(2, "    ");
    m_grid->SetMinSize(wxSize(-1, 600));
    std::vector<MemberCard> members;
    try {
        members = NumberMemberCards(*DTX.YearDatabase, DTX.YearText);
    } catch (const wxSQLite3Exception& e) {
        // Nothing was numbered: the grid stays empty rather than show numbers that were not kept.
        ShowMembers({});
        wxMessageBox(_("The member cards could not be numbered:") + "\n\n" + e.GetMessage(), "Message", wxOK,
                     this);
        // The failure has already been reported, so the empty list counts as a completed fill.
        return true;
    }
    ShowMembers(members);
    return true;
}

void Membership::ShowMembers(const std::vector<MemberCard>& members) {
    m_grid->ClearGrid();
    const int rows = m_grid->GetNumberRows();
    // Only the difference in rows is removed or added: going from 5 rows to 2 members deletes 3
    // rows from index 2 on, going from 2 to 5 appends 3. With equal counts the cleared rows are
    // reused.
    if (rows > int(members.size()))
        m_grid->DeleteRows(int(members.size()), rows - int(members.size()));
    else if (rows < int(members.size()))
        m_grid->AppendRows(int(members.size()) - rows);
    for (size_t i = 0; i < members.size(); ++i) {
        const int row = int(i);
        m_grid->SetCellValue(row, 0, members[i].name);
        m_grid->SetCellAlignment(row, 0, wxALIGN_LEFT, wxALIGN_CENTRE);
        m_grid->SetCellValue(row, 1, CardNumber(members[i].card));
        m_grid->SetCellAlignment(row, 1, wxALIGN_CENTRE, wxALIGN_CENTRE);
        m_grid->SetCellValue(row, 2, "    ");
        m_grid->SetCellAlignment(row, 2, wxALIGN_CENTRE, wxALIGN_CENTRE);
    }
    m_grid->AutoSizeColumns();
    if (members.empty()) {
        wxString hint = _("No member: the members are the third parties with a credit in the category '*' "
                          "this year.");
        // The category is put in after translation, so each translated text has to keep the '*' as
        // its placeholder.
        hint.Replace("*", MembershipFeeCategory());
        m_emptyHint->SetLabel(hint);
    }
    m_emptyHint->Show(members.empty());
    // The columns and the hint may have changed size, so the smallest window size is worked out
    // again from the sizer.
    GetSizer()->SetSizeHints(this);
    // On a short screen the grid gives up height, so that the buttons under it stay inside.
    if (StretchingWindowsGiveUpHeight(this)) GetSizer()->SetSizeHints(this);
    Layout();
    Centre();
}

void Membership::SortByColumn(int column) {
    // Column 2 holds only blanks, so there is nothing to sort by.
    if (column != 0 && column != 1) return;
    try {
        // The order comes from a new read of the database, not from moving grid rows. If the read
        // throws, ShowMembers is not reached and the grid keeps its present rows.
        ShowMembers(SortedMemberCards(*DTX.YearDatabase, column));
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(_("The member cards could not be read:") + "\n\n" + e.GetMessage(), "Message", wxOK,
                     this);
    }
}

void Membership::OnLabelClick(wxGridEvent& event) {
    // wxGrid reports a click on a column label with row -1, one on a row label with column -1, and
    // one on the corner with both at -1. Only the first kind sorts.
    if (event.GetRow() < 0 && event.GetCol() >= 0) SortByColumn(event.GetCol());
}

void Membership::OnExcel(wxCommandEvent&) {
    // The export is given the grid itself, so it works on the rows as last sorted, and the dialog
    // closes afterwards.
    ExportGridToCsv(*m_grid, DTX.ExportFolder, _("Members"));
    EndModal(wxID_OK);
}
