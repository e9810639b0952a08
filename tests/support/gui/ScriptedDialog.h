// A dialog hooked inside wxTEST_DIALOG and run by a script of the test. The hooked dialog is never
// shown: it is filled as ShowModal would fill it, then the script acts through its controls and
// returns the code the dialog would end with.
//   wxTEST_DIALOG(OpenIt(), ExpectScripted<SomeDialog>([](SomeDialog* d) { ...; return wxID_OK; }));
#pragma once

#include "tests/support/gui/WxTesting.h"

#include <functional>
#include <utility>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/treectrl.h>
#include <wx/translation.h>

template <class Dialog> class ExpectScripted : public wxExpectModalBase<Dialog, ExpectScripted<Dialog>> {
public:
    explicit ExpectScripted(std::function<int(Dialog*)> script) : m_script(std::move(script)) {}

protected:
    int OnInvoked(Dialog* dialog) const override {
        dialog->TransferDataToWindow();
        return m_script(dialog);
    }

private:
    std::function<int(Dialog*)> m_script;
};

// What the user does in a control: the value changes and the control's own event is sent.
inline void ClickButton(wxWindow* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

inline void TickCheckBox(wxCheckBox* box, bool ticked) {
    box->SetValue(ticked);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(ticked);
    box->GetEventHandler()->ProcessEvent(event);
}

// A choice in the drop-down list of a combo box: the selection and the text event sent with it.
inline void ChooseInCombo(wxComboBox* combo, const wxString& entry) {
    const int index = combo->FindString(entry, true);
    ASSERT_NE(index, wxNOT_FOUND) << entry.utf8_str().data();
    combo->SetSelection(index);
    wxCommandEvent event(wxEVT_TEXT, combo->GetId());
    event.SetEventObject(combo);
    event.SetString(entry);
    combo->GetEventHandler()->ProcessEvent(event);
}

inline void ChooseInList(wxListBox* list, const wxString& entry) {
    const int index = list->FindString(entry, true);
    ASSERT_NE(index, wxNOT_FOUND) << entry.utf8_str().data();
    list->SetSelection(index);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetEventObject(list);
    event.SetInt(index);
    list->GetEventHandler()->ProcessEvent(event);
}

inline void ChooseRadio(wxRadioButton* radio) {
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetEventObject(radio);
    event.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(event);
}

// The item of a tree with this text, searched depth first under `parent`; not ok when absent.
inline wxTreeItemId FindTreeItem(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
         item = tree->GetNextChild(parent, cookie)) {
        if (tree->GetItemText(item) == text) return item;
        if (wxTreeItemId inner = FindTreeItem(tree, item, text); inner.IsOk()) return inner;
    }
    return wxTreeItemId();
}

// The French catalog (with the toolkit's own) in place for the scope, for pictures of a window.
class FrenchCatalogScope {
public:
    FrenchCatalogScope() {
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
        auto* french = new wxTranslations;
        french->SetLanguage("fr");
        french->AddCatalog("fr_FR");
        french->AddStdCatalog();
        wxTranslations::Set(french);
    }
    ~FrenchCatalogScope() { wxTranslations::Set(nullptr); }
    FrenchCatalogScope(const FrenchCatalogScope&) = delete;
    FrenchCatalogScope& operator=(const FrenchCatalogScope&) = delete;
};
