// What happens to one pending transaction: delete it or change its amount, for it alone or for it
// and its following copies.
#pragma once

#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxRadioButton;
class wxSQLite3Database;
class wxTextCtrl;

class ModifyOrDeleteFutureTransactionsDTX : public wxObject {
public:
    void CopyFrom(const ModifyOrDeleteFutureTransactionsDTX& other);

    wxSQLite3Database* YearConnection = nullptr; // not used by the dialog itself
    wxFont Font;
    wxString Instrument; // as the list shows it
    wxString Amount;     // display text
    bool ScopeOnlyThis = true;
    wxString ThirdParty;

private:
    wxDECLARE_DYNAMIC_CLASS(ModifyOrDeleteFutureTransactionsDTX);
};

class ModifyOrDeleteFutureTransactions : public wxDialog {
public:
    enum {
        ID_DIALOG = 10329,
        ID_INSTRUMENT = 10330,
        ID_THIRD_PARTY = 10331,
        ID_AMOUNT = 10332,
        ID_ONLY_THIS = 10333,
        ID_FOLLOWING = 10334,
        ID_DELETE = 10335,
        ID_MODIFY = 10336,
        ID_CANCEL = 10337
    };
    static constexpr int kDeleteResult = 5038;

    ModifyOrDeleteFutureTransactions(wxWindow* parent, const wxString& title,
                                     const wxPoint& pos = wxDefaultPosition,
                                     const wxSize& size = wxSize(400, 300));

    bool TransferDataToWindow() override;

    ModifyOrDeleteFutureTransactionsDTX Data;
    wxTextCtrl* InstrumentText = nullptr;
    wxTextCtrl* ThirdPartyText = nullptr;
    wxTextCtrl* AmountText = nullptr;
    wxRadioButton* OnlyThisButton = nullptr;
    wxRadioButton* FollowingButton = nullptr;
    wxButton* DeleteButton = nullptr; // disabled until a scope is chosen
    wxButton* ModifyButton = nullptr; // the same; also kept disabled when modifying is not offered
    wxButton* CancelButton = nullptr;

    // The opener can leave Modify out (a group whose items cannot be edited here yet).
    void OfferModify(bool offered) { m_modifyOffered = offered; }

private:
    void CreateControls();
    void OnScope(bool onlyThis);

    bool m_modifyOffered = true;
    wxRadioButton* m_noScope = nullptr;
};
