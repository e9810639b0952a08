/*
 * Ranks third parties by how often they occur, for a shortlist kept both in the MostUsedTiers
 * table and in the caller's array. A rebuild gathers candidates from last year's file and the open
 * year, adds up their counts, filters and sorts them, then writes the table, the array and finally
 * the month stamp in the general database. DecideShortlistAction tells from that stamp and the
 * sizes whether to rebuild or to load the stored rows. Removing an entry changes the table first,
 * then the array.
 */
#include "reference/MostUsedTiers.h"
#include "common/DatabaseOpening.h"

#include "common/TextHelpers.h"
#include "common/WriteTransaction.h"
#include "datastore/YearFiles.h"
#include "platform/Drives.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

struct Candidate {
    wxString name;
    // The sum over both years once AddCandidates has run on each file.
    long long count = 0;
};

// Counts all rows of a third party, credits included: one debit and nine credits give 10. The
// debit queries only choose who becomes a candidate.
std::map<wxString, long long> CountsPerThirdParty(wxSQLite3Database& db) {
    std::map<wxString, long long> counts;
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Tier, COUNT(Tier) FROM Mouvements GROUP BY Tier");
    while (rs.NextRow())
        if (!rs.IsNull(0)) counts[rs.GetString(0)] = rs.GetInt64(1).GetValue();
    return counts;
}

// Third parties with debits among the given rows, each once; the blank third party is none.
std::vector<wxString> DebitThirdParties(wxSQLite3Statement& st) {
    std::vector<wxString> names;
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow()) {
        const wxString name = rs.GetString(0, wxString());
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

std::set<wxString> StoredThirdParties(wxSQLite3Database& db) {
    std::set<wxString> names;
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Tier FROM Tiers");
    while (rs.NextRow())
        names.insert(rs.GetAsString(0));
    return names;
}

// Meant to be called once per file with the same `candidates` and `index`, which must stay in
// step: `index` gives a name's position in the vector. Three rows last year and four this year
// make one candidate with 7.
void AddCandidates(wxSQLite3Database& db, wxSQLite3Statement& debits, const std::set<wxString>& excluded,
                   std::vector<Candidate>& candidates, std::map<wxString, size_t>& index) {
    const std::map<wxString, long long> counts = CountsPerThirdParty(db);
    // A file not opened since its import still holds its third parties as the file gave them: each
    // counts under the name the opening stores (an account, the other side of a transfer, as is).
    const std::set<wxString> thirdParties = StoredThirdParties(db);
    for (const wxString& stored : DebitThirdParties(debits)) {
        const wxString name = thirdParties.count(stored) ? RepairedThirdPartyName(stored) : stored;
        if (excluded.count(name)) continue;
        // Counts are keyed by the stored name, so the lookup uses that one and not the repaired
        // name. Two spellings repaired to one name add up.
        const auto found = counts.find(stored);
        const long long count = found == counts.end() ? 0 : found->second;
        const auto known = index.find(name);
        if (known != index.end()) {
            candidates[known->second].count += count;
        } else {
            index[name] = candidates.size();
            candidates.push_back({name, count});
        }
    }
}

} // namespace

void RebuildMostUsedTiers(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                          const wxString& openYearFile, wxArrayString& shortlist, int month, int year,
                          bool* listWritten) {
    // Set before anything can throw, so the caller can tell a failed rebuild from a failed month
    // stamp.
    if (listWritten) *listWritten = false;
    std::set<wxString> excluded;
    {
        // Third parties with a pending debit are left out of the ranking altogether.
        wxSQLite3ResultSet rs =
            yearDb.ExecuteQuery("SELECT DISTINCT Tier FROM MouvementsEnAttente WHERE DebitCredit = 'D'");
        while (rs.NextRow())
            excluded.insert(rs.GetString(0, wxString()));
    }

    std::vector<Candidate> candidates;
    std::map<wxString, size_t> index;
    const wxString previous = PreviousYearFilePath(openYearFile);
    if (!previous.empty() && wxFileExists(previous)) {
        try {
            wxSQLite3Database previousDb;
            OpenDatabase(previousDb, previous, WXSQLITE_OPEN_READONLY);
            wxSQLite3Statement debits = previousDb.PrepareStatement(
                "SELECT DISTINCT Tier FROM Mouvements WHERE DebitCredit = 'D' AND DateOperation > ?");
            // Day "00" of the month: the whole month of last year counts.
            debits.Bind(1, wxString::Format("%d-%02d-00", year - 1, month));
            // The date only selects the names: for month 3 of 2024, those with a debit after
            // "2023-03-00". Their counts still cover the whole of last year's file.
            AddCandidates(previousDb, debits, excluded, candidates, index);
            debits.Finalize();
            previousDb.Close();
        } catch (const wxSQLite3Exception& e) {
            // Last year's file is damaged or short of the final format: its upgrade named it at the
            // opening, with what to do. The list is made of this year's rows meanwhile.
            if (IsLockedByAnotherProgram(e)) throw;
            // Drops what was gathered before the error. Both go together, as `index` would
            // otherwise point into an empty vector.
            candidates.clear();
            index.clear();
        }
    }
    wxSQLite3Statement debits =
        yearDb.PrepareStatement("SELECT DISTINCT Tier FROM Mouvements WHERE DebitCredit = 'D'");
    AddCandidates(yearDb, debits, excluded, candidates, index);
    debits.Finalize();

    // Runs after both files are added, so a third party too rare in either year can still qualify
    // by its sum.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [](const Candidate& c) { return c.count < kShortlistMinimumCount; }),
                     candidates.end());
    // Highest count first; equal counts go by name, which makes the order the same at each
    // rebuild.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.count != b.count ? a.count > b.count : a.name < b.name;
    });

    {
        WriteTransaction tr(yearDb);
        // Emptied and refilled in one transaction, so a failure brings the former rows back.
        yearDb.ExecuteUpdate("DELETE FROM MostUsedTiers");
        wxSQLite3Statement insert =
            yearDb.PrepareStatement("INSERT INTO MostUsedTiers (Tier, Count) VALUES (?, ?)");
        for (const Candidate& c : candidates) {
            // The counts descend, so the first one too small ends the loop. The array below has no
            // such limit and takes all the remaining candidates.
            if (c.count < kStoredShortlistMinimumCount) break;
            insert.Bind(1, c.name);
            insert.Bind(2, wxLongLong(c.count));
            insert.ExecuteUpdate();
            // A statement must be reset before it can be bound and run again.
            insert.Reset();
        }
        insert.Finalize();
        tr.Commit();
    }
    // Refilled in place: the transaction dialog holds a pointer to this list.
    shortlist.clear();
    for (const Candidate& c : candidates)
        shortlist.Add(c.name);
    if (listWritten) *listWritten = true;

    // The stamp is in another database and has its own transaction: if it fails, the new list
    // stays and the old month remains stored.
    WriteTransaction stampTr(generalDb);
    wxSQLite3Statement stamp = generalDb.PrepareStatement("UPDATE Versions SET LastShortlistUpdateMonth = ?");
    stamp.Bind(1, month);
    stamp.ExecuteUpdate();
    stamp.Finalize();
    stampTr.Commit();
}

// Gives 0 without a row or with a NULL month, which matches no month counted from 1.
int ReadLastShortlistUpdateMonth(wxSQLite3Database& generalDb) {
    wxSQLite3ResultSet rs = generalDb.ExecuteQuery("SELECT LastShortlistUpdateMonth FROM Versions");
    return rs.NextRow() ? rs.GetInt(0, 0) : 0;
}

bool HasStoredShortlist(wxSQLite3Database& yearDb) {
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT 1 FROM MostUsedTiers LIMIT 1");
    return rs.NextRow();
}

void LoadStoredShortlist(wxSQLite3Database& yearDb, wxArrayString& shortlist) {
    shortlist.clear();
    // The rowid follows the order of insertion, which brings back the ranking without sorting by
    // Count.
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT Tier FROM MostUsedTiers ORDER BY rowid");
    while (rs.NextRow())
        shortlist.Add(rs.GetString(0, wxString()));
}

// An empty table is rebuilt whatever the month. With stored month 3 and today 4, 50 third parties
// against 12 listed give RebuildAndTell; 10 against 12 give Load, as does an unchanged month.
ShortlistAction DecideShortlistAction(bool tableHasRows, int storedMonth, int todayMonth,
                                      size_t thirdPartyCount, size_t shortlistCount) {
    if (!tableHasRows) return ShortlistAction::Rebuild;
    if (storedMonth == todayMonth || thirdPartyCount <= shortlistCount) return ShortlistAction::Load;
    return ShortlistAction::RebuildAndTell;
}

void RemoveMostUsedTier(wxSQLite3Database& yearDb, wxArrayString& shortlist, const wxString& thirdParty) {
    WriteTransaction transaction(yearDb);
    wxSQLite3Statement st = yearDb.PrepareStatement("DELETE FROM MostUsedTiers WHERE Tier = ?");
    st.Bind(1, thirdParty);
    st.ExecuteUpdate();
    st.Finalize();
    transaction.Commit();
    // Looked up by exact name after the commit; a name that is not listed changes nothing here.
    const int at = shortlist.Index(thirdParty, true);
    if (at != wxNOT_FOUND) shortlist.RemoveAt(at);
}

bool DeleteMostUsedTier(wxSQLite3Database& yearDb, wxArrayString& shortlist, size_t index) {
    if (index >= shortlist.size()) return false;
    // Copied out of the list, since a reference into it would not survive the removal of the
    // entry.
    const wxString thirdParty = shortlist[index];
    RemoveMostUsedTier(yearDb, shortlist, thirdParty);
    return true;
}
