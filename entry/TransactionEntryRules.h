// The rules of the transaction dialog as plain functions over the texts its fields hold, so that
// the window only maps its controls to and from them: when OK and Repetition may be used, where the
// dialog stands beside a statement row, how the third-party list is laid out, what a prototype and
// an instrument choice put into the fields, and the two letter searches and the bank completion.
#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// The refusal of a third party named like an account, in its source form ("*" is the name).
extern const char* const kAccountNameRefusal;
// The refusal of a second year-end valuation, in its source form ("*" is the translated instrument).
extern const char* const kOneYearEndValueMessage;
// Twenty dashes between the most-used third parties and the full list.
extern const char* const kMostUsedSeparator;

// What the enable rules read of the dialog.
struct EntryRulesState {
    wxString accountType; // stored English name
    wxString account;
    int firstMonth = 1;
    const wxArrayString* otherAccounts = nullptr;
    const wxArrayString* translatedTerms = nullptr;
    const wxArrayString* englishTerms = nullptr;
    // The fields' texts as shown.
    wxString date, thirdParty, amount, instrument, category, bank;
    bool amountAccepted = true;
    bool ledgerAccepted = true;
    bool groupHead = false;
};

// The third party judged without its leading blanks: `message` (translated) is set when it is
// refused because it names an account; an empty name is refused without a message.
struct ThirdPartyJudgement {
    bool accepted = false;
    wxString message;
};
ThirdPartyJudgement JudgeThirdParty(const EntryRulesState& state);

struct ButtonStates {
    bool changeButtons = false; // false: an account type the rules leave alone
    bool okEnabled = false;
    bool repetitionEnabled = false;
    bool showRepetition = false; // the rules show the Repetition button (never hide it)
    wxString refusal;            // the third party refusal to show, translated
};
ButtonStates EvaluateButtons(const EntryRulesState& state);

// The top of a dialog of height `dialogHeight` opened on the statement row at `rowY` of height
// `rowHeight`, on a screen `screenHeight` high: below the row when it fits, else above it, never
// above the screen.
int DialogTopBesideRow(int rowY, int rowHeight, int screenHeight, int dialogHeight);

// The most-used names shown above the full list in a list whose last fitting row is
// `lastFittingRow`, and the index of the list's first row after the separator (0 without one).
struct MostUsedLayout {
    size_t shown = 0;
    bool separator = false;
    int firstFullListRow = 0;
};
MostUsedLayout LayOutMostUsed(int lastFittingRow, size_t mostUsedCount);
// The third-party list's rows: the most-used names the layout shows, its separator, then every name.
wxArrayString ThirdPartyRows(const MostUsedLayout& layout, const wxArrayString* mostUsed,
                             const wxArrayString* thirdParties);
// The list's row `row` (wxNOT_FOUND for none) is a most-used name, one the user may remove.
bool IsMostUsedRow(int row, int firstFullListRow);

// What a third party's prototype puts into the dialog.
struct PrototypeFill {
    bool found = false;            // the third party has a prototype
    bool instrumentOffered = true; // its instrument is offered for the account type
    wxString instrument;           // stored name ("Card debit" for the card payment system)
    wxString instrumentLabel;      // as shown
    wxString category;
    wxString direction;
    wxString bank; // the client-check bank, "" for other instruments
};
// `offeredNames`/`offeredDirections` are the stored names and directions offered for the account
// type; the term lists translate a stored name for display.
PrototypeFill FillFromPrototype(const wxString& thirdParty, const wxArrayString* protoThirdParties,
                                const wxArrayString* protoInstruments, const wxArrayString* protoCategories,
                                const wxArrayString* protoBanks, const wxArrayString& offeredNames,
                                const wxArrayString& offeredDirections, const wxString& cardPaymentSystem,
                                const wxArrayString* translatedTerms, const wxArrayString* englishTerms);

// What a line picked in the instrument list gives.
struct InstrumentChoice {
    enum class Kind { Plain, CardPayment, Valuation, RefusedYearEnd, PaidOut };
    Kind kind = Kind::Plain;
    wxString instrument; // stored name; "" when refused
    wxString label;      // instrument field text
    wxString direction;
    wxString note;              // Valuation and CardPayment: the new note
    wxString thirdParty;        // Valuation: the account's bank
    wxString category;          // Valuation: the translated instrument; PaidOut: "Investment:<label>"
    bool bankStatement = false; // Valuation: "Bank statement" is checked
    bool treeEnabled = true;
    wxString message; // RefusedYearEnd: translated
};
struct InstrumentChoiceInput {
    wxString label; // the picked line
    wxString cardPaymentSystem;
    wxString noteText;   // the note field before the choice
    wxString amountText; // the amount field
    wxString accountBank;
    wxString accountType;
    bool yearEndValueExists = false; // the account already has a "Year-end value" this year
    const wxArrayString* translatedTerms = nullptr;
    const wxArrayString* englishTerms = nullptr;
    const wxArrayString* offeredNames = nullptr;
    const wxArrayString* offeredDirections = nullptr;
};
InstrumentChoice ChooseInstrumentLine(const InstrumentChoiceInput& in);

// Every label the instrument field may show for the account's instruments: those its list offers,
// those of the stored names it does not offer (a row recorded with one shows it) and the card
// debit a card payment system is recorded as; each once.
wxArrayString InstrumentFieldLabels(const wxArrayString* offeredLabels, const wxArrayString* storedNames,
                                    const wxArrayString* translatedTerms, const wxArrayString* englishTerms);

// The translated "Grouped credits" or "Grouped debits" a group head shows for a direction.
wxString GroupCategoryFor(const wxString& direction);

// The first row from `from` whose first character, upper-cased, is `letter`; then the first row
// from the top holding the same text (case ignored), so a most-used name scrolls to its most-used
// row. -1 when none.
int ThirdPartyLetterRow(const wxArrayString& rows, int from, wxChar letter);

// The bank field's completion: the first bank (in list order) whose lower-cased name begins with
// the typed text up to the caret; without one, the typed text with its first letter raised.
struct BankCompletion {
    int row = -1; // the bank found, -1 for none
    wxString text;
    long caret = 0;
    bool cleared = false; // an empty field or a caret at the start: the field empties, OK is disabled
};
BankCompletion CompleteBank(const wxArrayString& banks, const wxString& fieldText, long caret);

// The reconciliation mark of "Bank statement": the row's mark at opening when it had one, else "r".
wxString BankStatementMark(const wxString& openingMark);

// The calendar of the transaction dialog: the days it offers and the day it opens on.
struct EntryCalendarInput {
    // The fiscal year: its months and the calendar years of its first and last month.
    int firstMonth = 1, lastMonth = 12;
    int firstYear = 0, lastYear = 0;
    // A modification may move the row into any year of the data folder: the calendar then runs from
    // the oldest label's first year to the newest label's last year.
    bool modify = false;
    wxString operationDate;                    // the modified row's "YYYY-MM-DD" date, shown when given
    const wxArrayString* yearLabels = nullptr; // oldest first
    wxString newestYearLabel;                  // "" for the last of yearLabels
    bool previousMonth = false;                // the statement asked for last month's transactions
    wxString todayIso;
};
struct EntryCalendar {
    wxString firstDay, lastDay; // "YYYY-MM-DD", both offered
    wxString shownDay;          // the day the calendar opens on, always one it offers
    // Last month was asked for in the first month of the year holding today: that month belongs to
    // last year's file, the user is told so and the calendar keeps today.
    bool lastMonthInLastYear = false;
};
// A new transaction opens on today when the open year holds it, else on the year's nearest day; in
// the previous-month mode on the first day of last month when the open year holds it, else on the
// first day of the month of the open year nearest to it. A modification opens on its row's date.
EntryCalendar PlanEntryCalendar(const EntryCalendarInput& in);
// What the user is told when last month belongs to last year's file: it names the previous fiscal
// year's last month (`lastMonth`, 1 to 12: August for a year from September to August), translated.
wxString LastMonthInLastYearMessage(int lastMonth);
