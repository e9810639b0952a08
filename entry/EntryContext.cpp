/*
 * Holds the words the recording compares with or shows, and the small steps around it: taking a
 * number before a row is written, storing a member card, and bringing the shared lists up to date
 * afterwards. The database functions let SQLite's exceptions through to their caller.
 */
#include "entry/EntryContext.h"

#include "common/DatabaseHelpers.h"
#include "entry/DialogFields.h"

#include <wx/translation.h>
#include <wx/wxsqlite3.h>

const char* const kTransferSent = "Transfer sent";
const char* const kTransferReceived = "Transfer received";
const char* const kCardDebit = "Card debit";
// wxTRANSLATE only marks the text for the catalog: the constant stays English, and
// wxGetTranslation is called where the shown term is needed.
const char* const kAccountTransferTerm = wxTRANSLATE("Account to account transfer");
const char* const kLoanTransferTerm = wxTRANSLATE("Loan acct to current acct");

const char* const kNotRecordedMessage = wxTRANSLATE("Database Error\n\nTransaction not recorded");
const char* const kOtherExerciseMessage = wxTRANSLATE(
    "To enter a transaction for a different exercise, open the base for that exercise (menu Years)");
const char* const kApplyToPendingQuestion = wxTRANSLATE("Apply to pending transactions?");

void ApplyRecordedToLists(const ListAdditions& additions, const EntryContext& context) {
    JoinSharedList(context.thirdParties, {additions.thirdParty});
    // The four lists grow together or not at all, and are not sorted, so that the new prototype's
    // values do not drift apart.
    if (additions.prototype && context.prototypeThirdParties && context.prototypeInstruments &&
        context.prototypeCategories && context.prototypeBanks) {
        context.prototypeThirdParties->Add(additions.prototypeThirdParty);
        context.prototypeInstruments->Add(additions.prototypeInstrument);
        context.prototypeCategories->Add(additions.prototypeCategory);
        context.prototypeBanks->Add(additions.prototypeBank);
    }
}

wxString TakeOrdinal(wxSQLite3Database& generalDb) {
    wxString cause;
    const long long n = ReserveOrdinals(generalDb, 1, "main", &cause);
    if (n <= 0) throw OrdinalUnavailable(cause);
    return wxString::Format("%lld", n);
}

void StoreMemberCard(wxSQLite3Database& yearDb, const wxString& thirdParty, const wxString& card) {
    wxSQLite3Statement update = yearDb.PrepareStatement("UPDATE Tiers SET NCarte = ? WHERE Tier = ?");
    update.Bind(1, card);
    update.Bind(2, thirdParty);
    // SQLite counts the rows matched, even when the card is the same as before, so zero means the
    // third party is absent.
    if (update.ExecuteUpdate() > 0) return;
    wxSQLite3Statement insert =
        yearDb.PrepareStatement("INSERT INTO Tiers (Tier, InfoDivers, NCarte) VALUES (?, '', ?)");
    insert.Bind(1, thirdParty);
    insert.Bind(2, card);
    insert.ExecuteUpdate();
}
