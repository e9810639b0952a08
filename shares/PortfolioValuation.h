// The shares portfolio valued at the latest web quotes: each held share's value and its gain or
// loss against the weighted average cost, in its own currency and in the principal currency, the
// totals, and the snapshot of the total value the value chart draws.
#pragma once

#include "datastore/HeldShares.h"
#include "shares/ValuationWait.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The distinct currencies of the held shares, in order of first appearance (case-sensitive).
wxArrayString PortfolioCurrencies(const HeldShareLists& held);

// The shares of Titres, held or not, whose currency is empty or NULL: the portfolio needs every
// currency to ask for its rate.
bool HasShareWithoutCurrency(wxSQLite3Database& generalDb);
// The same, or a share without its exchange: the global valuation asks for both.
bool HasShareWithoutCurrencyOrExchange(wxSQLite3Database& generalDb);

struct PortfolioRow {
    bool valued = false; // false: no quote, the row stays empty and out of the totals
    double value = 0;    // in the share's currency
    double gain = 0;     // in the share's currency
    double rate = 1;     // principal-currency units for one unit of the share's currency
    double principalValue() const { return value * rate; }
    double principalGain() const { return gain * rate; }
};

struct PortfolioValues {
    std::vector<PortfolioRow> rows; // one per held share, in list order
    double totalValue = 0;          // principal currency
    double totalGain = 0;
};

// Values every held share whose quote was read. `rates` holds one rate per entry of `currencies`.
// A share whose currency has no rate is left unvalued.
PortfolioValues ValuePortfolio(const HeldShareLists& held, const wxArrayString& currencies,
                               const std::vector<double>& rates);

// Records the total value (whole units, cut toward zero) at the quote time of the last held share:
// `isoDate` "YYYY-MM-DD" and `time` "HH:MM". Nothing is written when either is not of that form or
// when a row of that date and time exists. True when a row was added. Database errors throw
// wxSQLite3Exception, with nothing written.
bool StoreValueSnapshot(wxSQLite3Database& generalDb, const wxString& isoDate, const wxString& time,
                        double totalValue);

// One opening of the portfolio report without its window: the wait for the quotes and rates, then
// the values and the snapshot. The owner's timer calls Tick; `held` must outlive the run.
class PortfolioRun {
public:
    PortfolioRun(HeldShareLists& held, wxString principal, QuoteSiteSettings sites);
    // Starts both readers; the limit is kTicksPerPage steps per held share.
    void Start();
    // One step of the wait. When it ends Done, the shares are valued and the snapshot is stored on
    // `generalDb` (a database error there leaves the values shown and nothing stored).
    ValuationWait::State Tick(wxSQLite3Database& generalDb);

    const ValuationWait& Wait() const { return m_wait; }
    const wxArrayString& Currencies() const { return m_currencies; }
    bool Complete() const { return m_complete; }
    const PortfolioValues& Values() const { return m_values; }
    bool SnapshotAdded() const { return m_snapshotAdded; }

private:
    HeldShareLists& m_held;
    wxString m_principal;
    ValuationWait m_wait;
    wxArrayString m_currencies;
    PortfolioValues m_values;
    bool m_complete = false;
    bool m_snapshotAdded = false;
};
