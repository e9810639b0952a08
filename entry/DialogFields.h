// What the transaction dialog's fields hold, without its window: the request OK reads from them
// (the general-ledger number to confirm, the client-check bank kept as note, the stored
// instrument), the shared category list a handler's category joins, and what a composite amount
// may change and shows in the fields. The dialog reads its controls into these and shows back
// what they give.
#pragma once

#include "entry/EntryEndings.h"

#include <cstdint>
#include <optional>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// The fields as they stand when OK is pressed, with what the handlers decided while they were filled.
struct FieldsAtOk {
    wxString accountType;   // stored English name
    wxString dateOperation; // "YYYY-MM-DD"
    wxString thirdParty, amountText, instrumentLabel, category, note;
    wxString instrument; // the stored name a handler chose; "" takes the label's
    wxString direction;
    wxString reconciliationMark;
    // Each text only while its field is shown (and, for the card, open to typing).
    std::optional<wxString> ledger;
    std::optional<wxString> card;
    std::optional<wxString> bank;
    bool groupHead = false;
    const wxArrayString* translatedTerms = nullptr;
    const wxArrayString* englishTerms = nullptr;
    const wxArrayString* ledgerNumbersInUse = nullptr;
    const wxArrayString* banks = nullptr;
};

// What OK makes of the fields, before it records.
struct OkFields {
    // A general-ledger number another transaction holds: the user confirms it first, and a No
    // records nothing. "" when there is nothing to confirm.
    wxString ledgerToConfirm;
    // A number given ("0" is none): the transaction's number from now on.
    wxString ledgerNumber;
    // A number not in use yet: the numbers in use learn it once the transaction is recorded.
    wxString newLedgerNumber;
    // A client check's bank is kept as the note of the professional account's row: the note field
    // shows it then.
    bool noteFromBank = false;
    // A bank not listed yet: listed once the transaction is recorded.
    wxString newBank;
};

// Fills `request.input` and `request.newBank` from the fields, and marks the note changed when the
// bank replaces it; the rest of the request (modification, transfer, items) is the caller's.
OkFields ReadOkFields(const FieldsAtOk& fields, OkRequest& request);

// The question for a general-ledger number in use, translated.
wxString LedgerTakenQuestion(const wxString& number);

// Names join a shared list (the categories, the banks, the third parties) once, and the list is
// sorted again; true when one was not listed yet. Empty names are skipped.
bool JoinSharedList(wxArrayString* list, const std::vector<wxString>& names);

// The client check's bank is asked on a professional account in a year of one calendar year.
bool OffersClientCheckBank(const wxString& accountType, int firstYear, int lastYear);

// What a stored row opened for modification keeps the user from: items for a recorded value (one
// figure), the Repetition button outside the checking accounts and for a group, and for a transfer
// the lists and items, since its other side would no longer mirror it.
struct ModificationLocks {
    bool compositeOff = false;
    bool repetitionHidden = false;
    bool listsOff = false; // the category tree, the third parties and the instruments
};
ModificationLocks LocksOfModifiedRow(const wxString& accountType, const wxString& instrument,
                                     const wxString& category, bool transferRow);

// What the composite amount dialog may change from the transaction dialog.
enum class CompositeEdit {
    None,        // a modified row that is not read, or a stored group without its reference
    StoredGroup, // a stored group: its items are changed in the file at once
    Replace,     // a stored plain transaction: replaced by the items at once
    NewItems,    // a new transaction: the items wait in the dialog until OK records them
};
CompositeEdit CompositeEditFor(bool modify, bool groupHead, const std::optional<MovementRow>& opening);

// The group fields of a composite's answer: the direction, the grouped category of that direction
// (translated), the first item's instrument (its label as shown and its stored name), the total of
// the items that count and the reference as note.
struct GroupFields {
    wxString direction;
    wxString instrumentLabel, instrument;
    wxString category;
    int64_t totalCents = 0;
    wxString amountText;
    wxString note;
};
GroupFields GroupFieldsOf(const CompositeAnswer& answer, bool decimalComma,
                          const wxArrayString* translatedTerms, const wxArrayString* englishTerms);
