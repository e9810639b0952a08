// The transaction dialog's transaction on real yearly files: handler writes before OK, recordings
// that fail on a full disk or at their commit and are tried again, writes that cannot be made
// again, and Abandon.
#include "entry/EntrySession.h"

#include "entry/TransactionEntryQueries.h"
#include "entry/TransactionRecorder.h"
#include "reference/MostUsedTiers.h"

#include "tests/entry/EntryFixture.h"
#include "tests/support/FailingCommit.h"

#include <functional>
#include <string>

namespace {

const char* const kCategory = "Travel:Harbour fees";
const char* const kBank = "Banque Sud";

class EntrySessionTest : public testing::Test, public EntryFixture {
public:
    EntrySessionTest() {
        // The failing commit's tables, with foreign keys on, made before any transaction: the
        // pragma cannot change inside one.
        MakeCommitFailAfterWriteTo(year, "Mouvements");
        LetCommitSucceed(year);
        Reset();
    }

    // The file as each case starts: one most-used name, none of what the cases write.
    void Reset() {
        year.ExecuteUpdate("DELETE FROM Mouvements");
        year.ExecuteUpdate("DELETE FROM Tiers WHERE Tier = 'Harbour'");
        year.ExecuteUpdate("DELETE FROM MouvementsType WHERE Tier = 'Harbour'");
        year.ExecuteUpdate("DELETE FROM Banks");
        // The category and its main one, which comes with it.
        year.ExecuteUpdate(wxString("DELETE FROM Categories WHERE Categorie IN ('") + kCategory + "', 'Travel')");
        year.ExecuteUpdate("DELETE FROM MostUsedTiers");
        year.ExecuteUpdate("INSERT INTO MostUsedTiers (Tier, Count) VALUES ('Dupont', 3)");
        shortlist.Clear();
        shortlist.Add("Dupont");
    }

    // What another program reading the file finds.
    int OnDisk(const wxString& sql, const wxString& value = wxString()) {
        wxSQLite3Database reader;
        reader.Open(folder.Path("Quendrix2024.db"), wxEmptyString, WXSQLITE_OPEN_READONLY);
        wxSQLite3Statement st = reader.PrepareStatement(sql);
        if (!value.empty()) st.Bind(1, value);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        return rs.NextRow() ? rs.GetInt(0) : -1;
    }

    // The tables the dialog writes, whole.
    std::vector<std::vector<wxString>> File() {
        std::vector<std::vector<wxString>> all;
        for (const char* t : {"Mouvements", "MouvementsEnAttente", "Tiers", "Categories", "Banks", "MostUsedTiers",
                              "MouvementsType"})
            all.push_back(Dump(t));
        return all;
    }

    // What the handlers write before OK as the dialog's do: a category of a valuation or a payment,
    // a most-used name removed.
    void HandlerWrites(EntrySession& session) {
        session.WriteAgainOnRetry([](wxSQLite3Database& db) { AddCategoryIfMissing(db, kCategory); });
        wxArrayString* list = &shortlist;
        session.WriteAgainOnRetry([list](wxSQLite3Database& db) { RemoveMostUsedTier(db, *list, "Dupont"); });
    }

    // OK's recording: a new client-check bank and a transaction to a new third party. The note is
    // long enough to need pages of its own.
    bool RecordHarbour(wxSQLite3Database& db) {
        AddBankIfMissing(db, kBank);
        const RecordOutcome out = RecordNew(
            db, general, Context(),
            Input("2024-03-15", "Harbour", "12,50", "Check", kCategory, wxString('x', 20000)), std::nullopt, {});
        return out.status == RecordOutcome::Status::Recorded;
    }

    // Everything OK and the handlers wrote, each `times` times.
    void ExpectRecorded(int times) {
        EXPECT_EQ(OnDisk("SELECT COUNT(*) FROM Mouvements WHERE Tier = 'Harbour'"), times);
        EXPECT_EQ(OnDisk("SELECT COUNT(*) FROM Tiers WHERE Tier = 'Harbour'"), times);
        EXPECT_EQ(OnDisk("SELECT COUNT(*) FROM Banks WHERE Name = ?", kBank), times);
        EXPECT_EQ(OnDisk("SELECT COUNT(*) FROM Categories WHERE Categorie = ?", kCategory), times);
        EXPECT_EQ(OnDisk("SELECT COUNT(*) FROM MostUsedTiers WHERE Tier = 'Dupont'"), 1 - times);
    }

    // A disk as full as the file is now, through SQLite's page limit; and room again.
    void FillDisk() { year.ExecuteQuery("PRAGMA max_page_count = 1"); }
    void FreeDisk() { year.ExecuteQuery("PRAGMA max_page_count = 1000000"); }

    wxArrayString shortlist;
};

struct Fault {
    const char* name;
    const char* cause; // in SQLite's message
    std::function<void(EntrySessionTest&)> make;
    std::function<void(EntrySessionTest&)> mend;
};

const std::vector<Fault>& Faults() {
    static const std::vector<Fault> faults = {
        {"full disk", "full", [](EntrySessionTest& t) { t.FillDisk(); }, [](EntrySessionTest& t) { t.FreeDisk(); }},
        {"failed commit", "FOREIGN KEY",
         [](EntrySessionTest& t) { MakeCommitFailAfterWriteTo(t.year, "Mouvements"); },
         [](EntrySessionTest& t) { LetCommitSucceed(t.year); }},
    };
    return faults;
}

} // namespace

// A full disk, and a commit that fails (which ends the transaction, and with it what the handlers
// wrote): OK once the fault is gone records the transaction once, with each handler write once.
TEST_F(EntrySessionTest, ARecordingThatFailsThenSucceedsRecordsOnceWithEveryHandlerWrite) {
    for (const Fault& fault : Faults()) {
        SCOPED_TRACE(fault.name);
        Reset();
        {
            EntrySession session(year, wxString());
            HandlerWrites(session);
            fault.make(*this);
            try {
                session.Record([&](wxSQLite3Database& db) { return RecordHarbour(db); });
                ADD_FAILURE() << "the recording did not fail";
            } catch (const wxSQLite3Exception& e) {
                EXPECT_NE(e.GetMessage().Find(fault.cause), wxNOT_FOUND) << e.GetMessage();
            }
            ASSERT_EQ(session.Recover(), EntrySession::AfterFailure::Retry);
            EXPECT_TRUE(session.IsOpen());
            ExpectRecorded(0);
            // Before the next OK, the dialog's connection (a category manager it opens, a list it
            // refills) reads every handler write again.
            EXPECT_EQ(Count("SELECT COUNT(*) FROM Categories WHERE Categorie = ?", kCategory), 1);
            EXPECT_EQ(Count("SELECT COUNT(*) FROM MostUsedTiers WHERE Tier = 'Dupont'"), 0);
            fault.mend(*this);
            EXPECT_TRUE(session.Record([&](wxSQLite3Database& db) { return RecordHarbour(db); }));
            EXPECT_FALSE(session.IsOpen());
            session.Keep(); // the dialog's ending after OK: nothing more to write
        }
        EXPECT_TRUE(year.GetAutoCommit());
        ExpectRecorded(1);
    }
}

// After a write that cannot be made again (a dialog of its own wrote, numbers were taken) or one
// made on the connection around the session, a failure that ends the transaction ends the dialog
// with nothing written; a write of that kind that changed nothing leaves the dialog for another OK.
TEST_F(EntrySessionTest, AWriteThatCannotBeMadeAgainEndsTheDialogWhenTheTransactionIsLost) {
    const auto copies = [](wxSQLite3Database& db) { db.ExecuteUpdate("INSERT INTO Banks VALUES ('Copies')"); };
    struct Case {
        const char* name;
        std::function<void(EntrySession&)> write;
        EntrySession::AfterFailure after;
    };
    const Case cases[] = {
        {"written once", [&](EntrySession& s) { s.WriteOnce(copies); }, EntrySession::AfterFailure::Ended},
        {"written around the session", [&](EntrySession&) { copies(year); }, EntrySession::AfterFailure::Ended},
        {"a dialog left without writing", [](EntrySession& s) { s.WriteOnce([](wxSQLite3Database&) {}); },
         EntrySession::AfterFailure::Retry},
        {"a dialog that tells how to write the same again",
         [&](EntrySession& s) { s.WriteThenRepeatAs(copies, [&] { return EntrySession::Write(copies); }); },
         EntrySession::AfterFailure::Retry},
        {"a dialog whose writes cannot be made again",
         [&](EntrySession& s) { s.WriteThenRepeatAs(copies, [] { return EntrySession::Write(); }); },
         EntrySession::AfterFailure::Ended},
    };
    const auto before = File();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        MakeCommitFailAfterWriteTo(year, "Mouvements");
        {
            EntrySession session(year, wxString());
            HandlerWrites(session);
            c.write(session);
            EXPECT_THROW(session.Record([&](wxSQLite3Database& db) { return RecordHarbour(db); }),
                         wxSQLite3Exception);
            EXPECT_EQ(session.Recover(), c.after);
            EXPECT_EQ(session.IsOpen(), c.after == EntrySession::AfterFailure::Retry);
            LetCommitSucceed(year);
            if (c.after == EntrySession::AfterFailure::Ended) {
                // The dialog ends with Abandon's result: the session has nothing left to keep.
                EXPECT_THROW(session.WriteAgainOnRetry(copies), wxSQLite3Exception);
                session.Keep();
                EXPECT_EQ(File(), before);
            } else {
                EXPECT_TRUE(session.Record([&](wxSQLite3Database& db) { return RecordHarbour(db); }));
            }
        }
        EXPECT_TRUE(year.GetAutoCommit());
        if (c.after == EntrySession::AfterFailure::Retry) ExpectRecorded(1);
        year.ExecuteUpdate("DELETE FROM Banks");
    }
    // What a repeatable dialog wrote is in the file once, whatever the retries.
    Reset();
    MakeCommitFailAfterWriteTo(year, "Mouvements");
    {
        EntrySession session(year, wxString());
        session.WriteThenRepeatAs(copies, [&] { return EntrySession::Write(copies); });
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_THROW(session.Record([&](wxSQLite3Database& db) { return RecordHarbour(db); }),
                         wxSQLite3Exception);
            ASSERT_EQ(session.Recover(), EntrySession::AfterFailure::Retry);
            EXPECT_EQ(Count("SELECT COUNT(*) FROM Banks WHERE Name = 'Copies'"), 1);
        }
        LetCommitSucceed(year);
        EXPECT_TRUE(session.Record([&](wxSQLite3Database& db) { return RecordHarbour(db); }));
    }
    EXPECT_EQ(OnDisk("SELECT COUNT(*) FROM Banks WHERE Name = 'Copies'"), 1);
}

// The shared lists the handlers change in memory follow the file: given back as they were when the
// session ended with everything undone, kept when what was written is committed or made again.
TEST_F(EntrySessionTest, TheFollowedListsAreThoseOfTheFileAfterEveryEnding) {
    struct Case {
        const char* name;
        std::function<void(EntrySessionTest&, EntrySession&)> end;
        bool kept;
    };
    const auto lose = [](EntrySessionTest& t, EntrySession& s) {
        EXPECT_THROW(s.Record([&](wxSQLite3Database& db) { return t.RecordHarbour(db); }), wxSQLite3Exception);
    };
    const Case cases[] = {
        {"Abandon", [](EntrySessionTest&, EntrySession& s) { s.Keep(); }, true},
        {"OK", [](EntrySessionTest& t, EntrySession& s) {
             EXPECT_TRUE(s.Record([&](wxSQLite3Database& db) { return t.RecordHarbour(db); }));
         }, true},
        {"a database error", [](EntrySessionTest&, EntrySession& s) { s.Discard(); }, false},
        {"a dialog closed without an ending", [](EntrySessionTest&, EntrySession&) {}, false},
        {"Abandon whose commit fails", [](EntrySessionTest& t, EntrySession& s) {
             MakeCommitFailAfterWriteTo(t.year, "Banks");
             s.WriteAgainOnRetry([](wxSQLite3Database& db) { AddBankIfMissing(db, kBank); });
             EXPECT_THROW(s.Keep(), wxSQLite3Exception);
         }, false},
        {"a failed OK, made again", [&](EntrySessionTest& t, EntrySession& s) {
             MakeCommitFailAfterWriteTo(t.year, "Mouvements");
             lose(t, s);
             EXPECT_EQ(s.Recover(), EntrySession::AfterFailure::Retry);
             s.Keep();
         }, true},
        {"a failed OK after a write that cannot be made again", [&](EntrySessionTest& t, EntrySession& s) {
             s.WriteOnce([](wxSQLite3Database& db) { db.ExecuteUpdate("INSERT INTO Banks VALUES ('Copies')"); });
             MakeCommitFailAfterWriteTo(t.year, "Mouvements");
             lose(t, s);
             EXPECT_EQ(s.Recover(), EntrySession::AfterFailure::Ended);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        wxArrayString categories;
        categories.Add("Food");
        {
            EntrySession session(year, wxString());
            session.FollowList(shortlist);
            session.FollowList(categories);
            HandlerWrites(session);
            categories.Add(kCategory); // as a handler lists the category it wrote
            c.end(*this, session);
        }
        LetCommitSucceed(year);
        EXPECT_TRUE(year.GetAutoCommit());
        const int stored = OnDisk("SELECT COUNT(*) FROM Categories WHERE Categorie = ?", kCategory);
        EXPECT_EQ(stored, c.kept ? 1 : 0);
        EXPECT_EQ(categories.Index(kCategory) != wxNOT_FOUND, stored == 1);
        EXPECT_EQ(shortlist.Index("Dupont") != wxNOT_FOUND,
                  OnDisk("SELECT COUNT(*) FROM MostUsedTiers WHERE Tier = 'Dupont'") == 1);
        EXPECT_EQ(categories.Index("Food"), 0);
        year.ExecuteUpdate("DELETE FROM Banks");
    }
}

// Abandon keeps what the handlers wrote (made again when a failed OK lost it) and nothing of any
// attempt to record; without handler writes the file is as it was before the dialog opened. A
// database error keeps nothing.
TEST_F(EntrySessionTest, AbandonKeepsOnlyTheHandlersWritesAndADatabaseErrorNothing) {
    struct Case {
        const char* name;
        bool handlerWrites;
        std::function<void(EntrySessionTest&, EntrySession&)> attempt;
        bool abandon; // else a database error
    };
    const auto lostAttempt = [](EntrySessionTest& t, EntrySession& s) {
        MakeCommitFailAfterWriteTo(t.year, "Mouvements");
        EXPECT_THROW(s.Record([&](wxSQLite3Database& db) { return t.RecordHarbour(db); }), wxSQLite3Exception);
        LetCommitSucceed(t.year);
        ASSERT_EQ(s.Recover(), EntrySession::AfterFailure::Retry);
    };
    // The transaction lives on: only the attempt is undone.
    const auto failedAttempt = [](EntrySessionTest& t, EntrySession& s) {
        EXPECT_THROW(s.Record([&](wxSQLite3Database& db) -> bool {
            t.RecordHarbour(db);
            throw wxSQLite3Exception(WXSQLITE_ERROR, "stopped after writing");
        }),
                     wxSQLite3Exception);
        ASSERT_EQ(s.Recover(), EntrySession::AfterFailure::Retry);
        // A recording that declines (a date outside the year) is undone as well.
        EXPECT_FALSE(s.Record([&](wxSQLite3Database& db) { return !t.RecordHarbour(db); }));
    };
    const auto none = [](EntrySessionTest&, EntrySession&) {};
    const Case cases[] = {
        {"nothing written", false, none, true},
        {"an attempt that failed", false, failedAttempt, true},
        {"an attempt that lost the transaction", false, lostAttempt, true},
        {"handler writes, an attempt that failed", true, failedAttempt, true},
        {"handler writes, an attempt that lost the transaction", true, lostAttempt, true},
        {"handler writes, then a database error", true, none, false},
    };
    const auto before = File();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            EntrySession session(year, wxString());
            if (c.handlerWrites) HandlerWrites(session);
            c.attempt(*this, session);
            if (c.abandon)
                session.Keep();
            else
                session.Discard();
        }
        EXPECT_TRUE(year.GetAutoCommit());
        const bool kept = c.handlerWrites && c.abandon;
        EXPECT_EQ(OnDisk("SELECT COUNT(*) FROM Categories WHERE Categorie = ?", kCategory), kept ? 1 : 0);
        EXPECT_EQ(OnDisk("SELECT COUNT(*) FROM MostUsedTiers WHERE Tier = 'Dupont'"), kept ? 0 : 1);
        EXPECT_EQ(OnDisk("SELECT COUNT(*) FROM Mouvements WHERE Tier = 'Harbour'"), 0);
        if (!kept) {
            EXPECT_EQ(File(), before);
        }
        Reset();
    }
}
