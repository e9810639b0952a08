#include "statement/Reconciliation.h"

#include "common/WriteTransaction.h"
#include "statement/CashAccount.h"
#include "statement/StatementModel.h"

#include <wx/wxsqlite3.h>

namespace {

bool Shares(const StatementModel& model) {
    return model.Kind() == StatementKind::Shares;
}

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
    if (grouped) sql += " OR (Compte = ? AND Note = ? AND Nature IN ('Detail', 'Multi'))";
    wxSQLite3Statement st = db.PrepareStatement(sql);
    int i = 1;
    st.Bind(i++, mark);
    if (validationDate) st.Bind(i++, *validationDate);
    st.Bind(i++, wxString::Format("%lld", static_cast<long long>(row.ordinal)));
    if (grouped) {
        st.Bind(i++, model.Text(row.account));
        st.Bind(i++, model.Text(row.note));
    }
    st.ExecuteUpdate();
}

} // namespace

namespace Reconciliation {

wxString ValidationDate(const wxString& bankStatementDate, int statementDay, const wxString& today) {
    long year = 0, month = 0, day = 0;
    if (statementDay == 0 || bankStatementDate.length() < 10 || !bankStatementDate.Mid(0, 4).ToLong(&year) ||
        !bankStatementDate.Mid(5, 2).ToLong(&month) || !bankStatementDate.Mid(8, 2).ToLong(&day))
        return today;
    if (statementDay == 99) {
        day = 1;
    } else if (--month == 0) {
        month = 12;
        --year;
    }
    return wxString::Format("%ld-%02ld-%02ld", year, month, day);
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
    for (long line = 0; line < model.LineCount(); ++line) {
        if (model.KindOf(line) != LineKind::Transaction) continue;
        const wxString current = model.MarkOf(line);
        if (current.empty()) open = true;
        if (current != "r") continue;
        WriteMark(yearDb, model, line, mark, &validationDate);
        ticked.push_back(line);
    }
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

bool AllAccountsReconciled(wxSQLite3Database& yearDb) {
    return yearDb.ExecuteScalar("SELECT COUNT(*) FROM ComptesCourants WHERE Matched = 'N'") == 0;
}

} // namespace Reconciliation
