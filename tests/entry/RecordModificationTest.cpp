// Modifying a stored transaction with its other side and its pending copies.
#include "entry/TransactionRecorder.h"

#include "common/Amounts.h"
#include "common/WriteTransaction.h"
#include "datastore/AttachedYear.h"
#include "datastore/YearSchema.h"
#include "statement/TransactionDialogOpening.h"
#include "tests/entry/EntryFixture.h"

#include <cstdlib>
#include <ctime>

namespace {

// Stands in for the user: gives a fixed reply and counts the calls, so a test can tell "was not
// asked" from "answered no".
class Answer : public PendingQuestion {
public:
    explicit Answer(bool yes) : m_yes(yes) {}
    bool ApplyToPendingCopies() override {
        ++asked;
        return m_yes;
    }
    int asked = 0;

private:
    bool m_yes;
};

// The dialog's fields as it opens on a stored row (the amount as the statement shows it).
EntryInput Opening(const MovementRow& row) {
    // Amounts are stored as text in cents and edited as amounts: a typed "55,00" is stored as
    // "5500". Converting here makes an untouched field stand for the stored value.
    EntryInput in = EntryFixture::Input(row.dateOperation, row.tier, CentsTextToAmountText(row.montant, true),
                                        row.instrument, row.categorie, row.note);
    in.reconciliationMark = row.rapprochement;
    in.ledgerNumber = row.numGrandLivre;
    in.direction = row.debitCredit;
    return in;
}

// Runs one modification as the dialog's OK would, in its own transaction. The opening row is the
// state before editing, and the input holds the fields as edited. An exception from
// RecordModification skips Commit, which the failure test relies on to find both tables unchanged.
// Without a context the fixture's default one is used.
ModificationOutcome Modify(EntryFixture& f, const MovementRow& opening, const EntryInput& in,
                           const ChangeFlags& flags, PendingQuestion& question,
                           const EntryContext* context = nullptr) {
    WriteTransaction tr(f.year);
    ModificationOutcome out =
        RecordModification(f.year, context ? *context : f.Context(), opening, in, flags, question);
    tr.Commit();
    return out;
}

TEST(RecordModification, WritesOnlyWhatChanged) {
    EntryFixture f;
    const MovementRow stored =
        f.Store(MovementTable::Posted, "1", "A", "2024-04-02", "Check", "Durand", "5000", "Food");
    Answer no(false);
    // OK with no change flag writes nothing, even with other texts in the fields.
    EntryInput edited = Opening(stored);
    // These texts differ from the stored row on purpose: the flags decide what is written, not a
    // comparison of the fields.
    edited.note = "not flagged";
    edited.amountText = "99,00";
    EXPECT_FALSE(Modify(f, stored, edited, ChangeFlags{}, no).written);
    EXPECT_EQ(Columns(f.Row("1")), Columns(stored));

    // The note alone.
    EntryInput note = Opening(stored);
    // The apostrophes and the table name inside the note would expose SQL made by pasting values
    // or by replacing a table name in the finished text.
    note.note = "O'Brien's Mouvements";
    ChangeFlags flags;
    flags.noteChanged = true;
    const ModificationOutcome out = Modify(f, stored, note, flags, no);
    EXPECT_TRUE(out.written);
    EXPECT_FALSE(out.reload);
    MovementRow expected = stored;
    expected.note = "O'Brien's Mouvements";
    EXPECT_EQ(Columns(f.Row("1")), Columns(expected));
    // The outcome carries the row as it now stands in the database, so a caller can show it
    // without reading it again.
    EXPECT_EQ(Columns(out.row), Columns(expected));
    // No pending copy is stored here, so there is nothing to ask about.
    EXPECT_EQ(no.asked, 0);
}

TEST(RecordModification, AnInstrumentNotOfferedKeepsTheStoredDirection) {
    EntryFixture f;
    MovementRow stored =
        f.Store(MovementTable::Posted, "1", "A", "2024-04-02", "Check", "Durand", "5000", "Food");
    EntryInput in = Opening(stored);
    // An instrument absent from the offered ones gives no direction to derive, so the "D" of the
    // stored row has to stay.
    in.instrument = "Old instrument";
    ChangeFlags flags;
    flags.instrumentChanged = true;
    Answer no(false);
    Modify(f, stored, in, flags, no);
    EXPECT_EQ(f.Row("1").instrument, "Old instrument");
    EXPECT_EQ(f.Row("1").debitCredit, "D");
    in.instrument = "Transfer received";
    // The row is read again because the first call changed its instrument; the opening row must
    // match what is stored now.
    Modify(f, f.Row("1"), in, flags, no);
    EXPECT_EQ(f.Row("1").debitCredit, "C");
}

TEST(RecordModification, ANewDateOfACardDebitIsBookedAgain) {
    EntryFixture f;
    f.year.ExecuteUpdate(
        "UPDATE ComptesCourants SET CardCutoffDay = '15', CardDebitDay = '5' WHERE Compte = 'A'");
    const MovementRow stored = f.Store(MovementTable::Posted, "1", "A", "2024-03-10", "Card debit", "Garage",
                                       "4500", "Car", "2024-03-05");
    EntryInput in = Opening(stored);
    // The 20th is past the cut-off day, the 15th, so the booking moves to the debit day of the
    // next month: 2024-04-05. Only the operation date is edited; the booking date is derived from
    // it.
    in.dateOperation = "2024-03-20";
    ChangeFlags flags;
    flags.dateChanged = true;
    Answer no(false);
    const ModificationOutcome out = Modify(f, stored, in, flags, no);
    EXPECT_TRUE(out.reload);
    EXPECT_EQ(f.Row("1").dateOperation, "2024-03-20");
    EXPECT_EQ(f.Row("1").dateComptabilisation, "2024-04-05");
    EXPECT_EQ(out.row.dateComptabilisation, "2024-04-05");
}

TEST(RecordModification, TransferCarriesTheChangeToItsOtherSide) {
    EntryFixture f;
    // The two sides mirror each other: the row in A names B as its third party and the row in B
    // names A, with the same date and amount. Their categories differ so that the last check can
    // tell whether one was copied over the other.
    const MovementRow sent = f.Store(MovementTable::Posted, "1", "A", "2024-04-02", "Transfer sent", "B",
                                     "10000", "Account to account transfer");
    const MovementRow received = f.Store(MovementTable::Posted, "2", "B", "2024-04-02", "Transfer received",
                                         "A", "10000", "Investment:New funds deposited");
    EntryInput in = Opening(sent);
    in.amountText = "120,00";
    in.dateOperation = "2024-04-05";
    ChangeFlags flags;
    flags.amountChanged = flags.dateChanged = true;
    Answer no(false);
    const ModificationOutcome out = Modify(f, sent, in, flags, no);
    EXPECT_TRUE(out.twinUpdated);
    EXPECT_TRUE(out.reload);
    // Both sides must show the new amount, "120,00" stored as 12000, and both dates, although only
    // the row in A was edited.
    for (const char* ordinal : {"1", "2"}) {
        EXPECT_EQ(f.Row(ordinal).montant, "12000") << ordinal;
        EXPECT_EQ(f.Row(ordinal).dateOperation, "2024-04-05");
        EXPECT_EQ(f.Row(ordinal).dateComptabilisation, "2024-04-05");
    }
    // The other side keeps its own category.
    EXPECT_EQ(f.Row("2").categorie, received.categorie);
}

TEST(RecordModification, PendingCopiesShiftByCalendarDaysWhenTheUserAgrees) {
    // In Paris the clocks go forward on 2024-03-31, so only 71 hours lie between midnight on 29
    // March and midnight on 1 April. Whole days of 24 hours counted from those would give 2
    // instead of 3. UTC has no such change and serves as the comparison.
    for (const char* zone : {"UTC", "Europe/Paris"}) {
        const char* old = std::getenv("TZ");
        // Copied at once, because setenv may invalidate the pointer returned by getenv. Afterwards
        // the pointer is used just to tell whether TZ was set at all.
        const std::string saved = old ? old : "";
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ value before any local time is computed.
        tzset();
        EntryFixture f;
        // Moved 3 days later across the change to summer time (2024-03-31).
        const MovementRow row =
            f.Store(MovementTable::Posted, "1", "A", "2024-03-29", "Direct debit", "EDF", "8000", "Home");
        // The booking date differs from the operation date, to show that both shift by the same 3
        // days: 10 May to 13 May and 5 June to 8 June.
        f.Store(MovementTable::Pending, "2", "A", "2024-05-10", "Direct debit", "EDF", "8000", "Home",
                "2024-06-05");
        // One cent more than the row, which is enough not to count as its copy; it must stay as it
        // is.
        MovementRow other =
            f.Store(MovementTable::Pending, "3", "A", "2024-05-10", "Direct debit", "EDF", "8001", "Home");
        EntryInput in = Opening(row);
        in.dateOperation = "2024-04-01";
        ChangeFlags flags;
        flags.dateChanged = true;
        Answer yes(true);
        const ModificationOutcome out = Modify(f, row, in, flags, yes);
        EXPECT_EQ(yes.asked, 1);
        EXPECT_EQ(out.copiesUpdated, 1);
        EXPECT_EQ(f.Row("2", MovementTable::Pending).dateOperation, "2024-05-13") << zone;
        EXPECT_EQ(f.Row("2", MovementTable::Pending).dateComptabilisation, "2024-06-08") << zone;
        EXPECT_EQ(Columns(f.Row("3", MovementTable::Pending)), Columns(other));
        // A TZ that was unset is removed again rather than set to an empty text, which is a
        // different state. The second tzset then puts the restored zone into effect for the tests
        // that follow.
        if (old)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
}

TEST(RecordModification, EachCopyMovesOnceByItsNumber) {
    EntryFixture f;
    const MovementRow row =
        f.Store(MovementTable::Posted, "1", "A", "2024-01-29", "Direct debit", "EDF", "8000", "Home");
    // The dates are chosen to collide: 29 February plus 31 days is 31 March, the date where copy 3
    // still stands. An update that picked its rows by date could catch copy 2 a second time;
    // picking by Ordinal moves it once. Copy 3 goes from 31 March to 1 May.
    f.Store(MovementTable::Pending, "2", "A", "2024-02-29", "Direct debit", "EDF", "8000", "Home");
    f.Store(MovementTable::Pending, "3", "A", "2024-03-31", "Direct debit", "EDF", "8000", "Home");
    EntryInput in = Opening(row);
    in.dateOperation = "2024-02-29"; // +31 days
    ChangeFlags flags;
    flags.dateChanged = true;
    Answer yes(true);
    Modify(f, row, in, flags, yes);
    EXPECT_EQ(f.Row("2", MovementTable::Pending).dateOperation, "2024-03-31");
    EXPECT_EQ(f.Row("3", MovementTable::Pending).dateOperation, "2024-05-01");
}

TEST(RecordModification, CopiesReceiveTheTransactionsFieldsButNeverItsMarkOrLedger) {
    EntryFixture f;
    const MovementRow row =
        f.Store(MovementTable::Posted, "1", "A", "2024-04-02", "Check", "Durand", "5000", "Food");
    const MovementRow copy =
        f.Store(MovementTable::Pending, "2", "A", "2024-06-02", "Check", "Durand", "5000", "Food");
    EntryInput in = Opening(row);
    in.amountText = "55,00";
    in.instrument = "Transfer received";
    in.thirdParty = "O'Brien";
    in.category = "Car";
    in.note = "new";
    in.reconciliationMark = "r";
    in.ledgerNumber = "77";
    ChangeFlags flags;
    // All flags but those for the date and the group are raised, so whatever a copy does not
    // receive was held back by the rule and not by a missing flag.
    flags.amountChanged = flags.instrumentChanged = flags.thirdPartyTyped = flags.categoryChanged =
        flags.noteChanged = flags.reconciliationChanged = flags.ledgerNumberChanged = true;
    Answer no(false);
    {
        // Declining still modifies the posted row but must leave the whole pending table as it
        // was, hence the comparison of full dumps.
        const auto pending = f.Dump("MouvementsEnAttente");
        Modify(f, row, in, flags, no);
        EXPECT_EQ(no.asked, 1);
        EXPECT_EQ(f.Dump("MouvementsEnAttente"), pending);
    }
    // The first call has already changed the posted row. It is put back under the same number so
    // that the second call starts from the state its opening row describes.
    f.year.ExecuteUpdate("DELETE FROM Mouvements");
    InsertMovement(f.year, MovementTable::Posted, row);
    Answer yes(true);
    Modify(f, row, in, flags, yes);
    const MovementRow changed = f.Row("2", MovementTable::Pending);
    EXPECT_EQ(changed.montant, "5500");
    EXPECT_EQ(changed.instrument, "Transfer received");
    // The direction was not set in the fields; it follows from the new instrument, for the copy as
    // for the row.
    EXPECT_EQ(changed.debitCredit, "C");
    EXPECT_EQ(changed.tier, "O'Brien");
    EXPECT_EQ(changed.categorie, "Car");
    EXPECT_EQ(changed.note, "new");
    // The mark and the ledger number belong to one transaction alone: row 1 gets "r" and "77"
    // below, while the copy keeps its own.
    EXPECT_EQ(changed.rapprochement, copy.rapprochement);
    EXPECT_EQ(changed.numGrandLivre, copy.numGrandLivre);
    EXPECT_EQ(changed.dateOperation, copy.dateOperation);
    EXPECT_EQ(f.Row("1").rapprochement, "r");
    EXPECT_EQ(f.Row("1").numGrandLivre, "77");
    // Both calls carried this third party, yet it is entered in Tiers once.
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Tiers WHERE Tier = ?", "O'Brien"), 1);
}

TEST(RecordModification, CopiesOfTheFollowingYearChangeInTheSameTransaction) {
    EntryFixture f;
    const wxString nextPath = f.folder.Path("Quendrix2025.db");
    MakeYearDatabase(nextPath);
    {
        // This connection closes at the end of the block, before the same database is attached to
        // the open year.
        wxSQLite3Database next;
        next.Open(nextPath);
        // Store builds the row but puts it in the current year's pending table. Emptying that
        // table and inserting the row into the next year's file leaves a single copy, so a count
        // of 1 can come only from the attached database.
        MovementRow r =
            f.Store(MovementTable::Pending, "9", "A", "2025-01-10", "Check", "Durand", "5000", "Food");
        f.year.ExecuteUpdate("DELETE FROM MouvementsEnAttente");
        InsertMovement(next, MovementTable::Pending, r);
    }
    const MovementRow row =
        f.Store(MovementTable::Posted, "1", "A", "2024-04-02", "Check", "Durand", "5000", "Food");
    EntryInput in = Opening(row);
    in.amountText = "60,00";
    in.dateOperation = "2024-04-04";
    ChangeFlags flags;
    flags.amountChanged = flags.dateChanged = true;
    {
        // Has to outlive the Modify call, whose transaction begins and commits while the following
        // year is attached. Once it is gone, the copies of that year are no longer found.
        AttachedYear attached(f.year, nextPath);
        EXPECT_TRUE(PendingCopiesExist(f.year, row));
        Answer yes(true);
        EXPECT_EQ(Modify(f, row, in, flags, yes).copiesUpdated, 1);
    }
    // A separate connection reads the file itself, which shows that the commit reached the
    // following year too. The copy moved by the same 2 days as the row, from 10 to 12 January.
    wxSQLite3Database next;
    next.Open(nextPath);
    std::optional<MovementRow> copy = ReadMovement(next, MovementTable::Pending, "9");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->montant, "6000");
    EXPECT_EQ(copy->dateOperation, "2025-01-12");
    EXPECT_FALSE(PendingCopiesExist(f.year, row)); // not attached any more
}

TEST(RecordModification, AGroupRowNeverAsksAboutCopies) {
    EntryFixture f;
    MovementRow head =
        f.Store(MovementTable::Posted, "1", "A", "2024-04-02", "Check", "Remise", "5000", "Grouped debits");
    // Without a WHERE clause this marks every posted row, so it has to run before the item is
    // stored. 'Global' marks the head of a group and 'Detail' an item; the shared note 'G1' ties
    // them together.
    f.year.ExecuteUpdate("UPDATE Mouvements SET Nature = 'Global', Note = 'G1'");
    // Read again, because the row returned by Store lacks the Nature and Note set since.
    head = f.Row("1");
    MovementRow item =
        f.Store(MovementTable::Posted, "2", "A", "2024-04-02", "Check", "Martin", "5000", "Food");
    f.year.ExecuteUpdate("UPDATE Mouvements SET Nature = 'Detail', Note = 'G1' WHERE Ordinal = 2");
    // Resembles the head in its account, third party, amount and category, so the question stays
    // unasked because of the group and not for want of a similar pending row.
    f.Store(MovementTable::Pending, "3", "A", "2024-06-02", "Check", "Remise", "5000", "Grouped debits");
    f.year.ExecuteUpdate("UPDATE MouvementsEnAttente SET Nature = 'Global', Note = 'G1'");
    EntryInput in = Opening(head);
    in.isGroupRow = true;
    in.dateOperation = "2024-04-03";
    // For a group row the note is the reference its items are found by. Changing it on the head
    // alone would cut them off from their group.
    in.note = "G2";
    ChangeFlags flags;
    flags.dateChanged = flags.noteChanged = flags.groupEdited = true;
    Answer yes(true);
    Modify(f, head, in, flags, yes);
    EXPECT_EQ(yes.asked, 0);
    EXPECT_EQ(f.Row("3", MovementTable::Pending).dateOperation, "2024-06-02");
    // Its items follow the new reference.
    EXPECT_EQ(f.Row("2").note, "G2");
    // Loading by the new reference finds the item, so head and item still form one group.
    EXPECT_EQ(LoadCompositeGroup(f.year, MovementTable::Posted, "A", "G2").items.size(), 1u);
}

TEST(RecordModification, AFailedUpdateLeavesEverythingAsItWas) {
    for (const char* failing : {"1", "2"}) { // the row itself, then its other side
        EntryFixture f;
        const MovementRow sent = f.Store(MovementTable::Posted, "1", "A", "2024-04-02", "Transfer sent", "B",
                                         "10000", "Account to account transfer");
        f.Store(MovementTable::Posted, "2", "B", "2024-04-02", "Transfer received", "A", "10000",
                "Account to account transfer");
        f.Store(MovementTable::Pending, "3", "A", "2024-05-02", "Transfer sent", "B", "10000",
                "Account to account transfer");
        // The trigger lets one chosen row refuse its update. The number is formatted into the text
        // because SQLite allows no bound parameters inside a trigger.
        f.year.ExecuteUpdate(
            wxString::Format("CREATE TRIGGER Refuse BEFORE UPDATE ON Mouvements WHEN OLD.Ordinal = %s "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                             failing));
        // Taken before the modification, to compare whole tables rather than single fields.
        const auto posted = f.Dump("Mouvements");
        const auto pending = f.Dump("MouvementsEnAttente");
        EntryInput in = Opening(sent);
        in.amountText = "120,00";
        ChangeFlags flags;
        flags.amountChanged = true;
        // Agreeing brings the pending copy into the modification as well, so its table must also
        // come through unchanged.
        Answer yes(true);
        // The exception leaves Modify before its Commit, so whatever was written before the
        // refusal is undone with the transaction.
        EXPECT_THROW(Modify(f, sent, in, flags, yes), wxSQLite3Exception) << failing;
        EXPECT_EQ(f.Dump("Mouvements"), posted);
        EXPECT_EQ(f.Dump("MouvementsEnAttente"), pending);
    }
}

// A value row's note records the value the statement and the dialog read back: a new amount writes
// the note it generates, unless the user typed a note of their own.
TEST(RecordModification, AValueRowsNewAmountWritesItsNoteUnlessTheUserTypedOne) {
    struct Case {
        const char* instrument;
        const char* storedCents;
        const char* storedNote; // the field as the dialog opens it
        const char* typedNote;  // nullptr: left as it opened
        const char* amount;
        const char* expectedNote;
    };
    // The stored note counts as generated when it is empty or holds the former amount, however
    // that is written. With 610000 cents stored, "6100,00" and "6 100.00" both match and give way
    // to the new value, whereas "6000,00" does not match and is kept as the user's own. A typed
    // note wins even if it looks generated, as "6149,00" beside an amount of 6150,00 shows.
    const Case cases[] = {
        {"Update value", "610000", "Recorded value: 6100,00", nullptr, "6150,00", "Recorded value: 6150,00"},
        {"Year-end value", "580000", "Recorded value: 5800,00", nullptr, "5900,00",
         "Recorded value: 5900,00"},
        // The former amount written another way is still the note it generates.
        {"Update value", "610000", "Recorded value: 6 100.00", nullptr, "6 150,00",
         "Recorded value: 6150,00"},
        {"Update value", "610000", "", nullptr, "6150,00", "Recorded value: 6150,00"},
        // The user's own note, kept as it stood or typed with the new amount.
        {"Update value", "610000", "Valued by the bank", nullptr, "6150,00", "Valued by the bank"},
        {"Update value", "610000", "Recorded value: 6000,00", nullptr, "6150,00", "Recorded value: 6000,00"},
        {"Year-end value", "580000", "Recorded value: 5800,00", "Statement of 31 December", "5900,00",
         "Statement of 31 December"},
        {"Update value", "610000", "Recorded value: 6100,00", "Recorded value: 6149,00", "6150,00",
         "Recorded value: 6149,00"},
        // The amount unchanged: the note as the user left it.
        {"Update value", "610000", "Recorded value: 6100,00", "Checked", "6100,00", "Checked"},
        // Not a value row: its note is only ever the user's.
        {"Check", "610000", "Recorded value: 6100,00", nullptr, "6150,00", "Recorded value: 6100,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%s '%s' -> %s", c.instrument, c.storedNote, c.amount).utf8_string());
        EntryFixture f;
        f.Store(MovementTable::Posted, "1", "A", "2024-06-30", c.instrument, "Assureur", c.storedCents,
                c.instrument);
        // Store takes no note, mark or direction, so they are set afterwards, and the row is read
        // back to open the dialog on its final state.
        wxSQLite3Statement st = f.year.PrepareStatement(
            "UPDATE Mouvements SET DebitCredit = 'C', Rapprochement = 'r', Note = ? WHERE Ordinal = 1");
        st.Bind(1, c.storedNote);
        st.ExecuteUpdate();
        const MovementRow stored = f.Row("1");
        EntryInput in = Opening(stored);
        in.amountText = c.amount;
        ChangeFlags flags;
        flags.amountChanged = true;
        // The note flag is raised just for a typed note; otherwise the amount flag alone has to
        // bring about the new note.
        if (c.typedNote) {
            in.note = c.typedNote;
            flags.noteChanged = true;
        }
        Answer no(false);
        const ModificationOutcome out = Modify(f, stored, in, flags, no);
        const MovementRow now = f.Row("1");
        EXPECT_EQ(now.note, c.expectedNote);
        // The returned row must carry the generated note too, or the caller would show a text that
        // differs from the stored one.
        EXPECT_EQ(out.row.note, c.expectedNote);
        EXPECT_EQ(now.montant, AmountTextToCentsText(c.amount, true));
    }
}

// The dialog opens an "Update value" row with the value its note holds: after a new amount, that
// is the new amount.
TEST(RecordModification, AModifiedUpdateValueRowOpensWithItsNewValue) {
    EntryFixture f;
    f.Store(MovementTable::Posted, "1", "A", "2024-06-30", "Update value", "Assureur", "610000",
            "Update value");
    // The note and the stored cents agree at the start: 610000 and 6100,00. After the change both
    // have to say 6150,00, or the dialog would open with the old value.
    f.year.ExecuteUpdate("UPDATE Mouvements SET DebitCredit = 'C', Note = 'Recorded value: 6100,00'");
    const MovementRow stored = f.Row("1");
    EntryInput in = Opening(stored);
    in.amountText = "6150,00";
    ChangeFlags flags;
    flags.amountChanged = true;
    Answer no(false);
    Modify(f, stored, in, flags, no);
    EXPECT_EQ(EntryFieldsOfRow(f.Row("1"), true).amountText, "6150,00");
}

} // namespace
