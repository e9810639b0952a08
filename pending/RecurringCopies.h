// Pending copies of a transaction, monthly or quarterly: how many up to the end of the calendar
// year, on which dates, and their writing into MouvementsEnAttente of the open yearly file
// (with the corresponding copies of a transfer), all or none.
#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// Messages the recurrence dialog shows through the catalog ("Must be a number" is
// kMustBeNumberMessage of accounts/AccountFieldRules.h).
extern const char* const kPastCopyMessage;       // "... Transaction for * is ignored"
extern const char* const kCopiesRecordedMessage; // "* Pending future transaction$ recorded"
extern const char* const kCopiesAbortedMessage;  // "Technical error; recording aborted"
extern const char* const kCopiesLookUpFailedMessage;

// The transaction to repeat, as the transaction dialog holds it.
struct RecurrenceSource {
    wxString account;
    wxString bookingDate;   // "YYYY-MM-DD"
    wxString operationDate; // "YYYY-MM-DD"
    wxString instrument;    // stored or translated
    wxString thirdParty;    // for a transfer, the receiving account
    wxString direction;     // "D" or "C"
    wxString amountText;    // display text, either separator
    wxString category;      // as shown: a translated term is stored in English
    wxString note;
    wxString twinCategory; // the corresponding transaction's own category; "" for `category`
    // The DBTerms columns (parallel), to store a translated instrument or category in English.
    const wxArrayString* termsTranslated = nullptr;
    const wxArrayString* termsEnglish = nullptr;
};

// Months from the copy of `earlier` to that of `later`, years counted: 2024-12-10 to 2025-01-10 is 1.
int MonthStepBetween(const wxString& later, const wxString& earlier);
// Copies every `step` months after `baseMonth` up to December: (12 - baseMonth) / step.
int CopiesToYearEnd(int baseMonth, int step);

// The pending copies already written of the transaction (same amount, category, third party,
// instrument and note): the latest's dates, and the step between the two latest.
struct PendingCopiesFound {
    int found = 0; // 0, 1 or 2 (only the two latest are read)
    wxString latestOperationDate, latestBookingDate;
    int step = 0; // months between the two latest; 0 with fewer than two
};
PendingCopiesFound FindLatestPendingCopies(wxSQLite3Database& yearDb, const RecurrenceSource& source);

// One planned copy; a copy dated before today is not written.
struct PlannedCopy {
    wxString operationDate;
    wxString bookingDate;
    bool inPast = false;
};
// Copy i (1..count) is the base dates moved by i * step months, a day the month lacks becoming its
// last day; every copy is counted from the base, never from the previous one.
std::vector<PlannedCopy> PlanCopies(const wxString& operationDate, const wxString& bookingDate, int count,
                                    int step, const wxString& todayIso);

// The state of the recurrence dialog: the number typed or "Complete to the end of the year", the
// frequency, and the working base dates (replaced by the latest pending copy when one exists).
class RecurrencePlanner {
public:
    explicit RecurrencePlanner(RecurrenceSource source) : m_source(std::move(source)) {}

    enum class NumberOutcome {
        Disabled,   // empty while the box is not ticked: OK disabled
        Accepted,   // OK enabled; the box must be unticked
        NotANumber, // kMustBeNumberMessage, OK disabled
    };
    NumberOutcome NumberTyped(const wxString& text, bool boxTicked);
    // Ticking the box looks the pending copies up (errors throw wxSQLite3Exception and change
    // nothing); unticking only disables OK.
    void CompleteToYearEnd(wxSQLite3Database& yearDb, bool ticked);
    // The frequency radio buttons; with the box ticked and no step deduced, the count follows.
    void SetMonthly(bool monthly);

    bool OkEnabled() const { return m_okEnabled; }
    bool FrequencyLocked() const { return m_frequencyLocked; }
    int Count() const { return m_count; }
    int Step() const { return m_step; }
    const RecurrenceSource& Source() const { return m_source; }
    std::vector<PlannedCopy> Plan(const wxString& todayIso) const;

private:
    RecurrenceSource m_source;
    bool m_monthly = true;
    bool m_boxTicked = false;
    bool m_frequencyLocked = false;
    bool m_okEnabled = false;
    int m_count = 0;
    int m_step = 1;
    int m_baseMonth = 0;
};

// Writes the copies not in the past, each with its corresponding copy when the transaction is an
// account-to-account transfer, in one transaction (a savepoint of the one open on the connection).
// Returns the copies written, corresponding copies not counted. No transaction number (-1) throws
// OrdinalUnavailable, a database error wxSQLite3Exception; either way nothing is left written.
int WriteRecurringCopies(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                         const RecurrenceSource& source, const std::vector<PlannedCopy>& copies);

// "2 Pending future transactions recorded", translated.
wxString CopiesRecordedText(int recorded);
