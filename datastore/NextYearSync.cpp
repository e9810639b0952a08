#include "datastore/NextYearSync.h"

#include "common/DatabaseOpening.h"
#include "common/WriteTransaction.h"
#include "datastore/AttachedYear.h"
#include "datastore/CarriedRows.h"
#include "datastore/YearFiles.h"
#include "datastore/MovementMove.h"
#include "datastore/YearSchema.h"

#include <memory>
#include <set>
#include <vector>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

namespace {

// How one reference table is brought over: rows whose key the next year lacks are inserted with all
// their columns, except those replaced by a fixed value or left to the schema's default.
struct ReferenceCopy {
    const char* table;
    const char* key;
    const char* order; // the order rows are inserted in
    std::vector<std::pair<const char*, const char*>> fixed;
    std::set<wxString> leftOut;
};

const std::vector<ReferenceCopy>& ReferenceCopies() {
    static const std::vector<ReferenceCopy> copies = {
        {"Instruments", "Instrument", "rowid", {}, {}},
        {"Categories", "Categorie", "Categorie", {}, {}},
        {"Tiers", "Tier", "Tier", {}, {}},
        // Opening balances come from New year/Generation.
        {"ComptesCourants", "Compte", "rowid", {{"SoldeInitial", "0"}, {"SoldeReel", "'N'"}}, {}},
        // A share account's valuation belongs to its year.
        {"ComptesTitres", "Compte", "rowid", {}, {"DerniereEvaluation", "DateDerniereEvaluationJJMMAAAA"}},
        {"MouvementsType", "Tier", "rowid", {}, {}},
        {"CompositeCategories", "CompositeCategorie", "CompositeCategorie", {}, {}},
        {"CompositeTiers", "CompositeTier", "CompositeTier", {}, {}},
    };
    return copies;
}

wxString InsertMissingSql(const ReferenceCopy& copy, const wxString& next) {
    wxString columns, values;
    for (const YearColumn& column : YearTableByName(copy.table).columns) {
        if (copy.leftOut.count(column.name)) continue;
        wxString value = "o." + QuotedName(column.name);
        for (const auto& f : copy.fixed)
            if (wxString(f.first) == column.name) value = f.second;
        if (!columns.empty()) {
            columns += ", ";
            values += ", ";
        }
        columns += QuotedName(column.name);
        values += value;
    }
    const wxString key = QuotedName(copy.key);
    return "INSERT INTO " + next + "." + copy.table + " (" + columns + ") SELECT " + values + " FROM main." +
           copy.table + " o WHERE NOT EXISTS (SELECT 1 FROM " + next + "." + copy.table + " n WHERE n." +
           key + " = o." + key + ") ORDER BY o." + copy.order;
}

// The list of all accounts: an account added to the next year must also be listed there, or it and
// its transactions would not be shown. Runs before the account tables are copied.
wxString InsertMissingAccountListSql(const wxString& next) {
    return "INSERT INTO " + next +
           ".TousLesComptes (Compte, Type, Rank, Currency) "
           "SELECT o.Compte, o.Type, o.Rank, o.Currency FROM main.TousLesComptes o "
           "WHERE NOT EXISTS (SELECT 1 FROM " +
           next +
           ".TousLesComptes n WHERE n.Compte = o.Compte) "
           "AND ((o.Compte IN (SELECT Compte FROM main.ComptesCourants) "
           "AND o.Compte NOT IN (SELECT Compte FROM " +
           next +
           ".ComptesCourants)) "
           "OR (o.Compte IN (SELECT Compte FROM main.ComptesTitres) "
           "AND o.Compte NOT IN (SELECT Compte FROM " +
           next + ".ComptesTitres))) ORDER BY o.rowid";
}

// The rows of the next year's pending table that hold every value of the open year's pending row
// numbered ?1 but its number and the validation date, which a move empties; the ledger number as the
// move writes it. Nearest number first.
wxString SamePendingRowSql(const wxString& next) {
    wxString sql = "SELECT n.Ordinal FROM " + next + ".MouvementsEnAttente n JOIN main.MouvementsEnAttente o ON "
                   "o.Ordinal = ?1";
    for (const char* column : {"Compte", "DateComptabilisation", "DateOperation", "Instrument", "Tier", "DebitCredit",
                               "Montant", "Categorie", "Rapprochement", "Note", "Nature", "NoteDetail"})
        sql += wxString::Format(" AND n.%s IS o.%s", column, column);
    sql += " AND CAST(IFNULL(NULLIF(n.NumGrandLivre, ''), 0) AS INTEGER) = "
           "CAST(IFNULL(NULLIF(o.NumGrandLivre, ''), 0) AS INTEGER) ORDER BY abs(n.Ordinal - ?1), n.Ordinal";
    return sql;
}

std::vector<long long> Ordinals(wxSQLite3Database& db, const wxString& sql, const wxString& from) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, from);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    std::vector<long long> ordinals;
    while (rs.NextRow())
        ordinals.push_back(rs.GetInt64(0).GetValue());
    return ordinals;
}

// `general`: the general base is attached to the year's connection (AttachedGeneralBase), so that the
// numbers the moves take and the records of the moves are in their commit.
void Sync(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb, bool general,
          const wxString& nextYearStart, const wxString& nextLabel, NextYearSyncResult& result) {
    const wxString next = YearSchemaName(YearFile::Attached);
    const wxString generalSchema = general ? AttachedGeneralBase::Schema() : "";
    const wxString openLabel = YearLabelEndingName(MainFileOf(yearDb));
    WriteTransaction tr(yearDb);
    result.referenceRowsAdded += yearDb.ExecuteUpdate(InsertMissingAccountListSql(next));
    for (const ReferenceCopy& copy : ReferenceCopies())
        result.referenceRowsAdded += yearDb.ExecuteUpdate(InsertMissingSql(copy, next));

    const std::vector<long long> pending = Ordinals(
        yearDb, "SELECT Ordinal FROM main.MouvementsEnAttente WHERE DateOperation >= ? ORDER BY rowid",
        nextYearStart);
    const std::vector<long long> posted =
        Ordinals(yearDb,
                 "SELECT m.Ordinal FROM main.Mouvements m JOIN main.ComptesCourants c ON c.Compte = m.Compte "
                 "WHERE m.DateOperation >= ? ORDER BY c.rowid, m.rowid",
                 nextYearStart);
    {
        const MovementPlace openPending{YearFile::Open, MovementTable::Pending};
        MovementMover movePending(yearDb, {YearFile::Attached, MovementTable::Pending}, openPending, true);
        MovementMover movePosted(yearDb, {YearFile::Attached, MovementTable::Posted},
                                 {YearFile::Open, MovementTable::Posted});
        // Each row that leaves for the next year is recorded with the values it leaves with: a backup
        // of this year put back later is known for a copy of it (CarriedRows.h).
        MoveRecorder recordPending(yearDb, "MouvementsEnAttente", "main", next, generalSchema, openLabel,
                                   nextLabel, "MouvementsEnAttente");
        MoveRecorder recordRemoved(yearDb, "MouvementsEnAttente", "main", next, generalSchema, openLabel,
                                   nextLabel, "");
        MoveRecorder recordPosted(yearDb, "Mouvements", "main", next, generalSchema, openLabel, nextLabel,
                                  "Mouvements");
        wxSQLite3Statement present = yearDb.PrepareStatement(SamePendingRowSql(next));
        wxSQLite3Statement removePending =
            yearDb.PrepareStatement("DELETE FROM main.MouvementsEnAttente WHERE Ordinal = ?");
        // Which pending rows the next year holds already, the same values whatever its number (a year
        // put back from a backup of another book has new numbers): those are only removed here, the
        // next year's row kept as it is; each row of the next year stands for one row only. A row that
        // only shares its number with one of the next year, whatever its account and third party, is
        // another transaction.
        std::vector<bool> alreadyThere;
        alreadyThere.reserve(pending.size());
        std::set<long long> matched;
        size_t toNumber = posted.size();
        for (long long ordinal : pending) {
            bool found = false;
            present.Reset();
            present.Bind(1, wxLongLong(ordinal));
            wxSQLite3ResultSet rs = present.ExecuteQuery();
            while (!found && rs.NextRow())
                found = matched.insert(rs.GetInt64(0).GetValue()).second;
            alreadyThere.push_back(found);
            if (!alreadyThere.back()) ++toNumber;
        }
        // The new numbers are taken from the counter as one block, in the order the rows move (pending
        // rows, then posted ones): the numbers one at a time would give, without a commit per row.
        long long number = 0;
        if (toNumber > 0)
            number = general ? TakeOrdinalBlock(yearDb, static_cast<long long>(toNumber), generalSchema)
                             : TakeOrdinalBlock(generalDb, static_cast<long long>(toNumber));
        for (size_t i = 0; i < pending.size(); ++i) {
            if (alreadyThere[i]) {
                // Nothing arrives: a backup of the next year from before it held the row still holds it.
                recordRemoved.RecordRemoved(pending[i]);
                removePending.Reset();
                removePending.Bind(1, wxLongLong(pending[i]));
                removePending.ExecuteUpdate();
                ++result.pendingAlreadyThere;
            } else {
                recordPending.Record(pending[i], number);
                movePending.Move(pending[i], number++);
                ++result.pendingMoved;
            }
        }
        for (long long ordinal : posted) {
            recordPosted.Record(ordinal, number);
            movePosted.Move(ordinal, number++);
            ++result.postedMoved;
        }
        recordPending.Arrived();
        recordPosted.Arrived();
    }
    tr.Commit();
}

} // namespace

NextYearSyncResult SyncNextYearDatabase(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                        const wxString& nextYearPath, const ExercisePeriod& openYear) {
    NextYearSyncResult result;
    const wxString nextYearStart = NextFiscalYearStart(openYear);
    std::unique_ptr<AttachedYear> attached;
    try {
        attached = std::make_unique<AttachedYear>(yearDb, nextYearPath);
    } catch (const wxSQLite3Exception& e) {
        result.setupFailed = true;
        result.error = FailureCause(e, yearDb);
        return result;
    }
    try {
        // Attached for the time of the update; a general base on no file (none kept) records nothing.
        std::unique_ptr<AttachedGeneralBase> general;
        const wxString generalPath = generalDb.IsOpen() ? MainFileOf(generalDb) : wxString();
        if (!generalPath.empty()) general = std::make_unique<AttachedGeneralBase>(yearDb, generalPath);
        Sync(yearDb, generalDb, general != nullptr, nextYearStart, YearLabelEndingName(nextYearPath), result);
    } catch (const wxSQLite3Exception& e) {
        result = NextYearSyncResult();
        result.error = FailureCause(e, yearDb);
        return result;
    }
    const bool changed = result.referenceRowsAdded > 0 || result.postedMoved > 0 || result.pendingMoved > 0;
    result.outcome = changed ? NextYearSyncResult::Outcome::Updated : NextYearSyncResult::Outcome::UpToDate;
    return result;
}

wxString NextYearSyncMessage(const NextYearSyncResult& result, const wxString& nextYearLabel) {
    wxString text;
    if (result.outcome == NextYearSyncResult::Outcome::Failed) {
        text = result.setupFailed ? "Sync error 1" : "Sync error 2";
        text += "\n\n";
        text +=
            _("The update of the base of * was abandoned: neither base was changed and no transaction was "
              "moved or lost.");
    } else {
        text = result.outcome == NextYearSyncResult::Outcome::Updated ? _("Base of * was updated")
                                                                      : _("Base of * is up to date");
        if (result.pendingMoved > 0 || result.postedMoved > 0)
            text += "\n\n" +
                    _("Transactions for N*ewYear and pending transactions for N*ewYear were moved to the "
                      "base of N*ewYear");
    }
    // Rows follow the fiscal year, so the sentence names the next year's label.
    text.Replace("N*ewYear", nextYearLabel);
    text.Replace("*", nextYearLabel);
    return text;
}
