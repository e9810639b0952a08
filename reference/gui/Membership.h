// The member list of an association: numbers the members' cards from their fee payments when it
// opens, sorts them by name or by card, and writes them to a ";"-separated file.
#pragma once

#include "reference/MemberCards.h"

#include "common/gui/FontHelpers.h"

#include <vector>
#include <wx/dialog.h>
#include <wx/font.h>

class wxGrid;
class wxStaticText;
class wxGridEvent;
class wxSQLite3Database;

class MembershipDTX : public wxObject {
public:
    wxSQLite3Database* YearDatabase = nullptr;
    wxString YearText;     // the first calendar year of the open fiscal year: "2023"
    wxString ExportFolder; // the data folder's "ExcelDir", with a trailing separator
    wxFont Font;

    void CopyFrom(const MembershipDTX& other);
};

class Membership : public wxDialog {
public:
    enum { ID_DIALOG = 10322, ID_GRID = 10323, ID_END = 10324, ID_EXCEL = 10325 };

    Membership(wxWindow* parent, const wxString& title, const wxFont& font = wxNullFont);

    bool TransferDataToWindow() override;

    MembershipDTX DTX;

    wxGrid* Grid() const { return m_grid; }
    // Shown only while no member is listed: which category the list counts as a fee.
    wxStaticText* EmptyListHint() const { return m_emptyHint; }
    // Lists the members by name (column 0) or by card (column 1); other columns change nothing.
    void SortByColumn(int column);

private:
    DialogFont m_font; // the font the controls were created in
    void ShowMembers(const std::vector<MemberCard>& members);
    void OnLabelClick(wxGridEvent& event);
    void OnExcel(wxCommandEvent& event);

    wxGrid* m_grid = nullptr;
    wxStaticText* m_emptyHint = nullptr;
};
