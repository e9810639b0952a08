/*
 * Recomputes, from the share operations in the yearly files, the figures that Titres keeps for the
 * shares, and loads the shares held from Titres into parallel lists. Both recounts follow one
 * order: they read the names from Titres, go through the yearly files, gather the figures in
 * memory by position, and write them back in a single transaction. The loader takes the quantities
 * as stored, so it must run after a recount to show its result.
 */
#include "datastore/HeldShares.h"
#include "common/DatabaseOpening.h"

#include "common/BookFiles.h"
#include "common/ShareHoldings.h"
#include "common/DatabaseHelpers.h"
#include "common/WriteTransaction.h"
#include "datastore/RowReader.h"

#include <set>
#include <unordered_map>
#include <wx/filename.h>
#include <wx/hashmap.h>
#include <wx/wxsqlite3.h>

namespace {

// The names of the shares the years' operations hold that the list lacks, in name order.
wxArrayString SharesNotListed(const wxArrayString& yearFiles, const wxString& dataFolderName,
                              const wxArrayString& listed) {
    // The set `missing` sorts the names and keeps a share found in several years only once, since
    // DISTINCT works within one file.
    std::set<wxString> known(listed.begin(), listed.end()), missing;
    for (const wxString& path : yearFiles) {
        if (!IsBookYearFile(path, dataFolderName)) continue;
        wxSQLite3Database year;
        OpenDatabase(year, path, WXSQLITE_OPEN_READONLY);
        // Blank and NULL names are left out, as they would otherwise become a nameless row in
        // Titres.
        wxSQLite3ResultSet rs =
            year.ExecuteQuery("SELECT DISTINCT Titre FROM MouvementsTitres WHERE IFNULL(Titre, '') != ''");
        while (rs.NextRow())
            if (!known.count(rs.GetAsString(0))) missing.insert(rs.GetAsString(0));
    }
    wxArrayString names;
    for (const wxString& name : missing)
        names.Add(name);
    return names;
}

// Adds the shares to Titres as a share the user has not described yet: its name as the operations
// store it, no ISIN code, no exchange, the principal currency.
void AddListedShares(wxSQLite3Database& generalDb, const wxArrayString& names) {
    wxString currency;
    if (ColumnExists(generalDb, "Preferences", "PrincipalCurrency")) {
        wxSQLite3ResultSet rs = generalDb.ExecuteQuery("SELECT PrincipalCurrency FROM Preferences");
        if (rs.NextRow()) currency = rs.GetAsString(0);
    }
    // The two texts grow in step, so that each column has its value. With every optional column
    // present they end as "Nom, CodeISIN, CodeExch, Bourse, Devise" and "?1, '', '', '', ?2"; the
    // numbered parameters keep the name at 1 and the currency at 2 whichever columns exist.
    wxString columns = "Nom", values = "?1";
    for (const char* column : {"CodeISIN", "CodeExch", "Bourse"})
        if (ColumnExists(generalDb, "Titres", column)) {
            columns << ", " << column;
            values << ", ''";
        }
    const bool hasCurrency = ColumnExists(generalDb, "Titres", "Devise");
    if (hasCurrency) {
        columns << ", Devise";
        values << ", ?2";
    }
    wxSQLite3Statement st =
        generalDb.PrepareStatement("INSERT INTO Titres (" + columns + ") VALUES (" + values + ")");
    for (const wxString& name : names) {
        st.Reset();
        st.Bind(1, name);
        // Without Devise the statement has no second parameter, and binding one would throw.
        if (hasCurrency) st.Bind(2, currency);
        st.ExecuteUpdate();
    }
}

} // namespace

void HeldShareLists::Clear() {
    HeldNames.clear();
    HeldExchanges.clear();
    HeldIsinCodes.clear();
    HeldExchangeCodes.clear();
    HeldQuotes.clear();
    HeldCurrencies.clear();
    HeldQuoteDates.clear();
    HeldQuantities.clear();
    HeldAverageCosts.clear();
    HeldCount = 0;
}

void LoadHeldShares(wxSQLite3Database& generalDb, HeldShareLists& held) {
    wxSQLite3ResultSet rs = generalDb.ExecuteQuery("SELECT * FROM Titres WHERE Nombre > '0'");
    RowReader row(rs);
    // Emptied only once the query has been accepted, so a failing SELECT leaves the former lists
    // as they were.
    held.Clear();
    while (rs.NextRow()) {
        held.HeldNames.Add(row.Text("Nom"));
        held.HeldExchanges.Add(row.Text("Bourse"));
        held.HeldIsinCodes.Add(row.Text("CodeISIN"));
        held.HeldExchangeCodes.Add(row.Text("CodeExch"));
        held.HeldQuantities.push_back(row.Int("Nombre", 0));
        held.HeldAverageCosts.Add(row.Text("PAMP"));
        // Quotes and their dates get an empty entry, to keep position i on the same share in every
        // list.
        held.HeldQuotes.Add(wxString());
        held.HeldQuoteDates.Add(wxString());
        held.HeldCurrencies.Add(row.Text("Devise"));
        ++held.HeldCount;
    }
}

void RecountShareHoldings(wxSQLite3Database& generalDb, const wxArrayString& databaseFiles,
                          const wxString& dataFolderName) {
    wxArrayString names;
    {
        wxSQLite3ResultSet rs = generalDb.ExecuteQuery("SELECT Nom FROM Titres");
        while (rs.NextRow())
            names.Add(rs.GetString(0));
    }
    std::unordered_map<wxString, size_t, wxStringHash, wxStringEqual> index;
    for (size_t i = 0; i < names.size(); ++i)
        index.emplace(names[i], i);
    // A share without any operation keeps 0 here, which the update then writes over its former
    // quantity.
    std::vector<long long> totals(names.size(), 0);

    for (const wxString& path : databaseFiles) {
        if (!IsBookYearFile(path, dataFolderName)) continue;
        wxSQLite3Database year;
        OpenDatabase(year, path, WXSQLITE_OPEN_READONLY);
        wxSQLite3ResultSet rs = year.ExecuteQuery("SELECT Titre, Nombre FROM MouvementsTitres");
        while (rs.NextRow()) {
            // Quantities add up with their sign across the years: 10 in one file and -4 in another
            // give 6. An operation on a share that Titres lacks is ignored here, whereas
            // RecountHoldingsAndAverages adds that share.
            auto found = index.find(rs.GetString(0));
            if (found != index.end()) totals[found->second] += rs.GetInt(1);
        }
    }

    // Opened after the last yearly file is read: a year that cannot be read throws before Titres
    // is touched.
    WriteTransaction tr(generalDb);
    wxSQLite3Statement st = generalDb.PrepareStatement("UPDATE Titres SET Nombre = ? WHERE Nom = ?");
    for (size_t i = 0; i < names.size(); ++i) {
        st.Bind(1, wxLongLong(totals[i]));
        st.Bind(2, names[i]);
        st.ExecuteUpdate();
        st.Reset();
    }
    st.Finalize();
    tr.Commit();
}

void RecountHoldingsAndAverages(wxSQLite3Database& generalDb, const wxArrayString& databaseFiles,
                                const wxString& dataFolderName, const wxArrayString& leftOut) {
    // A file of no byte (an interrupted creation) holds no operation, and no table to read them from;
    // nor does a year gone from the folder since it was listed.
    wxArrayString counted;
    for (const wxString& path : databaseFiles)
        if (leftOut.Index(path) == wxNOT_FOUND && wxFileName::FileExists(path) &&
            wxFileName::GetSize(path) != 0)
            counted.Add(path);
    if (!ColumnExists(generalDb, "Titres", "NombrePamp")) {
        RecountShareHoldings(generalDb, counted, dataFolderName);
        return;
    }
    wxArrayString shares, averages;
    {
        wxSQLite3ResultSet rs = generalDb.ExecuteQuery("SELECT Nom, PAMP FROM Titres ORDER BY Nom");
        while (rs.NextRow()) {
            shares.Add(rs.GetString(0));
            averages.Add(rs.GetAsString(1));
        }
    }
    // A share that only a year entering the book holds (a year put back from before the share left
    // the list, or copied from another folder) is held all the same: it joins the list, to be
    // completed there by the user.
    const wxArrayString added = SharesNotListed(counted, dataFolderName, shares);
    // Appended after the sorted names, with an empty average at the same index so that both lists
    // stay paired.
    for (const wxString& name : added) {
        shares.Add(name);
        averages.Add(wxString());
    }
    std::vector<int> quantities, bought;
    std::vector<double> costs;
    ComputeShareHoldingsAllYears(counted, shares, dataFolderName, quantities, bought, costs, averages);

    WriteTransaction tr(generalDb);
    // The rows must exist before the updates below, which match on Nom and would change nothing
    // for a share not yet inserted; the insertion itself sets no quantity.
    if (!added.empty()) AddListedShares(generalDb, added);
    wxSQLite3Statement st =
        generalDb.PrepareStatement("UPDATE Titres SET Nombre = ?, NombrePamp = ?, PAMP = ? WHERE Nom = ?");
    for (size_t i = 0; i < shares.size(); ++i) {
        st.Bind(1, quantities[i]);
        st.Bind(2, bought[i]);
        // An empty average is stored as NULL, not as an empty text.
        if (averages[i].empty())
            st.BindNull(3);
        else
            st.Bind(3, averages[i]);
        st.Bind(4, shares[i]);
        st.ExecuteUpdate();
        st.Reset();
    }
    st.Finalize();
    tr.Commit();
}
