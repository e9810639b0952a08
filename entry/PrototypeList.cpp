/*
 * Reads the stored prototypes into one row table, from which the other functions take a single
 * prototype, find a row by its initial or fill the four shared lists. Row numbers refer to that
 * table, so they hold only until it is read again. Deletion changes the database alone; tables and
 * lists already loaded keep the old row until reloaded.
 */
#include "entry/PrototypeList.h"

#include "common/DatabaseHelpers.h"
#include "common/WriteTransaction.h"

#include <algorithm>
#include <wx/wxsqlite3.h>

TextRows ReadPrototypeRows(wxSQLite3Database& yearDb) {
    TextRows rows(4);
    // The order of the selected columns must match PrototypeColumn, whose values index them.
    wxSQLite3ResultSet rs =
        yearDb.ExecuteQuery("SELECT Tier, Instrument, Categorie, Banque FROM MouvementsType ORDER BY Tier");
    rows.ReadAll(yearDb, rs);
    return rows;
}

PrototypeRow PrototypeOfRow(const TextRows& rows, size_t row) {
    return PrototypeRow{rows.Text(row, kPrototypeThirdParty), rows.Text(row, kPrototypeInstrument),
                        rows.Text(row, kPrototypeCategory), rows.Text(row, kPrototypeBank)};
}

int DeletePrototype(wxSQLite3Database& yearDb, const wxString& thirdParty) {
    WriteTransaction transaction(yearDb);
    wxSQLite3Statement st = yearDb.PrepareStatement("DELETE FROM MouvementsType WHERE Tier = ?");
    st.Bind(1, thirdParty);
    // Zero when no prototype has that name; the transaction is committed all the same.
    const int deleted = st.ExecuteUpdate();
    transaction.Commit();
    return deleted;
}

int FirstRowOfLetter(const TextRows& rows, wxChar letter) {
    const wxString wanted = wxString(letter).Upper();
    for (size_t i = 0; i < rows.size(); ++i) {
        const wxUniChar initial = rows.Initial(i, kPrototypeThirdParty);
        if (initial != 0 && wxString(initial).Upper() == wanted) return static_cast<int>(i);
    }
    return -1;
}

void LoadPrototypeLists(wxSQLite3Database& yearDb, wxArrayString& thirdParties, wxArrayString& instruments,
                        wxArrayString& categories, wxArrayString& banks) {
    // Read before any list is touched: if the query throws, the lists keep their former entries.
    const TextRows rows = ReadPrototypeRows(yearDb);
    // Room for every row at once: grown one row at a time, the arrays copy their strings again
    // and again, which made this reload several times slower than the query.
    for (wxArrayString* list : {&thirdParties, &instruments, &categories, &banks}) {
        list->clear();
        list->Alloc(rows.size());
    }
    for (size_t row = 0; row < rows.size(); ++row) {
        // A row without a third party is skipped in all four lists, so one index still means the
        // same prototype in each.
        if (rows.Bytes(row, kPrototypeThirdParty).empty()) continue;
        thirdParties.Add(rows.Text(row, kPrototypeThirdParty));
        instruments.Add(rows.Text(row, kPrototypeInstrument));
        categories.Add(rows.Text(row, kPrototypeCategory));
        banks.Add(rows.Text(row, kPrototypeBank));
    }
}
