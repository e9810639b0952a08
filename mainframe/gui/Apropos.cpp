/*
 * Builds and fills the About box, a modal dialog with a two-column grid, a read-only text area and
 * one button. The constructor creates the window and its controls while Data is still empty; the
 * caller then copies its values into Data and shows the dialog. Showing it calls
 * TransferDataToWindow, which applies the font, writes the cells and fits the window to them. The
 * button, Escape and the close box all end in OnOk.
 */
#include "mainframe/gui/Apropos.h"

#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

// wxTRANSLATE only marks the text for the catalogue. The translation is looked up when the grid is
// filled, since this constant is initialised before a language can be set.
const char* const kProgramAuthors = wxTRANSLATE("The Quendrix developers");

wxIMPLEMENT_DYNAMIC_CLASS(AproposDTX, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(Apropos, wxDialog);

wxBEGIN_EVENT_TABLE(Apropos, wxDialog) EVT_BUTTON(Apropos::ID_OK, Apropos::OnOk) wxEND_EVENT_TABLE()

    void AproposDTX::CopyFrom(const AproposDTX& other) {
    // Copies field by field: a member added to the class has to be added here too, or the dialog
    // would show it empty.
    if (this == &other) return;
    Title = other.Title;
    VersionDate = other.VersionDate;
    DataFolder = other.DataFolder;
    Font = other.Font;
    Version = other.Version;
    Contact = other.Contact;
}

Apropos::Apropos(wxWindow* parent, const wxString& title) {
    // Keeps the dialog's command events from climbing to the parent window, whose own handlers
    // could otherwise react to them.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL |
                         wxSTAY_ON_TOP | wxFULL_REPAINT_ON_RESIZE,
                     "dialog");
    CreateControls();
    SetIcon(CompiledIcon("ecb32.xpm"));
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void Apropos::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    inner->Add(new wxStaticBitmap(this, 5105, CompiledBitmap("ecb32.xpm"), wxDefaultPosition, wxSize(32, 32)),
               0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    Grid = new wxGrid(this, ID_GRID, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
    Grid->SetDefaultColSize(50);
    Grid->SetDefaultRowSize(25);
    Grid->SetColLabelSize(25);
    Grid->SetRowLabelSize(50);
    Grid->CreateGrid(6, 2, wxGrid::wxGridSelectCells);
    Grid->EnableEditing(false);
    inner->Add(Grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    LicenceText = new wxTextCtrl(this, ID_TEXT, wxString(), wxDefaultPosition, wxSize(400, 200),
                                 wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
    top->Add(LicenceText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* ok =
        new wxButton(this, ID_OK, _("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    ok->SetDefault();
    top->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // The button has its own id instead of wxID_OK, so the dialog must be told which one stands
    // for acceptance. As the escape id, it also answers Escape and the close box.
    SetAffirmativeId(ID_OK);
    SetEscapeId(ID_OK);
    // Everything above is only read: the window opens on its one button, which Return presses.
    ok->SetFocus();
}

bool Apropos::TransferDataToWindow() {
    ApplyFontRecursively(this, Data.Font);
    // Without a valid font in Data, the dialog's own font serves as the base. Only the title gets
    // the enlarged copy: 10 points become 12.
    wxFont larger = Data.Font.IsOk() ? Data.Font : GetFont();
    larger.SetPointSize(larger.GetPointSize() + 2);
    Grid->SetColLabelSize(0);
    Grid->SetRowLabelSize(0);
    Grid->SetCellHighlightPenWidth(0);
    Grid->SetCellHighlightROPenWidth(0);
    if (Data.Font.IsOk()) Grid->SetDefaultCellFont(Data.Font);
    // The title cell covers both columns of row 0, which leaves rows 1 to 5 for the pairs.
    Grid->SetCellSize(0, 0, 1, 2);
    Grid->SetCellValue(0, 0, Data.Title);
    Grid->SetCellFont(0, 0, larger);
    Grid->SetCellAlignment(0, 0, wxALIGN_CENTRE, wxALIGN_CENTRE);
    const wxString labels[] = {_("Version :"), _("Version date :"), _("Author :"), _("Contact :"),
                               _("Database path :")};
    const wxString values[] = {Data.Version, Data.VersionDate, wxGetTranslation(kProgramAuthors),
                               Data.Contact, Data.DataFolder};
    // Row n takes entry n - 1 of both arrays: row 3 shows "Author :" beside the authors. A new
    // entry must go at the same place in both, and needs the loop limit and the six rows of
    // CreateGrid raised.
    for (int row = 1; row <= 5; ++row) {
        Grid->SetCellValue(row, 0, labels[row - 1]);
        Grid->SetCellAlignment(row, 0, wxALIGN_RIGHT, wxALIGN_CENTRE);
        Grid->SetCellValue(row, 1, values[row - 1]);
        Grid->SetCellAlignment(row, 1, wxALIGN_LEFT, wxALIGN_CENTRE);
    }
    // Measured after the fonts and values are set; Fit below then adapts the window to the new
    // size of the grid.
    Grid->AutoSize();
    Grid->SetDefaultCellBackgroundColour(GetBackgroundColour());
    // No licence notice is shipped with the program: the box stays empty.
    LicenceText->Clear();
    Fit();
    Layout();
    Refresh();
    return wxDialog::TransferDataToWindow();
}

void Apropos::OnOk(wxCommandEvent&) {
    EndModal(wxID_OK);
}
