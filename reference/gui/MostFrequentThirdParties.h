// The shortlist of the third parties used most: shows it, takes entries out of it and rebuilds it.
#pragma once

#include "common/gui/FontHelpers.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxListBox;
class wxSQLite3Database;

class MostFrequentThirdPartiesDTX : public wxObject {
public:
    wxSQLite3Database* YearDatabase = nullptr;
    int Month = 0; // today's, as the main window took it
    int Year = 0;
    wxString YearFile; // the open yearly file
    wxFont Font;
    wxSQLite3Database* GeneralDatabase = nullptr;
    wxArrayString* Shortlist = nullptr; // the shared shortlist, edited in place

    void CopyFrom(const MostFrequentThirdPartiesDTX& other);
};

class MostFrequentThirdParties : public wxDialog {
public:
    enum { ID_DIALOG = 10338, ID_LIST = 10339, ID_DELETE = 10340, ID_REGENERATE = 10341, ID_END = 10342 };

    MostFrequentThirdParties(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size,
                             const wxFont& font = wxNullFont);

    bool TransferDataToWindow() override;

    MostFrequentThirdPartiesDTX DTX;

    wxListBox* List() const { return m_list; }
    wxButton* DeleteButton() const { return m_delete; }

private:
    DialogFont m_font; // the font the controls were created in
    void Refill();
    void OnSelect(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnRegenerate(wxCommandEvent& event);

    wxListBox* m_list = nullptr;
    wxButton* m_delete = nullptr;
};
