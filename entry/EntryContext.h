// What the transaction dialog hands to the recording core: the account and year it works in, the
// values its fields hold at OK, and which fields the user changed. The dialog's data object
// (MouvementCCDTX) builds the context with EntryContextFrom.
#pragma once

#include "common/TransactionLines.h"

#include <stdexcept>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// Stored (English) names the recording compares with; screens show their translations. The value
// rows' and the group rows' words are those of common/TransactionLines.h.
extern const char* const kTransferSent;        // "Transfer sent"
extern const char* const kTransferReceived;    // "Transfer received"
extern const char* const kCardDebit;           // "Card debit"
extern const char* const kAccountTransferTerm; // "Account to account transfer"
extern const char* const kLoanTransferTerm;    // "Loan acct to current acct"

// Messages the dialog shows (through the catalog) for an outcome of the recording.
extern const char* const kNotRecordedMessage;     // a database error
extern const char* const kOtherExerciseMessage;   // a date outside the open fiscal year
extern const char* const kApplyToPendingQuestion; // the question on pending copies

struct EntryContext {
    wxString account;     // Compte of the displayed account
    wxString accountType; // its AccountType
    wxString table = "Mouvements";
    bool commaSeparator = true;
    // The open fiscal year, from its first month to its last.
    int firstYear = 0;
    int firstMonth = 1;
    int lastYear = 0;
    int lastMonth = 12;
    bool associationYear = false; // not January-December: new third parties get a member card
    // The lists of the shared lists the recording reads; null when the opener gave none. The
    // recording never changes them: ApplyRecordedToLists does, after the commit.
    wxArrayString* instrumentNames = nullptr;      // stored names offered for the account type
    wxArrayString* instrumentDirections = nullptr; // "D" / "C", parallel to instrumentNames
    wxArrayString* termsTranslated = nullptr;
    wxArrayString* termsEnglish = nullptr; // parallel to termsTranslated
    wxArrayString* thirdParties = nullptr;
    wxArrayString* prototypeThirdParties = nullptr;
    wxArrayString* prototypeInstruments = nullptr;
    wxArrayString* prototypeCategories = nullptr;
    wxArrayString* prototypeBanks = nullptr;
};

// The dialog's fields at OK. Texts are as the user typed or picked them.
struct EntryInput {
    wxString dateOperation; // "YYYY-MM-DD"
    wxString thirdParty;    // untrimmed
    wxString amountText;    // display text, with the separator of the comma setting
    wxString instrument;    // stored (English) name
    wxString direction;     // the dialog's direction, kept when the instrument gives none
    wxString category;      // as shown: a translated term is stored in English
    wxString note;
    wxString reconciliationMark; // "" for "No"; anything else for "Bank statement"
    wxString ledgerNumber;       // general-ledger number typed, "" for none
    wxString cardNumber;         // number part of a member card typed, "" for none
    wxString clientCheckBank;    // prototype's bank
    bool isGroupRow = false;     // the transaction is the group row of a composite amount
};

// One flag per kind of edit, each set by that field's handler.
struct ChangeFlags {
    bool dateChanged = false;
    bool thirdPartyTyped = false;
    bool amountChanged = false;
    bool instrumentChanged = false;
    bool categoryChanged = false;
    bool noteChanged = false;
    bool ledgerNumberChanged = false;
    bool cardNumberChanged = false;
    bool groupEdited = false;
    bool reconciliationChanged = false;
    bool Any() const {
        return dateChanged || thirdPartyTyped || amountChanged || instrumentChanged || categoryChanged ||
               noteChanged || ledgerNumberChanged || cardNumberChanged || groupEdited ||
               reconciliationChanged;
    }
};

// What a recording adds to the shared lists once its transaction is committed.
struct ListAdditions {
    wxString thirdParty; // a third party new to Tiers, "" for none
    bool prototype = false;
    wxString prototypeThirdParty, prototypeInstrument, prototypeCategory, prototypeBank;
};

// Adds the recorded third party (sorted in) and prototype to the context's lists. Call it only after
// the dialog's transaction committed: a rolled-back recording must leave the lists as they were.
void ApplyRecordedToLists(const ListAdditions& additions, const EntryContext& context);

// The general database's counter gave no number ("-1"): the recording is abandoned, and the
// dialog shows OrdinalsFailedMessage and rolls its transaction back.
class OrdinalUnavailable : public std::runtime_error {
public:
    explicit OrdinalUnavailable(const wxString& cause = wxString())
        : std::runtime_error("no transaction number"), m_cause(cause) {}
    // SQLite's words for why the counter failed; empty when it ran out of numbers.
    const wxString& Cause() const { return m_cause; }

private:
    wxString m_cause;
};
// The next transaction number (GetNextOrdinal, in a short transaction of the general database);
// throws OrdinalUnavailable instead of handing out "-1".
wxString TakeOrdinal(wxSQLite3Database& generalDb);

// Writes a member card for a third party: its card is updated when Tiers holds it, otherwise the
// third party is added with it. Values are bound.
void StoreMemberCard(wxSQLite3Database& yearDb, const wxString& thirdParty, const wxString& card);
