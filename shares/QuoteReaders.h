// The readers of share quotes and exchange rates, without windows: one page after the other over
// HTTP, polled by the caller (a timer of the window that owns the reader). They write into the
// caller's lists and done flag; a page that gives nothing ends the reader at once with a message
// naming the share or currency and the cause, done left false and nothing written for it.
#pragma once

#include "shares/QuotePages.h"

#include <chrono>
#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

namespace platform {
class HttpRequest;
}

// Where one reader's pages go. All lists stay the caller's; the input lists hold at least as many
// entries as names, and the output lists at least as many as names (entries are assigned by index).
struct ShareQuoteLists {
    const wxArrayString* names = nullptr;
    const wxArrayString* exchanges = nullptr;
    const wxArrayString* isinCodes = nullptr;
    const wxArrayString* exchangeCodes = nullptr;
    bool* done = nullptr;
    wxString* message = nullptr;
    wxArrayString* quotes = nullptr;
    // Null: check mode (only the first share's page is read, and its quote reads "FOUND").
    wxArrayString* quoteDates = nullptr;
    // Optional: the date as "YYYY-MM-DD" and the time as "HH:MM" of each quote.
    wxArrayString* quoteIsoDates = nullptr;
    wxArrayString* quoteTimes = nullptr;
};

class PageReaderBase {
public:
    enum class Progress { Working, Finished, Failed };
    explicit PageReaderBase(QuoteSiteSettings sites);
    virtual ~PageReaderBase();
    PageReaderBase(const PageReaderBase&) = delete;
    PageReaderBase& operator=(const PageReaderBase&) = delete;

    // Moves the reader on without waiting; call it from a timer until it is no longer Working.
    Progress Poll();
    Progress GetProgress() const { return m_progress; }
    // Stops a request under way; the reader then counts as failed without a message.
    void Cancel();

protected:
    // The address of entry m_index, and what its page's text gives (false with the cause).
    virtual wxString CurrentUrl() const = 0;
    virtual bool TakePage(const wxString& pageText, wxString& cause) = 0;
    virtual wxString CurrentSubject() const = 0;
    virtual void SetMessage(const wxString& text) = 0;
    virtual void SetDone() = 0;
    void Begin(int count);
    // Ends the reader with done set, before the last entry (check mode).
    void FinishEarly();

    QuoteSiteSettings m_sites;
    int m_count = 0;
    int m_index = 0;

private:
    void StartPage();
    void Fail(const wxString& cause);

    std::unique_ptr<platform::HttpRequest> m_request;
    std::chrono::steady_clock::time_point m_pageStart;
    Progress m_progress = Progress::Finished;
};

// Reads the latest quote of each share of the lists, in order.
class ShareQuoteReader : public PageReaderBase {
public:
    explicit ShareQuoteReader(QuoteSiteSettings sites) : PageReaderBase(std::move(sites)) {}
    // Empties the message, clears done and asks for the first share's page.
    void Start(const ShareQuoteLists& lists);

protected:
    wxString CurrentUrl() const override;
    bool TakePage(const wxString& pageText, wxString& cause) override;
    wxString CurrentSubject() const override;
    void SetMessage(const wxString& text) override { *m_lists.message = text; }
    void SetDone() override { *m_lists.done = true; }

private:
    ShareQuoteLists m_lists;
};

// Reads the rate of each currency against the reference currency; the reference itself is 1.0
// (its page is still asked for, as the site expects). Rates are appended.
class ExchangeRateReader : public PageReaderBase {
public:
    explicit ExchangeRateReader(QuoteSiteSettings sites) : PageReaderBase(std::move(sites)) {}
    void Start(const wxArrayString* currencies, const wxString& reference, std::vector<double>* rates,
               bool* done, wxString* message);

protected:
    wxString CurrentUrl() const override;
    bool TakePage(const wxString& pageText, wxString& cause) override;
    wxString CurrentSubject() const override;
    void SetMessage(const wxString& text) override {
        if (m_message) *m_message = text;
    }
    void SetDone() override { *m_done = true; }

private:
    const wxArrayString* m_currencies = nullptr;
    wxString m_reference;
    std::vector<double>* m_rates = nullptr;
    bool* m_done = nullptr;
    wxString* m_message = nullptr;
};
