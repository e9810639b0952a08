#include "statement/Reconciliation.h"

#include "common/WriteTransaction.h"
#include "statement/CashAccount.h"
#include "statement/StatementModel.h"
#include "statement/StatementOrder.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <wx/wxsqlite3.h>

namespace {

bool Shares(const StatementModel& model) {
    return model.Kind() == StatementKind::Shares;
}

// The natures of the items of a composite transaction, which take their group row's mark.
const char* const kGroupItemNatures = "('Detail', 'Multi', 'Split')";

const char* MovementTable(const StatementModel& model) {
    return Shares(model) ? "MouvementsTitres" : "Mouvements";
}

// Writes a mark (and, when given, the validation date) to one line's rows: the line's own row,
// and for a grouped row the items of its composite transaction, which share its account and note.
// Another account's row or a plain row with the same note is not part of the group.
void WriteMark(wxSQLite3Database& db, const StatementModel& model, long line, const wxString& mark,
               const wxString* validationDate) {
    const StatementRow& row = model.Row(line);
    const wxString set = validationDate ? "Rapprochement = ?, DateValidationRap = ?" : "Rapprochement = ?";
    const bool grouped = !Shares(model) && model.IsGroupedRow(line);
    wxString sql = wxString::Format("UPDATE %s SET %s WHERE Ordinal = ?", MovementTable(model), set);
    if (grouped) sql += wxString(" OR (Compte = ? AND Note = ? AND Nature IN ") + kGroupItemNatures + ")";
    wxSQLite3Statement st = db.PrepareStatement(sql);
    int i = 1;
    st.Bind(i++, mark);
    if (validationDate) st.Bind(i++, *validationDate);
    st.Bind(i++, wxLongLong(row.ordinal));
    if (grouped) {
        st.Bind(i++, model.Text(row.account));
        st.Bind(i++, model.Text(row.note));
    }
    st.ExecuteUpdate();
}

// Marks many plain rows at once: their numbers go in batches, each a bound list, so that 20,000
// ticked rows cost a few dozen statements rather than one each.
void WriteMarks(wxSQLite3Database& db, const StatementModel& model, const std::vector<int64_t>& ordinals,
                const wxString& mark, const wxString& validationDate) {
    constexpr size_t kBatch = 500;
    wxSQLite3Statement full;
    for (size_t from = 0; from < ordinals.size(); from += kBatch) {
        const size_t count = std::min(kBatch, ordinals.size() - from);
        const bool reuse = count == kBatch && full.IsOk();
        wxSQLite3Statement partial;
        if (!reuse) {
            wxString list = "?";
            for (size_t i = 1; i < count; ++i)
                list += ", ?";
            // Share operations keep no validation date.
            wxSQLite3Statement made = db.PrepareStatement(wxString::Format(
                "UPDATE %s SET %s WHERE Ordinal IN (%s)", MovementTable(model),
                Shares(model) ? "Rapprochement = ?" : "Rapprochement = ?, DateValidationRap = ?", list));
            (count == kBatch ? full : partial) = made;
        }
        wxSQLite3Statement& st = count == kBatch ? full : partial;
        st.Reset();
        int next = 1;
        st.Bind(next++, mark);
        if (!Shares(model)) st.Bind(next++, validationDate);
        for (size_t i = 0; i < count; ++i)
            st.Bind(next + static_cast<int>(i), wxLongLong(ordinals[from + i]));
        st.ExecuteUpdate();
    }
}

// The items of the ticked composite transactions: one pass over the account's rows per batch of
// notes (a statement per group would read the account's rows once for each).
void WriteGroupItemMarks(wxSQLite3Database& db, const wxString& account, const std::vector<wxString>& notes,
                         const wxString& mark, const wxString& validationDate) {
    constexpr size_t kBatch = 500;
    for (size_t from = 0; from < notes.size(); from += kBatch) {
        const size_t count = std::min(kBatch, notes.size() - from);
        wxString list = "?";
        for (size_t i = 1; i < count; ++i)
            list += ", ?";
        wxSQLite3Statement st =
            db.PrepareStatement(wxString("UPDATE Mouvements SET Rapprochement = ?, DateValidationRap = ? "
                                         "WHERE Compte = ? AND Nature IN ") +
                                kGroupItemNatures + " AND Note IN (" + list + ")");
        st.Bind(1, mark);
        st.Bind(2, validationDate);
        st.Bind(3, account);
        for (size_t i = 0; i < count; ++i)
            st.Bind(static_cast<int>(i) + 4, notes[from + i]);
        st.ExecuteUpdate();
    }
}

} // namespace

namespace Reconciliation {

wxString ValidationDate(const wxString& shownBankStatementDate, int statementDay, const wxString& today,
                        const wxString& yearFirstDay, const wxString& yearLastDay) {
    const auto inYear = [&](const wxString& date) {
        if (!yearFirstDay.empty() && date < yearFirstDay) return yearFirstDay;
        if (!yearLastDay.empty() && date > yearLastDay) return yearLastDay;
        return date;
    };
    // A savings account shows no bank-statement box, so no date: its statement ends on its day as
    // a checking account's does, and a validation of the same statement records the same date.
    const wxString bankStatementDate =
        shownBankStatementDate.empty()
            ? ComputeStatementPeriod(statementDay, false, today, yearFirstDay, yearLastDay).date
            : shownBankStatementDate;
    long year = 0, month = 0, day = 0;
    if (statementDay == 0 || bankStatementDate.length() < 10 || !bankStatementDate.Mid(0, 4).ToLong(&year) ||
        !bankStatementDate.Mid(5, 2).ToLong(&month) || !bankStatementDate.Mid(8, 2).ToLong(&day))
        return inYear(today);
    if (statementDay == 99) return inYear(wxString::Format("%ld-%02ld-01", year, month));
    if (--month == 0) {
        month = 12;
        --year;
    }
    // The statement day, not the caption's day: a day 31 shown as November's 30th started on
    // October's 31st, and never on a day the month lacks.
    return inYear(StatementDayInMonth(static_cast<int>(year), static_cast<int>(month), statementDay));
}

wxString Toggle(wxSQLite3Database& yearDb, StatementModel& model, long line) {
    if (!model.MarksChangeable()) return model.MarkOf(line);
    const wxString mark = model.MarkOf(line).empty() ? wxString("r") : wxString();
    WriteTransaction transaction(yearDb);
    WriteMark(yearDb, model, line, mark, nullptr);
    transaction.Commit();
    model.SetMark(line, mark);
    return mark;
}

ValidationOutcome Validate(wxSQLite3Database& yearDb, StatementModel& model, bool validate,
                           const wxString& validationDate) {
    ValidationOutcome outcome;
    if (model.IsConsolidated() || model.Kind() == StatementKind::None) return outcome;
    if (!Shares(model) && !ReadCashAccountSettings(yearDb, model.Account()).active) return outcome;

    const wxString mark = validate ? wxString("R") : wxString();
    bool open = false;
    std::vector<long> ticked;
    WriteTransaction transaction(yearDb);
    std::vector<int64_t> plain;
    std::vector<wxString> groupNotes;
    for (long line = 0; line < model.LineCount(); ++line) {
        if (model.KindOf(line) != LineKind::Transaction) continue;
        const std::string_view current = model.Bytes(model.Row(line).mark);
        if (current.empty()) open = true;
        if (current != "r") continue;
        // A grouped row takes its items with it: those of its account with its note.
        if (!Shares(model) && model.IsGroupedRow(line))
            groupNotes.push_back(model.Text(model.Row(line).note));
        plain.push_back(model.Row(line).ordinal);
        ticked.push_back(line);
    }
    WriteMarks(yearDb, model, plain, mark, validationDate);
    WriteGroupItemMarks(yearDb, model.Account(), groupNotes, mark, validationDate);
    // Clearing leaves the cleared rows unreconciled.
    outcome.matched = !open && (validate || ticked.empty());
    wxSQLite3Statement flag = yearDb.PrepareStatement(wxString::Format(
        "UPDATE %s SET Matched = ? WHERE Compte = ?", Shares(model) ? "ComptesTitres" : "ComptesCourants"));
    flag.Bind(1, outcome.matched ? "Y" : "N");
    flag.Bind(2, model.Account());
    flag.ExecuteUpdate();
    transaction.Commit();

    for (const long line : ticked)
        model.SetMark(line, mark);
    outcome.changedLines = std::move(ticked);
    return outcome;
}

std::vector<wxString> ReconciledAccountNames(wxSQLite3Database& yearDb) {
    std::vector<wxString> accounts;
    wxSQLite3ResultSet rows = yearDb.ExecuteQuery(
        "SELECT Compte FROM TousLesComptes WHERE Type NOT IN ('Stocks', 'Consolidation') ORDER BY rowid");
    while (rows.NextRow())
        accounts.push_back(rows.GetAsString(0));
    return accounts;
}

wxString FirstUnvalidatedAccount(wxSQLite3Database& rowsDb, const std::vector<wxString>& accounts) {
    wxSQLite3Statement unvalidated = rowsDb.PrepareStatement(
        "SELECT 1 FROM Mouvements WHERE Compte = ? AND IFNULL(Rapprochement, '') <> 'R' LIMIT 1");
    for (const wxString& account : accounts) {
        unvalidated.Reset();
        unvalidated.Bind(1, account);
        if (unvalidated.ExecuteQuery().NextRow()) return account;
    }
    return wxString();
}

bool AllAccountsReconciled(wxSQLite3Database& yearDb) {
    return FirstUnvalidatedAccount(yearDb, ReconciledAccountNames(yearDb)).empty();
}

} // namespace Reconciliation
