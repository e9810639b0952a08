// A data folder on a redirected drive, with the project's own general database and yearly files,
// for the tests of the opening of the data, the years and the most-used third parties.
#pragma once

#include "tests/support/TempDataFolder.h"

#include <wx/string.h>

class wxSQLite3Database;

// A general database with its default rows and the principal currency set; the fiscal year stored
// when months are given.
void MakeGeneralDatabaseFile(const wxString& path, int startMonth = 0, int endMonth = 0);
// A yearly file created and brought to the final format.
void MakeYearFile(const wxString& path, const wxString& dataFolderName);
// A base that opens without a question: the general database with a calendar fiscal year, and the
// yearly file of `label` with the checking account "Compte courant" of Rank 0 and a transaction of
// 2 January. The folder is made when missing.
void MakeReadyBase(const wxString& folder, const wxString& dataFolderName, const wxString& label);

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
    static void AddCashAccount(wxSQLite3Database& yearDb, const wxString& name, const wxString& type,
                               int rank, bool active = true);
    // A transaction row of `table` ("Mouvements" or "MouvementsEnAttente").
    static void AddMovement(wxSQLite3Database& yearDb, const char* table, long ordinal,
                            const wxString& account, const wxString& date, const wxString& thirdParty,
                            const char* direction);

    TempDataFolder drives;
    wxString name;
    wxString folder; // with a trailing "/"
};
