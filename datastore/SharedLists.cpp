#include "datastore/SharedLists.h"

#include "datastore/RenamesAcrossYears.h"
#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "common/TextHelpers.h"
#include "common/WriteTransaction.h"

#include <set>
#include <vector>
#include <wx/filename.h>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

wxString CategoryRepairFailureText() {
    return wxString(
               _("Opening the year, the main categories missing for some sub-categories could not be added: "
                 "they are listed all the same, and a later opening adds them.")) +
           "\nLoad tables update categories failed";
}

namespace {

const char* const kInvestment = wxTRANSLATE("Investment");
const char* const kRevenues = wxTRANSLATE("Revenues");
const char* const kDividends = wxTRANSLATE("Dividends");

// Appends the first column of every row; NULL reads as an empty text.
void AppendColumn(wxSQLite3Database& db, const char* sql, wxArrayString& list) {
    wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
    while (rs.NextRow())
        list.Add(rs.GetAsString(0));
}

void LoadAccounts(wxSQLite3Database& db, SharedLists& lists) {
    lists.accountCount = 0;
    lists.accountNames.Clear();
    lists.accountTypes.Clear();
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Compte, Type FROM TousLesComptes ORDER BY Rank");
    while (rs.NextRow()) {
        lists.accountNames.Add(rs.GetAsString(0));
        lists.accountTypes.Add(rs.GetAsString(1));
        ++lists.accountCount;
    }
    lists.cashAccounts = ReadCashAccountNames(db, CashAccountOrder::ByRank);
    lists.shareAccounts.Clear();
    AppendColumn(db, "SELECT Compte FROM ComptesTitres ORDER BY Rank", lists.shareAccounts);
}

bool IsInvestmentCategory(const wxString& category) {
    const int colon = category.Find(':');
    const wxString main = colon == wxNOT_FOUND ? category : category.Left(colon);
    if (main == wxGetTranslation(kInvestment)) return true;
    return colon != wxNOT_FOUND && main == wxGetTranslation(kRevenues) &&
           category.Mid(colon + 1) == wxGetTranslation(kDividends);
}

// Main names that sub-categories use but no row holds, inserted into the list before their first
// sub-category.
std::vector<wxString> InsertMissingMains(wxArrayString& categories) {
    std::set<wxString> present(categories.begin(), categories.end());
    std::vector<wxString> added;
    wxString lastMain;
    for (size_t i = 0; i < categories.size(); ++i) {
        const wxString entry = categories[i];
        const int colon = entry.Find(':');
        if (colon == wxNOT_FOUND) {
            lastMain = entry;
            continue;
        }
        const wxString main = entry.Left(colon);
        if (main == lastMain) continue;
        lastMain = main;
        if (present.count(main)) continue;
        categories.Insert(main, i);
        present.insert(main);
        added.push_back(main);
        ++i; // back on the sub-category
    }
    return added;
}

void LoadCategories(wxSQLite3Database& db, SharedLists& lists, SharedListsLoadResult& result) {
    lists.investmentCategories.Clear();
    lists.categories.Clear();
    std::set<wxString> seen;
    {
        wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Categorie FROM Categories ORDER BY Categorie");
        while (rs.NextRow()) {
            const wxString category = rs.GetAsString(0);
            if (seen.insert(category).second) lists.categories.Add(category);
            if (IsInvestmentCategory(category)) lists.investmentCategories.Add(category);
        }
    }
    const std::vector<wxString> added = InsertMissingMains(lists.categories);
    if (added.empty()) return;
    lists.categories.Sort();
    try {
        // Only the missing rows: the others keep their VAT class and every other column.
        WriteTransaction tr(db);
        wxSQLite3Statement insert = db.PrepareStatement("INSERT INTO Categories (Categorie) VALUES (?)");
        for (const wxString& main : added) {
            insert.Bind(1, main);
            insert.ExecuteUpdate();
            insert.Reset();
        }
        insert.Finalize();
        tr.Commit();
    } catch (const wxSQLite3Exception& e) {
        result.categoryRepairFailed = true;
        result.error = FailureCause(e, db);
    }
}

void LoadThirdParties(wxSQLite3Database& db, SharedLists& lists) {
    wxArrayString& names = lists.thirdParties.Refilled();
    names.Clear();
    std::vector<wxString> stored;
    {
        wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Tier FROM Tiers ORDER BY Tier");
        while (rs.NextRow())
            stored.push_back(rs.GetAsString(0));
    }
    names.Alloc(stored.size());
    std::set<wxString> listed;
    std::vector<NameChange> repairs;
    // An account's name stands in Tiers after a QIF import of transfers ("[CCP]"): the transfers'
    // rows name the account by it, and a rename would part them from their account.
    const std::set<wxString> accounts(lists.accountNames.begin(), lists.accountNames.end());
    for (const wxString& name : stored) {
        const wxString normalised = accounts.count(name) ? name : RepairedThirdPartyName(name);
        if (normalised != name) repairs.push_back({name, normalised});
        if (listed.insert(normalised).second) names.Add(normalised);
    }
    if (!repairs.empty()) {
        // All names at once (an imported book may bring hundreds), each table read once. A rename
        // merges with a row that has the normalised name already, so two stored spellings of one
        // name end as one third party.
        WriteTransaction tr(db);
        RenameThirdPartiesInOpenYear(db, repairs);
        tr.Commit();
    }
    names.Sort();
}

void LoadGroups(wxSQLite3Database& db, SharedLists& lists) {
    lists.accountGroups.Clear();
    AppendColumn(db, "SELECT CompositeAccount FROM CompositeAccounts ORDER BY CompositeAccount",
                 lists.accountGroups);
    // In table order: the unique index would otherwise give them sorted.
    AppendColumn(db, "SELECT CompteConsolide FROM ComptesConsolides ORDER BY rowid", lists.accountGroups);
    lists.categoryGroups.Clear();
    AppendColumn(db, "SELECT CompositeCategorie FROM CompositeCategories ORDER BY CompositeCategorie",
                 lists.categoryGroups);
    lists.thirdPartyGroups.Clear();
    AppendColumn(db, "SELECT CompositeTier FROM CompositeTiers ORDER BY CompositeTier",
                 lists.thirdPartyGroups);
    lists.consolidatedAccounts.Clear();
    AppendColumn(db, "SELECT CompteConsolide FROM ComptesConsolides ORDER BY CompteConsolide",
                 lists.consolidatedAccounts);
}

// The general database's record of the yearly files whose third parties this version repaired, by
// file name, with the rules of spelling they were repaired under: a later version whose rules
// differ repairs them again.
const char* const kThirdPartiesSpelled = "ThirdPartiesSpelled";
constexpr int kSpellingRules = 1;

wxString YearFileName(const wxString& path) {
    return wxFileName(path).GetFullName();
}

bool IsSpelled(wxSQLite3Database& generalDb, const wxString& yearName) {
    if (!TableExists(generalDb, kThirdPartiesSpelled)) return false;
    wxSQLite3Statement st =
        generalDb.PrepareStatement(wxString("SELECT Rules FROM ") + kThirdPartiesSpelled + " WHERE Name = ?");
    st.Bind(1, yearName);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow() && rs.GetInt(0) == kSpellingRules;
}

void RecordSpelled(wxSQLite3Database& generalDb, const wxString& yearName) {
    WriteTransaction tr(generalDb);
    generalDb.ExecuteUpdate(wxString("CREATE TABLE IF NOT EXISTS ") + kThirdPartiesSpelled +
                            " (Name TEXT PRIMARY KEY, Rules INTEGER)");
    wxSQLite3Statement st = generalDb.PrepareStatement(wxString("INSERT OR REPLACE INTO ") +
                                                       kThirdPartiesSpelled + " (Name, Rules) VALUES (?, ?)");
    st.Bind(1, yearName);
    st.Bind(2, kSpellingRules);
    st.ExecuteUpdate();
    tr.Commit();
}

} // namespace

wxArrayString& OpenYearThirdParties::Of(wxSQLite3Database& yearDb) {
    if (m_read || !yearDb.IsOpen()) return m_names;
    m_names.Clear();
    // Room for every name at once: grown name by name, the array copies each name it holds again
    // at every step past a few thousand (about half the time of reading 20,000 names).
    m_names.Alloc(CountThirdParties(yearDb));
    {
        wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT Tier FROM Tiers ORDER BY Tier");
        while (rs.NextRow())
            m_names.Add(rs.GetAsString(0));
    }
    // The order a repairing load gives (character codes), which the column's order already is.
    SortIfUnsorted(m_names);
    m_read = true;
    return m_names;
}

wxArrayString OpenYearThirdParties::First(wxSQLite3Database& yearDb, size_t count) {
    wxArrayString first;
    if (m_read || !yearDb.IsOpen()) {
        for (size_t i = 0; i < count && i < m_names.size(); ++i)
            first.Add(m_names[i]);
        return first;
    }
    // The column's order is the list's (Of sorts only a list that would not be).
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT Tier FROM Tiers ORDER BY Tier LIMIT ?");
    st.Bind(1, static_cast<wxLongLong>(count));
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow())
        first.Add(rs.GetAsString(0));
    return first;
}

wxArrayString& OpenYearThirdParties::Refilled() {
    m_read = true;
    return m_names;
}

void OpenYearThirdParties::Forget() {
    m_read = false;
    m_names.Clear();
}

SharedListsLoadResult LoadSharedLists(wxSQLite3Database& yearDb, SharedLists& lists,
                                      ThirdPartySpelling spelling) {
    SharedListsLoadResult result;
    LoadAccounts(yearDb, lists);
    LoadCategories(yearDb, lists, result);
    if (spelling == ThirdPartySpelling::Repair)
        LoadThirdParties(yearDb, lists);
    else
        lists.thirdParties.Forget();
    LoadGroups(yearDb, lists);
    return result;
}

SharedListsLoadResult LoadSharedListsOfOpenYear(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                                SharedLists& lists) {
    const wxString yearName = YearFileName(MainFileOf(yearDb));
    bool spelled = false;
    try {
        spelled = generalDb.IsOpen() && IsSpelled(generalDb, yearName);
    } catch (const wxSQLite3Exception&) {
        // Unread: the names are repaired, as at a first opening.
    }
    const SharedListsLoadResult result =
        LoadSharedLists(yearDb, lists, spelled ? ThirdPartySpelling::AsStored : ThirdPartySpelling::Repair);
    if (!spelled && generalDb.IsOpen()) {
        try {
            RecordSpelled(generalDb, yearName);
        } catch (const wxSQLite3Exception&) {
            // Not recorded: the next opening repairs the names again, and finds nothing to change.
        }
    }
    return result;
}

bool ForgetThirdPartiesSpelled(wxSQLite3Database& generalDb, const wxArrayString& yearPaths) {
    if (yearPaths.empty()) return true;
    try {
        if (!TableExists(generalDb, kThirdPartiesSpelled)) return true;
        WriteTransaction tr(generalDb);
        wxSQLite3Statement st =
            generalDb.PrepareStatement(wxString("DELETE FROM ") + kThirdPartiesSpelled + " WHERE Name = ?");
        for (const wxString& path : yearPaths) {
            st.Reset();
            st.Bind(1, YearFileName(path));
            st.ExecuteUpdate();
        }
        tr.Commit();
        return true;
    } catch (const wxSQLite3Exception&) {
        return false;
    }
}

size_t CountThirdParties(wxSQLite3Database& yearDb) {
    return static_cast<size_t>(yearDb.ExecuteScalar("SELECT COUNT(*) FROM Tiers"));
}

wxArrayString ReadCashAccountNames(wxSQLite3Database& yearDb, CashAccountOrder order) {
    wxArrayString names;
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery(order == CashAccountOrder::ByRank
                                                    ? "SELECT Compte FROM ComptesCourants ORDER BY Rank"
                                                    : "SELECT Compte FROM ComptesCourants");
    while (rs.NextRow())
        names.Add(rs.GetAsString(0));
    return names;
}
