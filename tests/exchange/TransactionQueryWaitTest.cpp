// The caller's thread waits for the threads that read a query's files in slices, and runs its look
// between them: a caller that shows a wait keeps it drawn while another program's lock holds a read.
#include "exchange/TransactionQuery.h"

#include "tests/support/OtherProgramLock.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <wx/wxsqlite3.h>

namespace {

void MakeYearWithRows(const wxString& path, int year, int count) {
    MakeYearDatabase(path);
    wxSQLite3Database db;
    db.Open(path);
    wxSQLite3Statement insert = db.PrepareStatement(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, Tier, "
        "DebitCredit, Montant, Categorie, Note) SELECT ? * 10000 + i, 'Checking', "
        "printf('%d-03-%02d', ?, i % 28 + 1), '', 'Shop', 'D', i, 'Food', '' FROM n");
    insert.Bind(1, count);
    insert.Bind(2, year);
    insert.Bind(3, year);
    insert.ExecuteUpdate();
}

// The first year is read on the caller's thread, the second on another, kept from reading by another
// program's exclusive lock: the caller waits for it, running its look between slices of its wait.
// The lock goes once the look has run a few times; the query then reads both years whole.
TEST(TransactionQueryWait, TheCallerLooksBetweenSlicesOfItsWaitForTheReadingThreads) {
    TempDataFolder temp;
    const wxString first = temp.Path("Qx2023.db"), second = temp.Path("Qx2024.db");
    MakeYearWithRows(first, 2023, 50);
    MakeYearWithRows(second, 2024, 70);
    auto lock = std::make_unique<OtherProgramExclusiveLock>(second);
    ASSERT_TRUE(lock->Holds());

    int looks = 0;
    const std::thread::id caller = std::this_thread::get_id();
    bool lookedElsewhere = false;
    const QueryResult result = RunTransactionQuery({first, second}, QueryCriteria(), QueryRows(), 2, [&] {
        if (std::this_thread::get_id() != caller) lookedElsewhere = true;
        if (++looks == 5) lock.reset();
    });
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.rows.size(), 120u);
    EXPECT_FALSE(lookedElsewhere);
    EXPECT_GE(looks, 5) << "the caller waited without looking";
}

} // namespace
