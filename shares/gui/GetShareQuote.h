// The hidden windows that read share quotes and exchange rates for a dialog: each is a child of
// the caller's dialog, polls its reader on a timer of its own, writes into the caller's lists and
// done flag, and destroys itself when its reader has ended (or with the dialog, which stops a
// request under way). They never call back: the caller polls the done flag and its message text.
#pragma once

#include "shares/QuoteReaders.h"
#include "common/gui/LongWork.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/frame.h>

class GetShareQuote : public wxFrame {
public:
    // The position is not used: the frame is centred over its parent and never shown.
    GetShareQuote(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);
    ~GetShareQuote() override;

    // The optional outputs of each quote's date as "YYYY-MM-DD" and time as "HH:MM"; before Start.
    void SetIsoOutputs(wxArrayString* quoteIsoDates, wxArrayString* quoteTimes);
    // quoteDates null: check mode (the first share only; its quote entry reads "FOUND").
    void Start(const wxArrayString* names, const wxArrayString* exchanges, const wxArrayString* isinCodes,
               const wxArrayString* exchangeCodes, bool* done, wxString* message, wxArrayString* quotes,
               wxArrayString* quoteDates);

private:
    void OnPoll(wxTimerEvent& event);

    ShareQuoteReader m_reader;
    wxArrayString* m_quoteIsoDates = nullptr;
    wxArrayString* m_quoteTimes = nullptr;
    ProgramTimer m_timer;
};

class GetExchangeRate : public wxFrame {
public:
    GetExchangeRate(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);
    ~GetExchangeRate() override;

    // message (optional) receives what ended the reader early, naming the currency.
    void Start(const wxArrayString* currencies, const wxString& reference, std::vector<double>* rates,
               bool* done, wxString* message = nullptr);

private:
    void OnPoll(wxTimerEvent& event);

    ExchangeRateReader m_reader;
    ProgramTimer m_timer;
};
