/*
 * Runs a page reader in small steps from the event loop, so that the caller's dialog can still
 * respond while pages are read. Start hands the caller's pointers to the reader and starts the
 * timer only if there is work left; OnPoll then moves the reader on until it ends and the frame
 * goes. The caller's lists, flag and message text must therefore outlive the frame.
 */
#include "shares/gui/GetShareQuote.h"

#include <wx/sizer.h>

namespace {
constexpr int kShareQuoteFrameId = 10252;
constexpr int kExchangeRateFrameId = 10251;
constexpr int kPollMilliseconds = 50;
constexpr long kHiddenFrameStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER;

// Moves a reader on; true once it has ended (with its outputs or its message written).
bool ReaderEnded(PageReaderBase& reader) {
    return reader.Poll() != PageReaderBase::Progress::Working;
}
} // namespace

GetShareQuote::GetShareQuote(wxWindow* parent, const wxString& title, const wxPoint&, const wxSize& size)
    : wxFrame(parent, kShareQuoteFrameId, title, wxDefaultPosition, size, kHiddenFrameStyle, "frame"),
      m_reader(ActiveQuoteSiteSettings()), m_timer(this) {
    SetSizer(new wxBoxSizer(wxHORIZONTAL));
    CentreOnParent();
    Bind(wxEVT_TIMER, &GetShareQuote::OnPoll, this);
}

GetShareQuote::~GetShareQuote() {
    // The timer stops first, so that no poll can follow the cancelling.
    m_timer.Stop();
    m_reader.Cancel();
}

void GetShareQuote::SetIsoOutputs(wxArrayString* quoteIsoDates, wxArrayString* quoteTimes) {
    m_quoteIsoDates = quoteIsoDates;
    m_quoteTimes = quoteTimes;
}

void GetShareQuote::Start(const wxArrayString* names, const wxArrayString* exchanges,
                          const wxArrayString* isinCodes, const wxArrayString* exchangeCodes, bool* done,
                          wxString* message, wxArrayString* quotes, wxArrayString* quoteDates) {
    // The two optional outputs are copied here from the members, so a SetIsoOutputs call made
    // after this point does not reach the running reader.
    ShareQuoteLists lists;
    lists.names = names;
    lists.exchanges = exchanges;
    lists.isinCodes = isinCodes;
    lists.exchangeCodes = exchangeCodes;
    lists.done = done;
    lists.message = message;
    lists.quotes = quotes;
    lists.quoteDates = quoteDates;
    lists.quoteIsoDates = m_quoteIsoDates;
    lists.quoteTimes = m_quoteTimes;
    m_reader.Start(lists);
    // The reader may have ended inside its own Start. No timer is needed then, and the frame goes
    // at once; the caller must not use its pointer to the frame after this call without knowing
    // that.
    if (m_reader.GetProgress() == PageReaderBase::Progress::Working)
        m_timer.Start(kPollMilliseconds);
    else
        Destroy();
}

void GetShareQuote::OnPoll(wxTimerEvent&) {
    if (!ReaderEnded(m_reader)) return;
    m_timer.Stop();
    Destroy();
}

GetExchangeRate::GetExchangeRate(wxWindow* parent, const wxString& title, const wxPoint&, const wxSize& size)
    : wxFrame(parent, kExchangeRateFrameId, title, wxDefaultPosition, size, kHiddenFrameStyle, "frame"),
      m_reader(ActiveQuoteSiteSettings()), m_timer(this) {
    SetSizer(new wxBoxSizer(wxHORIZONTAL));
    CentreOnParent();
    Bind(wxEVT_TIMER, &GetExchangeRate::OnPoll, this);
}

GetExchangeRate::~GetExchangeRate() {
    m_timer.Stop();
    m_reader.Cancel();
}

void GetExchangeRate::Start(const wxArrayString* currencies, const wxString& reference,
                            std::vector<double>* rates, bool* done, wxString* message) {
    m_reader.Start(currencies, reference, rates, done, message);
    if (m_reader.GetProgress() == PageReaderBase::Progress::Working)
        m_timer.Start(kPollMilliseconds);
    else
        Destroy();
}

void GetExchangeRate::OnPoll(wxTimerEvent&) {
    // A reader still working leaves the timer running for the next poll.
    if (!ReaderEnded(m_reader)) return;
    m_timer.Stop();
    Destroy();
}
