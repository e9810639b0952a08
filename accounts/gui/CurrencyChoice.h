// The editable list of currencies of the preferences and principal-currency dialogs: choosing an
// entry or typing a three-character code names the currency; a typed code not yet listed is
// added and offered in the list.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxComboBox;
class wxSQLite3Database;

class CurrencyChoice {
public:
    explicit CurrencyChoice(wxComboBox* combo = nullptr) : m_combo(combo) {}
    void Attach(wxComboBox* combo) { m_combo = combo; }

    // Replaces the entries with the codes and empties the text, raising no event of ours.
    void Fill(const wxArrayString& codes);
    // The text event of the list: the code of an entry just chosen (its selection cleared), or of
    // three characters typed (a new code stored at once and offered, a listed one in its listed
    // form), the box then emptied; otherwise an empty text. A failure is shown.
    wxString OnText(wxSQLite3Database* generalDb);

private:
    wxComboBox* m_combo;
    bool m_filling = false; // changes made by the dialog itself are not typing
};
