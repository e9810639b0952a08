/*
 * Carries the closing balances of the previous year's file into the open year as opening balances.
 * The work runs in stages: find the previous file, collect its opening balances for the open
 * year's accounts, check that their rows are validated, compute the closings in memory, and only
 * then write. The previous year is only read, and an early return at any stage leaves the open
 * year untouched. The outcome it returns selects the text that OpeningBalancesMessage shows.
 */
#include "statement/OpeningBalances.h"
#include "common/DatabaseOpening.h"

#include "datastore/RenamesAcrossYears.h"
#include "common/TransactionLines.h"
#include "datastore/YearFiles.h"
#include "statement/Reconciliation.h"
#include "common/WriteTransaction.h"

#include <algorithm>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

// From 10000, a credit of 2500 and a debit of 500 give 12000; a value row of 20000 then sets the
// balance to 20000, and a credit of 1000 closes the year at 21000.
long long ClosingBalance(long long openingBalance, const std::vector<BalanceRow>& rows) {
    // The statement's own rule: a value row moves the balance by its difference from the running
    // balance before it, so the year closes where the statement ends.
    StatementSums sums;
    sums.Start(openingBalance);
    for (const BalanceRow& row : rows)
        AddRowToSums(sums, row.debitCredit == "D", row.amount, ValueRowOf(row.instrument), true,
                     MarkKind::None, nullptr);
    return sums.running;
}

namespace {

// Sorts a copy, so the caller's list keeps its order. The open year's path must be spelled exactly
// as in the list, letter case included; a path not found gives an empty result, just as the first
// entry does.
wxString PreviousYearFile(const wxArrayString& databaseFileList, const wxString& openYearPath) {
    wxArrayString files = databaseFileList;
    files.Sort();
    const int position = files.Index(openYearPath);
    if (position == wxNOT_FOUND || position == 0) return wxString();
    const wxString previous = files[position - 1];
    // Before the oldest year comes the general database, which has no transactions.
    return IsYearDatabaseFile(previous) ? previous : wxString();
}

} // namespace

OpeningBalancesResult GenerateOpeningBalances(wxSQLite3Database& yearDb,
                                              const wxArrayString& databaseFileList,
                                              const wxString& openYearPath) {
    OpeningBalancesResult result;
    const wxString previousPath = PreviousYearFile(databaseFileList, openYearPath);
    // The outcome still has its initial value here, NoPreviousYear.
    if (previousPath.empty()) return result;

    const std::vector<wxString> accounts = Reconciliation::ReconciledAccountNames(yearDb);

    wxSQLite3Database previous;
    OpenDatabase(previous, previousPath, WXSQLITE_OPEN_READONLY);
    wxSQLite3Statement opening =
        previous.PrepareStatement("SELECT SoldeInitial FROM ComptesCourants WHERE Compte = ?");
    std::vector<std::pair<wxString, long long>> openings;
    for (const wxString& account : accounts) {
        // SQLite refuses new bindings on a statement that is still being stepped, so each round
        // resets it first.
        opening.Reset();
        opening.Bind(1, account);
        wxSQLite3ResultSet row = opening.ExecuteQuery();
        // A skipped account is left out of `openings`, so it is neither checked for validation nor
        // updated: its SoldeInitial in the open year stays as it is.
        if (!row.NextRow()) {
            result.skipped.push_back(account);
            continue;
        }
        openings.emplace_back(account, row.IsNull(0) ? 0 : row.GetInt64(0).GetValue());
    }

    // Every account's rows of the previous year must be validated before any balance is written.
    std::vector<wxString> known;
    for (const auto& entry : openings)
        known.push_back(entry.first);
    const wxString unvalidated = Reconciliation::FirstUnvalidatedAccount(previous, known);
    if (!unvalidated.empty()) {
        result.outcome = OpeningBalancesResult::Outcome::NotReconciled;
        result.account = unvalidated;
        return result;
    }

    // The items of a composite amount are counted through their total row; a row without a nature is
    // an ordinary one.
    wxSQLite3Statement movements =
        previous.PrepareStatement("SELECT Montant, DebitCredit, Instrument FROM Mouvements WHERE Compte = ? "
                                  "AND IFNULL(Nature, '') NOT IN ('Detail', 'Multi', 'Split') "
                                  "ORDER BY DateOperation, Ordinal");
    // The query's date order matters because a value row overrides what came before it: with a
    // value row of 5000, a credit of 1000 dated earlier leaves 5000, one dated later gives 6000.
    // An account without rows closes at its opening balance.
    for (const auto& [account, openingBalance] : openings) {
        std::vector<BalanceRow> rows;
        movements.Reset();
        movements.Bind(1, account);
        wxSQLite3ResultSet rs = movements.ExecuteQuery();
        while (rs.NextRow())
            rows.push_back(
                {rs.IsNull(0) ? 0 : rs.GetInt64(0).GetValue(), rs.GetAsString(1), rs.GetAsString(2)});
        result.balances.emplace_back(account, ClosingBalance(openingBalance, rows));
    }

    // The write transaction starts once all reading and computing is done, so the open year is not
    // held locked meanwhile.
    WriteTransaction tr(yearDb);
    wxSQLite3Statement update =
        yearDb.PrepareStatement("UPDATE ComptesCourants SET SoldeInitial = ? WHERE Compte = ?");
    for (const auto& balance : result.balances) {
        update.Reset();
        // wxSQLite3 binds 64-bit integers as wxLongLong.
        update.Bind(1, wxLongLong(balance.second));
        update.Bind(2, balance.first);
        update.ExecuteUpdate();
    }
    update.Finalize();
    tr.Commit();
    result.outcome = OpeningBalancesResult::Outcome::Updated;
    return result;
}

wxString OpeningBalancesMessage(const OpeningBalancesResult& result) {
    switch (result.outcome) {
    case OpeningBalancesResult::Outcome::Updated:
        return _("Opening balances of all accounts are up to date.\nA budget is created on the basis of last "
                 "year.");
    case OpeningBalancesResult::Outcome::NotReconciled: {
        wxString text = _("Calculation of initial balance of '*' for the current exercise requires that all "
                          "transactions of the previous exercise are reconciled and validated.\n\n");
        // The name goes in after translation, so a translated text must keep the "*".
        text.Replace("*", result.account);
        return text;
    }
    case OpeningBalancesResult::Outcome::NoPreviousYear:
        break;
    }
    return _(
        "Opening balances are computed from the previous year's base, and there is none before this one.");
}
