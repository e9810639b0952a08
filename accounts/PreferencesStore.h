// The user's settings as the Preferences dialog edits them: the rules of its fields, the one stored
// row, and what the main window does once they are stored (the cut-off, the card instrument).
#pragma once

#include "datastore/GeneralDatabase.h"
#include "datastore/PendingPosting.h"

#include <wx/string.h>

class wxSQLite3Database;
struct SharedLists;

// The days-in-advance setting that means "up to the end of the current month".
extern const char* const kEndOfMonthDaysText; // "-1"
// A larger count would put the cut-off past the year 9999, where dates stop comparing as texts.
constexpr int kMaxDaysInAdvance = 99999;
// The days of a typed text: digits only (a leading "+" allowed), from 0 to kMaxDaysInAdvance. A sign
// alone, a negative number or any other character gives false: a cut-off before today would send
// posted transactions back to pending.
bool ParseDaysInAdvance(const wxString& text, int& days);

constexpr int kMinPrintFontSize = 1;
constexpr int kMaxPrintFontSize = 72;

// What the dialog edits while it is open. The dialog copies its radio buttons and check boxes into
// `row` and goes through the methods for the days and the printer font, whose rules live here.
class PreferencesForm {
public:
    // row: the stored row; daysText: the days-in-advance setting the main window holds.
    PreferencesForm(const UserPreferences& stored, const wxString& daysText);

    // The days field as the user left it: the end-of-month box is unticked and OK follows the rule.
    void DaysTyped(const wxString& text);
    // Ticking the end-of-month box empties the field and makes the setting "-1"; unticking keeps
    // the setting.
    void EndOfMonthClicked(bool ticked);
    // Lowers or raises the printer font size by one, within its bounds.
    void StepPrintFontSize(int step);

    const wxString& DaysField() const { return m_daysField; }
    bool EndOfMonth() const { return m_endOfMonth; }
    bool OkEnabled() const { return m_okEnabled; }
    int PrintFontSize() const { return row.printFontSize; }

    // The row to store: the days of the field, or the setting held when the field is empty.
    UserPreferences Result() const;

    UserPreferences row;

private:
    wxString m_heldDays;
    wxString m_daysField;
    bool m_endOfMonth = false;
    bool m_okEnabled = true;
};

// Stores the settings the dialog edits (separator, date order, days in advance, the two flags of
// printing and downloading, list and printer font sizes, totals to date, principal currency, card
// payment system) in the one Preferences row, in one transaction. Errors throw wxSQLite3Exception
// after the rollback.
void StorePreferences(wxSQLite3Database& generalDb, const UserPreferences& row);

// The warning about transactions dated after today: stored at once by its check box, and by the
// warning itself when the user asks not to see it again. Errors throw wxSQLite3Exception.
void StoreFutureTransactionWarning(wxSQLite3Database& generalDb, bool enabled);

enum class CardInstrument {
    Added,            // an Instruments row and its DBTerms row
    EmptyName,        // nothing to record
    AlreadyInstrument // the name is an instrument already: nothing added
};
// Records a card payment system as a debit instrument offered to Checking and Checking Pro accounts,
// shown in the lists, with the name as its term in both languages; both rows in one transaction.
// Errors throw wxSQLite3Exception after the rollback.
CardInstrument AddCardPaymentInstrument(wxSQLite3Database& yearDb, const wxString& name);

// What the main window does with settings the dialog has stored.
struct PreferencesFollowUp {
    wxString cutoff;        // the new pending cut-off
    CutoffMoveResult moved; // the rows sent across it, when it changed
    bool cardChanged = false;
    CardInstrument card = CardInstrument::EmptyName;
    wxString cardError; // the database's message when the card instrument could not be recorded
};
struct PreferencesChange {
    wxString oldCutoff;
    wxString openYearLabel, currentYearLabel, todayIso;
    int daysInAdvance = 0;
    wxString oldCardSystem, newCardSystem;
};
// Recomputes the cut-off for the open year (a year other than the current one keeps nothing
// pending), moves the rows of the open year across it when it changed, and records a changed card
// payment system as an instrument. Errors of the row selection throw wxSQLite3Exception.
PreferencesFollowUp FollowUpStoredPreferences(wxSQLite3Database& yearDb, const SharedLists& lists,
                                              const PreferencesChange& change);
