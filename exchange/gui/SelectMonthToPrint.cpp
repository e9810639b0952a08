#include "exchange/gui/SelectMonthToPrint.h"

#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/UnchosenList.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(SelectMonthToPrintDTX, wxObject);

void SelectMonthToPrintDTX::CopyFrom(const SelectMonthToPrintDTX& other) {
    PageSetupAllowed = other.PageSetupAllowed;
    ExportMode = other.ExportMode;
    Font = other.Font;
}

wxIMPLEMENT_CLASS(SelectMonthToPrint, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(SelectMonthToPrint, wxDialog)
    EVT_LISTBOX(SelectMonthToPrint::ID_LIST, SelectMonthToPrint::OnMonthSelected)
    EVT_BUTTON(SelectMonthToPrint::ID_PAGE_SETUP, SelectMonthToPrint::OnPageSetup)
wxEND_EVENT_TABLE();
// clang-format on

SelectMonthToPrint::SelectMonthToPrint(wxWindow* parent, const wxString& title) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL, "dialog");
    CreateControls();
    SetIcon(CompiledIcon("ecb32.xpm"));
    Centre();
}

void SelectMonthToPrint::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    MonthList = new wxListBox(this, ID_LIST, wxDefaultPosition, wxSize(-1, 250), 0, nullptr, wxLB_SINGLE,
                              wxDefaultValidator, "listBox");
    KeepUnchosenUntilPicked(MonthList);
    top->Add(MonthList, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    PageSetupButton = new wxButton(this, ID_PAGE_SETUP, _("Page Setup"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "button");
    top->Add(PageSetupButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    PageSetupNote = new wxStaticText(
        this, ID_NOTE, _("Page Setup button can be activated\nthrough Management/Preferences"),
        wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL, "staticText");
    top->Add(PageSetupNote, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    OkButton = new wxButton(this, wxID_OK, _("&OK"));
    OkButton->SetDefault();
    buttons->AddButton(OkButton);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // Nothing is printed before a month (or "All") is chosen.
    OkButton->Disable();
}

bool SelectMonthToPrint::TransferDataToWindow() {
    // The font comes first because the list width and the dialog size below are measured with it.
    if (Data.Font.IsOk()) ApplyFontRecursively(this, Data.Font);
    // In export mode both controls vanish. Otherwise the button stays visible, and when page setup
    // is not allowed it is greyed and the note appears.
    PageSetupButton->Show(!Data.ExportMode);
    PageSetupButton->Enable(!Data.ExportMode && Data.PageSetupAllowed);
    PageSetupNote->Show(!Data.ExportMode && !Data.PageSetupAllowed);

    MonthList->Clear();
    // Gives an empty text for a missing table or a month outside it, so a line is still added and
    // the numbering keeps step with Months.
    auto name = [this](int month) {
        return MonthNames && month >= 0 && static_cast<size_t>(month) < MonthNames->size()
                   ? (*MonthNames)[month]
                   : wxString();
    };
    MonthList->Append(name(0));
    for (int month : Months)
        MonthList->Append(name(month));
    // Refilling the list drops its selection, so the remembered line and the OK button are reset
    // with it.
    m_chosenIndex = -1;
    OkButton->Disable();
    MonthList->SetMinSize(wxSize(MonthList->GetBestSize().GetWidth() + 20, 250));
    Layout();
    GetSizer()->Fit(this);
    return wxDialog::TransferDataToWindow();
}

int SelectMonthToPrint::ChosenMonth() const {
    if (m_chosenIndex <= 0 || static_cast<size_t>(m_chosenIndex) > Months.size()) return 0;
    return Months[static_cast<size_t>(m_chosenIndex) - 1];
}

void SelectMonthToPrint::OnMonthSelected(wxCommandEvent&) {
    m_chosenIndex = MonthList->GetSelection();
    OkButton->Enable(m_chosenIndex != wxNOT_FOUND);
}

void SelectMonthToPrint::OnPageSetup(wxCommandEvent&) {
    // Calling an empty std::function would throw, hence the test.
    if (RunPageSetup) RunPageSetup();
}
