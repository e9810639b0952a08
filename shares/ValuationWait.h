// Waiting for the quotes of the held shares and the exchange rates of a valuation: both web readers
// started together, stepped by the owning window's timer without a nested event loop, and given up
// after a number of steps. The readers belong to the wait, so closing the window that owns it stops
// them and nothing is written into a window that is gone.
#pragma once

#include "common/Amounts.h"
#include "datastore/HeldShares.h"
#include "shares/QuoteReaders.h"

#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// Steps of the owner's timer allowed for each page the wait reads.
constexpr int kTicksPerPage = 200;

class ValuationWait {
public:
    enum class State { Waiting, Done, Failed, TimedOut };

    explicit ValuationWait(QuoteSiteSettings sites);
    ~ValuationWait();

    // Empties the quotes and quote times of `held` and starts both readers: the quotes of every
    // held share, and the rates of `currencies` against `principal` (no rate page when the list
    // holds only the principal currency: its rate is 1.0). The wait gives up after `tickLimit`
    // steps (at least one). `held` must outlive the wait.
    void Start(HeldShareLists& held, const wxArrayString& currencies, const wxString& principal,
               int tickLimit);
    // True when Start asks for rate pages (a currency other than the principal one is listed).
    static bool NeedsRatePages(const wxArrayString& currencies, const wxString& principal);

    // One step: moves both readers on; Done once both finished, Failed on a reader's message,
    // TimedOut when the step count reaches the limit (the message then says the data is not
    // available). Further steps after the end change nothing.
    State Tick();

    State GetState() const { return m_state; }
    int TickCount() const { return m_tickCount; }
    int TickLimit() const { return m_tickLimit; }
    const wxString& Message() const { return m_message; }
    const std::vector<double>& Rates() const { return m_rates; }
    // "YYYY-MM-DD" and "HH:MM" of each held share's quote, as the quote reader gave them.
    const wxArrayString& QuoteIsoDates() const { return m_isoDates; }
    const wxArrayString& QuoteTimes() const { return m_times; }

private:
    QuoteSiteSettings m_sites;
    std::unique_ptr<ShareQuoteReader> m_quoteReader;
    std::unique_ptr<ExchangeRateReader> m_rateReader;
    wxArrayString m_currencies;
    std::vector<double> m_rates;
    wxArrayString m_isoDates, m_times;
    bool m_quotesDone = false, m_ratesDone = false;
    wxString m_message, m_rateMessage;
    int m_tickCount = 0, m_tickLimit = 1;
    State m_state = State::Waiting;
};
