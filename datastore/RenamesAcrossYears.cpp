#include "datastore/RenamesAcrossYears.h"
#include "common/DatabaseOpening.h"
#include "common/WriteTransaction.h"

#include "common/DatabaseHelpers.h"
#include "datastore/YearFiles.h"
#include "datastore/YearSchema.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

struct Change {
    wxString table;
    wxString column;
    wxString oldValue;
    wxString newValue;
    wxString whereValue;
    wxString keyColumn;
    bool IsRename() const { return whereValue.empty(); }
    wxString GroupTable() const { return "Composite" + table; }
    wxString GroupColumn() const { return "Composite" + column; }
};

bool HasColumn(const wxString& table, const wxString& column) {
    for (const YearColumn& c : YearTableByName(table).columns)
        if (column == c.name) return true;
    return false;
}

// Only names of the yearly schema ever reach a statement.
Change CheckedChange(const wxString& table, const wxString& column, const wxString& oldValue,
                     const wxString& newValue, const wxString& whereClause) {
    Change change{table, column, oldValue, newValue, whereClause, wxString()};
    if (table != "Tiers" && table != "Categories")
        throw std::invalid_argument("renames touch Tiers or Categories");
    if (!HasColumn(table, column)) throw std::invalid_argument("not a column of the named table");
    if (change.IsRename()) {
        if (column != (table == "Tiers" ? "Tier" : "Categorie"))
            throw std::invalid_argument("a rename changes the name column");
    } else {
        if (!HasColumn(table, oldValue)) throw std::invalid_argument("not a key column of the named table");
        change.keyColumn = oldValue;
        change.oldValue.clear();
    }
    return change;
}

std::vector<wxString> RequiredTables(const Change& change) {
    if (!change.IsRename()) return {change.table};
    std::vector<wxString> tables = {change.table, "MouvementsType", "Mouvements", "MouvementsEnAttente",
                                    change.GroupTable()};
    if (change.column != "Tier") tables.push_back("Budget");
    return tables;
}

bool HasRow(wxSQLite3Database& db, const wxString& sql, const wxString& value) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, value);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow();
}

void Exec(wxSQLite3Database& db, const wxString& sql, const wxString& first,
          const wxString& second = wxString()) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, first);
    if (sql.Freq('?') > 1) st.Bind(2, second);
    st.ExecuteUpdate();
}

// The row with the group's or the member's name changed, or an empty text when neither is the old
// name: "Friends:Paulette" does not contain the third party "Paul". A member names a sub-category
// as "Main.Sub" (its own ":" would split the row): `oldMember` and `newMember` are the names in
// that form.
wxString RenamedGroupRow(const wxString& row, const wxString& oldValue, const wxString& newValue,
                         const wxString& oldMember, const wxString& newMember) {
    const int colon = row.Find(':');
    wxString group = colon == wxNOT_FOUND ? row : row.Left(colon);
    wxString member = colon == wxNOT_FOUND ? wxString() : row.Mid(colon + 1);
    bool changed = false;
    if (group == oldValue) {
        group = newValue;
        changed = true;
    }
    if (colon != wxNOT_FOUND && member == oldMember) {
        member = newMember;
        changed = true;
    }
    if (!changed) return wxString();
    return colon == wxNOT_FOUND ? group : group + ":" + member;
}

wxString MemberForm(const Change& change, const wxString& name) {
    if (change.column != "Categorie") return name;
    wxString member = name;
    member.Replace(":", ".");
    return member;
}

// The change in one year; `schema` is the quoted alias of an attached file followed by ".", or
// empty for the main database of the connection.
void ApplyToYear(wxSQLite3Database& db, const wxString& schema, const Change& change) {
    const wxString table = schema + QuotedName(change.table);
    const wxString column = QuotedName(change.column);
    if (!change.IsRename()) {
        Exec(db, "UPDATE " + table + " SET " + column + " = ? WHERE " + QuotedName(change.keyColumn) + " = ?",
             change.newValue, change.whereValue);
        return;
    }
    // A year that knows the new name already keeps that row: the two merge.
    if (HasRow(db, "SELECT 1 FROM " + table + " WHERE " + column + " = ?", change.newValue))
        Exec(db, "DELETE FROM " + table + " WHERE " + column + " = ?", change.oldValue);
    else
        Exec(db, "UPDATE " + table + " SET " + column + " = ? WHERE " + column + " = ?", change.newValue,
             change.oldValue);

    // A third party has one prototype: the new name's one wins. Prototypes of other third parties
    // that use a renamed category follow it.
    const wxString prototypes = schema + "MouvementsType";
    if (change.column == "Tier" &&
        HasRow(db, "SELECT 1 FROM " + prototypes + " WHERE " + column + " = ?", change.newValue))
        Exec(db, "DELETE FROM " + prototypes + " WHERE " + column + " = ?", change.oldValue);
    else
        Exec(db, "UPDATE " + prototypes + " SET " + column + " = ? WHERE " + column + " = ?", change.newValue,
             change.oldValue);

    std::vector<const char*> rows = {"Mouvements", "MouvementsEnAttente"};
    if (change.column != "Tier") rows.push_back("Budget");
    for (const char* t : rows)
        Exec(db, "UPDATE " + schema + t + " SET " + column + " = ? WHERE " + column + " = ?", change.newValue,
             change.oldValue);

    const wxString groups = schema + QuotedName(change.GroupTable());
    const wxString groupColumn = QuotedName(change.GroupColumn());
    std::vector<wxString> groupRows;
    {
        wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT " + groupColumn + " FROM " + groups);
        while (rs.NextRow())
            if (!rs.IsNull(0)) groupRows.push_back(rs.GetAsString(0));
    }
    for (const wxString& row : groupRows) {
        const wxString renamed = RenamedGroupRow(row, change.oldValue, change.newValue,
                                                 MemberForm(change, change.oldValue),
                                                 MemberForm(change, change.newValue));
        if (renamed.empty()) continue;
        if (HasRow(db, "SELECT 1 FROM " + groups + " WHERE " + groupColumn + " = ?", renamed))
            Exec(db, "DELETE FROM " + groups + " WHERE " + groupColumn + " = ?", row);
        else
            Exec(db, "UPDATE " + groups + " SET " + groupColumn + " = ? WHERE " + groupColumn + " = ?",
                 renamed, row);
    }
}

// The book's years among the files, named after the general database the changes go through.
std::vector<wxString> SortedYearFiles(wxSQLite3Database& generalDb, std::vector<wxString>& files) {
    std::sort(files.begin(), files.end());
    const wxString dataFolderName = DataFolderNameOf(generalDb);
    std::vector<wxString> years;
    for (const wxString& f : files)
        if (IsBookYearFile(f, dataFolderName)) years.push_back(f);
    return years;
}

// The table a yearly file lacks for this change, or an empty text.
wxString MissingTable(const wxString& path, const Change& change) {
    wxSQLite3Database file;
    OpenDatabase(file, path, WXSQLITE_OPEN_READONLY);
    for (const wxString& table : RequiredTables(change))
        if (!TableExists(file, table)) return table;
    return wxString();
}

int AttachedCount(wxSQLite3Database& db) {
    return db.ExecuteScalar("SELECT COUNT(*) FROM pragma_database_list WHERE name NOT IN ('main', 'temp')");
}

RenameOutcome NoYearFile(RenameOutcome outcome) {
    outcome.noYearFile = true;
    outcome.error = "no yearly database file in the list";
    return outcome;
}

void DetachAll(wxSQLite3Database& db, const std::vector<wxString>& aliases) {
    for (const wxString& alias : aliases) {
        try {
            db.ExecuteUpdate("DETACH DATABASE " + QuotedName(alias));
        } catch (const wxSQLite3Exception&) {
            // Nothing is open on it any more; the connection closes it at the latest.
        }
    }
}

} // namespace

RenameOutcome PropagateRenameInAllYears(wxSQLite3Database& db, std::vector<wxString>& files,
                                        const wxString& table, const wxString& column,
                                        const wxString& oldValue, const wxString& newValue,
                                        const wxString& whereClause) {
    return PropagateChangesInAllYears(db, files, {{table, column, oldValue, newValue, whereClause}});
}

RenameOutcome PropagateChangesInAllYears(wxSQLite3Database& db, std::vector<wxString>& files,
                                         const std::vector<YearChange>& requested) {
    std::vector<Change> changes;
    for (const YearChange& c : requested) {
        Change change = CheckedChange(c.table, c.column, c.oldValue, c.newValue, c.whereClause);
        // Renaming a name to itself would delete it as a "merge".
        if (change.IsRename() && change.oldValue == change.newValue) continue;
        changes.push_back(change);
    }
    const std::vector<wxString> years = SortedYearFiles(db, files);
    RenameOutcome outcome;
    outcome.unchangedFiles = years;
    if (changes.empty()) {
        outcome.ok = true;
        return outcome;
    }
    if (years.empty()) return NoYearFile(outcome);
    try {
        for (const wxString& year : years) {
            for (const Change& change : changes) {
                const wxString missing = MissingTable(year, change);
                if (!missing.empty()) {
                    outcome.failedFile = year;
                    outcome.error = "no table " + missing;
                    return outcome;
                }
            }
        }
        const int batchSize = db.GetLimit(WXSQLITE_LIMIT_ATTACHED) - AttachedCount(db);
        if (batchSize <= 0) {
            outcome.error = "no database can be attached";
            return outcome;
        }
        for (size_t start = 0; start < years.size(); start += batchSize) {
            const size_t end = std::min(years.size(), start + batchSize);
            std::vector<wxString> aliases;
            try {
                // The path is bound and the alias is ours: a file name never becomes SQL text.
                for (size_t i = start; i < end; ++i) {
                    const wxString alias = wxString::Format("qxyear%zu", i - start);
                    outcome.failedFile = years[i];
                    wxSQLite3Statement attach =
                        db.PrepareStatement("ATTACH DATABASE ? AS " + QuotedName(alias));
                    attach.Bind(1, years[i]);
                    attach.ExecuteUpdate();
                    aliases.push_back(alias);
                }
                {
                    WriteTransaction tr(db, WXSQLITE_TRANSACTION_IMMEDIATE);
                    for (size_t i = 0; i < aliases.size(); ++i) {
                        outcome.failedFile = years[start + i];
                        for (const Change& change : changes)
                            ApplyToYear(db, QuotedName(aliases[i]) + ".", change);
                    }
                    tr.Commit();
                }
            } catch (const wxSQLite3Exception& e) {
                // The years are attached to this connection: the file another program holds may be
                // the connection's own, which none of the years' names would tell.
                if (IsLockedByAnotherProgram(e)) {
                    outcome.failedFile = FileLockedByAnotherProgram(FilesOf(db));
                    outcome.error = FileInUseMessage(outcome.failedFile);
                }
                DetachAll(db, aliases);
                throw;
            } catch (...) {
                DetachAll(db, aliases);
                throw;
            }
            DetachAll(db, aliases);
            outcome.changedFiles.insert(outcome.changedFiles.end(), years.begin() + start,
                                        years.begin() + end);
            outcome.unchangedFiles.assign(years.begin() + end, years.end());
        }
        outcome.failedFile.clear();
        outcome.ok = true;
    } catch (const wxSQLite3Exception& e) {
        if (outcome.error.empty()) outcome.error = e.GetMessage();
    }
    return outcome;
}

void RenameInOpenYear(wxSQLite3Database& db, const wxString& table, const wxString& column,
                      const wxString& oldValue, const wxString& newValue) {
    const Change change = CheckedChange(table, column, oldValue, newValue, wxString());
    if (change.oldValue == change.newValue) return;
    ApplyToYear(db, wxString(), change);
}

namespace {

// A table's rows of one column, by rowid, with the renames applied in memory in their order and the
// resulting writes made once per changed row. `merges(row, renamed)` tells whether a rename meets a
// row that is there already, the two then merging into it.
struct RowsInMemory {
    std::vector<std::pair<wxLongLong, wxString>> rows; // live rows, in rowid order
    std::vector<wxLongLong> deleted;
    std::set<wxLongLong> updated;

    RowsInMemory(wxSQLite3Database& db, const wxString& sql) {
        wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
        while (rs.NextRow())
            if (!rs.IsNull(1)) rows.emplace_back(rs.GetInt64(0), rs.GetAsString(1));
    }
    bool Has(const wxString& value) const {
        for (const auto& row : rows)
            if (row.second == value) return true;
        return false;
    }
    void Delete(size_t i) {
        deleted.push_back(rows[i].first);
        updated.erase(rows[i].first);
        rows.erase(rows.begin() + long(i));
    }
    void Write(wxSQLite3Database& db, const wxString& table, const wxString& column) {
        wxSQLite3Statement remove = db.PrepareStatement("DELETE FROM " + table + " WHERE rowid = ?");
        for (const wxLongLong& rowid : deleted) {
            remove.Bind(1, rowid);
            remove.ExecuteUpdate();
            remove.Reset();
        }
        wxSQLite3Statement update =
            db.PrepareStatement("UPDATE " + table + " SET " + column + " = ? WHERE rowid = ?");
        for (const auto& row : rows) {
            if (!updated.count(row.first)) continue;
            update.Bind(1, row.second);
            update.Bind(2, row.first);
            update.ExecuteUpdate();
            update.Reset();
        }
    }
};

} // namespace

void RenameThirdPartiesInOpenYear(wxSQLite3Database& db, const std::vector<NameChange>& changes) {
    std::vector<NameChange> renames;
    for (const NameChange& c : changes)
        if (c.oldName != c.newName) renames.push_back(c); // a rename to itself would delete the name
    if (renames.empty()) return;

    // Tiers: one look-up in its unique index per name, in the given order, as one rename after
    // another would do.
    for (const NameChange& c : renames) {
        if (HasRow(db, "SELECT 1 FROM Tiers WHERE Tier = ?", c.newName))
            Exec(db, "DELETE FROM Tiers WHERE Tier = ?", c.oldName);
        else
            Exec(db, "UPDATE Tiers SET Tier = ? WHERE Tier = ?", c.newName, c.oldName);
    }

    // Prototypes: a name's prototypes go when the new name has some already, else they follow it.
    RowsInMemory prototypes(db, "SELECT rowid, Tier FROM MouvementsType ORDER BY rowid");
    for (const NameChange& c : renames) {
        const bool merge = prototypes.Has(c.newName);
        for (size_t i = 0; i < prototypes.rows.size();) {
            if (prototypes.rows[i].second != c.oldName) {
                ++i;
            } else if (merge) {
                prototypes.Delete(i);
            } else {
                prototypes.rows[i].second = c.newName;
                prototypes.updated.insert(prototypes.rows[i].first);
                ++i;
            }
        }
    }
    prototypes.Write(db, "MouvementsType", "Tier");

    // Transactions: the name each old name ends as after all the renames, then one pass per table.
    db.ExecuteUpdate("DROP TABLE IF EXISTS temp.qxTierRenames");
    db.ExecuteUpdate("CREATE TEMP TABLE qxTierRenames (OldName TEXT PRIMARY KEY, NewName TEXT)");
    {
        wxSQLite3Statement insert =
            db.PrepareStatement("INSERT OR IGNORE INTO temp.qxTierRenames VALUES (?, ?)");
        for (const NameChange& start : renames) {
            wxString name = start.oldName;
            for (const NameChange& c : renames)
                if (name == c.oldName) name = c.newName;
            insert.Bind(1, start.oldName);
            insert.Bind(2, name);
            insert.ExecuteUpdate();
            insert.Reset();
        }
    }
    for (const char* table : {"Mouvements", "MouvementsEnAttente"})
        db.ExecuteUpdate(wxString("UPDATE ") + table +
                         " SET Tier = r.NewName FROM temp.qxTierRenames AS r WHERE " + table +
                         ".Tier = r.OldName");
    db.ExecuteUpdate("DROP TABLE temp.qxTierRenames");

    // Group rows "Group:Member": renamed where either part is the name, merging with a row there.
    RowsInMemory groups(db, "SELECT rowid, CompositeTier FROM CompositeTiers ORDER BY rowid");
    for (const NameChange& c : renames) {
        for (size_t i = 0; i < groups.rows.size();) {
            const wxString renamed =
                RenamedGroupRow(groups.rows[i].second, c.oldName, c.newName, c.oldName, c.newName);
            if (renamed.empty()) {
                ++i;
            } else if (groups.Has(renamed)) {
                groups.Delete(i);
            } else {
                groups.rows[i].second = renamed;
                groups.updated.insert(groups.rows[i].first);
                ++i;
            }
        }
    }
    groups.Write(db, "CompositeTiers", "CompositeTier");
}
