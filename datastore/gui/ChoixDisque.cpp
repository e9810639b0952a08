/*
 * Fills a list with the drives that resolve to a folder and gives back the letter of the one
 * picked. The list is built from Data in TransferDataToWindow, which wx runs as the dialog is
 * shown, so the opener has to fill Data before ShowModal. OnOk, reached by button or double click,
 * writes the choice into Data; OnAbandon leaves it untouched.
 */
#include "datastore/gui/ChoixDisque.h"

#include "common/gui/FontHelpers.h"
#include "common/gui/PickerDialog.h"
#include "platform/Drives.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(ChoixDisqueDTX, wxObject);

// Used in both directions, so the choice travels back along with the letters and the font.
void ChoixDisqueDTX::CopyFrom(const ChoixDisqueDTX& other) {
    ChosenDrive = other.ChosenDrive;
    DriveLetters = other.DriveLetters;
    Font = other.Font;
}

wxIMPLEMENT_CLASS(ChoixDisque, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ChoixDisque, wxDialog)
    EVT_BUTTON(wxID_OK, ChoixDisque::OnOk)
    EVT_BUTTON(wxID_CANCEL, ChoixDisque::OnAbandon)
    EVT_LISTBOX_DCLICK(ChoixDisque::ID_LIST, ChoixDisque::OnOk)
wxEND_EVENT_TABLE();
// clang-format on

ChoixDisque::ChoixDisque(wxWindow* parent, const wxString& title, const wxSize& size) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, wxDefaultPosition, size, [this] { CreateControls(); });
}

void ChoixDisque::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* text =
        new wxStaticText(this, ID_TEXT, _("On which disk install the data\nbase of this application?"),
                         wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    top->Add(text, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    DriveList = new wxListBox(this, ID_LIST, wxDefaultPosition, wxSize(50, 100), 0, nullptr,
                              wxLB_SINGLE | wxLB_NEEDED_SB);
    DriveList->SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).FaceName("Tahoma")));
    top->Add(DriveList, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    // Return takes the drive selected, Escape abandons.
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Abandon")));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    DriveList->SetFocus();
}

bool ChoixDisque::TransferDataToWindow() {
    if (Data.Font.IsOk()) ApplyFontRecursively(this, Data.Font);
    DriveList->Clear();
    // Only letters that stand for a folder, each shown with it: a letter that maps to nothing
    // could not receive the data.
    for (wxUniChar letter : Data.DriveLetters) {
        const wxString root = platform::DriveRoot(static_cast<char>(letter.GetValue()));
        // The letter comes first in the entry because OnOk reads it back from there.
        if (!root.empty()) DriveList->Append(wxString(letter) + "   " + root);
    }
    // The width follows the longest entry but stays at 50 or more: a best width of 180 gives 180,
    // one of 30 gives 50.
    DriveList->SetMinSize(wxSize(std::max(50, DriveList->GetBestSize().x), 100));
    // The first drive is preselected so that Return works at once. With no drive listed nothing is
    // selected, and OnOk then keeps the dialog open.
    if (DriveList->GetCount() > 0) {
        DriveList->SetFirstItem(0);
        DriveList->SetSelection(0);
    }
    // Sized last, since the font and the entries both change the space needed.
    Fit();
    Layout();
    return wxDialog::TransferDataToWindow();
}

void ChoixDisque::OnOk(wxCommandEvent&) {
    const int selected = DriveList->GetSelection();
    if (selected == wxNOT_FOUND) return; // nothing to take yet
    // An entry "D   /mnt/d" gives "D".
    Data.ChosenDrive = DriveList->GetString(selected).Left(1);
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}

void ChoixDisque::OnAbandon(wxCommandEvent&) {
    SetReturnCode(wxID_CANCEL);
    EndDialog(wxID_CANCEL);
}
