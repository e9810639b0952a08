/*
 * Creates, fills, deletes and reads groups kept as plain text rows, where "group:member" ties a
 * member to its group. A kind is first mapped to its table and column, which are put into the SQL
 * text, while names typed by the user are bound. The writing functions work inside a
 * WriteTransaction, report through a GroupResult and turn a database exception into Failed; the
 * reading functions let it reach the caller. A consolidated group is also an account, so creating
 * or deleting one touches the account list too.
 */
#include "accounts/GroupStore.h"

#include "accounts/AccountList.h"
#include "common/TextHelpers.h"
#include "common/WriteTransaction.h"

#include <set>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

// wxTRANSLATE only marks these texts for the catalogue. Whoever shows one has to translate it and
// then fill in the "*" and "?" places.
const char* const kGroupExistsMessage = wxTRANSLATE("Group '*' already exists");
const char* const kMemberExistsMessage = wxTRANSLATE("'*' already exists in group '?'");
const char* const kGroupAccountExistsMessage = wxTRANSLATE("Account already exists");
const char* const kInvalidGroupNameMessage = wxTRANSLATE("A group name cannot hold ':'");

namespace {

struct GroupTable {
    const char* table;
    const char* column;
};
// Fixed names: nothing typed ever chooses a table.
GroupTable TableOf(GroupKind kind) {
    // The consolidated kind breaks out to the final return, so the function returns a table
    // whatever value it is given.
    switch (kind) {
    case GroupKind::Categories:
        return {"CompositeCategories", "CompositeCategorie"};
    case GroupKind::ThirdParties:
        return {"CompositeTiers", "CompositeTier"};
    case GroupKind::Accounts:
        return {"CompositeAccounts", "CompositeAccount"};
    case GroupKind::Consolidated:
        break;
    }
    return {"ComptesConsolides", "CompteConsolide"};
}

// SQL cannot bind a table or column name, so these are replaced in the text and each "?" stays for
// a bound value. For Accounts, "DELETE FROM $T WHERE $C = ?" becomes "DELETE FROM
// CompositeAccounts WHERE CompositeAccount = ?".
wxString Sql(const char* pattern, GroupTable t) {
    wxString sql(pattern);
    sql.Replace("$T", t.table);
    sql.Replace("$C", t.column);
    return sql;
}

bool Stored(wxSQLite3Database& db, GroupTable t, const wxString& row) {
    wxSQLite3Statement st = db.PrepareStatement(Sql("SELECT 1 FROM $T WHERE $C = ?", t));
    st.Bind(1, row);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow();
}

wxArrayString StoredRows(wxSQLite3Database& db, GroupTable t) {
    wxArrayString rows;
    wxSQLite3ResultSet rs = db.ExecuteQuery(Sql("SELECT $C FROM $T ORDER BY rowid", t));
    while (rs.NextRow())
        rows.Add(rs.GetAsString(0));
    return rows;
}

// Lists and rank may be partly filled when the exception comes. They are cleared because the
// rollback undid those writes, and a caller must not mirror them.
void Fail(GroupResult& r, const wxSQLite3Exception& e) {
    r.outcome = GroupOutcome::Failed;
    r.error = e.GetMessage();
    r.added.clear();
    r.deletedRows.clear();
    r.rank = -1;
}

} // namespace

// The match is case-sensitive. The position is a GroupKind only if the words are listed in the
// order of the enum, and -1 must be ruled out before converting it.
int GroupKindIndex(const wxArrayString& kindWords, const wxString& kindWord) {
    return kindWords.Index(kindWord, true);
}

wxString CapitaliseGroupName(const wxString& typed) {
    return CapitalisedName(typed);
}

// The ":" is kept for the separator between group and member, so "Food:Bread" is written
// "Food.Bread" and gives the row "Group:Food.Bread".
wxString CategoryMemberText(const wxString& categoryPath) {
    wxString text = categoryPath;
    text.Replace(":", ".");
    return text;
}

GroupResult CreateGroup(wxSQLite3Database& yearDb, GroupKind kind, const wxString& typedName,
                        const wxArrayString& entries) {
    GroupResult r;
    // Blanks around the name would make a second group that looks like the first one.
    r.group = CapitaliseGroupName(wxString(typedName).Trim(true).Trim(false));
    const GroupTable t = TableOf(kind);
    try {
        // A ':' would make the group read as a member of another one.
        if (r.group.empty() || r.group.Find(':') != wxNOT_FOUND) {
            r.outcome = GroupOutcome::InvalidName;
            return r;
        }
        // The name is compared after capitalising, so two spellings that differ only in case lead
        // to the same stored name and the second is refused.
        if (entries.Index(r.group, true) != wxNOT_FOUND || Stored(yearDb, t, r.group)) {
            r.outcome = GroupOutcome::GroupExists;
            return r;
        }
        WriteTransaction tr(yearDb);
        // Only this kind adds a row to TousLesComptes, so only here can the name clash with an
        // account. The check comes before the first insert, and returning without Commit leaves
        // nothing written.
        if (kind == GroupKind::Consolidated) {
            wxSQLite3Statement taken =
                yearDb.PrepareStatement("SELECT 1 FROM TousLesComptes WHERE Compte = ?");
            taken.Bind(1, r.group);
            if (taken.ExecuteQuery().NextRow()) {
                r.outcome = GroupOutcome::AccountExists;
                return r;
            }
        }
        wxSQLite3Statement insert = yearDb.PrepareStatement(Sql("INSERT INTO $T ($C) VALUES (?)", t));
        insert.Bind(1, r.group);
        insert.ExecuteUpdate();
        if (kind == GroupKind::Consolidated) {
            // MAX gives NULL on an empty table, which COALESCE turns into -1, so the first account
            // gets rank 0; with a highest rank of 4 the new one gets 5.
            r.rank = yearDb.ExecuteScalar("SELECT COALESCE(MAX(Rank), -1) + 1 FROM TousLesComptes");
            wxSQLite3Statement account = yearDb.PrepareStatement(
                "INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES (?, 'Consolidation', ?)");
            account.Bind(1, r.group);
            account.Bind(2, static_cast<int>(r.rank));
            account.ExecuteUpdate();
        }
        tr.Commit();
        r.outcome = GroupOutcome::Done;
    } catch (const wxSQLite3Exception& e) {
        Fail(r, e);
    }
    return r;
}

GroupResult AddGroupMembers(wxSQLite3Database& yearDb, GroupKind kind, const wxString& group,
                            const std::vector<wxString>& members, const wxArrayString& entries) {
    GroupResult r;
    r.group = group;
    const GroupTable t = TableOf(kind);
    try {
        WriteTransaction tr(yearDb);
        wxSQLite3Statement insert = yearDb.PrepareStatement(Sql("INSERT INTO $T ($C) VALUES (?)", t));
        std::set<wxString> seen;
        for (const wxString& member : members) {
            const wxString entry = group + ":" + member;
            // A member passed twice is skipped silently. Without the set, the second copy would
            // find the row just inserted and be reported as already there, although this call
            // added it.
            if (!seen.insert(entry).second) continue;
            if (entries.Index(entry, true) != wxNOT_FOUND || Stored(yearDb, t, entry)) {
                r.alreadyThere.push_back(member);
                continue;
            }
            insert.Bind(1, entry);
            insert.ExecuteUpdate();
            // The statement is prepared once for the loop, and SQLite needs a reset before new
            // values can be bound to it.
            insert.Reset();
            r.added.push_back(member);
        }
        tr.Commit();
        r.outcome = GroupOutcome::Done;
    } catch (const wxSQLite3Exception& e) {
        Fail(r, e);
    }
    return r;
}

GroupResult DeleteGroup(wxSQLite3Database& yearDb, GroupKind kind, const wxString& group,
                        const wxString& member) {
    GroupResult r;
    r.group = group;
    const GroupTable t = TableOf(kind);
    try {
        WriteTransaction tr(yearDb);
        // Only deleting the whole account goes this way; removing one of its members is a plain
        // row delete below.
        if (kind == GroupKind::Consolidated && member.empty()) {
            // A consolidated account is an account too.
            int accountRows = 0;
            r.deletedRows = DeleteConsolidatedAccount(yearDb, group, accountRows);
        } else {
            std::vector<wxString> rows;
            if (!member.empty()) {
                rows.push_back(group + ":" + member);
            } else {
                // The members first, then the group's own row.
                for (const wxString& row : RowsOfGroup(StoredRows(yearDb, t), group))
                    if (row != group) rows.push_back(row);
                // The loop leaves the group's own row out, so it is listed exactly once, at the
                // end.
                rows.push_back(group);
            }
            wxSQLite3Statement remove = yearDb.PrepareStatement(Sql("DELETE FROM $T WHERE $C = ?", t));
            for (const wxString& row : rows) {
                remove.Bind(1, row);
                // Only rows that were really removed are reported. Deleting a member that is not
                // stored still ends in Done, with deletedRows empty.
                if (remove.ExecuteUpdate() > 0) r.deletedRows.push_back(row);
                remove.Reset();
            }
        }
        tr.Commit();
        r.outcome = GroupOutcome::Done;
    } catch (const wxSQLite3Exception& e) {
        Fail(r, e);
    }
    return r;
}

wxArrayString ListCheckingAccountsOfCurrency(wxSQLite3Database& yearDb, const wxString& currency) {
    wxArrayString names;
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "SELECT Compte FROM ComptesCourants WHERE Type = 'Checking' AND Currency = ? ORDER BY Compte");
    st.Bind(1, currency);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow())
        names.Add(rs.GetAsString(0));
    return names;
}

// No order is asked for, so callers must not rely on the sequence of the codes.
wxArrayString ListCheckingCurrencies(wxSQLite3Database& yearDb) {
    wxArrayString codes;
    wxSQLite3ResultSet rs =
        yearDb.ExecuteQuery("SELECT DISTINCT Currency FROM ComptesCourants WHERE Type = 'Checking'");
    while (rs.NextRow())
        codes.Add(rs.GetAsString(0));
    return codes;
}

// Tries the member rows in the order given and stops at the first with a non-empty currency.
// Members without a row in ComptesCourants are passed over.
wxString GroupCurrency(wxSQLite3Database& yearDb, const wxArrayString& groupRows, const wxString& group) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT Currency FROM ComptesCourants WHERE Compte = ?");
    // The colon keeps out the group's own row and groups whose name merely starts the same. For
    // "Home" the prefix has 5 characters, so "Home:Savings" gives the account "Savings", while
    // "Home2:Savings" does not match.
    const wxString prefix = group + ":";
    for (const wxString& row : groupRows) {
        if (!row.StartsWith(prefix)) continue;
        wxString currency;
        {
            st.Bind(1, row.Mid(prefix.length()));
            wxSQLite3ResultSet rs = st.ExecuteQuery();
            if (rs.NextRow()) currency = rs.GetAsString(0);
        }
        // The inner block has already ended the result set, so the statement can be reset and
        // bound to the next member.
        st.Reset();
        if (!currency.empty()) return currency;
    }
    return wxString();
}

wxArrayString ReadGroupRows(wxSQLite3Database& yearDb, GroupKind kind) {
    wxArrayString rows = StoredRows(yearDb, TableOf(kind));
    // Replaces the rowid order with case-sensitive text order. A group's own row comes before its
    // member rows, since it is the beginning of their text.
    rows.Sort();
    return rows;
}
