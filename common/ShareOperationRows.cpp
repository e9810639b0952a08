#include "common/ShareOperationRows.h"

#include "common/DatabaseHelpers.h"
#include "common/TextHelpers.h"

#include <algorithm>
#include <map>
#include <wx/wxsqlite3.h>

const char* const kShareOperationColumns =
    "Ordinal, Compte, DateOperation, Operation, Titre, Nombre, CoutTitres, "
    "Frais, Cours, Categorie, Rapprochement, Note, Dividends";

ShareOperationRow ShareOperationRowAt(wxSQLite3ResultSet& rs) {
    ShareOperationRow row;
    wxString* values[] = {&row.ordinal,  &row.compte,    &row.dateOperation, &row.operation,
                          &row.titre,    &row.nombre,    &row.coutTitres,    &row.frais,
                          &row.cours,    &row.categorie, &row.rapprochement, &row.note,
                          &row.dividends};
    for (int i = 0; i < kShareOperationColumnCount; ++i)
        *values[i] = rs.IsNull(i) ? wxString() : rs.GetAsString(i);
    return row;
}

std::vector<CashTwinNoteRewrite> CashTwinsNamingAnEarlierShareName(wxSQLite3Database& yearDb) {
    std::vector<CashTwinNoteRewrite> rewrites;
    if (!ColumnExists(yearDb, "ComptesTitres", "CompteAssocie")) return rewrites;
    // The cash rows of the associated accounts on the days of share operations, by account, day and
    // amount, each list in the order of the rows' numbers (the order the deletion takes them in).
    struct CashRow {
        wxString ordinal, note;
        bool taken = false;
    };
    std::map<wxString, std::vector<CashRow>> cashRows;
    const auto key = [](const wxString& account, const wxString& date, long long amount) {
        return account + '\t' + date + '\t' + wxString::Format("%lld", amount);
    };
    {
        // Through the index of account and day: a year's statement rows are never read whole.
        wxSQLite3ResultSet rs = yearDb.ExecuteQuery(
            "SELECT DISTINCT m.Ordinal, m.Compte, m.DateOperation, m.Montant, m.Note FROM MouvementsTitres t JOIN "
            "ComptesTitres c ON c.Compte = t.Compte JOIN Mouvements m ON m.Compte = c.CompteAssocie AND "
            "m.DateOperation = t.DateOperation WHERE m.Montant IS NOT NULL ORDER BY m.Ordinal");
        while (rs.NextRow())
            cashRows[key(rs.GetAsString(1), rs.GetAsString(2), rs.GetInt64(3).GetValue())].push_back(
                {rs.GetAsString(0), rs.IsNull(4) ? wxString() : rs.GetAsString(4)});
    }
    if (cashRows.empty()) return rewrites;
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery(
        "SELECT " + wxString(kShareOperationColumns) +
        ", (SELECT CompteAssocie FROM ComptesTitres c WHERE c.Compte = MouvementsTitres.Compte) FROM "
        "MouvementsTitres ORDER BY Ordinal");
    while (rs.NextRow()) {
        const ShareOperationRow row = ShareOperationRowAt(rs);
        if (!HasCashTwin(ShareOperationKindOf(row.operation)) || rs.IsNull(kShareOperationColumnCount))
            continue;
        const auto found = cashRows.find(
            key(rs.GetAsString(kShareOperationColumnCount), row.dateOperation, CashTwinAmount(row)));
        if (found == cashRows.end()) continue;
        const wxString note = CashTwinNote(row);
        // Each operation has one twin: a row already found for another operation is not its twin.
        std::vector<CashRow>& rows = found->second;
        auto twin = std::find_if(rows.begin(), rows.end(),
                                 [&](const CashRow& cash) { return !cash.taken && cash.note == note; });
        if (twin == rows.end()) {
            twin = std::find_if(rows.begin(), rows.end(), [&](const CashRow& cash) {
                return !cash.taken && cash.note != note && UpperCased(cash.note) == note;
            });
            if (twin == rows.end()) continue;
            rewrites.push_back({twin->ordinal, note});
        }
        twin->taken = true;
    }
    return rewrites;
}

