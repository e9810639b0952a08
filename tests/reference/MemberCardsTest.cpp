#include "reference/MemberCards.h"

#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

class MemberCards : public ::testing::Test {
protected:
    void SetUp() override {
        MakeYearDatabase(temp.Path("Quendrix2023-2024.db"));
        db.Open(temp.Path("Quendrix2023-2024.db"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    }
    void Fee(const wxString& tier, const wxString& date, const wxString& category = "0 Cotisation",
             const wxString& direction = "C") {
        MovementRow row = Movement(++ordinal, "Club", date, 2000, direction);
        row.tier = tier;
        row.categorie = category;
        AddMovement(db, MovementTable::Posted, row);
    }
    wxArrayString Cards() { return QueryRows(db, "SELECT Tier, NCarte FROM Tiers ORDER BY Tier"); }

    TempDataFolder temp;
    wxSQLite3Database db;
    long long ordinal = 0;
};

TEST_F(MemberCards, FirstPaymentsNumberTheMembersAndEveryOtherCardIsCleared) {
    db.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('A', '2022-015'), ('B', '0'), "
                     "('C', '2023-004'), ('D''Arc', ''), ('E', '2023-001')");
    Fee("B", "2023-09-10");
    Fee("A", "2023-10-01");
    Fee("B", "2023-11-05");
    Fee("D'Arc", "2023-12-01");
    Fee("C", "2023-08-01", "0 Cotisation", "D"); // a debit is no fee
    Fee("E", "2023-08-02", "Dons");              // another category is no fee

    const std::vector<MemberCard> members = NumberMemberCards(db, "2023", "0 Cotisation");
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].name, "B");
    EXPECT_EQ(members[0].card, "2023-001");
    EXPECT_EQ(members[1].name, "A");
    EXPECT_EQ(members[2].card, "2023-003");
    EXPECT_EQ(CardNumber(members[1].card), "002");
    // The non-payers' cards of this year are cleared too: no number is held twice.
    EXPECT_EQ(Cards(), TextList({"A|2023-002", "B|2023-001", "C|", "D'Arc|2023-003", "E|"}));

    EXPECT_EQ(QueryRows(db, "SELECT COUNT(*) FROM Tiers WHERE NCarte != ''"), TextList({"3"}));
    std::vector<MemberCard> byName = SortedMemberCards(db, 0);
    ASSERT_EQ(byName.size(), 3u);
    EXPECT_EQ(byName[0].name, "A");
    EXPECT_EQ(byName[2].name, "D'Arc");
    std::vector<MemberCard> byCard = SortedMemberCards(db, 1);
    ASSERT_EQ(byCard.size(), 3u);
    EXPECT_EQ(byCard[0].name, "B");
    EXPECT_EQ(byCard[1].name, "A");
}

TEST_F(MemberCards, AYearWithoutFeesClearsEveryCardAndAFailureKeepsThemAll) {
    db.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('A', '2022-015'), ('C', '2023-004')");
    EXPECT_TRUE(NumberMemberCards(db, "2023", "0 Cotisation").empty());
    EXPECT_EQ(Cards(), TextList({"A|", "C|"}));

    db.ExecuteUpdate("UPDATE Tiers SET NCarte = '2023-009'");
    Fee("A", "2023-10-01");
    // A trigger stands for a database error in the middle of the numbering.
    db.ExecuteUpdate("CREATE TRIGGER failing BEFORE UPDATE OF NCarte ON Tiers WHEN NEW.NCarte != '' "
                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(NumberMemberCards(db, "2023", "0 Cotisation"), wxSQLite3Exception);
    EXPECT_EQ(Cards(), TextList({"A|2023-009", "C|2023-009"}));
    EXPECT_TRUE(db.GetAutoCommit());
}

} // namespace
