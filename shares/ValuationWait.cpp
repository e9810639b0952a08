/*
 * Steps a quote reader and a rate reader side by side and folds their progress into one state.
 * Start gives both readers pointers to members and to the caller's lists, so results arrive there
 * without being copied back. Each Tick while waiting polls both, then looks at messages, done
 * flags and step count in that order; the first that applies ends the wait.
 */
#include "shares/ValuationWait.h"

#include <wx/intl.h>

ValuationWait::ValuationWait(QuoteSiteSettings sites) : m_sites(std::move(sites)) {}

ValuationWait::~ValuationWait() {
    // The readers are declared before the members they point to, so they would be destroyed after
    // them; cancelling comes first, while those members still exist.
    if (m_quoteReader) m_quoteReader->Cancel();
    if (m_rateReader) m_rateReader->Cancel();
}

bool ValuationWait::NeedsRatePages(const wxArrayString& currencies, const wxString& principal) {
    return !(currencies.empty() || (currencies.size() == 1 && currencies[0] == principal));
}

void ValuationWait::Start(HeldShareLists& held, const wxArrayString& currencies, const wxString& principal,
                          int tickLimit) {
    const size_t n = held.HeldNames.size();
    held.HeldQuotes.assign(n, wxString());
    held.HeldQuoteDates.assign(n, wxString());
    m_isoDates.assign(n, wxString());
    m_times.assign(n, wxString());
    // The rate reader gets a pointer to this copy, so the caller's list may go away after Start.
    m_currencies = currencies;
    m_rates.clear();
    m_message.clear();
    m_rateMessage.clear();
    m_tickCount = 0;
    m_state = State::Waiting;

    ShareQuoteLists lists;
    lists.names = &held.HeldNames;
    lists.exchanges = &held.HeldExchanges;
    lists.isinCodes = &held.HeldIsinCodes;
    lists.exchangeCodes = &held.HeldExchangeCodes;
    lists.done = &m_quotesDone;
    lists.message = &m_message;
    lists.quotes = &held.HeldQuotes;
    lists.quoteDates = &held.HeldQuoteDates;
    lists.quoteIsoDates = &m_isoDates;
    lists.quoteTimes = &m_times;
    m_quoteReader = std::make_unique<ShareQuoteReader>(m_sites);
    m_quoteReader->Start(lists);

    if (!NeedsRatePages(m_currencies, principal)) {
        m_rates.assign(m_currencies.size(), 1.0);
        m_ratesDone = true;
        m_rateReader.reset();
    } else {
        m_rateReader = std::make_unique<ExchangeRateReader>(m_sites);
        m_rateReader->Start(&m_currencies, principal, &m_rates, &m_ratesDone, &m_rateMessage);
    }
    m_tickLimit = tickLimit > 0 ? tickLimit : 1;
}

ValuationWait::State ValuationWait::Tick() {
    if (m_state != State::Waiting) return m_state;
    if (m_quoteReader) m_quoteReader->Poll();
    if (m_rateReader) m_rateReader->Poll();
    if (m_message.empty() && !m_rateMessage.empty()) m_message = m_rateMessage;
    if (!m_message.empty()) {
        // A message outranks the done flags: two finished readers with a message still give
        // Failed.
        m_state = State::Failed;
    } else if (m_quotesDone && m_ratesDone) {
        m_state = State::Done;
        return m_state;
    } else if (++m_tickCount >= m_tickLimit) {
        m_message = _("Internet data not available");
        m_state = State::TimedOut;
    }
    if (m_state != State::Waiting) {
        if (m_quoteReader) m_quoteReader->Cancel();
        if (m_rateReader) m_rateReader->Cancel();
    }
    return m_state;
}
