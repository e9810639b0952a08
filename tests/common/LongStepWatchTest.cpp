// The watch that lets a long step put up a please-wait box while it runs, and a short one show
// nothing.
#include "common/LongStepWatch.h"

#include "common/DatabaseOpening.h"

#include "tests/support/Elapsed.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <wx/filename.h>

namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

// Enough virtual-machine steps for the watch to look at the clock many times.
constexpr const char* kLongQuery = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                                   "SELECT COUNT(*) FROM n";

class LongStepWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.Path("Quendrix2024.db");
        OpenDatabase(db, path, WXSQLITE_OPEN_READWRITE | WXSQLITE_OPEN_CREATE);
        db.ExecuteUpdate("CREATE TABLE Mouvements (Ordinal INTEGER)");
    }
    // How long taking the write lock lasts before it fails under the other program's lock.
    Elapsed::Clock::duration TimeToFailToWrite() {
        const Elapsed clock;
        EXPECT_THROW(db.ExecuteUpdate("BEGIN IMMEDIATE"), wxSQLite3Exception) << "the lock was taken";
        return clock();
    }

    TempDataFolder folder;
    wxString path;
    wxSQLite3Database db;
};

TEST_F(LongStepWatchTest, TellsOnceWhileSqliteWorksOnlyPastTheDelay) {
    struct Case {
        milliseconds delay;
        int expectedCalls;
    };
    for (const Case& c : {Case{hours(1), 0}, Case{milliseconds(0), 1}}) {
        SCOPED_TRACE(c.delay.count());
        int calls = 0;
        bool inStep = false;
        bool toldInStep = false;
        {
            LongStepWatch watch({&db, nullptr}, c.delay, [&] {
                ++calls;
                toldInStep = inStep;
            });
            inStep = true;
            EXPECT_EQ(db.ExecuteScalar(kLongQuery), 200000) << "the query's own result is unchanged";
            db.ExecuteScalar(kLongQuery);
            inStep = false;
            watch.Check();
            EXPECT_EQ(watch.Told(), c.expectedCalls == 1);
        }
        EXPECT_EQ(calls, c.expectedCalls);
        if (c.expectedCalls) {
            EXPECT_TRUE(toldInStep) << "told after the step, not while it ran";
        }
        // The watch gone, SQLite calls nothing of it.
        db.ExecuteScalar(kLongQuery);
        EXPECT_EQ(calls, c.expectedCalls);
    }
}

TEST_F(LongStepWatchTest, AConnectionTheStepOpensAgainStaysWatched) {
    int calls = 0;
    {
        LongStepWatch watch({&db}, milliseconds(0), [&] { ++calls; });
        db.Close();
        OpenDatabase(db, path, WXSQLITE_OPEN_READWRITE);
        db.ExecuteScalar(kLongQuery);
        EXPECT_EQ(calls, 1);
    }
    db.ExecuteScalar(kLongQuery);
    EXPECT_EQ(calls, 1);
}

TEST_F(LongStepWatchTest, BetweenPartsTheCallerAsksItself) {
    int calls = 0;
    LongStepWatch watch({}, milliseconds(0), [&] { ++calls; });
    EXPECT_FALSE(watch.Told());
    EXPECT_FALSE(watch.InSeries()) << "a watch alone leaves the box to no one";
    watch.Check();
    watch.Check();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(watch.Told());
}

TEST_F(LongStepWatchTest, TellsWhileWaitingForAnotherProgramsLockAndWaitsAsLongAsTheBusyTimeout) {
    constexpr int kTimeout = 600;
    db.SetBusyTimeout(kTimeout);
    OtherProgramLock other(path);
    ASSERT_TRUE(other.Holds());
    // Started before the watch, whose delay runs from the moment it is made.
    const Elapsed clock;
    Elapsed::Clock::time_point toldAt{};
    bool told = false;
    Elapsed::Clock::duration waited{};
    Elapsed::Clock::time_point waitEnded{};
    {
        LongStepWatch watch(
            {&db}, milliseconds(100),
            [&] {
                toldAt = Elapsed::Clock::now();
                told = true;
            },
            kTimeout);
        waited = TimeToFailToWrite();
        waitEnded = Elapsed::Clock::now();
    }
    ASSERT_TRUE(told) << "never told while waiting " << ShownMs{waited};
    EXPECT_GE(clock.Until(toldAt), milliseconds(100))
        << "told before the delay: " << ShownMs{clock.Until(toldAt)};
    EXPECT_LT(toldAt, waitEnded) << "told only once the wait was over";
    EXPECT_GE(waited, milliseconds(kTimeout)) << "the wait was cut short: " << ShownMs{waited};
    EXPECT_LT(waited, milliseconds(20 * kTimeout))
        << "the wait went past the busy timeout: " << ShownMs{waited};
    // The watch gone, the connection waits its timeout again, and nothing of the watch is called.
    told = false;
    EXPECT_GE(TimeToFailToWrite(), milliseconds(kTimeout));
    EXPECT_FALSE(told);
    other.Release();
    db.ExecuteUpdate("BEGIN IMMEDIATE");
    db.ExecuteUpdate("COMMIT");
}

// A connection the step opens itself, which the caller cannot name (a year the joining renumbers),
// is watched as the named ones: its wait for another program's lock brings the call past the delay,
// and once told the watch keeps calling `whileLong` while the wait goes on (the box is drawn again
// meanwhile), the wait going on until the lock goes. The watch gone, the connection, still open,
// calls nothing of it.
TEST_F(LongStepWatchTest, AConnectionTheStepOpensItselfIsWatchedWhileItWaits) {
    auto other = std::make_unique<OtherProgramReadLock>(path);
    ASSERT_TRUE(other->Holds());
    wxSQLite3Database own;
    int told = 0, whileLong = 0;
    bool committed = false;
    {
        LongStepWatch watch({&db}, milliseconds(50), [&] { ++told; }, kBusyTimeoutMs, [&] {
            // Told again and again while the commit waits: the reader then ends.
            if (++whileLong == 3) other.reset();
        });
        OpenDatabase(own, path, WXSQLITE_OPEN_READWRITE);
        own.ExecuteUpdate("BEGIN IMMEDIATE");
        own.ExecuteUpdate("INSERT INTO Mouvements VALUES (1)");
        // The commit waits for the reader's lock.
        try {
            own.ExecuteUpdate("COMMIT");
            committed = true;
        } catch (const wxSQLite3Exception& e) {
            ADD_FAILURE() << "the commit failed: " << e.GetMessage();
            own.ExecuteUpdate("ROLLBACK");
        }
    }
    EXPECT_EQ(told, 1) << "not told while the step's own connection waited";
    EXPECT_EQ(whileLong, 3) << "the wait ended before the reader did";
    EXPECT_TRUE(committed);
    EXPECT_EQ(other, nullptr);
    const int whileLongInWatch = whileLong;
    own.ExecuteUpdate("INSERT INTO Mouvements VALUES (2)");
    EXPECT_EQ(own.ExecuteScalar(kLongQuery), 200000);
    EXPECT_EQ(own.ExecuteScalar("SELECT COUNT(*) FROM Mouvements"), 2);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(whileLong, whileLongInWatch);
}

// While a connection waits for another program's lock, the watch names the files that connection
// has open, attached ones included, on the frame's connections as on one the step opens itself;
// while nothing waits, none. SQLite does not say which of the files the lock is on.
TEST_F(LongStepWatchTest, WhileAConnectionWaitsTheWatchNamesItsFiles) {
    const wxString other = folder.Path("Quendrix2023.db");
    {
        wxSQLite3Database made;
        OpenDatabase(made, other, WXSQLITE_OPEN_READWRITE | WXSQLITE_OPEN_CREATE);
        made.ExecuteUpdate("CREATE TABLE Mouvements (Ordinal INTEGER)");
    }
    for (const bool stepsOwn : {false, true}) {
        SCOPED_TRACE(stepsOwn ? "a connection the step opens" : "a watched connection");
        auto lock = std::make_unique<OtherProgramExclusiveLock>(other);
        ASSERT_TRUE(lock->Holds());
        wxSQLite3Database own;
        std::vector<wxString> namedWhenTold, namedWhileWaiting;
        {
            LongStepWatch* live = nullptr;
            LongStepWatch watch(
                {&db}, milliseconds(0), [&] { namedWhenTold = live->WaitingOn(); }, kBusyTimeoutMs, [&] {
                    if (!lock) return;
                    namedWhileWaiting = live->WaitingOn();
                    lock.reset();
                });
            live = &watch;
            watch.Check();
            wxSQLite3Database& waiting = stepsOwn ? own : db;
            if (stepsOwn) OpenDatabase(own, path, WXSQLITE_OPEN_READWRITE);
            wxSQLite3Statement attach = waiting.PrepareStatement("ATTACH ? AS other");
            attach.Bind(1, other);
            attach.ExecuteUpdate();
            EXPECT_EQ(waiting.ExecuteScalar("SELECT COUNT(*) FROM other.Mouvements"), 0);
            waiting.ExecuteUpdate("DETACH other");
        }
        EXPECT_TRUE(namedWhenTold.empty()) << "a file named before any wait";
        EXPECT_EQ(lock, nullptr) << "the watch was not called while the connection waited";
        ASSERT_EQ(namedWhileWaiting.size(), 2u);
        EXPECT_EQ(wxFileName(namedWhileWaiting[0]).GetFullName(), "Quendrix2024.db");
        EXPECT_EQ(wxFileName(namedWhileWaiting[1]).GetFullName(), "Quendrix2023.db");
    }
}

// Once the box is up in a series, whichever step put it there (a watch told while SQLite worked, or
// work that shows the box itself), the series stays told between the steps, and the next step tells
// at its start, before any work of its own, however long its own delay: the box never goes between
// them.
TEST_F(LongStepWatchTest, InASeriesTheStepAfterOneThatToldTellsAtItsStart) {
    for (const bool shownByItself : {false, true}) {
        SCOPED_TRACE(shownByItself ? "the box shown by the work" : "the box shown by a watch");
        LongStepSeries series;
        EXPECT_EQ(LongStepSeries::Current(), &series);
        if (shownByItself) {
            LongStepSeries::ShownStep upgrade;
            EXPECT_TRUE(upgrade.InSeries());
            EXPECT_FALSE(series.BetweenSteps());
        } else {
            LongStepWatch first({&db}, milliseconds(0), [] {});
            db.ExecuteScalar(kLongQuery);
            ASSERT_TRUE(first.Told());
            EXPECT_TRUE(first.InSeries()) << "the step would take the box down";
            EXPECT_FALSE(series.BetweenSteps());
        }
        EXPECT_TRUE(series.Told());
        EXPECT_TRUE(series.BetweenSteps());

        int told = 0;
        {
            LongStepWatch next({&db}, hours(1), [&] { ++told; });
            EXPECT_EQ(told, 1) << "the next step waited for its own delay before telling";
            EXPECT_TRUE(next.Told());
            db.ExecuteScalar(kLongQuery);
        }
        EXPECT_EQ(told, 1);
        EXPECT_TRUE(series.Told());
    }
    EXPECT_EQ(LongStepSeries::Current(), nullptr);
    LongStepSeries::ShownStep outside;
    EXPECT_FALSE(outside.InSeries());
}

// Steps in a row that each stay under the delay are one wait: the time the first ran untold counts
// towards the second's delay, which then tells at once.
TEST_F(LongStepWatchTest, TheTimeStepsRunUntoldAddsUpAcrossTheSeries) {
    constexpr milliseconds kDelay{80};
    LongStepSeries series;
    int told = 0;
    {
        LongStepWatch first({&db}, hours(1), [&] { ++told; });
        // Started once the step has begun: the step runs at least as long as this clock says.
        const Elapsed clock;
        while (clock() < kDelay)
            db.ExecuteScalar(kLongQuery);
    }
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(series.Told());
    LongStepWatch second({&db}, kDelay, [&] { ++told; });
    EXPECT_EQ(told, 1) << "the second step began its own delay afresh";
}

// A question to the user between two steps ends the wait: what was told or waited before it no
// longer counts, and the step after the answer tells only past its own delay.
TEST_F(LongStepWatchTest, ARestartBetweenTheStepsStartsANewWait) {
    constexpr milliseconds kDelay{80};
    for (const bool toldBefore : {true, false}) {
        SCOPED_TRACE(toldBefore ? "told before the question" : "waited the delay untold before the question");
        LongStepSeries series;
        {
            LongStepWatch first({&db}, toldBefore ? milliseconds(0) : hours(1), [] {});
            const Elapsed clock;
            do
                db.ExecuteScalar(kLongQuery);
            while (clock() < kDelay);
            ASSERT_EQ(first.Told(), toldBefore);
        }
        series.Restart();
        EXPECT_FALSE(series.Told());
        int told = 0;
        LongStepWatch next({&db}, kDelay, [&] { ++told; });
        EXPECT_EQ(told, 0) << "the wait before the question was counted after it";
    }
}

// A question asked during a step (the step's own) restarts the wait too: the step, told before it,
// tells again only past its own delay from the answer; work that put the box up itself keeps it.
TEST_F(LongStepWatchTest, ARestartDuringAStepHasItTellAgainOnlyPastItsDelay) {
    constexpr milliseconds kDelay{50};
    LongStepSeries series;
    int told = 0;
    {
        LongStepWatch step({&db}, kDelay, [&] { ++told; });
        for (const Elapsed limit; told == 0 && limit() < std::chrono::seconds(10);)
            db.ExecuteScalar(kLongQuery);
        ASSERT_EQ(told, 1);
        const Elapsed sinceRestart;
        series.Restart();
        EXPECT_FALSE(step.Told());
        EXPECT_FALSE(series.Told());
        Elapsed::Clock::duration toldAfter{};
        for (const Elapsed limit; told == 1 && limit() < std::chrono::seconds(10);) {
            db.ExecuteScalar(kLongQuery);
            if (told == 2) toldAfter = sinceRestart();
        }
        ASSERT_EQ(told, 2) << "never told again";
        EXPECT_GE(toldAfter, kDelay) << "told again before its delay: " << ShownMs{toldAfter};
        EXPECT_TRUE(series.Told());
    }
    LongStepSeries::ShownStep upgrade;
    series.Restart();
    EXPECT_TRUE(series.Told()) << "the box the work put up itself went with the question";
}

} // namespace
