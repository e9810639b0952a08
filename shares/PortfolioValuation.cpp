/*
 * Values the held shares with their quotes and rates, and records the total as a dated snapshot.
 * PortfolioRun drives it: Start fixes the currency list and begins the wait, then Tick is called
 * repeatedly until the wait is done, when it values the portfolio once and stores the total if
 * every share was valued. The two share checks are independent queries on the stored shares.
 */
#include "shares/PortfolioValuation.h"

#include "common/WriteTransaction.h"
#include "shares/ValuationWait.h"

#include <cmath>
#include <wx/wxsqlite3.h>

// Lists each currency once, by first appearance. The rates passed to ValuePortfolio must be in
// this same order.
wxArrayString PortfolioCurrencies(const HeldShareLists& held) {
    wxArrayString list;
    for (const wxString& c : held.HeldCurrencies)
        if (list.Index(c, true) == wxNOT_FOUND) list.Add(c);
    return list;
}

// Looks at every stored share, held or not, and treats NULL and an empty text alike.
bool HasShareWithoutCurrency(wxSQLite3Database& generalDb) {
    wxSQLite3ResultSet rs =
        generalDb.ExecuteQuery("SELECT 1 FROM Titres WHERE Devise IS NULL OR Devise = '' LIMIT 1");
    return rs.NextRow();
}

bool HasShareWithoutCurrencyOrExchange(wxSQLite3Database& generalDb) {
    wxSQLite3ResultSet rs = generalDb.ExecuteQuery(
        "SELECT 1 FROM Titres WHERE IFNULL(Devise, '') = '' OR IFNULL(Bourse, '') = '' LIMIT 1");
    return rs.NextRow();
}

// Rows are parallel to the held names. A share without a readable quote or a place in the rates
// keeps its default row and adds nothing to the totals.
PortfolioValues ValuePortfolio(const HeldShareLists& held, const wxArrayString& currencies,
                               const std::vector<double>& rates) {
    PortfolioValues out;
    const size_t n = held.HeldNames.size();
    out.rows.resize(n);
    for (size_t i = 0; i < n; ++i) {
        PortfolioRow& row = out.rows[i];
        double quote = 0, cost = 0;
        if (i >= held.HeldQuotes.size() || !ReadQuoteNumber(held.HeldQuotes[i], quote)) continue;
        const int at =
            i < held.HeldCurrencies.size() ? currencies.Index(held.HeldCurrencies[i], true) : wxNOT_FOUND;
        if (at == wxNOT_FOUND || static_cast<size_t>(at) >= rates.size()) continue;
        // An average cost that is not a number counts as a cost of 0: the whole value is gain.
        if (i < held.HeldAverageCosts.size()) ReadQuoteNumber(held.HeldAverageCosts[i], cost);
        const double quantity = i < held.HeldQuantities.size() ? held.HeldQuantities[i] : 0;
        row.valued = true;
        row.value = quantity * quote;
        // In the share's own currency: 10 shares quoted 12.5 with an average cost of 10 have a
        // value of 125 and a gain of 25.
        row.gain = row.value - quantity * cost;
        row.rate = rates[static_cast<size_t>(at)];
        out.totalValue += row.principalValue();
        out.totalGain += row.principalGain();
    }
    return out;
}

namespace {

// A text too short for the range gives false rather than being read past its end.
bool IsDigits(const wxString& s, size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i)
        if (i >= s.length() || s[i] < '0' || s[i] > '9') return false;
    return true;
}

} // namespace

// Returns true only when a row was added. A malformed date or time, a total that is not finite and
// a moment already recorded all give false.
bool StoreValueSnapshot(wxSQLite3Database& generalDb, const wxString& isoDate, const wxString& time,
                        double totalValue) {
    const bool dateOk = isoDate.length() == 10 && IsDigits(isoDate, 0, 4) && isoDate[4] == '-' &&
                        IsDigits(isoDate, 5, 2) && isoDate[7] == '-' && IsDigits(isoDate, 8, 2);
    const bool timeOk = time.length() == 5 && IsDigits(time, 0, 2) && time[2] == ':' && IsDigits(time, 3, 2);
    if (!dateOk || !timeOk || !std::isfinite(totalValue)) return false;

    WriteTransaction tx(generalDb);
    wxSQLite3Statement find =
        generalDb.PrepareStatement("SELECT 1 FROM StatBourse WHERE DateValeur = ? AND HeureValeur = ?");
    find.Bind(1, isoDate);
    find.Bind(2, time);
    // The row already stored for this date and minute is kept, and the new total is dropped. The
    // transaction is still committed so that it ends normally.
    if (find.ExecuteQuery().NextRow()) {
        tx.Commit();
        return false;
    }
    wxSQLite3Statement insert = generalDb.PrepareStatement(
        "INSERT INTO StatBourse (DateValeur, HeureValeur, Valeur) VALUES (?, ?, ?)");
    insert.Bind(1, isoDate);
    insert.Bind(2, time);
    // Stored in whole currency units, cut toward zero: 15234.87 becomes 15234.
    insert.Bind(3, static_cast<wxLongLong>(static_cast<long long>(std::trunc(totalValue))));
    insert.ExecuteUpdate();
    tx.Commit();
    return true;
}

PortfolioRun::PortfolioRun(HeldShareLists& held, wxString principal, QuoteSiteSettings sites)
    : m_held(held), m_principal(std::move(principal)), m_wait(std::move(sites)) {}

// Clears the previous results so that a run can be started again. The currency list is built first
// because the wait takes it and its rates are later matched against it.
void PortfolioRun::Start() {
    m_currencies = PortfolioCurrencies(m_held);
    m_complete = m_snapshotAdded = false;
    m_values = PortfolioValues();
    m_wait.Start(m_held, m_currencies, m_principal,
                 kTicksPerPage * static_cast<int>(m_held.HeldNames.size()));
}

ValuationWait::State PortfolioRun::Tick(wxSQLite3Database& generalDb) {
    const ValuationWait::State state = m_wait.Tick();
    // Once the values are computed, further calls return the state without valuing or storing
    // again.
    if (state != ValuationWait::State::Done || m_complete) return state;
    m_complete = true;
    m_values = ValuePortfolio(m_held, m_currencies, m_wait.Rates());
    // Only a complete portfolio is recorded: a share without a quote would lower the total.
    bool allQuoted = true;
    for (const PortfolioRow& row : m_values.rows)
        allQuoted = allQuoted && row.valued;
    const wxArrayString& dates = m_wait.QuoteIsoDates();
    const wxArrayString& times = m_wait.QuoteTimes();
    // The date check is needed for Last(), and also because `allQuoted` stays true for an empty
    // portfolio.
    if (allQuoted && !dates.empty()) {
        try {
            // The snapshot carries the last quote's date and time, not the clock's, so valuing
            // again with the same last quote time adds no second row.
            m_snapshotAdded = StoreValueSnapshot(generalDb, dates.Last(), times.Last(), m_values.totalValue);
        } catch (const wxSQLite3Exception&) {
            // The snapshot is a by-product of the report: the values stay on screen.
            m_snapshotAdded = false;
        }
    }
    return state;
}
