/*
 * Turns the fields of a transaction form into rows of the yearly database, along with the rows
 * that have to agree with them: third party, prototype, group items, the other side of a transfer
 * and pending copies. Recording settles the values of one row first, adds an unknown third party,
 * then takes a number from the general database and inserts. Modification compares the form with
 * the row as it was opened, gathers the differences in column lists, and runs those lists against
 * the row, its twin and its copies. Nothing here begins or commits on the yearly connection, so an
 * attempt that stops halfway depends on the caller's rollback. The opened row must still hold the
 * stored values, because copies and items are found by them.
 */
#include "entry/TransactionRecorder.h"

#include "common/Amounts.h"
#include "common/DatabaseHelpers.h"
#include "common/Dates.h"
#include "common/MembershipFee.h"
#include "common/TextHelpers.h"
#include "common/TransactionLines.h"
#include "datastore/AttachedYear.h"
#include "entry/FieldRules.h"
#include "entry/StoredTransaction.h"

#include <utility>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

namespace {

// Only the ends are stripped; blanks between words stay.
wxString Trimmed(const wxString& text) {
    return wxString(text).Strip(wxString::both);
}

// A third party is looked up and stored in the form the opening of a year gives every stored one,
// so that a name offered in another spelling (a year not opened since its import) is the same
// third party, not a second row of Tiers.
wxString ThirdPartyName(const wxString& typed) {
    return RepairedThirdPartyName(Trimmed(typed));
}

// An amount text that converts to nothing becomes "0", so Montant is never written as empty text
// and can be compared with the stored text.
wxString Cents(const wxString& amountText, bool comma) {
    const wxString cents = AmountTextToCentsText(amountText, comma);
    return cents.empty() ? wxString("0") : cents;
}

// The direction of an instrument from the offered names, or `fallback` when it is not offered.
wxString DirectionOf(const EntryContext& context, const wxString& instrument, const wxString& fallback) {
    // The two lists run in parallel: the direction at position i belongs to the name at position
    // i. The match is case-sensitive, and the size test covers a directions list shorter than the
    // names.
    if (context.instrumentNames && context.instrumentDirections) {
        const int at = context.instrumentNames->Index(instrument, true);
        if (at != wxNOT_FOUND && static_cast<size_t>(at) < context.instrumentDirections->size())
            return (*context.instrumentDirections)[at];
    }
    return fallback;
}

// The statement must have exactly one placeholder. Only the existence of a row counts, so one step
// of the result set is enough.
bool HasRow(wxSQLite3Database& db, const char* sql, const wxString& value) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, value);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow();
}

// The name is looked up as passed, without trimming or repair; a caller brings it into its stored
// form first.
bool InTiers(wxSQLite3Database& yearDb, const wxString& thirdParty) {
    return HasRow(yearDb, "SELECT 1 FROM Tiers WHERE Tier = ?", thirdParty);
}

// The number part of the highest member card of Tiers, in text order, whatever its year.
long LastCardNumber(wxSQLite3Database& yearDb) {
    // The length test leaves out "0", empty cards and a bare "2024-", which have no number part.
    // In text order a later year wins over a larger number: of "2023-117" and "2024-041", the
    // second is taken and the result is 41.
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery(
        "SELECT CAST(NCarte AS TEXT) AS Card FROM Tiers WHERE length(Card) > 5 ORDER BY Card DESC LIMIT 1");
    long number = 0;
    // Mid(5) drops the year and its dash. ToLong may leave the leading digits of a text such as
    // "12A" in the variable while returning false, so the number is put back to 0.
    if (rs.NextRow() && !rs.GetAsString(0).Mid(5).ToLong(&number)) number = 0;
    return number;
}

// Does not look for an existing row; the callers ask InTiers first. An empty card or "0" is
// accepted for a third party without a number.
void InsertThirdParty(wxSQLite3Database& yearDb, const wxString& thirdParty, const wxString& card) {
    wxSQLite3Statement st =
        yearDb.PrepareStatement("INSERT INTO Tiers (Tier, InfoDivers, NCarte) VALUES (?, '', ?)");
    st.Bind(1, thirdParty);
    st.Bind(2, card);
    st.ExecuteUpdate();
}

// Puts the year before the number typed and pads digits to three places: with 2024 as first year,
// "7" gives "2024-007" and "1234" gives "2024-1234". A text that is not a whole number is kept as
// typed, so "12B" gives "2024-12B".
wxString TypedCard(const EntryContext& context, const wxString& typed) {
    long n = 0;
    if (typed.ToLong(&n, 10)) return wxString::Format("%d-%03ld", context.firstYear, n);
    return wxString::Format("%d-", context.firstYear) + typed;
}

// Columns and values of one UPDATE; the column names are our own, the values always bound.
class Assignments {
public:
    // Setting a column a second time replaces its value, so a column appears once in the
    // statement. Columns keep the order in which they were first set, which Run relies on for
    // binding.
    void Set(const char* column, const wxString& value) {
        for (auto& item : m_items)
            if (item.first == column) {
                item.second = value;
                return;
            }
        m_items.emplace_back(column, value);
    }
    // To be asked before Run: with no columns the statement would read SET followed directly by
    // WHERE, which SQLite rejects.
    bool Empty() const { return m_items.empty(); }
    // Runs "UPDATE <schema>.<table> SET … WHERE Ordinal = ?" and returns the rows changed.
    int Run(wxSQLite3Database& db, const char* schema, MovementTable table, const wxString& ordinal) const {
        // Schema and table names cannot be bound as parameters, so they are written into the text.
        wxString sql = wxString::Format("UPDATE %s.%s SET ", schema, MovementTableName(table));
        for (size_t i = 0; i < m_items.size(); ++i)
            sql << (i ? ", " : "") << m_items[i].first << " = ?";
        sql << " WHERE Ordinal = ?";
        wxSQLite3Statement st = db.PrepareStatement(sql);
        // SQLite numbers parameters from 1. With Montant and Note set, their values go to 1 and 2,
        // and the loop leaves the counter at 3, the place of the ordinal.
        int at = 1;
        for (const auto& item : m_items)
            st.Bind(at++, item.second);
        st.Bind(at, ordinal);
        return st.ExecuteUpdate();
    }

private:
    std::vector<std::pair<std::string, wxString>> m_items;
};

// Asked before the second schema is named in a query, since preparing a statement on a schema that
// is not attached fails.
bool FollowingYearAttached(wxSQLite3Database& yearDb) {
    return HasRow(yearDb, "SELECT 1 FROM pragma_database_list WHERE name = ?",
                  YearSchemaName(YearFile::Attached));
}

// The schema travels with the ordinal so that the later update goes to the file the copy was read
// from. The dates are kept because each copy is shifted from its own.
struct PendingCopy {
    const char* schema;
    wxString ordinal, dateOperation, dateComptabilisation;
};

// Copies are recognised by their values, not by a stored link, so the row must be passed as it was
// before the modification. Dates are not compared, since copies differ by them. The ordinal test
// keeps the row itself out when it is a pending one.
std::vector<PendingCopy> FindPendingCopies(wxSQLite3Database& yearDb, const MovementRow& opening,
                                           bool firstOnly) {
    std::vector<const char*> schemas{YearSchemaName(YearFile::Open)};
    if (FollowingYearAttached(yearDb)) schemas.push_back(YearSchemaName(YearFile::Attached));
    std::vector<PendingCopy> copies;
    for (const char* schema : schemas) {
        wxSQLite3Statement st = yearDb.PrepareStatement(
            wxString::Format("SELECT Ordinal, DateOperation, DateComptabilisation FROM "
                             "%s.MouvementsEnAttente WHERE Compte = ? AND "
                             "Tier = ? AND Instrument = ? AND Montant = ? AND Categorie = ? AND Ordinal != ? "
                             "ORDER BY DateOperation%s",
                             schema, firstOnly ? " LIMIT 1" : ""));
        st.Bind(1, opening.compte);
        st.Bind(2, opening.tier);
        st.Bind(3, opening.instrument);
        st.Bind(4, opening.montant);
        st.Bind(5, opening.categorie);
        st.Bind(6, opening.ordinal);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        while (rs.NextRow())
            copies.push_back({schema, rs.GetAsString(0), rs.GetAsString(1), rs.GetAsString(2)});
        // The LIMIT applies to one file's query; once the open file has given a copy, the
        // following year need not be searched.
        if (firstOnly && !copies.empty()) break;
    }
    return copies;
}

// The note a value row's amount generates ("Recorded value: 6150,00"): the statement reads the
// account's value from it, and the dialog opens the row with it.
wxString RecordedValueNote(const wxString& cents) {
    // The amount is written with a comma whatever separator the user types with, and
    // GeneratedValueNote reads it back the same way.
    return wxGetTranslation("Recorded value: ") + CentsTextToAmountText(cents, true);
}

// Whether a value row's note field holds no note of the user's own: empty, or the note `cents`
// generates, however the amount after the prefix is written ("6 100,00", "6100.00").
bool GeneratedValueNote(const wxString& note, const wxString& cents) {
    // The exact text is the usual case; the parsing below is needed only when the amount is
    // written differently.
    if (note.empty() || note == RecordedValueNote(cents)) return true;
    wxString amount;
    if (!note.StartsWith(wxGetTranslation("Recorded value: "), &amount)) return false;
    // The prefix with nothing after it does not count as generated, and neither does an amount
    // other than the one given: such a note is left to the user.
    return !amount.Strip(wxString::both).empty() && AmountTextToCentsText(amount, true) == cents;
}

} // namespace

long LastMemberCardNumber(wxSQLite3Database& yearDb) { return LastCardNumber(yearDb); }

wxString ProposedMemberCardNumber(wxSQLite3Database& yearDb, const wxString& thirdParty, int firstYear) {
    // The typed name is brought into its stored form first; otherwise a member typed in another
    // spelling would be offered a new number instead of the card already held.
    const wxString own = MemberCardNumberPart(yearDb, ThirdPartyName(thirdParty), firstYear);
    return own.empty() ? wxString::Format("%ld", LastCardNumber(yearDb) + 1) : own;
}

// The direction must be the code "C"; a debit under the fee category, such as a refund, gives no
// card.
bool GivesMemberCard(const wxString& direction, const wxString& category) {
    return direction == "C" && IsMembershipFeeCategory(category);
}

wxString CompositeItemCardNumber(wxSQLite3Database& yearDb, int firstYear, const wxString& designation,
                                 bool credit, const wxString& category,
                                 const std::vector<CompositeItem>& items) {
    if (!GivesMemberCard(credit ? "C" : "D", category)) return wxString();
    const wxString name = ThirdPartyName(designation);
    const wxString own = MemberCardNumberPart(yearDb, name, firstYear);
    if (!own.empty()) return own;
    // The new items are not in Tiers yet, so their numbers are counted here too. With 41 as the
    // highest card and new items holding "042" and "043", another name gets "044", while a name
    // already among them gets its own number again.
    long highest = LastCardNumber(yearDb);
    for (const CompositeItem& item : items) {
        // A stored item shows the card its designation holds, perhaps of an earlier year.
        if (!item.ordinal.empty() || item.cardNumber.empty()) continue;
        if (ThirdPartyName(item.designation) == name) return item.cardNumber;
        long number = 0;
        // A card that is not a whole number, such as "12B", is passed over and does not move the
        // numbering.
        if (item.cardNumber.ToLong(&number, 10) && number > highest) highest = number;
    }
    return wxString::Format("%03ld", highest + 1);
}

// Steps follow one another for a reason: the date test precedes all writes, the row's values are
// complete before the inserts, and the third party is looked up before a card is numbered. A
// failure of the counter is returned as a status, while a database error passes through to the
// caller.
RecordOutcome RecordNew(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb, const EntryContext& context,
                        const EntryInput& input, const std::optional<TransferPlan>& transfer,
                        const std::vector<CompositeItem>& compositeItems) {
    RecordOutcome out;
    // Refused before anything is written: the row belongs in another year's file.
    if (!IsDateInMonthRange(context.firstYear, context.firstMonth, context.lastYear, context.lastMonth,
                            input.dateOperation)) {
        out.status = RecordOutcome::Status::OutsideYear;
        return out;
    }
    const bool composite = !compositeItems.empty();
    MovementRow& row = out.row;
    row.compte = context.account;
    row.dateOperation = input.dateOperation;
    row.instrument = input.instrument;
    // The other side of a transfer is an account, named as the account is.
    row.tier = transfer ? Trimmed(input.thirdParty) : ThirdPartyName(input.thirdParty);
    row.montant = Cents(input.amountText, context.commaSeparator);
    row.categorie = StoredCategory(StoredTerm(input.category, context.termsTranslated, context.termsEnglish));
    row.rapprochement = input.reconciliationMark;
    // A value row receives its generated note and the mark "r" even when the form has no mark. The
    // typed note is applied afterwards and so replaces the generated one.
    if (input.instrument == kUpdateValue || input.instrument == kYearEndValue) {
        row.note = RecordedValueNote(row.montant);
        row.rapprochement = "r";
    }
    if (!input.note.empty()) row.note = input.note;
    row.numGrandLivre = Trimmed(input.ledgerNumber).empty() ? wxString("0") : Trimmed(input.ledgerNumber);
    // Used when the instrument is not among the offered names: the direction the form gives, or
    // the one looked up for the instrument when the form gives none.
    const wxString fallback =
        input.direction.empty() ? GetInstrumentSens(yearDb, input.instrument) : input.direction;
    // The order of the tests matters: an update value is a credit whatever the form says, then a
    // group keeps the direction chosen for it, and only then does the instrument decide.
    if (input.instrument == kUpdateValue)
        row.debitCredit = "C";
    else if (composite && !input.direction.empty())
        row.debitCredit = input.direction; // the kind of group, whatever its first item's instrument
    else
        row.debitCredit = DirectionOf(context, input.instrument, fallback);
    row.dateComptabilisation = BookingDateFor(yearDb, context.account, input.instrument, input.dateOperation);

    // A group's category replaces the one in the third party's prototype. A third party without a
    // prototype is untouched here and gets one further down.
    if (composite || input.isGroupRow) {
        wxSQLite3Statement st =
            yearDb.PrepareStatement("UPDATE MouvementsType SET Categorie = ? WHERE Tier = ?");
        st.Bind(1, row.categorie);
        st.Bind(2, row.tier);
        st.ExecuteUpdate();
    }
    if (!row.tier.empty() && !transfer && !InTiers(yearDb, row.tier)) {
        // In an association's year a new third party whose first transaction is a fee gets a card.
        const bool fee = GivesMemberCard(row.debitCredit, row.categorie) ||
                         GivesMemberCard(row.debitCredit, input.category);
        // Outside an association's year the card is "0"; inside it, a third party whose first
        // transaction is no fee gets an empty one. For a fee with 2024 as first year and 41 as
        // last number, the card is "2024-042".
        wxString card = "0";
        if (context.associationYear)
            card = fee ? wxString::Format("%d-%03ld", context.firstYear, LastCardNumber(yearDb) + 1) : wxString();
        InsertThirdParty(yearDb, row.tier, card);
        out.additions.thirdParty = row.tier;
    }

    // The third party and prototype may already be written when the counter fails; they stay in
    // the caller's open transaction, which has to be undone on OrdinalsFailed.
    try {
        row.ordinal = TakeOrdinal(generalDb);
        if (composite) {
            // A group row has no mark or ledger number, whatever the form holds. "Global" is what
            // RecordModification later recognises it by, and its note is handed to the items as
            // the reference that ties them to it.
            row.rapprochement.clear();
            row.numGrandLivre = "0";
            row.nature = "Global";
            InsertMovement(yearDb, MovementTable::Posted, row);
            for (const CompositeItem& item : compositeItems)
                out.itemOrdinals.push_back(
                    InsertCompositeItem(yearDb, generalDb, context, item, row.note, row.debitCredit).ordinal);
        } else {
            // A fee's note moves to the detail field. This comes before the insert, and since the
            // row is a reference into the outcome, the caller sees the note where it was stored.
            if (IsMembershipFeeCategory(row.categorie) || IsMembershipFeeCategory(input.category)) {
                row.noteDetail = row.note;
                row.note.clear();
            }
            InsertMovement(yearDb, MovementTable::Posted, row);
            if (transfer) {
                // The twin is filled from the finished row, so that both sides agree on dates,
                // amount, mark and note. It has its own number from the counter and is written as
                // the credit side.
                MovementRow twin;
                twin.ordinal = TakeOrdinal(generalDb);
                twin.compte = transfer->twinAccount;
                twin.dateOperation = row.dateOperation;
                twin.dateComptabilisation = row.dateComptabilisation;
                twin.instrument = transfer->twinInstrument;
                twin.tier = transfer->twinThirdParty;
                twin.debitCredit = "C";
                twin.montant = row.montant;
                // A plan without a category of its own lets the twin share the row's category.
                twin.categorie =
                    transfer->twinCategory.empty()
                        ? row.categorie
                        : StoredTerm(transfer->twinCategory, context.termsTranslated, context.termsEnglish);
                twin.rapprochement = row.rapprochement;
                twin.note = row.note;
                twin.numGrandLivre = "0";
                InsertMovement(yearDb, MovementTable::Posted, twin);
                out.twinOrdinal = twin.ordinal;
            }
        }
    } catch (const OrdinalUnavailable& e) {
        out.status = RecordOutcome::Status::OrdinalsFailed;
        out.error = e.Cause();
        return out;
    }

    // The trimmed name: a name typed with blanks around it is the same third party.
    if (!row.tier.empty() && !row.instrument.empty() && !row.categorie.empty() &&
        !HasRow(yearDb, "SELECT 1 FROM MouvementsType WHERE Tier = ?", row.tier)) {
        // Only the first complete use of a name writes its prototype; later transactions leave
        // instrument and bank as they are.
        wxSQLite3Statement st = yearDb.PrepareStatement(
            "INSERT INTO MouvementsType (Tier, Instrument, Categorie, Banque) VALUES (?, ?, ?, ?)");
        st.Bind(1, row.tier);
        st.Bind(2, row.instrument);
        st.Bind(3, row.categorie);
        st.Bind(4, input.clientCheckBank);
        st.ExecuteUpdate();
        // The shared lists are not touched here: the additions tell the caller what to add once
        // the transaction is committed.
        ListAdditions& a = out.additions;
        a.prototype = true;
        a.prototypeThirdParty = row.tier;
        a.prototypeInstrument = row.instrument;
        a.prototypeCategory = row.categorie;
        a.prototypeBank = input.clientCheckBank;
    }
    // The stored card has the year in front, while the outcome returns the number as typed.
    if (!input.cardNumber.empty() && !row.tier.empty()) {
        StoreMemberCard(yearDb, row.tier, TypedCard(context, input.cardNumber));
        out.cardNumber = input.cardNumber;
    }
    return out;
}

bool PendingCopiesExist(wxSQLite3Database& yearDb, const MovementRow& opening) {
    return !FindPendingCopies(yearDb, opening, true).empty();
}

// Values are compared with the opened row one by one; the flags decide only whether anything is
// done and whether the dates and the ledger number are written. The row is changed first, then a
// group's items or the twin, and the pending copies last, after the question.
ModificationOutcome RecordModification(wxSQLite3Database& yearDb, const EntryContext& context,
                                       const MovementRow& opening, const EntryInput& input,
                                       const ChangeFlags& changeFlags, PendingQuestion& question) {
    ModificationOutcome out;
    // With no flag set the caller gets back the stored row unchanged.
    out.row = opening;
    if (!changeFlags.Any()) return out;
    const MovementTable table = MovementTableFromName(context.table);
    const char* const mainSchema = YearSchemaName(YearFile::Open);
    const bool groupRow = opening.nature == "Global" || input.isGroupRow;

    const wxString date = input.dateOperation;
    const wxString instrument = input.instrument;
    const wxString typedTier = Trimmed(input.thirdParty);
    // An unchanged name and an account name are kept as typed. Repairing them could alter the
    // spelling, which would count as a change of third party or break the tie to the account.
    const wxString tier = typedTier == opening.tier ||
                                  HasRow(yearDb, "SELECT 1 FROM TousLesComptes WHERE Compte = ?", typedTier)
                              ? typedTier
                              : ThirdPartyName(typedTier);
    const wxString montant = Cents(input.amountText, context.commaSeparator);
    const wxString category = StoredTerm(input.category, context.termsTranslated, context.termsEnglish);
    const wxString direction = DirectionOf(context, instrument, opening.debitCredit);
    const wxString booking = BookingDateFor(yearDb, opening.compte, instrument, date);
    // A value row's note records its value: a new amount writes the note it generates, unless the
    // user typed a note of their own.
    wxString note = input.note;
    // With an opened amount of 6100,00 and its generated note, typing 6150,00 gives "Recorded
    // value: 6150,00". An empty note is filled too, while a text of the user's own stays.
    if ((instrument == kUpdateValue || instrument == kYearEndValue) && montant != opening.montant &&
        GeneratedValueNote(input.note, opening.montant))
        note = RecordedValueNote(montant);

    // The row's own change, and the part of it its pending copies receive.
    Assignments rowSet, copySet;
    // The booking date is worked out from the instrument as well as the date, so a new instrument
    // rewrites both columns even when the day is the same.
    const bool datesChange = changeFlags.dateChanged || changeFlags.instrumentChanged;
    if (datesChange) {
        // The dates stay out of copySet: a copy is moved by the difference, not set to this row's
        // date.
        rowSet.Set("DateOperation", date);
        rowSet.Set("DateComptabilisation", booking);
    }
    if (changeFlags.ledgerNumberChanged)
        rowSet.Set("NumGrandLivre",
                   Trimmed(input.ledgerNumber).empty() ? wxString("0") : Trimmed(input.ledgerNumber));
    if (montant != opening.montant) {
        rowSet.Set("Montant", montant);
        copySet.Set("Montant", montant);
    }
    if (instrument != opening.instrument) {
        rowSet.Set("Instrument", instrument);
        rowSet.Set("DebitCredit", direction);
        copySet.Set("Instrument", instrument);
        copySet.Set("DebitCredit", direction);
    }
    if (tier != opening.tier) {
        rowSet.Set("Tier", tier);
        copySet.Set("Tier", tier);
    }
    if (category != opening.categorie) {
        rowSet.Set("Categorie", category);
        copySet.Set("Categorie", category);
    }
    // Only the presence of a mark is compared. A new mark is stored as "r" whatever the form
    // holds, and a stored mark keeps its own text as long as the form still shows one.
    wxString mark = opening.rapprochement;
    if (opening.rapprochement.empty() && !input.reconciliationMark.empty())
        mark = "r";
    else if (!opening.rapprochement.empty() && input.reconciliationMark.empty())
        mark.clear();
    if (mark != opening.rapprochement) rowSet.Set("Rapprochement", mark);
    if (note != opening.note) {
        rowSet.Set("Note", note);
        copySet.Set("Note", note);
    }

    if (!rowSet.Empty()) {
        // The twin is sought by the opened row's values and before anything is rewritten. A group
        // row has no twin, so none is looked for.
        const std::optional<LocatedMovement> twin =
            groupRow ? std::nullopt : FindCorrespondingTransaction(yearDb, opening);
        if (tier != opening.tier && !tier.empty() && !InTiers(yearDb, tier) &&
            !HasRow(yearDb, "SELECT 1 FROM TousLesComptes WHERE Compte = ?", tier)) {
            // A third party that first appears through a modification gets no automatic number,
            // even under a fee; a typed card is stored at the end.
            InsertThirdParty(yearDb, tier, context.associationYear ? wxString() : wxString("0"));
            out.additions.thirdParty = tier;
        }
        // The ordinal should match one row; if it matches none, written stays false and no reload
        // is asked for.
        out.written = rowSet.Run(yearDb, mainSchema, table, opening.ordinal) == 1;
        if (out.written && date != opening.dateOperation) out.reload = true;
        // The items of a group share its reference: they follow a new one.
        if (groupRow && note != opening.note) {
            // The items are found by account, old note and nature, so the opened note is bound in
            // the condition and the new one in the assignment.
            wxSQLite3Statement st = yearDb.PrepareStatement(wxString::Format(
                "UPDATE %s SET Note = ? WHERE Compte = ? AND Note = ? AND Nature IN ('Detail', 'Multi', 'Split')",
                MovementTableName(table)));
            st.Bind(1, note);
            st.Bind(2, opening.compte);
            st.Bind(3, opening.note);
            st.ExecuteUpdate();
        }
        if (twin) {
            // Mirrored: same dates, amount, mark and note; it keeps its own category and ledger number.
            Assignments twinSet;
            if (datesChange) {
                twinSet.Set("DateOperation", date);
                twinSet.Set("DateComptabilisation", booking);
            }
            if (montant != opening.montant) twinSet.Set("Montant", montant);
            if (mark != opening.rapprochement) twinSet.Set("Rapprochement", mark);
            if (note != opening.note) twinSet.Set("Note", note);
            // This side's third party is the other side's account. If a transfer from account A to
            // B is redirected to C, the twin moves from account B to C.
            if (tier != opening.tier) twinSet.Set("Compte", tier);
            if (instrument != opening.instrument &&
                (instrument == kTransferSent || instrument == kTransferReceived)) {
                // The two sides hold opposite instruments: when this one becomes the sent
                // transfer, the twin becomes the received one. If the lookup gives no direction,
                // sent counts as "D" and received as "C".
                const wxString other = instrument == kTransferSent ? kTransferReceived : kTransferSent;
                const wxString sens = GetInstrumentSens(yearDb, other);
                twinSet.Set("Instrument", other);
                twinSet.Set("DebitCredit",
                            sens.empty() ? wxString(other == kTransferSent ? "D" : "C") : sens);
            }
            // The twin is addressed in the table it was found in, by its own number. The list is
            // empty when only the category or ledger number changed.
            if (!twinSet.Empty())
                out.twinUpdated = twinSet.Run(yearDb, mainSchema, twin->table, twin->row.ordinal) == 1;
        }

        // A new instrument alone sets datesChange without moving the day, and then the copies keep
        // their dates.
        const bool shift = datesChange && date != opening.dateOperation;
        if (!groupRow && (!copySet.Empty() || shift)) {
            std::vector<PendingCopy> copies = FindPendingCopies(yearDb, opening, false);
            // The order of the two tests keeps the user from being asked when there are no copies.
            if (!copies.empty() && question.ApplyToPendingCopies()) {
                long days = 0;
                // From 2024-01-30 to 2024-02-02 is 3 days, so a copy dated 2024-02-29 moves to
                // 2024-03-03. When the difference cannot be worked out, the copies keep their
                // dates but still receive the other changes.
                if (shift && !DaysBetweenIsoDates(opening.dateOperation, date, days)) days = 0;
                for (const PendingCopy& copy : copies) {
                    // Each copy starts from the shared changes again, because the dates added
                    // below are its own.
                    Assignments set = copySet;
                    if (days != 0) {
                        set.Set("DateOperation", AddDaysToIsoDate(copy.dateOperation, days));
                        // The booking date moves by the same number of days and is not worked out
                        // anew from the instrument.
                        set.Set("DateComptabilisation", AddDaysToIsoDate(copy.dateComptabilisation, days));
                    }
                    // Happens when the date was the only change and no shift could be computed.
                    if (set.Empty()) continue;
                    out.copiesUpdated += set.Run(yearDb, copy.schema, MovementTable::Pending, copy.ordinal);
                }
            }
        }

        // The returned row follows the same conditions as the columns written above, so that it
        // shows what is now stored.
        out.row.dateOperation = datesChange ? date : opening.dateOperation;
        out.row.dateComptabilisation = datesChange ? booking : opening.dateComptabilisation;
        out.row.montant = montant;
        out.row.instrument = instrument;
        // The offered list may give another direction for an unchanged instrument; it is not
        // written then, so the stored one is reported.
        if (instrument != opening.instrument) out.row.debitCredit = direction;
        out.row.tier = tier;
        out.row.categorie = category;
        out.row.rapprochement = mark;
        out.row.note = note;
        if (changeFlags.ledgerNumberChanged)
            out.row.numGrandLivre =
                Trimmed(input.ledgerNumber).empty() ? wxString("0") : Trimmed(input.ledgerNumber);
    }

    // Stands outside the column changes: a typed card is stored even when no column of the row
    // differs, and under the new third party if that changed.
    if (!input.cardNumber.empty() && !tier.empty()) {
        StoreMemberCard(yearDb, tier, wxString::Format("%d-", context.firstYear) + input.cardNumber);
        out.cardNumber = input.cardNumber;
    }
    return out;
}
