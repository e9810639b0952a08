#include "entry/PrototypeList.h"

#include "common/DatabaseHelpers.h"
#include "common/WriteTransaction.h"

#include <algorithm>
#include <wx/wxsqlite3.h>

std::vector<PrototypeRow> ReadPrototypeRows(wxSQLite3Database& yearDb) {
    std::vector<PrototypeRow> rows;
    // Growing, the vector copies every string it holds (wxString is not moved): room first.
    rows.reserve(size_t(std::max(0, yearDb.ExecuteScalar("SELECT COUNT(*) FROM MouvementsType"))));
    wxSQLite3ResultSet rs =
        yearDb.ExecuteQuery("SELECT Tier, Instrument, Categorie, Banque FROM MouvementsType ORDER BY Tier");
    while (rs.NextRow()) {
        // Each text written in its place: a row built aside would be copied in, text by text.
        PrototypeRow& row = rows.emplace_back();
        ColumnTextInto(rs, 0, row.thirdParty);
        ColumnTextInto(rs, 1, row.instrument);
        ColumnTextInto(rs, 2, row.category);
        ColumnTextInto(rs, 3, row.bank);
    }
    return rows;
}

int DeletePrototype(wxSQLite3Database& yearDb, const wxString& thirdParty) {
    WriteTransaction transaction(yearDb);
    wxSQLite3Statement st = yearDb.PrepareStatement("DELETE FROM MouvementsType WHERE Tier = ?");
    st.Bind(1, thirdParty);
    const int deleted = st.ExecuteUpdate();
    transaction.Commit();
    return deleted;
}

int FirstRowOfLetter(const std::vector<PrototypeRow>& rows, wxChar letter) {
    const wxString wanted = wxString(letter).Upper();
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].thirdParty.empty() && rows[i].thirdParty.Left(1).Upper() == wanted)
            return static_cast<int>(i);
    return -1;
}
