/*
 * Totals what the yearly databases record about a list of shares, opening one file at a time and
 * walking its MouvementsTitres rows. Both public functions first turn the list into a map from
 * name to position, so a row finds its slot in the result vectors without a search through the
 * list. ComputeShareHoldingsAllYears starts from zero and carries a running average from file to
 * file; SumShareQuantitiesOverYears filters on one account and adds to what the caller passed.
 */
#include "common/ShareHoldings.h"
#include "common/BookFiles.h"
#include "common/DatabaseOpening.h"

#include <unordered_map>
#include <wx/hashmap.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

// Share name -> its first index in the list (the first equal name wins).
using ShareIndex = std::unordered_map<wxString, size_t, wxStringHash, wxStringEqual>;

// emplace leaves an existing key alone: for the list A, B, A the map holds A at 0 and B at 1, so
// the rows of A count in entry 0 and entry 2 gets nothing from them.
ShareIndex IndexShares(const wxArrayString& shares) {
    ShareIndex index;
    for (size_t i = 0; i < shares.size(); ++i) index.emplace(shares[i], i);
    return index;
}

// The yearly files are only read: opened without the create flag, so a missing one is an error.
void OpenForReading(wxSQLite3Database& db, const wxString& path) {
    OpenDatabase(db, path, WXSQLITE_OPEN_READONLY);
}

} // namespace

void ComputeShareHoldingsAllYears(const wxArrayString& databaseFiles, const wxArrayString& shares,
                                  const wxString& dataFolderName, std::vector<int>& quantities,
                                  std::vector<int>& boughtQuantities, std::vector<double>& costs,
                                  wxArrayString& averagePrices) {
    const size_t count = shares.size();
    quantities.assign(count, 0);
    boughtQuantities.assign(count, 0);
    costs.assign(count, 0.0);
    // The averages are built as numbers in currency units and become text after the last file, for
    // the shares flagged in averaged; the others keep the caller's text.
    std::vector<double> runningAverage(count, 0.0);
    std::vector<bool> averaged(count, false);
    if (averagePrices.size() < count) averagePrices.resize(count);
    const ShareIndex index = IndexShares(shares);

    for (const wxString& path : databaseFiles) {
        if (!IsBookYearFile(path, dataFolderName)) continue;
        wxSQLite3Database db;
        OpenForReading(db, path);
        wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Titre, Nombre, Operation, CoutTitres, Frais FROM "
                                                "MouvementsTitres ORDER BY DateOperation");
        while (rs.NextRow()) {
            auto found = index.find(rs.GetString(0));
            if (found == index.end()) continue;
            const size_t i = found->second;
            const int n = rs.GetInt(1);
            const wxString op = rs.GetString(2);
            if (op == "Buy" || op == "No-cost shares addition") {
                // The fees stay out of costs, while the average below includes them.
                costs[i] += rs.GetDouble(3);
                const double b = boughtQuantities[i];
                // A buy that brings the bought quantity to zero has no average: keep the previous one.
                if (b + n != 0) {
                    // Cost and fees are in cents, the average in currency units, hence the factors
                    // of 100. Buying 10 for 1000 cents in all gives 1000 / 10 / 100 = 1.00; 10
                    // more for 3000 cents give (3000 + 1.00 * 100 * 10) / 20 / 100 = 2.00.
                    const double cost = static_cast<double>(rs.GetInt64(3).GetValue()) +
                                        static_cast<double>(rs.GetInt64(4).GetValue());
                    runningAverage[i] = (cost + runningAverage[i] * 100.0 * b) / (b + n) / 100.0;
                    averaged[i] = true;
                }
                boughtQuantities[i] += n;
            }
            // Added whatever the operation is: sales and withdrawals are stored with a negative
            // quantity, so they lower the holding but leave the bought quantity and the average
            // alone.
            quantities[i] += n;
        }
    }
    // Written without regard to the locale: the text is stored as a number.
    for (size_t i = 0; i < count; ++i)
        if (averaged[i]) averagePrices[i] = wxString::FromCDouble(runningAverage[i], 6);
}

void SumShareQuantitiesOverYears(const wxArrayString& databaseFiles, const wxString& account,
                                 const wxArrayString& shares, const wxString& dataFolderName,
                                 std::vector<int>& sums) {
    // The list is lengthened if too short but never cleared, so sums already in it are added to.
    if (sums.size() < shares.size()) sums.resize(shares.size(), 0);
    const ShareIndex index = IndexShares(shares);
    for (const wxString& path : databaseFiles) {
        if (!IsBookYearFile(path, dataFolderName)) continue;
        wxSQLite3Database db;
        OpenForReading(db, path);
        wxSQLite3Statement st =
            db.PrepareStatement("SELECT Titre, Nombre FROM MouvementsTitres WHERE Compte = ?");
        st.Bind(1, account);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        while (rs.NextRow()) {
            auto found = index.find(rs.GetString(0));
            if (found != index.end()) sums[found->second] += rs.GetInt(1);
        }
    }
}
