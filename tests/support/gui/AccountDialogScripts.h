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

// The account dialog, filled with the savings account "Epargne" (10.50 opening balance) and
// confirmed; returns the dialog's own return code.
class NewSavingsAccount : public wxExpectModalBase<Compte, NewSavingsAccount> {
protected:
    int OnInvoked(Compte* dlg) const override {
        dlg->TransferDataToWindow();
        auto* type = wxDynamicCast(dlg->FindWindow(10175), wxComboBox);
        type->SetSelection(type->FindString("Savings"));
        wxCommandEvent chosen(wxEVT_COMBOBOX, 10175);
        dlg->GetEventHandler()->ProcessEvent(chosen);
        for (auto [id, value] : {std::pair<int, const char*>{10176, "Epargne"},
                                 {10182, "10.5"},
                                 {10184, "0"},
                                 {10187, "1"},
                                 {10189, "1"},
                                 {10194, "B"}})
            wxDynamicCast(dlg->FindWindow(id), wxTextCtrl)->SetValue(value);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dlg->GetEventHandler()->ProcessEvent(ok);
        return dlg->GetReturnCode();
    }
};
