// Scripts for the common pickers inside wxTEST_DIALOG, for the tests of their openers. The
// hooked dialog is never shown: the script fills it as ShowModal would, acts through its
// handlers and returns the result OK or Abandon would give.
//   wxTEST_DIALOG(OpenSomething(), wxExpectModal<ChoixCompte>("Savings"));
//   wxTEST_DIALOG(OpenSomething(), wxExpectModal<Lettres>('R'));   (the toolkit's own script)
//   wxTEST_DIALOG(OpenSomething(), wxExpectModal<ChoixDate>("2024-03-01"));
#pragma once

#include "common/gui/ChoixCompte.h"
#include "common/gui/ChoixDate.h"
#include "tests/support/gui/WxTesting.h"

#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <vector>
#include <wx/listbox.h>
#include <wx/stattext.h>

// Picks the named account (as a click on it would) and ends with OK; an empty name abandons. The
// window title the opener gave is kept for the test.
template <> class wxExpectModal<ChoixCompte> : public wxExpectModalBase<ChoixCompte> {
public:
    explicit wxExpectModal(const wxString& account, wxString* title = nullptr)
        : m_account(account), m_title(title) {}

protected:
    int OnInvoked(ChoixCompte* dlg) const override {
        dlg->TransferDataToWindow();
        if (m_title) *m_title = dlg->GetTitle();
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
    wxString* m_title;
};

// Chooses the day ("YYYY-MM-DD") as a double click on it would and ends with OK; an empty day
// cancels. The caption the opener gave is kept for the test.
template <> class wxExpectModal<ChoixDate> : public wxExpectModalBase<ChoixDate> {
public:
    explicit wxExpectModal(const wxString& day, wxString* caption = nullptr) : m_day(day), m_caption(caption) {}

protected:
    int OnInvoked(ChoixDate* dlg) const override {
        dlg->TransferDataToWindow();
        if (m_caption) *m_caption = dlg->Caption()->GetLabel();
        if (m_day.empty()) return wxID_CANCEL;
        wxDateTime day;
        if (!day.ParseISODate(m_day)) {
            ADD_FAILURE() << "not a day: " << m_day.utf8_str().data();
            return wxID_CANCEL;
        }
        dlg->Calendar()->SetDate(day);
        dlg->Data().dateText = m_day;
        return wxID_OK;
    }

private:
    wxString m_day;
    wxString* m_caption;
};

#include "statement/gui/SelectBankStatement.h"

// Picks a starting date of an earlier bank statement, as a click on it would, and ends with OK;
// the offered dates are kept for the test. An empty date cancels.
template <> class wxExpectModal<SelectBankStatement> : public wxExpectModalBase<SelectBankStatement> {
public:
    explicit wxExpectModal(const wxString& date, std::vector<wxString>* offered = nullptr)
        : m_date(date), m_offered(offered) {}

protected:
    int OnInvoked(SelectBankStatement* dlg) const override {
        dlg->TransferDataToWindow();
        wxListBox* list = dlg->DateList();
        if (m_offered)
            for (unsigned i = 0; i < list->GetCount(); ++i)
                m_offered->push_back(list->GetString(i));
        EXPECT_FALSE(dlg->OkButton()->IsEnabled()); // nothing chosen yet
        if (m_date.empty()) return wxID_CANCEL;
        const int index = list->FindString(m_date, true);
        if (index == wxNOT_FOUND) {
            ADD_FAILURE() << "the statement dates do not offer " << m_date.utf8_str().data();
            return wxID_CANCEL;
        }
        list->SetSelection(index);
        wxCommandEvent click(wxEVT_LISTBOX, SelectBankStatement::ID_LIST);
        click.SetEventObject(list);
        click.SetInt(index);
        click.SetString(m_date);
        list->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(dlg->OkButton()->IsEnabled());
        return wxID_OK;
    }

private:
    wxString m_date;
    std::vector<wxString>* m_offered;
};
