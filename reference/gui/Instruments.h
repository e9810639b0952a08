// The payment instruments editor: renames an instrument (in the open year's transactions,
// pending transactions and prototypes too), changes its direction, display and account-type
// flags, and deletes it. The instruments the program knows by name keep their names.
#pragma once

#include "reference/PaymentInstruments.h"

#include "common/gui/FontHelpers.h"

#include <array>
#include <vector>
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxCheckBox;
class wxListBox;
class wxRadioButton;
class wxSQLite3Database;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

class InstrumentsDTX : public wxObject {
public:
    wxSQLite3Database* YearDatabase = nullptr;
    wxArrayString* TermsEnglish = nullptr; // the stored terms and their translations, parallel
    wxFont Font;
    bool Refresh = false; // out: a stored change asks for the statement again
    wxArrayString* TermsTranslated = nullptr;
    wxString CardPaymentSystem; // of the preferences: known to the program by its name
    wxString ProgramFolder;     // where the contact address of Add's message is set

    void CopyFrom(const InstrumentsDTX& other);
};

class Instruments : public wxDialog {
public:
    enum {
        ID_DIALOG = 10275,
        ID_LIST = 10276,
        ID_NAME = 10277,
        ID_DEBIT = 10278,
        ID_CREDIT = 10279,
        ID_YES = 10280,
        ID_NO = 10281,
        ID_ADD = 10282,
        ID_MODIFY = 10283,
        ID_DELETE = 10284,
    };

    Instruments(wxWindow* parent, const wxString& title, const wxFont& font = wxNullFont);

    bool TransferDataToWindow() override;

    InstrumentsDTX DTX;

    wxListBox* List() const { return m_list; }
    wxTextCtrl* NameField() const { return m_name; }
    wxRadioButton* DebitRadio() const { return m_debit; }
    wxRadioButton* NoRadio() const { return m_no; }
    wxButton* ModifyButton() const { return m_modify; }
    wxButton* DeleteButton() const { return m_delete; }
    // The box of an account type ("Loan", ...), or null when TypesDeCompte lacks it.
    wxCheckBox* TypeBox(const wxString& type) const;
    // Selects the entry shown under that name, as a click would; false when none is.
    bool SelectEntry(const wxString& displayed);

private:
    DialogFont m_font; // the font the controls were created in
    struct Entry {
        wxString displayed;
        InstrumentRow row;
    };

    void CreateControls();
    wxString DisplayedName(const wxString& stored) const;
    void ShowEntries(const wxString& keepSelected = wxString());
    void EnableTypeBoxes(bool enable, bool untick);
    InstrumentRow RowFromControls(const wxString& name) const;
    const Entry* Selected() const;

    void OnSelect(wxCommandEvent& event);
    void OnCopyName(wxCommandEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnNameChanged(wxCommandEvent& event);
    void OnTypeBox(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnModify(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);

    std::vector<Entry> m_entries; // in the list's order
    std::vector<wxCheckBox*> m_typeBoxes;
    std::array<int, kInstrumentAccountTypeCount> m_typeBoxOf{}; // -1 when the type has no box
    bool m_capitalise = true;

    wxListBox* m_list = nullptr;
    wxStaticBoxSizer* m_dataBox = nullptr;
    wxStaticBoxSizer* m_typesBox = nullptr;
    wxStaticText* m_copyHint = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxRadioButton* m_debit = nullptr;
    wxRadioButton* m_credit = nullptr;
    wxRadioButton* m_yes = nullptr;
    wxRadioButton* m_no = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_modify = nullptr;
    wxButton* m_delete = nullptr;
};
