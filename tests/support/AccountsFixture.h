// A yearly and a general database with a few accounts, for the tests of the account dialog and
// of storing accounts.
#pragma once

#include "tests/support/TempDataFolder.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/wxsqlite3.h>

class AccountsFixture {
public:
    AccountsFixture();
    ~AccountsFixture();

    // A cash account row in ComptesCourants and TousLesComptes, rank after the last one.
    void AddCashAccount(const wxString& name, const wxString& type, const wxString& currency = "EUR");
    void AddShareAccount(const wxString& name, const wxString& associated);
    // A transaction row; `table` is "Mouvements" or "MouvementsEnAttente".
    void AddMovement(const char* table, const wxString& account, const wxString& thirdParty,
                     const wxString& instrument, const wxString& category);
    // The shared lists as the frame loads them.
    void LoadLists();

    // First column of the first row of a query with one bound text, or "" without a row.
    wxString Text(const wxString& sql, const wxString& value = wxString());
    int Count(const wxString& sql, const wxString& value = wxString());

    TempDataFolder folder;
    wxSQLite3Database year;
    wxSQLite3Database general;
    wxArrayString names, types, cash, shares, english, translated;

private:
    int m_nextOrdinal = 1;
};
