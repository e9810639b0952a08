// The small dialog that asks which instrument stands for a transaction code of a QIF file, or
// whether to keep the code itself.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/object.h>

class wxButton;
class wxListBox;
class wxStaticText;

class TranslateTransactionCodesDTX : public wxObject {
public:
    wxFont Font;
    wxString QuickenCode;
    wxString ChosenCode;                        // empty until the user acts
    const wxArrayString* CodeChoices = nullptr; // the instrument names as stored; not owned
    // The stored terms and their translation (parallel), through which the names are shown; not owned.
    const wxArrayString* EnglishTerms = nullptr;
    const wxArrayString* TranslatedTerms = nullptr;

    void CopyFrom(const TranslateTransactionCodesDTX& other);

private:
    wxDECLARE_DYNAMIC_CLASS(TranslateTransactionCodesDTX);
};

class TranslateTransactionCodes : public wxDialog {
public:
    enum { ID_DIALOG = 10514, ID_LIST = 10515, ID_KEEP = 10516, ID_TEXT = 5105 };

    TranslateTransactionCodes(wxWindow* parent, const wxString& title, const wxPoint& position,
                              const wxSize& size);
    void CreateControls();
    bool TransferDataToWindow() override;

    // The user's actions, also for tests.
    void SelectCode(int index);
    void KeepQuickenCode();

    TranslateTransactionCodesDTX Data;
    wxStaticText* CodeText = nullptr;
    wxListBox* CodeList = nullptr;
    wxButton* KeepButton = nullptr;
    wxButton* OkButton = nullptr;
    wxButton* CancelButton = nullptr;

private:
    // The stored name of each line of the list, in the list's order (by the name shown).
    wxArrayString m_storedNames;

    void OnCodeSelected(wxCommandEvent& event);
    void OnCodeDoubleClicked(wxCommandEvent& event);
    void OnKeepQuickenCode(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    wxDECLARE_CLASS(TranslateTransactionCodes);
    wxDECLARE_EVENT_TABLE();
};
