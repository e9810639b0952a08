// Scripts for the common pickers inside wxTEST_DIALOG, for the tests of their openers. The
// hooked dialog is never shown: the script fills it as ShowModal would, acts through its
// handlers and returns the result OK or Abandon would give.
//   wxTEST_DIALOG(OpenSomething(), wxExpectModal<ChoixCompte>("Savings"));
//   wxTEST_DIALOG(OpenSomething(), wxExpectModal<Lettres>('R'));   (the toolkit's own script)
#pragma once

#include "common/gui/ChoixCompte.h"
#include "tests/support/gui/WxTesting.h"

#include <wx/listbox.h>

// Picks the named account (as a click on it would) and ends with OK; an empty name abandons.
template <> class wxExpectModal<ChoixCompte> : public wxExpectModalBase<ChoixCompte> {
public:
    explicit wxExpectModal(const wxString& account) : m_account(account) {}

protected:
    int OnInvoked(ChoixCompte* dlg) const override {
        dlg->TransferDataToWindow();
        if (m_account.empty()) return wxID_CANCEL;
        wxListBox* list = dlg->AccountList();
        const int index = list->FindString(m_account, true);
        if (index == wxNOT_FOUND) {
            ADD_FAILURE() << "the account picker does not offer " << m_account.utf8_str().data();
            return wxID_CANCEL;
        }
        list->SetSelection(index);
        wxCommandEvent click(wxEVT_LISTBOX, ChoixCompte::ID_LIST);
        click.SetEventObject(list);
        click.SetInt(index);
        list->GetEventHandler()->ProcessEvent(click);
        return wxID_OK;
    }

private:
    wxString m_account;
};
