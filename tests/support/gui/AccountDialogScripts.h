// Scripts for the account dialog inside wxTEST_DIALOG. The hooked dialog is never shown: the
// script fills it as ShowModal would and presses OK through its handler.
#pragma once

#include "accounts/gui/Compte.h"
#include "tests/support/AccountsFixture.h"
#include "tests/support/gui/WxTesting.h"

#include <utility>
#include <wx/combobox.h>
#include <wx/textctrl.h>

// What the account list gives the account dialog: the fixture's files and lists.
inline CompteDTX FileAndListData(AccountsFixture& f) {
    CompteDTX data;
    data.YearDb = &f.year;
    data.GeneralDb = &f.general;
    data.AccountNameList = &f.names;
    data.AccountTypeList = &f.types;
    data.CashAccountList = &f.cash;
    data.ShareAccountList = &f.shares;
    return data;
}

// The account dialog filled with a new cash account of the type and confirmed; returns the
// dialog's own return code. The savings account "Epargne" (10.50 opening balance) by default;
// a limit is typed only when given (loans). The type is the one the list shows, translated in a
// translated run.
class NewCashAccount : public wxExpectModalBase<Compte, NewCashAccount> {
public:
    NewCashAccount(const wxString& type, const char* name, const char* balance, const char* limit = nullptr)
        : m_type(type), m_name(name), m_balance(balance), m_limit(limit) {}

protected:
    int OnInvoked(Compte* dlg) const override {
        dlg->TransferDataToWindow();
        auto* type = wxDynamicCast(dlg->FindWindow(10175), wxComboBox);
        type->SetSelection(type->FindString(m_type));
        wxCommandEvent chosen(wxEVT_COMBOBOX, 10175);
        dlg->GetEventHandler()->ProcessEvent(chosen);
        for (auto [id, value] : {std::pair<int, const char*>{10176, m_name},
                                 {10182, m_balance},
                                 {10183, m_limit},
                                 {10184, "0"},
                                 {10187, "1"},
                                 {10189, "1"},
                                 {10194, "B"}})
            if (value) wxDynamicCast(dlg->FindWindow(id), wxTextCtrl)->SetValue(value);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dlg->GetEventHandler()->ProcessEvent(ok);
        return dlg->GetReturnCode();
    }
    wxString m_type;
    const char* m_name;
    const char* m_balance;
    const char* m_limit;
};

class NewSavingsAccount : public NewCashAccount {
public:
    NewSavingsAccount() : NewCashAccount("Savings", "Epargne", "10.5") {}
};
