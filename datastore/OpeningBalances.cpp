/*
 * Carries each account's closing balance of the year before into the open year as its opening
 * balance. GenerateOpeningBalances finds the previous yearly file, takes the account names from
 * the open year, then computes each closing balance from the previous file, which it opens
 * read-only. Reading and writing are kept apart: the balances gather in the result, and the open
 * year is written in one transaction only once no account has stopped the run.
 * OpeningBalancesMessage turns the outcome into the text for the user.
 */
#include "datastore/OpeningBalances.h"
#include "common/DatabaseOpening.h"

#include "common/RenamesAcrossYears.h"
#include "common/TransactionLines.h"
#include "datastore/YearFiles.h"
#include "common/WriteTransaction.h"

#include <algorithm>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

// Row order matters, since a value row depends on the running balance before it: with 1200
// reached, a value row of 1500 moves the balance by 300, and the year closes at 1500 if no row
// follows.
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

// The year before is the neighbour in the sorted list of paths, so the file names have to sort by
// year. The sort works on a copy and leaves the caller's list in its own order.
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
    if (previousPath.empty()) return result;

    std::vector<wxString> accounts;
    {
        wxSQLite3ResultSet rs = yearDb.ExecuteQuery(
            "SELECT Compte FROM TousLesComptes WHERE Type NOT IN ('Stocks', 'Consolidation') ORDER BY rowid");
        while (rs.NextRow())
            accounts.push_back(rs.GetAsString(0));
    }

    wxSQLite3Database previous;
    OpenDatabase(previous, previousPath, WXSQLITE_OPEN_READONLY);
    wxSQLite3Statement opening =
        previous.PrepareStatement("SELECT SoldeInitial FROM ComptesCourants WHERE Compte = ?");
    // A row without a mark (NULL) is not validated either.
    wxSQLite3Statement unvalidated = previous.PrepareStatement(
        "SELECT 1 FROM Mouvements WHERE Compte = ? AND IFNULL(Rapprochement, '') <> 'R'");
    // The items of a composite amount are counted through their total row; a row without a nature is
    // an ordinary one.
    wxSQLite3Statement movements =
        previous.PrepareStatement("SELECT Montant, DebitCredit, Instrument FROM Mouvements WHERE Compte = ? "
                                  "AND IFNULL(Nature, '') NOT IN ('Detail', 'Multi', 'Split') "
                                  "ORDER BY DateOperation, Ordinal");
    for (const wxString& account : accounts) {
        // Reset comes before Bind because SQLite refuses to bind a statement that has been stepped
        // and not reset.
        opening.Reset();
        opening.Bind(1, account);
        bool known = false;
        long long openingBalance = 0;
        {
            wxSQLite3ResultSet row = opening.ExecuteQuery();
            known = row.NextRow();
            // An account present with a NULL balance starts from 0; only a missing row makes it
            // unknown and skipped.
            if (known && !row.IsNull(0)) openingBalance = row.GetInt64(0).GetValue();
        }
        if (!known) {
            result.skipped.push_back(account);
            continue;
        }

        unvalidated.Reset();
        unvalidated.Bind(1, account);
        // One unvalidated row in one account stops the whole run. Balances already computed are
        // dropped, and since nothing has been written yet the open year stays as it was.
        if (unvalidated.ExecuteQuery().NextRow()) {
            result.outcome = OpeningBalancesResult::Outcome::NotReconciled;
            result.account = account;
            result.balances.clear();
            return result;
        }

        std::vector<BalanceRow> rows;
        movements.Reset();
        movements.Bind(1, account);
        wxSQLite3ResultSet rs = movements.ExecuteQuery();
        while (rs.NextRow())
            rows.push_back(
                {rs.IsNull(0) ? 0 : rs.GetInt64(0).GetValue(), rs.GetAsString(1), rs.GetAsString(2)});
        result.balances.emplace_back(account, ClosingBalance(openingBalance, rows));
    }

    WriteTransaction tr(yearDb);
    wxSQLite3Statement update =
        yearDb.PrepareStatement("UPDATE ComptesCourants SET SoldeInitial = ? WHERE Compte = ?");
    for (const auto& balance : result.balances) {
        update.Reset();
        update.Bind(1, wxLongLong(balance.second));
        update.Bind(2, balance.first);
        // An account without a row in ComptesCourants of the open year matches nothing here, which
        // SQLite does not treat as an error.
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
        text.Replace("*", result.account);
        return text;
    }
    case OpeningBalancesResult::Outcome::NoPreviousYear:
        break;
    }
    return _(
        "Opening balances are computed from the previous year's base, and there is none before this one.");
}
