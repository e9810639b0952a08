// The transaction dialog's endings without its window: what OK records and what a failure leaves,
// and what Abandon and a database error leave, on real yearly files.
#include "entry/EntryEndings.h"

#include "entry/EntrySession.h"
#include "entry/TransactionEntryQueries.h"

#include "tests/entry/EntryFixture.h"
#include "tests/support/FailingCommit.h"

#include <functional>

namespace {

class EntryEndingsTest : public testing::Test, public EntryFixture {
public:
    EntryEndingsTest() {
        // Made before any transaction: the foreign keys' pragma cannot change inside one.
        MakeCommitFailAfterWriteTo(year, "Mouvements");
        LetCommitSucceed(year);
    }

    static OkRequest Harbour(const wxString& date = "2024-03-15") {
        OkRequest r;
        r.input = Input(date, "Harbour", "12,50", "Check", "Travel");
        r.newBank = "Banque Sud";
        return r;
    }

    struct NoPendingCopies : PendingQuestion {
        bool ApplyToPendingCopies() override { return false; }
    } question;
};

} // namespace

// OK's outcomes: recorded and committed; a date outside the year writes nothing; a failed commit
// keeps the dialog in a transaction again, unless a write that cannot be made again was lost
// with it: then the dialog ends and nothing is kept.
TEST_F(EntryEndingsTest, OkRecordsOrSaysWhyAndWhetherTheDialogGoesOn) {
    const auto copies = [](wxSQLite3Database& db) { db.ExecuteUpdate("INSERT INTO Banks VALUES ('Copies')"); };
    struct Case {
        const char* name;
        std::function<void(EntrySession&)> before;
        bool failCommit;
        const char* date;
        OkOutcome::Status status;
    };
    const Case cases[] = {
        {"recorded", [](EntrySession&) {}, false, "2024-03-15", OkOutcome::Status::Recorded},
        {"outside the year", [](EntrySession&) {}, false, "2025-03-15", OkOutcome::Status::OutsideYear},
        {"failed commit", [](EntrySession&) {}, true, "2024-03-15", OkOutcome::Status::Failed},
        {"failed commit after a write that cannot be made again", [&](EntrySession& s) { s.WriteOnce(copies); },
         true, "2024-03-15", OkOutcome::Status::Ended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        year.ExecuteUpdate("DELETE FROM Mouvements");
        year.ExecuteUpdate("DELETE FROM Banks");
        year.ExecuteUpdate("DELETE FROM Tiers WHERE Tier = 'Harbour'");
        EntrySession session(year, wxString());
        c.before(session);
        if (c.failCommit) MakeCommitFailAfterWriteTo(year, "Mouvements");
        const OkOutcome out = RecordEntry(session, general, Context(), Harbour(c.date), question);
        LetCommitSucceed(year);
        EXPECT_EQ(out.status, c.status);
        const bool failed = c.status == OkOutcome::Status::Failed || c.status == OkOutcome::Status::Ended;
        EXPECT_EQ(out.message, failed ? wxString("Database Error\n\nTransaction not recorded\n\nFOREIGN KEY "
                                                 "constraint failed")
                                      : wxString());
        // Only a failure the dialog survives leaves its transaction open.
        EXPECT_EQ(session.IsOpen(),
                  c.status == OkOutcome::Status::Failed || c.status == OkOutcome::Status::OutsideYear);
        session.Discard();
        const bool recorded = c.status == OkOutcome::Status::Recorded;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Tier = 'Harbour'"), recorded ? 1 : 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Banks WHERE Name = 'Banque Sud'"), recorded ? 1 : 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Banks WHERE Name = 'Copies'"), 0);
        if (recorded) {
            ASSERT_TRUE(out.stored.has_value());
            EXPECT_EQ(out.stored->montant, "1250");
            EXPECT_EQ(Row(out.stored->ordinal).tier, "Harbour");
        }
    }
}

// Abandon keeps what the handlers wrote; a commit that fails undoes it and says why; a database
// error keeps nothing.
TEST_F(EntryEndingsTest, AbandonKeepsTheHandlersWritesOrSaysWhyNot) {
    struct Case {
        const char* name;
        bool keep, failCommit;
    };
    for (const Case& c : {Case{"Abandon", true, false}, Case{"Abandon whose commit fails", true, true},
                          Case{"a database error", false, false}}) {
        SCOPED_TRACE(c.name);
        year.ExecuteUpdate("DELETE FROM Banks");
        EntrySession session(year, wxString());
        if (c.failCommit) MakeCommitFailAfterWriteTo(year, "Banks");
        session.WriteAgainOnRetry([](wxSQLite3Database& db) { AddBankIfMissing(db, "Banque Sud"); });
        const SessionEnd end = EndSession(session, c.keep);
        LetCommitSucceed(year);
        const bool kept = c.keep && !c.failCommit;
        EXPECT_EQ(end.kept, kept);
        EXPECT_EQ(end.message, c.failCommit ? wxString("Database Error\n\nTransaction not recorded\n\nFOREIGN KEY "
                                                       "constraint failed")
                                            : wxString());
        EXPECT_FALSE(session.IsOpen());
        EXPECT_TRUE(year.GetAutoCommit());
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Banks WHERE Name = 'Banque Sud'"), kept ? 1 : 0);
    }
}

// The general base gives no number (its counter gone, or its disk full): nothing is recorded, and the
// user reads first what was not done, then the counter's own message and why.
TEST_F(EntryEndingsTest, OkWithoutANumberSaysFirstThatNothingWasRecorded) {
    general.ExecuteUpdate("DROP TABLE Ordinals");
    EntrySession session(year, wxString());
    const OkOutcome out = RecordEntry(session, general, Context(), Harbour(), question);
    EXPECT_NE(out.status, OkOutcome::Status::Recorded);
    EXPECT_EQ(out.message, "Recording the transaction: nothing was recorded.\nUpdate Error in Ordinals\n\n"
                           "Operation abandoned\n\nno such table: main.Ordinals");
    session.Discard();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Mouvements WHERE Tier = 'Harbour'"), 0);
}
