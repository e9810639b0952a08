/*
 * Fetches a list of pages one after another without blocking, and stores what each one holds.
 * Start of a derived reader records where results go and calls Begin; the owner then calls Poll
 * repeatedly until it stops returning Working. Poll hands each completed page to TakePage as plain
 * text, and moves to the next index when it is accepted. The first failure ends the run with a
 * message naming the share or currency. The lists are reached through pointers, so they must stay
 * alive and keep their size until the run ends.
 */
#include "shares/QuoteReaders.h"

#include "platform/HttpClient.h"

#include <wx/intl.h>

PageReaderBase::PageReaderBase(QuoteSiteSettings sites) : m_sites(std::move(sites)) {}

PageReaderBase::~PageReaderBase() = default;

void PageReaderBase::Begin(int count) {
    m_count = count;
    m_index = 0;
    m_progress = Progress::Working;
    m_request.reset();
    // With nothing to fetch the run is finished at once; StartPage would otherwise build an
    // address from an entry that does not exist.
    if (m_count <= 0) {
        m_progress = Progress::Finished;
        SetDone();
        return;
    }
    StartPage();
}

// Requires m_index to be below m_count, since CurrentUrl reads the lists at that index. The clock
// restarts here, so the time limit applies to each page and not to the whole run.
void PageReaderBase::StartPage() {
    m_request = std::make_unique<platform::HttpRequest>();
    m_request->SetUrl(CurrentUrl());
    m_request->SetMaxBodyBytes(static_cast<std::int64_t>(kMaxQuotePageBytes));
    m_pageStart = std::chrono::steady_clock::now();
    if (!m_request->Start()) Fail(m_request->GetErrorText());
}

// Must run while m_index still points at the page in question, because CurrentSubject takes the
// name from it. SetDone is not called, so results stored earlier do not count as a complete set.
void PageReaderBase::Fail(const wxString& cause) {
    if (m_request) m_request->Cancel();
    m_progress = Progress::Failed;
    SetMessage(wxString::Format(_("%s: %s"), CurrentSubject(), cause));
}

PageReaderBase::Progress PageReaderBase::Poll() {
    // Once the run has ended, further calls just repeat the final state, so a late timer step does
    // no harm.
    if (m_progress != Progress::Working || !m_request) return m_progress;
    const platform::HttpRequest::State state = m_request->Poll();
    if (state == platform::HttpRequest::State::Active) {
        const auto waited = std::chrono::steady_clock::now() - m_pageStart;
        // Tested only while the request is active: a page found complete at this step is taken
        // even if the limit has just passed.
        if (waited >= std::chrono::seconds(m_sites.timeLimitSeconds))
            Fail(wxString::Format(_("the site did not answer within %d seconds"), m_sites.timeLimitSeconds));
        return m_progress;
    }
    if (state != platform::HttpRequest::State::Completed) {
        const long status = m_request->GetStatus();
        // A status of 400 or more means the site replied with an error; anything lower is reported
        // as a failure to reach it, with the request's own text.
        if (status >= 400)
            Fail(wxString::Format(_("the site answered with the error %ld"), status));
        else
            Fail(wxString::Format(_("the site could not be reached (%s)"), m_request->GetErrorText()));
        return m_progress;
    }
    wxString cause;
    const bool taken = TakePage(PageText(m_request->GetBody()), cause);
    if (!taken) {
        Fail(cause);
        return m_progress;
    }
    // FinishEarly may have been called inside TakePage; going on would advance the index and start
    // another page after SetDone.
    if (m_progress != Progress::Working) return m_progress; // check mode ends after one page
    // The index moves before StartPage, which builds the next address from it.
    ++m_index;
    if (m_index < m_count) {
        StartPage();
    } else {
        m_request.reset();
        m_progress = Progress::Finished;
        SetDone();
    }
    return m_progress;
}

void PageReaderBase::FinishEarly() {
    m_progress = Progress::Finished;
    SetDone();
}

// Stopping a running read turns it into Failed without setting a message; a finished one keeps its
// state.
void PageReaderBase::Cancel() {
    if (m_request) m_request->Cancel();
    if (m_progress == Progress::Working) m_progress = Progress::Failed;
}

void ShareQuoteReader::Start(const ShareQuoteLists& lists) {
    m_lists = lists;
    m_lists.message->clear();
    *m_lists.done = false;
    // The number of names sets the number of pages, so the other lists need an entry for each
    // name.
    Begin(static_cast<int>(m_lists.names->size()));
}

wxString ShareQuoteReader::CurrentUrl() const {
    const size_t i = static_cast<size_t>(m_index);
    return BuildQuoteUrl(m_sites, (*m_lists.names)[i], (*m_lists.exchanges)[i], (*m_lists.isinCodes)[i],
                         (*m_lists.exchangeCodes)[i]);
}

wxString ShareQuoteReader::CurrentSubject() const {
    return wxString::Format(_("Share '%s'"), (*m_lists.names)[static_cast<size_t>(m_index)]);
}

bool ShareQuoteReader::TakePage(const wxString& pageText, wxString& cause) {
    const size_t i = static_cast<size_t>(m_index);
    QuotePageFault fault = QuotePageFault::None;
    const std::optional<QuoteReading> reading = (*m_lists.exchanges)[i] == "Euronext"
                                                    ? ParseEuronextQuotePage(pageText, &fault)
                                                    : ParseOtherQuotePage(pageText, &fault);
    if (!reading) {
        cause = QuotePageFaultText(fault);
        return false;
    }
    // A null quoteDates selects the check. It ends after the first accepted page, whatever the
    // number of names.
    if (!m_lists.quoteDates) {
        // Check mode: the page exists and shows a quote; nothing more is read.
        (*m_lists.quotes)[i] = "FOUND";
        FinishEarly();
        return true;
    }
    (*m_lists.quotes)[i] = reading->quote;
    (*m_lists.quoteDates)[i] = reading->displayDate;
    // The ISO date and the time are optional outputs, each written only if the caller gave a list
    // for it.
    if (m_lists.quoteIsoDates) (*m_lists.quoteIsoDates)[i] = reading->isoDate;
    if (m_lists.quoteTimes) (*m_lists.quoteTimes)[i] = reading->time;
    return true;
}

// Rates are appended, and the vector is not cleared here, so it must be empty at the start for
// each rate to share its currency's index.
void ExchangeRateReader::Start(const wxArrayString* currencies, const wxString& reference,
                               std::vector<double>* rates, bool* done, wxString* message) {
    m_currencies = currencies;
    m_reference = reference;
    m_rates = rates;
    m_done = done;
    m_message = message;
    if (m_message) m_message->clear();
    *m_done = false;
    Begin(static_cast<int>(m_currencies->size()));
}

wxString ExchangeRateReader::CurrentUrl() const {
    return BuildExchangeRateUrl(m_sites, (*m_currencies)[static_cast<size_t>(m_index)], m_reference);
}

wxString ExchangeRateReader::CurrentSubject() const {
    return wxString::Format(_("Exchange rate of '%s'"), (*m_currencies)[static_cast<size_t>(m_index)]);
}

bool ExchangeRateReader::TakePage(const wxString& pageText, wxString& cause) {
    // The reference currency is worth exactly one of itself, so the page text is not parsed. The
    // entry is still added to keep rates and currencies aligned.
    if ((*m_currencies)[static_cast<size_t>(m_index)] == m_reference) {
        m_rates->push_back(1.0);
        return true;
    }
    QuotePageFault fault = QuotePageFault::None;
    const std::optional<double> rate = ParseExchangeRatePage(pageText, m_reference, &fault);
    if (!rate) {
        cause = QuotePageFaultText(fault);
        return false;
    }
    m_rates->push_back(*rate);
    return true;
}
