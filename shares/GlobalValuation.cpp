/*
 * Values accounts and held shares in the principal currency, in cents, and turns the result into
 * report rows. ReadGlobalAccounts takes balances from the database, GlobalCurrencies gives the
 * currency list whose order the rates must follow, and LayOutGlobalValuation and ShareValueRows
 * combine balances, quotes and rates into text. The layout can be built before quotes and rates
 * are in and again afterwards, with the same number of lines. A missing rate or quote leaves cells
 * empty and its amount out of the totals instead of stopping the report.
 */
#include "shares/GlobalValuation.h"

#include "common/Amounts.h"
#include "shares/ValuationWait.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {

const char* const kLifeInsurance = "Life Insurance";

// What a valuation row's note records: the amount after the translated "Recorded value: ".
int64_t RecordedAmount(const wxString& note) {
    // The prefix is skipped by its length and not compared, so the note has to start with the
    // translation in use. In English it has 16 characters, and "Recorded value: 1250,00" leaves
    // "1250,00" to convert.
    const wxString prefix = _("Recorded value: ");
    return AmountTextToCents(note.Mid(prefix.length()));
}

// No row gives nullopt, which differs from a row whose note is empty: only the former sends the
// caller to the opening balance.
std::optional<wxString> FirstNote(wxSQLite3Database& db, const char* sql, const wxString& account) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, account);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (!rs.NextRow()) return std::nullopt;
    return rs.GetAsString(0);
}

// `rates` is parallel to `currencies`, and the code is matched with its case. A currency not
// listed, a rate vector that is too short, and a rate that is zero, negative or not finite all
// count as having no rate.
std::optional<double> RateOf(const wxString& currency, const wxArrayString& currencies,
                             const std::vector<double>& rates) {
    const int at = currencies.Index(currency, true);
    if (at == wxNOT_FOUND || static_cast<size_t>(at) >= rates.size()) return std::nullopt;
    const double rate = rates[static_cast<size_t>(at)];
    if (!std::isfinite(rate) || rate <= 0) return std::nullopt;
    return rate;
}

// Cuts toward zero on both sides: 1234.9 gives 1234 and -1234.9 gives -1234. The argument must be
// finite and fit in 64 bits, or the cast is undefined.
int64_t CutToCents(double cents) {
    return static_cast<int64_t>(std::trunc(cents));
}

} // namespace

std::vector<GlobalAccount> ReadGlobalAccounts(wxSQLite3Database& yearDb, const wxString& stamp) {
    // The left joins keep accounts that have no opening balance or no transactions, with 0 for
    // what is absent. The stamp is compared as text: "2024-05-10" is a prefix of
    // "2024-05-10T18:30:00" and sorts before it, so the stamp's own day is included and
    // "2024-05-11" is not.
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "SELECT t.Compte, t.Type, IFNULL(t.Currency, ''), IFNULL(c.SoldeInitial, 0), IFNULL(m.Total, 0), "
        "IFNULL(m.Number, 0) FROM TousLesComptes t "
        "LEFT JOIN ComptesCourants c ON c.Compte = t.Compte "
        "LEFT JOIN (SELECT Compte, SUM(CASE WHEN DebitCredit = 'D' THEN -Montant ELSE Montant END) AS Total, "
        "COUNT(*) AS Number FROM Mouvements WHERE IFNULL(Nature, '') NOT IN ('Detail', 'Split') "
        "AND Instrument NOT IN ('Update value', 'Year-end value') AND DateOperation < ? GROUP BY Compte) m "
        "ON m.Compte = t.Compte "
        "WHERE t.Type NOT IN ('Stocks', 'Consolidation') ORDER BY t.Rank");
    st.Bind(1, stamp);
    std::vector<GlobalAccount> accounts;
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow()) {
        GlobalAccount a;
        a.name = rs.GetAsString(0);
        a.type = rs.GetAsString(1);
        a.currency = rs.GetAsString(2);
        const int64_t opening = rs.GetInt64(3).GetValue();
        // Debits are already negative in the sum: an opening balance of 10000, a credit of 4000
        // and a debit of 2500 give 11500 cents.
        a.cents = opening + rs.GetInt64(4).GetValue();
        a.count = rs.GetInt(5);
        accounts.push_back(a);
    }
    for (GlobalAccount& a : accounts) {
        if (a.type != kLifeInsurance) continue;
        // One pass over the account's valuation rows (Compte has no index): the first "Year-end
        // value" row when there is one, else the latest "Update value" row.
        std::optional<wxString> note =
            FirstNote(yearDb,
                      "SELECT Note FROM Mouvements WHERE Compte = ? AND Instrument IN ('Year-end value', "
                      "'Update value') ORDER BY Instrument = 'Year-end value' DESC, "
                      "CASE WHEN Instrument = 'Year-end value' THEN rowid END ASC, DateOperation DESC, "
                      "Ordinal DESC LIMIT 1",
                      a.name);
        if (note) {
            // Replaces the computed balance, while `count` keeps the number of transactions from
            // the first query.
            a.cents = RecordedAmount(*note);
        } else {
            // The opening balance is read again because `cents` already has the transactions added
            // to it.
            wxSQLite3Statement opening = yearDb.PrepareStatement(
                "SELECT IFNULL(SoldeInitial, 0) FROM ComptesCourants WHERE Compte = ?");
            opening.Bind(1, a.name);
            wxSQLite3ResultSet o = opening.ExecuteQuery();
            a.cents = o.NextRow() ? o.GetInt64(0).GetValue() : 0;
        }
    }
    return accounts;
}

// Builds the list by first appearance, without duplicates. With EUR as principal, accounts in EUR
// and USD and shares in USD and GBP, it gives EUR, USD, GBP; the principal is listed even when no
// account uses it.
wxArrayString GlobalCurrencies(const wxString& principal, const std::vector<GlobalAccount>& accounts,
                               const HeldShareLists& held) {
    wxArrayString list;
    list.Add(principal);
    for (const GlobalAccount& a : accounts)
        if (list.Index(a.currency, true) == wxNOT_FOUND) list.Add(a.currency);
    for (const wxString& c : held.HeldCurrencies)
        if (list.Index(c, true) == wxNOT_FOUND) list.Add(c);
    return list;
}

// Goes through the accounts twice, principal currency first, then adds the share lines and the
// overall total. `complete` changes only what the cells hold, not which lines exist or their
// order.
GlobalLayout LayOutGlobalValuation(const wxString& principal, const std::vector<GlobalAccount>& accounts,
                                   const HeldShareLists& held, const wxArrayString& currencies,
                                   const std::vector<double>& rates, bool complete, bool comma) {
    GlobalLayout out;
    // Every figure of the report is a balance or a total: 0 is shown "0,00", with the user's separator.
    auto Amount = [comma](int64_t cents) { return BalanceText(cents, comma); };
    // With nothing to read from the web, the valuation is complete as it stands.
    const bool othersPending = std::any_of(accounts.begin(), accounts.end(),
                                           [&](const GlobalAccount& a) { return a.currency != principal; });
    if (!othersPending && held.HeldNames.empty()) complete = true;
    // Sums amounts already cut to cents, so this total equals the sum of the account amounts
    // shown.
    int64_t liquidity = 0;
    // Several accounts and a share line may lack the same rate; the currency is still reported
    // once.
    auto noteUnavailable = [&](const wxString& currency) {
        if (out.unavailable.Index(currency, true) == wxNOT_FOUND) out.unavailable.Add(currency);
    };
    auto accountLine = [&](const GlobalAccount& a, const wxString& label, const wxString& amount) {
        GlobalLine line;
        line.label = label;
        line.amount = amount;
        line.account = a.name;
        line.count = a.count;
        out.lines.push_back(line);
    };
    for (const GlobalAccount& a : accounts)
        if (a.currency == principal) {
            liquidity += a.cents;
            accountLine(a, a.name, Amount(a.cents));
        }
    for (const GlobalAccount& a : accounts) {
        if (a.currency == principal) continue;
        if (!complete) {
            // The empty line keeps the account's place, name and transaction count until its rate
            // is known.
            accountLine(a, wxString(), wxString());
            continue;
        }
        const wxString label = a.name + " " + Amount(a.cents) + " (" + a.currency + ")";
        const std::optional<double> rate = RateOf(a.currency, currencies, rates);
        // Without a rate the label still shows the balance in the account's own currency, but
        // nothing is added to the liquidity.
        if (!rate) {
            noteUnavailable(a.currency);
            accountLine(a, label, wxString());
            continue;
        }
        // For example 12345 cents at a rate of 0.9137 make 11279.6265, which is kept as 11279.
        const int64_t converted = CutToCents(static_cast<double>(a.cents) * *rate);
        liquidity += converted;
        accountLine(a, label, Amount(converted));
    }

    // The marker is replaced after translation, so "Total liquidity (*)" becomes "Total liquidity
    // (EUR)" and translations must keep the "*".
    auto withPrincipal = [&](const wxString& text) {
        wxString s = text;
        s.Replace("*", principal);
        return s;
    };
    int64_t sharesTotal = 0;
    // Without shares the liquidity would equal the overall value, so only the last line is written
    // and `sharesTotal` stays 0.
    if (!held.HeldNames.empty()) {
        GlobalLine liq;
        liq.kind = GlobalLineKind::TotalLiquidity;
        liq.label = withPrincipal(_("Total liquidity (*)"));
        // Known at once when every account is in the principal currency.
        if (complete || !othersPending) liq.amount = Amount(liquidity);
        out.lines.push_back(liq);

        const wxArrayString shareCurrencies = [&] {
            wxArrayString list;
            for (const wxString& c : held.HeldCurrencies)
                if (list.Index(c, true) == wxNOT_FOUND) list.Add(c);
            return list;
        }();
        // Held in whole currency units and cut once after the loop, so the total can exceed the
        // lines shown by a cent or more: 10.006 and 20.006 show as 1000 and 2000 cents but total
        // 3001.
        double sharesSum = 0;
        for (const wxString& currency : shareCurrencies) {
            GlobalLine line;
            line.kind = GlobalLineKind::ShareValues;
            if (complete) {
                double inCurrency = 0;
                for (size_t i = 0; i < held.HeldNames.size(); ++i) {
                    double quote = 0;
                    if (held.HeldCurrencies[i] != currency || i >= held.HeldQuotes.size() ||
                        !ReadQuoteNumber(held.HeldQuotes[i], quote))
                        continue;
                    // Quantity times quote is in currency units, hence the factor 100 below: 10
                    // shares at 12.5 are 125, or 12500 cents.
                    inCurrency += held.HeldQuantities[i] * quote;
                }
                // Both placeholders are searched for literally in the translated text, so a
                // translation has to contain them unchanged.
                wxString label = _("Share values M*ontant (D*evise)");
                label.Replace("M*ontant", Amount(CutToCents(inCurrency * 100)));
                label.Replace("D*evise", currency);
                line.label = label;
                const std::optional<double> rate = RateOf(currency, currencies, rates);
                if (rate) {
                    sharesSum += inCurrency * *rate;
                    line.amount = Amount(CutToCents(inCurrency * *rate * 100));
                } else {
                    noteUnavailable(currency);
                }
            }
            out.lines.push_back(line);
        }
        sharesTotal = CutToCents(sharesSum * 100);
        GlobalLine total;
        total.kind = GlobalLineKind::TotalShares;
        total.label = withPrincipal(_("Total shares (*)"));
        if (complete) total.amount = Amount(sharesTotal);
        out.lines.push_back(total);
    }

    GlobalLine value;
    value.kind = GlobalLineKind::TotalValue;
    value.label = withPrincipal(_("Total value (*)"));
    if (complete) {
        // Adds the two cut totals, so the last line matches the liquidity and share totals above
        // it. The field stays 0 while the layout is incomplete.
        out.totalValueCents = liquidity + sharesTotal;
        value.amount = Amount(out.totalValueCents);
    }
    out.lines.push_back(value);
    return out;
}

// Rows follow the order of the held shares. The total is summed in uncut cents, unlike the
// layout's share sum, which is in currency units.
std::vector<ShareValueRow> ShareValueRows(HeldShareLists& held, const wxArrayString& currencies,
                                          const std::vector<double>& rates, bool comma) {
    auto Amount = [comma](int64_t cents) { return BalanceText(cents, comma); };
    std::vector<ShareValueRow> rows;
    double total = 0;
    for (size_t i = 0; i < held.HeldNames.size(); ++i) {
        ShareValueRow row;
        // Must come before `quoteRead` is copied, so that the text shown and the number valued
        // come from the same normalized quote.
        if (i < held.HeldQuotes.size()) held.HeldQuotes[i].Replace(",", ".");
        row.name = held.HeldNames[i];
        row.quantity = wxString::Format("%d", i < held.HeldQuantities.size() ? held.HeldQuantities[i] : 0);
        row.exchange = i < held.HeldExchanges.size() ? held.HeldExchanges[i] : wxString();
        const wxString quoteRead = i < held.HeldQuotes.size() ? held.HeldQuotes[i] : wxString();
        row.quote = QuoteText(quoteRead, comma);
        row.quoteDate = i < held.HeldQuoteDates.size() ? held.HeldQuoteDates[i] : wxString();
        row.currency = i < held.HeldCurrencies.size() ? held.HeldCurrencies[i] : wxString();
        double quote = 0;
        // Valued at the quote as read, never at the text shown.
        if (ReadQuoteNumber(quoteRead, quote)) {
            // Kept uncut for the conversion: 3 shares at 12.345 are 3703.5 cents, shown as 3703,
            // and a rate of 0.9 gives 3333.15, shown as 3333. Converting the cut 3703 would give
            // 3332.
            const double cents = held.HeldQuantities[i] * quote * 100;
            row.value = Amount(CutToCents(cents));
            // Without a rate the share still shows its value in its own currency; only the
            // principal value stays empty.
            if (const std::optional<double> rate = RateOf(row.currency, currencies, rates)) {
                row.principalValue = Amount(CutToCents(cents * *rate));
                total += cents * *rate;
            }
        }
        rows.push_back(row);
    }
    // Added even when no share is held, with a total of 0, so the result has one row more than
    // there are shares.
    ShareValueRow last;
    last.name = "Total";
    last.principalValue = Amount(CutToCents(total));
    rows.push_back(last);
    return rows;
}
