/*
 * Turns the text events of an editable combo box into currency codes. OnText answers a picked
 * entry straight from the list, hands typed text to AddTypedCurrency together with the database,
 * and returns an empty string when there is nothing to choose. m_filling is raised around the
 * class's own changes to the combo, so that an event they cause is not taken for typing.
 */
#include "accounts/gui/CurrencyChoice.h"

#include "accounts/PrincipalCurrencyStore.h"

#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/wxsqlite3.h>

void CurrencyChoice::Fill(const wxArrayString& codes) {
    if (!m_combo) return;
    m_filling = true;
    m_combo->Clear();
    if (!codes.empty()) m_combo->Append(codes);
    m_combo->ChangeValue(wxEmptyString);
    m_filling = false;
}

wxString CurrencyChoice::OnText(wxSQLite3Database* generalDb) {
    if (m_filling || !m_combo) return wxString();
    const int selection = m_combo->GetSelection();
    if (selection != wxNOT_FOUND) {
        const wxString chosen = m_combo->GetString(selection);
        m_filling = true;
        // Left selected, this entry would be returned again at the next text event.
        m_combo->SetSelection(wxNOT_FOUND);
        m_filling = false;
        return chosen;
    }
    if (!generalDb) return wxString();
    wxWindow* parent = wxGetTopLevelParent(m_combo);
    try {
        wxString code;
        switch (AddTypedCurrency(*generalDb, m_combo->GetValue(), m_combo->GetStrings(), code)) {
        case TypedCurrency::Ignored:
            return wxString();
        case TypedCurrency::Added:
            // Read back from the database so that the new code takes its sorted place.
            Fill(ReadCurrencyCodesSorted(*generalDb));
            break;
        case TypedCurrency::AlreadyListed:
            // Chosen in the form the list holds it.
            for (const wxString& listed : m_combo->GetStrings())
                if (listed.IsSameAs(code, false)) code = listed;
            break;
        }
        // A typed code is chosen as a picked entry is, so that the keyboard alone can choose.
        m_filling = true;
        m_combo->ChangeValue(wxEmptyString);
        m_filling = false;
        return code;
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(_("The currency could not be added.") + "\n\n" + e.GetMessage(), "Message",
                     wxOK | wxICON_ERROR, parent);
    }
    return wxString();
}
