/*
 * Turns the texts of the dialog's fields into the values a recording takes, and works out from the
 * account, the row and its category what the dialog offers or locks. ReadOkFields fills the
 * caller's request and returns apart what is still to be confirmed or listed; it changes no shared
 * list itself. JoinSharedList is the one function here that does. Account types and instruments
 * are compared by their stored English names, categories as the user sees them.
 */
#include "entry/DialogFields.h"

#include "common/Amounts.h"
#include "common/TransactionLines.h"
#include "entry/CompositeEntry.h"
#include "entry/EntryContext.h"
#include "entry/StoredTransaction.h"
#include "entry/TransactionEntryRules.h"

#include <wx/translation.h>

namespace {

const char* const kLedgerTakenQuestion =
    wxTRANSLATE("The General ledger reference '*' is already taken.\nUse anyway ?");

// A field that is not shown gives the same empty text as one left blank, so the callers need a
// single test.
wxString Trimmed(const std::optional<wxString>& text) {
    return text ? wxString(*text).Strip(wxString::both) : wxString();
}

} // namespace

OkFields ReadOkFields(const FieldsAtOk& f, OkRequest& request) {
    OkFields ok;
    const wxString ledger = Trimmed(f.ledger);
    if (!ledger.empty() && ledger != "0") {
        ok.ledgerNumber = ledger;
        // Without a list of the numbers in use, any number given counts as new and no question is
        // asked.
        if (f.ledgerNumbersInUse && f.ledgerNumbersInUse->Index(ledger) != wxNOT_FOUND)
            ok.ledgerToConfirm = ledger;
        else
            ok.newLedgerNumber = ledger;
    }
    const wxString bank = Trimmed(f.bank);
    // Both conditions count: on another account type the bank leaves the typed note alone, though
    // it can still be a new bank below.
    ok.noteFromBank = f.accountType == "Checking Pro" && !bank.empty();
    if (!bank.empty() && f.banks && f.banks->Index(bank, true) == wxNOT_FOUND) ok.newBank = bank;

    EntryInput& in = request.input;
    in.dateOperation = f.dateOperation;
    in.thirdParty = f.thirdParty;
    in.amountText = f.amountText;
    in.instrument = f.instrument.empty() ? StoredTerm(f.instrumentLabel, f.translatedTerms, f.englishTerms)
                                         : f.instrument;
    in.direction = f.direction;
    in.category = f.category;
    in.note = ok.noteFromBank ? bank : f.note;
    in.reconciliationMark = f.reconciliationMark;
    in.ledgerNumber = ledger;
    in.cardNumber = f.card ? *f.card : wxString();
    in.clientCheckBank = bank;
    in.isGroupRow = f.groupHead;
    // Without this flag, a modification where only the bank was filled in would count as
    // unchanged, and RecordEntry would not call RecordModification.
    if (ok.noteFromBank) request.changes.noteChanged = true;
    request.newBank = ok.newBank;
    return ok;
}

wxString LedgerTakenQuestion(const wxString& number) {
    wxString question = wxGetTranslation(kLedgerTakenQuestion);
    question.Replace("*", number);
    return question;
}

bool JoinSharedList(wxArrayString* list, const std::vector<wxString>& names) {
    if (!list) return false;
    bool listed = false;
    for (const wxString& name : names)
        if (!name.empty() && list->Index(name) == wxNOT_FOUND) {
            list->Add(name);
            listed = true;
        }
    if (listed) list->Sort();
    return listed;
}

bool OffersClientCheckBank(const wxString& accountType, int firstYear, int lastYear) {
    return accountType == "Checking Pro" && firstYear == lastYear;
}

ModificationLocks LocksOfModifiedRow(const wxString& accountType, const wxString& instrument,
                                     const wxString& category, bool transferRow) {
    // The locks add up: the transfer test further down can only set more of them, never lift one
    // set here.
    ModificationLocks locks;
    locks.compositeOff = instrument == kUpdateValue || instrument == kYearEndValue;
    locks.repetitionHidden =
        !(accountType == "Checking" || accountType == "Checking Pro") || IsGroupCategory(category);
    if (transferRow || category == wxGetTranslation(kAccountTransferTerm)) {
        locks.listsOff = true;
        locks.compositeOff = true;
    }
    return locks;
}

CompositeEdit CompositeEditFor(bool modify, bool groupHead, const std::optional<MovementRow>& opening) {
    if (!modify) return CompositeEdit::NewItems;
    // A stored group's items are found by its reference.
    if (!opening || (groupHead && opening->note.empty())) return CompositeEdit::None;
    // Only a group needs its note to be found again; a plain row with an empty note can still be
    // replaced.
    return groupHead ? CompositeEdit::StoredGroup : CompositeEdit::Replace;
}

GroupFields GroupFieldsOf(const CompositeAnswer& answer, bool decimalComma,
                          const wxArrayString* translatedTerms, const wxArrayString* englishTerms) {
    GroupFields g;
    g.direction = answer.credit ? "C" : "D";
    g.instrumentLabel = answer.grid.empty() ? wxString() : answer.grid.front().instrument;
    g.instrument = StoredTerm(g.instrumentLabel, translatedTerms, englishTerms);
    g.category = GroupCategoryFor(g.direction);
    // The amount text is made from these cents, so that the figure shown and the total cannot
    // differ.
    g.totalCents = CountedTotalCents(answer.grid);
    g.amountText = Cents64ToAmountText(g.totalCents, decimalComma);
    g.note = answer.reference;
    return g;
}
