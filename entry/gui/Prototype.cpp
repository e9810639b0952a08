/*
 * Edits the instrument, category and bank remembered for one third party and writes them to the
 * yearly database. TransferDataToWindow fills the controls from Data and reads the stored bank;
 * the selection handlers then copy each choice into the read-only text beside it and note that a
 * choice was made. OnOk gathers the result, writes it and closes the dialog only if the write
 * succeeded. The flags for a chosen instrument or bank separate a real choice from a value merely
 * displayed, and m_filling keeps the filling itself from counting as a choice.
 */
#include "entry/gui/Prototype.h"

#include "common/gui/CategoryTree.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/PickerDialog.h"
#include "datastore/SharedLists.h"
#include "entry/Prototypes.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(PrototypeDTX, wxObject);

// Database and the lists are shared by address, so they must outlive both objects; the texts are
// independent copies.
void PrototypeDTX::CopyFrom(const PrototypeDTX& other) {
    if (&other == this) return;
    Database = other.Database;
    Banks = other.Banks;
    Bank = other.Bank;
    ThirdParty = other.ThirdParty;
    InstrumentLabels = other.InstrumentLabels;
    Category = other.Category;
    Categories = other.Categories;
    ShowBank = other.ShowBank;
    InstrumentNames = other.InstrumentNames;
    Font = other.Font;
    Instrument = other.Instrument;
    OfferedInstruments = other.OfferedInstruments;
    KeepTreeUnselected = other.KeepTreeUnselected;
}

// Fills only the pointers still null, so lists set by the opener are kept. Banks is left alone:
// when it is null, the bank box has nothing to offer. The pointers lead into the given lists,
// which must outlive this object.
void PrototypeDTX::UseSharedListsWhereUnset(SharedLists& lists) {
    if (!InstrumentLabels) InstrumentLabels = &lists.instrumentLabels;
    if (!InstrumentNames) InstrumentNames = &lists.instrumentNames;
    if (!OfferedInstruments) OfferedInstruments = &lists.instrumentNames;
    if (!Categories) Categories = &lists.categories;
}

Prototype::Prototype(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, pos, size, [this] { CreateControls(); });
}

// The middle column shows the current values and cannot be typed in; the right column holds the
// controls that change them.
void Prototype::CreateControls() {
    auto* grid = new wxGridBagSizer(10, 20);
    SetSizer(grid);
    const auto label = [&](const wxString& text, int row) {
        auto* l = new wxStaticText(this, wxID_STATIC, text);
        grid->Add(l, wxGBPosition(row, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, 5);
        return l;
    };
    label(_("Third party"), 0);
    ThirdPartyText = new wxTextCtrl(this, ID_THIRD_PARTY, wxEmptyString, wxDefaultPosition, wxSize(200, -1),
                                    wxTE_READONLY);
    grid->Add(ThirdPartyText, wxGBPosition(0, 1), wxDefaultSpan, wxTOP, 5);
    label(_("Instrument"), 1);
    InstrumentText =
        new wxTextCtrl(this, ID_INSTRUMENT, wxEmptyString, wxDefaultPosition, wxSize(150, -1), wxTE_READONLY);
    grid->Add(InstrumentText, wxGBPosition(1, 1));
    InstrumentChoice = new wxChoice(this, ID_INSTRUMENT_CHOICE, wxDefaultPosition, wxSize(150, -1));
    grid->Add(InstrumentChoice, wxGBPosition(1, 2), wxDefaultSpan, wxRIGHT, 5);
    label(_("Category"), 2);
    CategoryText =
        new wxTextCtrl(this, ID_CATEGORY, wxEmptyString, wxDefaultPosition, wxSize(200, -1), wxTE_READONLY);
    grid->Add(CategoryText, wxGBPosition(2, 1), wxDefaultSpan, wxALIGN_TOP);
    CategoryTree = new wxTreeCtrl(this, ID_TREE, wxDefaultPosition, wxSize(200, 150),
                                  wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_SINGLE | wxTR_LINES_AT_ROOT);
    grid->Add(CategoryTree, wxGBPosition(2, 2), wxDefaultSpan, wxRIGHT, 5);
    // This label is kept in a member because the whole bank row can be hidden; the other labels
    // stay visible.
    BankLabel = label(_("Bank"), 3);
    BankText =
        new wxTextCtrl(this, ID_BANK, wxEmptyString, wxDefaultPosition, wxSize(150, -1), wxTE_READONLY);
    grid->Add(BankText, wxGBPosition(3, 1));
    BankCombo = new wxComboBox(this, ID_BANK_COMBO, wxEmptyString, wxDefaultPosition, wxSize(150, -1), 0,
                               nullptr, wxCB_READONLY);
    grid->Add(BankCombo, wxGBPosition(3, 2), wxDefaultSpan, wxRIGHT, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(buttons, wxGBPosition(4, 0), wxGBSpan(1, 3), wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 5);
    OkButton = new wxButton(this, wxID_OK, _("&OK"));
    OkButton->SetDefault();
    AbandonButton = new wxButton(this, wxID_CANCEL, _("Abandon"));
    buttons->Add(OkButton, 0, wxALL, 5);
    buttons->Add(AbandonButton, 0, wxALL, 5);

    InstrumentChoice->Bind(wxEVT_CHOICE, &Prototype::OnInstrumentSelected, this);
    CategoryTree->Bind(wxEVT_TREE_SEL_CHANGED, &Prototype::OnCategorySelected, this);
    BankCombo->Bind(wxEVT_COMBOBOX, &Prototype::OnBankSelected, this);
    // The handler does not skip the event, so the dialog's standard closing on wxID_OK does not
    // run and a failed write can leave the dialog open.
    OkButton->Bind(wxEVT_BUTTON, &Prototype::OnOk, this);
}

bool Prototype::TransferDataToWindow() {
    // Selecting a tree item below sends the same event as a click. Without this flag a stored
    // "Main:Sub" whose sub category is not in the tree would be cut to its main category by
    // OnCategorySelected.
    m_filling = true;
    if (Data.Font.IsOk()) ApplyFontRecursively(this, Data.Font);
    for (wxWindow* w : std::initializer_list<wxWindow*>{BankLabel, BankText, BankCombo})
        w->Show(Data.ShowBank);
    m_db = Data.Database;
    ThirdPartyText->ChangeValue(Data.ThirdParty);
    InstrumentChoice->Clear();
    if (Data.OfferedInstruments)
        for (const wxString& name : *Data.OfferedInstruments)
            InstrumentChoice->Append(wxGetTranslation(name));
    InstrumentText->ChangeValue(Data.Instrument);
    wxArrayString noCategories;
    // An empty local list stands in when no categories were given, so the tree still gets a root
    // to walk from.
    m_root = FillCategoryTree(CategoryTree, wxEmptyString, Data.Categories ? Data.Categories : &noCategories);
    if (!Data.KeepTreeUnselected) {
        // The stored category is shown selected, its sub category when the tree has it, so that an
        // OK without a new choice keeps "Main:Sub" whole.
        const wxString main = Data.Category.BeforeFirst(':');
        // "Food:Bread" gives the main category "Food" and the sub category "Bread"; plain "Food"
        // gives an empty sub category, and the inner loop then ends before its first step.
        const wxString sub = Data.Category.Contains(":") ? Data.Category.AfterFirst(':') : wxString();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = CategoryTree->GetFirstChild(m_root, cookie); item.IsOk();
             item = CategoryTree->GetNextChild(m_root, cookie)) {
            if (CategoryTree->GetItemText(item) != main) continue;
            // The main category is the fallback when no child matches. If no main category matches
            // either, nothing is selected, but the text field still shows the stored value.
            wxTreeItemId chosen = item;
            wxTreeItemIdValue subCookie;
            for (wxTreeItemId child = CategoryTree->GetFirstChild(item, subCookie);
                 !sub.empty() && child.IsOk(); child = CategoryTree->GetNextChild(item, subCookie))
                if (CategoryTree->GetItemText(child) == sub) {
                    chosen = child;
                    break;
                }
            CategoryTree->SelectItem(chosen);
            CategoryTree->EnsureVisible(chosen);
            break;
        }
    }
    CategoryText->ChangeValue(Data.Category);
    // Cleared first so that a second filling cannot show the bank of an earlier third party when
    // the read fails or there is no database.
    m_storedBank.clear();
    BankCombo->Clear();
    if (m_db) {
        try {
            m_storedBank = StoredPrototypeBank(*m_db, Data.ThirdParty);
        } catch (const wxSQLite3Exception&) {
            // Shown empty; OK then writes the bank only when one is chosen.
        }
    }
    if (Data.ShowBank) {
        if (Data.Banks && !Data.Banks->empty()) {
            BankCombo->Append(*Data.Banks);
            // The first bank is only displayed here. As m_bankChosen stays false until the user
            // picks one, OnOk keeps the stored bank rather than this one.
            BankCombo->SetValue((*Data.Banks)[0]);
        }
        BankText->ChangeValue(m_storedBank);
    }
    m_instrumentChosen = m_bankChosen = false;
    Layout();
    Fit();
    Centre();
    m_filling = false;
    return wxDialog::TransferDataToWindow();
}

void Prototype::OnInstrumentSelected(wxCommandEvent&) {
    InstrumentText->ChangeValue(InstrumentChoice->GetStringSelection());
    // Tells OnOk that the text now holds a translated name from the list and no longer the stored
    // text.
    m_instrumentChosen = true;
}

void Prototype::OnCategorySelected(wxTreeEvent& event) {
    if (m_filling) return;
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk()) return;
    const wxTreeItemId parent = CategoryTree->GetItemParent(item);
    // The root is hidden, so an item directly below it is a main category and is passed on with an
    // empty parent.
    const bool parentIsRoot = !parent.IsOk() || parent == m_root;
    // Changed as soon as an item is selected, whereas the other results wait for a successful
    // write. Abandon does not restore it, so the opener should use Data only after wxID_OK.
    Data.Category =
        CategoryOfTreeItem(CategoryTree->GetItemText(item),
                           parentIsRoot ? wxString() : CategoryTree->GetItemText(parent), parentIsRoot);
    CategoryText->ChangeValue(Data.Category);
}

void Prototype::OnBankSelected(wxCommandEvent&) {
    BankText->ChangeValue(BankCombo->GetStringSelection());
    m_bankChosen = true;
}

void Prototype::OnOk(wxCommandEvent&) {
    PrototypeRow edited;
    edited.thirdParty = ThirdPartyText->GetValue();
    // Data.Instrument goes along with the flag and both lists, so that the displayed text can be
    // traced back to an instrument.
    edited.instrument = InstrumentOfLabel(InstrumentText->GetValue(), m_instrumentChosen,
                                          Data.InstrumentLabels, Data.InstrumentNames, Data.Instrument);
    edited.category = Data.Category;
    edited.bank = m_bankChosen ? BankCombo->GetStringSelection() : m_storedBank;
    try {
        // A missing database is raised as the same exception type as a failed write, so one
        // handler covers both.
        if (!m_db) throw wxSQLite3Exception(WXSQLITE_ERROR, "no yearly database");
        UpdatePrototype(*m_db, edited);
    } catch (const wxSQLite3Exception&) {
        wxMessageBox(wxGetTranslation(kPrototypeNotChangedMessage), _("Message"), wxOK, this);
        // The dialog stays open with the choices intact, and the user can try again or abandon.
        return;
    }
    // Reached only after the write, so these fields match what was handed to the database when the
    // opener reads them.
    Data.ThirdParty = edited.thirdParty;
    Data.Instrument = edited.instrument;
    Data.Bank = edited.bank;
    EndModal(wxID_OK);
}
