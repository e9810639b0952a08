#include "common/ShareOperationRows.h"

#include "common/DatabaseHelpers.h"
#include "common/TextHelpers.h"

#include <algorithm>
#include <map>
#include <set>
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

std::vector<StoredShareOperation> ReadStoredShareOperations(wxSQLite3Database& yearDb) {
    // The share accounts' associated accounts: a few rows, read once rather than looked up per operation.
    std::map<wxString, wxString> associated;
    if (ColumnExists(yearDb, "ComptesTitres", "CompteAssocie")) {
        wxSQLite3ResultSet rs = yearDb.ExecuteQuery(
            "SELECT Compte, CompteAssocie FROM ComptesTitres WHERE CompteAssocie IS NOT NULL");
        while (rs.NextRow())
            associated.emplace(rs.GetAsString(0), rs.GetAsString(1));
    }
    std::vector<StoredShareOperation> operations;
    wxSQLite3ResultSet rs =
        yearDb.ExecuteQuery("SELECT " + wxString(kShareOperationColumns) +
                            ", Dividends IS NULL, Note IS NULL FROM MouvementsTitres ORDER BY "
                            "Ordinal");
    while (rs.NextRow()) {
        StoredShareOperation operation;
        operation.row = ShareOperationRowAt(rs);
        operation.dividendsNull = rs.GetInt(kShareOperationColumnCount) != 0;
        operation.noteNull = rs.GetInt(kShareOperationColumnCount + 1) != 0;
        const auto account = associated.find(operation.row.compte);
        if (account != associated.end()) operation.associatedAccount = account->second;
        operations.push_back(std::move(operation));
    }
    return operations;
}

std::vector<CashTwinNoteRewrite> CashTwinsNamingAnEarlierShareName(wxSQLite3Database& yearDb) {
    return CashTwinsNamingAnEarlierShareName(yearDb, ReadStoredShareOperations(yearDb));
}

std::vector<CashTwinNoteRewrite>
CashTwinsNamingAnEarlierShareName(wxSQLite3Database& yearDb,
                                  const std::vector<StoredShareOperation>& operations) {
    std::vector<CashTwinNoteRewrite> rewrites;
    // The cash rows of the associated accounts on the days of operations that have a twin, by account,
    // day and amount, each list in the order of the rows' numbers (the order the deletion takes them in).
    struct CashRow {
        wxString ordinal, note;
        bool taken = false;
    };
    std::map<wxString, std::vector<CashRow>> cashRows;
    const auto key = [](const wxString& account, const wxString& date, long long amount) {
        return account + '\t' + date + '\t' + wxString::Format("%lld", amount);
    };
    std::set<std::pair<wxString, wxString>> days;
    for (const StoredShareOperation& operation : operations)
        if (!operation.associatedAccount.empty() &&
            HasCashTwin(ShareOperationKindOf(operation.row.operation)))
            days.emplace(operation.associatedAccount, operation.row.dateOperation);
    if (days.empty()) return rewrites;
    {
        // Each account and day through the index of account and day: the year's statement rows are
        // never read whole, nor once per operation.
        wxSQLite3Statement st = yearDb.PrepareStatement("SELECT Ordinal, Montant, Note FROM Mouvements WHERE "
                                                        "Compte = ? AND DateOperation = ? AND Montant IS "
                                                        "NOT NULL ORDER BY Ordinal");
        for (const auto& [account, date] : days) {
            st.Bind(1, account);
            st.Bind(2, date);
            {
                wxSQLite3ResultSet rs = st.ExecuteQuery();
                while (rs.NextRow())
                    cashRows[key(account, date, rs.GetInt64(1).GetValue())].push_back(
                        {rs.GetAsString(0), rs.IsNull(2) ? wxString() : rs.GetAsString(2)});
            }
            st.Reset();
        }
    }
    if (cashRows.empty()) return rewrites;
    for (const StoredShareOperation& operation : operations) {
        const ShareOperationRow& row = operation.row;
        if (operation.associatedAccount.empty() || !HasCashTwin(ShareOperationKindOf(row.operation)))
            continue;
        const auto found =
            cashRows.find(key(operation.associatedAccount, row.dateOperation, CashTwinAmount(row)));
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
