// A data folder on a redirected drive, with the project's own general database and yearly files,
// for the tests of the opening of the data, the years and the most-used third parties.
#pragma once

#include "tests/support/TempDataFolder.h"

#include <wx/string.h>

class wxSQLite3Database;

class DataFolderFixture {
public:
    // The data folder "<drive D>/<name>/", created empty.
    explicit DataFolderFixture(const wxString& name = "Quendrix", const wxString& driveLetters = "CDE");

    // "<folder>/<name>.db" with its tables and default rows; the fiscal year stored when months are
    // given.
    void MakeGeneral(int startMonth = 0, int endMonth = 0);
    // "<folder>/<name><label>.db", created and brought to the final format.
    void MakeYear(const wxString& label);
    wxString YearPath(const wxString& label) const;
    wxString GeneralPath() const;

    // A cash account of rank `rank` in ComptesCourants and TousLesComptes.
    static void AddCashAccount(wxSQLite3Database& yearDb, const wxString& name, const wxString& type, int rank,
                               bool active = true);
    // A transaction row of `table` ("Mouvements" or "MouvementsEnAttente").
    static void AddMovement(wxSQLite3Database& yearDb, const char* table, long ordinal, const wxString& account,
                            const wxString& date, const wxString& thirdParty, const char* direction);

    TempDataFolder drives;
    wxString name;
    wxString folder; // with a trailing "/"
};
