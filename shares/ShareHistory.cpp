/*
 * Builds the share reports from the yearly database files, which are opened read only, one after
 * the other, in sorted path order. One pass collects the distinct share accounts; the other turns
 * each share operation into a row of display texts. That second pass also keeps a running average
 * cost for the listed shares, in two arrays indexed by the share's place in the list. The arrays
 * carry over from one file to the next, so the result depends on the order of the files.
 */
#include "shares/ShareHistory.h"
#include "common/DatabaseOpening.h"

#include "common/Amounts.h"
#include "common/BookFiles.h"
#include "common/Dates.h"
#include "common/ShareHoldings.h"

#include <unordered_map>
#include <wx/hashmap.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

namespace {

// The sort compares whole paths as text, so the order of the years rests on how the files are
// named.
wxArrayString SortedYearFiles(const wxArrayString& databaseFiles, const wxString& dataFolderName) {
    wxArrayString files;
    for (const wxString& path : databaseFiles)
        if (IsBookYearFile(path, dataFolderName)) files.Add(path);
    files.Sort();
    return files;
}

// Opens a yearly file for reading; false when it cannot be opened or lacks the table.
bool OpenYearFile(wxSQLite3Database& db, const wxString& path, const char* table) {
    // Silences wxWidgets' own log messages while the file is tried; the caller learns of a failure
    // from the result alone.
    wxLogNull quiet;
    try {
        OpenDatabase(db, path, WXSQLITE_OPEN_READONLY);
        return db.TableExists(table);
    } catch (const wxSQLite3Exception&) {
        return false;
    }
}

wxString Translated(const wxString& text) {
    return text.empty() ? text : wxGetTranslation(text);
}

} // namespace

wxArrayString ShareAccountsOverYears(const wxArrayString& databaseFiles, const wxString& dataFolderName) {
    wxArrayString accounts;
    for (const wxString& path : SortedYearFiles(databaseFiles, dataFolderName)) {
        wxSQLite3Database db;
        if (!OpenYearFile(db, path, "TousLesComptes")) continue;
        wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Compte FROM TousLesComptes WHERE Type = 'Stocks'");
        while (rs.NextRow()) {
            const wxString name = rs.GetString(0);
            // The search takes case into account, so names that differ only in case stay separate
            // accounts.
            if (accounts.Index(name, true) == wxNOT_FOUND) accounts.Add(name);
        }
    }
    return accounts;
}

ShareHistory LoadShareHistory(const wxArrayString& databaseFiles, const wxString& dataFolderName,
                              const wxString& account, bool allAccounts, const wxArrayString& shareNames,
                              bool comma) {
    // Leads from a share's name to its slot in the two running arrays. When a name is listed
    // twice, emplace keeps the first slot.
    std::unordered_map<wxString, size_t, wxStringHash, wxStringEqual> index;
    for (size_t i = 0; i < shareNames.size(); ++i)
        index.emplace(shareNames[i], i);
    std::vector<double> runningCost(shareNames.size(), 0.0);
    std::vector<long long> runningQuantity(shareNames.size(), 0);

    ShareHistory history;
    const wxString sql =
        "SELECT DateOperation, Titre, Nombre, Cours, Operation, CoutTitres, Frais, Categorie, "
        "Rapprochement, Dividends, Note, Ordinal FROM MouvementsTitres" +
        wxString(allAccounts ? "" : " WHERE Compte = ?") + " ORDER BY Ordinal";
    for (const wxString& path : SortedYearFiles(databaseFiles, dataFolderName)) {
        wxSQLite3Database db;
        if (!OpenYearFile(db, path, "MouvementsTitres")) {
            history.skippedFiles.Add(path);
            continue;
        }
        wxSQLite3Statement st = db.PrepareStatement(sql);
        // The placeholder is in the statement only when one account is asked for, so the bind
        // hangs on the same condition.
        if (!allAccounts) st.Bind(1, account);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        while (rs.NextRow()) {
            ShareHistoryRow row;
            auto& c = row.cells;
            const wxString share = rs.GetString(1);
            const wxString operation = rs.GetString(4);
            const long long quantity = rs.GetInt64(2).GetValue();
            c[0] = IsoToDisplayDate(rs.GetString(0), 1);
            c[1] = share;
            if (operation != "Dividends") c[2] = wxString::Format("%lld", quantity);
            c[3] = QuoteText(rs.GetString(3), comma);
            c[4] = Translated(operation);
            c[5] = CentsTextToAmountText(wxString::Format("%lld", rs.GetInt64(5).GetValue()), comma);
            c[6] = CentsTextToAmountText(wxString::Format("%lld", rs.GetInt64(6).GetValue()), comma);
            c[7] = Translated(rs.GetString(7));
            c[8] = rs.GetString(8);
            // A missing or empty dividend stays a blank cell, while a stored 0 is still formatted
            // as an amount.
            c[9] = rs.IsNull(9) || rs.GetString(9).empty()
                       ? wxString()
                       : CentsTextToAmountText(wxString::Format("%lld", rs.GetInt64(9).GetValue()), comma);
            c[10] = rs.GetString(10);
            // Only these two operations move the average. The other rows leave both arrays alone,
            // so the running quantity counts shares acquired, not shares still held.
            if (operation == "Buy" || operation == "No-cost shares addition") {
                auto found = index.find(share);
                if (found != index.end()) {
                    const size_t k = found->second;
                    const long long q = runningQuantity[k];
                    const long long total = q + quantity;
                    if (total != 0) {
                        // Cost, fees and running average are all in cents. With 10 shares at an
                        // average of 500, buying 10 more for 7000 with fees of 200 gives (10 * 500
                        // + 7000 + 200) / 20 = 610, handed to PriceText as 6.10. A total of 0 is
                        // kept out above, as it would divide by zero.
                        const double cost = (static_cast<double>(q) * runningCost[k] +
                                             static_cast<double>(rs.GetInt64(5).GetValue()) +
                                             static_cast<double>(rs.GetInt64(6).GetValue())) /
                                            static_cast<double>(total);
                        runningCost[k] = cost;
                        runningQuantity[k] = total;
                        if (cost > 0) c[11] = PriceText(cost / 100.0, comma);
                    }
                }
            }
            history.rows.push_back(std::move(row));
        }
    }
    return history;
}
