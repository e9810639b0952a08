/*
 * Shows the shared shortlist in a list box and lets the user delete one entry or have the whole
 * list rebuilt. Both actions hand DTX.Shortlist to functions that take the databases, then Refill
 * copies the array into the list box again, so the box is a view and the array holds the data. The
 * opener sets the pointers in DTX before showing the dialog, since they are dereferenced
 * unchecked.
 */
#include "reference/gui/MostFrequentThirdParties.h"

#include "common/gui/FontHelpers.h"
#include "reference/MostUsedTiers.h"
#include "common/gui/UnchosenList.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/wxsqlite3.h>

void MostFrequentThirdPartiesDTX::CopyFrom(const MostFrequentThirdPartiesDTX& other) {
    *this = other;
}

MostFrequentThirdParties::MostFrequentThirdParties(wxWindow* parent, const wxString& title,
                                                   const wxPoint& pos, const wxSize& size, const wxFont& font) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, ID_DIALOG, title, pos, size,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    m_font.Adopt(this, font);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_list = new wxListBox(this, ID_LIST, wxDefaultPosition, wxSize(200, 300), 0, nullptr, wxLB_SINGLE);
    KeepUnchosenUntilPicked(m_list);
    top->Add(m_list, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_delete = new wxButton(this, ID_DELETE, _("Delete"));
    // Nothing is selected yet; OnSelect enables the button once a row is.
    m_delete->Enable(false);
    buttons->Add(m_delete, 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_REGENERATE, _("Regenerate")), 0, wxALL, 5);
    auto* end = new wxButton(this, ID_END, _("End"));
    end->SetDefault();
    SetEscapeId(ID_END);
    buttons->Add(end, 0, wxALL, 5);
    top->SetSizeHints(this);
    Centre();

    m_list->Bind(wxEVT_LISTBOX, &MostFrequentThirdParties::OnSelect, this);
    m_delete->Bind(wxEVT_BUTTON, &MostFrequentThirdParties::OnDelete, this);
    Bind(wxEVT_BUTTON, &MostFrequentThirdParties::OnRegenerate, this, ID_REGENERATE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, ID_END);
}

bool MostFrequentThirdParties::TransferDataToWindow() {
    Refill();
    m_font.Follow(this, DTX.Font);
    return true;
}

// Replacing the items drops the selection, so Delete is disabled along with it until the user
// picks again.
void MostFrequentThirdParties::Refill() {
    m_list->Set(*DTX.Shortlist);
    m_delete->Enable(false);
}

void MostFrequentThirdParties::OnSelect(wxCommandEvent&) {
    m_delete->Enable(m_list->GetSelection() != wxNOT_FOUND);
}

void MostFrequentThirdParties::OnDelete(wxCommandEvent&) {
    // The list box is unsorted and filled straight from the shortlist, so a row's index is also
    // the entry's index in the array. Sorting the box would make this delete the wrong entry.
    const int index = m_list->GetSelection();
    if (index == wxNOT_FOUND) return;
    try {
        DeleteMostUsedTier(*DTX.YearDatabase, *DTX.Shortlist, size_t(index));
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(_("The entry could not be removed:") + "\n\n" + e.GetMessage(), "Message", wxOK, this);
    }
    // Runs after a failure too, so that the box shows whatever the shortlist now holds.
    Refill();
}

void MostFrequentThirdParties::OnRegenerate(wxCommandEvent&) {
    try {
        RebuildMostUsedTiers(*DTX.YearDatabase, *DTX.GeneralDatabase, DTX.YearFile, *DTX.Shortlist, DTX.Month,
                             DTX.Year);
    } catch (const wxSQLite3Exception& e) {
        // The list is refilled before the message, so the user reads the error next to the current
        // entries.
        Refill();
        wxMessageBox(_("The list of most used third parties could not be regenerated:") + "\n\n" +
                         e.GetMessage(),
                     "Message", wxOK, this);
        return;
    }
    Refill();
    wxMessageBox(_("The list of most used third party was regenerated"), "Message", wxOK, this);
}
