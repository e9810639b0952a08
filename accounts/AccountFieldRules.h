// The rules of the account dialog's fields and of its OK button, without any window: the dialog
// hands in the texts it holds and applies what comes back.
#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// A message a rule asks the dialog to show (title "Message", OK button). The text is the source
// text; the dialog passes it through the catalog unless `translate` is false.
struct RuleMessage {
    const char* text = nullptr;
    bool translate = true;
    explicit operator bool() const { return text != nullptr; }
};

extern const char* const kAccountExistsMessage;   // "Account already exists"
extern const char* const kWrongValueMessage;      // "Wrong value"
extern const char* const kMustBeNumberMessage;    // "Must be a number"
extern const char* const kAcceptableRanksMessage; // shown untranslated
extern const char* const kRanksOnceMessage;       // "Each of the values 1, 2 and 3 must be present once"
extern const char* const kExpectedMonthMessage;   // "Expected value: 1 to 12"
extern const char* const kExerciseTooLongMessage; // warning only

// What the dialog does after a field changed.
struct FieldRuleResult {
    bool ignored = false; // an empty text: nothing happens, not even the OK rule
    RuleMessage message;
    bool replaceText = false; // put `text` back without a change event, caret at the end
    wxString text;
    enum class MonthEnd { Keep, Tick, Untick } monthEnd = MonthEnd::Keep;
    bool runOkRule = true;
};

// Name field. The first letter typed into an empty field is capitalised once (`firstLetterArmed`
// is the dialog's mark, updated here). For a new account, a name already listed (exact match) is
// refused: `nameTaken` set, the dialog shows kAccountExistsMessage and disables OK.
struct NameRuleResult {
    bool replaceText = false;
    wxString text;
    bool nameTaken = false;
};
NameRuleResult ApplyNameRule(const wxString& text, bool& firstLetterArmed, bool isNewAccount,
                             const wxArrayString* accountNames);

// Card cut-off day: 0 to 31; another value is refused and loses its last character.
FieldRuleResult CheckCardCutoffDay(const wxString& text);
// Card debit day: 1 to 31 unticks "Month end", 99 ticks it; the text stays as typed.
FieldRuleResult CheckCardDebitDay(const wxString& text);
// Bank statement day: 1 to 31 unticks "Month end"; 99 is refused here.
FieldRuleResult CheckStatementDay(const wxString& text);
// One of the three sort-rank fields: "1", "2" or "3", else the field is emptied.
FieldRuleResult CheckSortRankField(const wxString& text);

// Month fields of the exercise.
struct MonthRuleResult {
    bool valid = false;
    RuleMessage message;
    bool showAssociation = false; // end month: the pair is not 1 and 12, show the association boxes
    bool runOkRule = false;
};
MonthRuleResult CheckMonthStart(const wxString& text);
MonthRuleResult CheckMonthEnd(const wxString& endText, const wxString& startText);

// The three sort ranks hold 1, 2 and 3 once each, in any order.
bool CheckSortRanks(const wxString& instrument, const wxString& date, const wxString& amount);

// Everything the OK rule looks at.
struct AccountFormState {
    wxString typeName; // stored form of the chosen or existing type; empty while none is chosen
    bool typeChosen = false;
    wxString name;
    wxString balance;
    wxString cardCutoffDay;
    wxString cardDebitDay;
    bool debitMonthEnd = false;
    wxString bank;
    wxString statementDay;
    bool statementMonthEnd = false;
    wxString rankInstrument, rankDateOperation, rankMontant;
    bool monthStartValid = true;
    bool monthEndValid = true;
    wxString associatedAccount;
};
struct OkRuleResult {
    bool enabled = false;
    RuleMessage message; // kRanksOnceMessage when only the ranks keep OK disabled
};
OkRuleResult EvaluateOkRule(const AccountFormState& state);

// The rows of the dialog, in the order they are laid out. The association row has two parts that
// are shown apart: the two check boxes, and the exercise months.
enum class AccountRow {
    Type,
    Name,
    Associated,
    Currency,
    AssociationChecks,
    Exercise,
    Balance,
    Limit,
    CardCutoff,
    CardDebit,
    StatementDay,
    SortOrder,
    Bank,
    Active,
};
struct RowChanges {
    std::vector<AccountRow> show;
    std::vector<AccountRow> hide; // rows named in neither list keep their visibility
    bool reloadCurrencies = false;
    bool exerciseEndEnabled = true;
};
// A type chosen for a new account. "Life Insurance" is kept with the cash types: it stores the
// opening balance, card days and sort ranks like them, so it shows their rows.
RowChanges RowsForChosenType(const wxString& storedType);
// The whole layout of an existing account of this type with its stored exercise months.
RowChanges RowsForExistingAccount(const wxString& storedType, const wxString& monthStart,
                                  const wxString& monthEnd);
