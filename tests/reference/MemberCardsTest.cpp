#include "reference/MemberCards.h"

#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>
#include <wx/wxsqlite3.h>

namespace {

class MemberCards : public ::testing::Test {
protected:
    void SetUp() override {
        MakeYearDatabase(temp.Path("Quendrix2023-2024.db"));
        db.Open(temp.Path("Quendrix2023-2024.db"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    }
    void Fee(const wxString& tier, const wxString& date, const wxString& category = "Membership Fee",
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

// One opening of Members on a year 2023-2024: the cards before, the fees in date order (a name,
// its category as stored, its direction), then the members numbered and every card after.
struct NumberingCase {
    const char* what;
    const char* cardsBefore; // an INSERT's VALUES list into Tiers (Tier, NCarte)
    std::vector<std::tuple<const char*, const char*, const char*>> fees;
    std::vector<const char*> members; // "name|card", in the order numbered
    std::vector<const char*> cardsAfter;
};

TEST_F(MemberCards, EveryPayerHoldsOneCardOfTheYearAndNoCardIsHeldTwice) {
    const NumberingCase cases[] = {
        {"first payments give the order, a later one changes nothing, the category's case does not count",
         "('A', ''), ('B', ''), ('D''Arc', ''), ('E', '')",
         {{"B", "Membership fee", "C"},
          {"A", "MEMBERSHIP FEE", "C"},
          {"B", "Membership Fee", "C"},
          {"D'Arc", "membership fee", "C"},
          {"E", "Membership fee", "D"}, // a refund is no fee
          {"E", "Dons", "C"}},
         {"B|2023-001", "A|2023-002", "D'Arc|2023-003"},
         {"A|2023-002", "B|2023-001", "D'Arc|2023-003", "E|"}},
        {"no fee: earlier years and 0 are cleared, the year's and later years' cards stay",
         "('A', '2022-015'), ('B', '0'), ('C', '2023-004'), ('D', 12), ('F', '2024-002')",
         {},
         {},
         {"A|", "B|", "C|2023-004", "D|", "F|2024-002"}},
        {"the fees found under the category as the category dialog stores it keep the payers' cards",
         "('A', '2023-001'), ('B', '2023-002')",
         {{"A", "Membership fee", "C"}, {"B", "Membership fee", "C"}},
         {"A|2023-001", "B|2023-002"},
         {"A|2023-001", "B|2023-002"}},
        {"a card of the year held by a third party who paid no fee is passed over",
         "('A', ''), ('B', '2023-001'), ('C', '2023-003'), ('D', ''), ('E', '')",
         {{"A", "Membership fee", "C"},
          {"D", "Membership fee", "C"},
          {"E", "Membership fee", "C"},
          {"B", "Membership fee", "D"}},
         {"A|2023-002", "D|2023-004", "E|2023-005"},
         {"A|2023-002", "B|2023-001", "C|2023-003", "D|2023-004", "E|2023-005"}},
        {"a payer's own card of the year or of an earlier one is renumbered",
         "('A', '2023-007'), ('B', '2022-001')",
         {{"B", "Membership fee", "C"}, {"A", "Membership fee", "C"}},
         {"B|2023-001", "A|2023-002"},
         {"A|2023-002", "B|2023-001"}},
    };
    for (const NumberingCase& c : cases) {
        SCOPED_TRACE(c.what);
        db.ExecuteUpdate("DELETE FROM Tiers");
        db.ExecuteUpdate("DELETE FROM Mouvements");
        db.ExecuteUpdate(wxString("INSERT INTO Tiers (Tier, NCarte) VALUES ") + c.cardsBefore);
        int day = 0;
        for (const auto& [tier, category, direction] : c.fees)
            Fee(tier, wxString::Format("2023-10-%02d", ++day), category, direction);

        wxArrayString members;
        for (const MemberCard& m : NumberMemberCards(db, "2023"))
            members.Add(m.name + "|" + m.card);
        wxArrayString expected;
        for (const char* m : c.members)
            expected.Add(wxString::FromUTF8(m));
        EXPECT_EQ(members, expected);
        wxArrayString after;
        for (const char* m : c.cardsAfter)
            after.Add(wxString::FromUTF8(m));
        EXPECT_EQ(Cards(), after);
        // No card is held by two third parties.
        EXPECT_TRUE(QueryRows(db, "SELECT NCarte FROM Tiers WHERE NCarte != '' GROUP BY NCarte "
                                  "HAVING COUNT(*) > 1")
                        .empty());
    }
}

// The sort lists the rows the numbering lists, whatever the order: a card held by someone who
// paid no fee this year (a deleted fee, a supplier carded by an older version) is no member.
TEST_F(MemberCards, EverySortListsTheMembersTheNumberingListed) {
    db.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('A', ''), ('B', ''), ('D''Arc', ''), "
                     "('Bank', '2023-001'), ('Insurer', '2023-004'), ('Refunded', '')");
    Fee("D'Arc", "2023-09-10");
    Fee("A", "2023-09-12", "membership fee");
    Fee("Bank", "2023-09-13", "Bank charges", "D");
    Fee("B", "2023-09-20");
    Fee("D'Arc", "2023-10-01");
    Fee("Refunded", "2023-10-02", "Membership Fee", "D");
    EXPECT_EQ(CardNumber("2023-002"), "002");
    const auto rows = [](const std::vector<MemberCard>& cards) {
        wxArrayString out;
        for (const MemberCard& m : cards)
            out.Add(m.name + "|" + CardNumber(m.card));
        return out;
    };
    // Numbered in the order of the first payments, passing over the cards the others hold.
    EXPECT_EQ(rows(NumberMemberCards(db, "2023")), TextList({"D'Arc|002", "A|003", "B|005"}));
    EXPECT_EQ(rows(SortedMemberCards(db, 0)), TextList({"A|003", "B|005", "D'Arc|002"}));
    EXPECT_EQ(rows(SortedMemberCards(db, 1)), TextList({"D'Arc|002", "A|003", "B|005"}));
}

TEST_F(MemberCards, AFailureKeepsEveryCard) {
    db.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('A', '2022-015'), ('C', '2023-009')");
    Fee("A", "2023-10-01");
    // A trigger stands for a database error in the middle of the numbering.
    db.ExecuteUpdate("CREATE TRIGGER failing BEFORE UPDATE OF NCarte ON Tiers WHEN NEW.NCarte != '' "
                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(NumberMemberCards(db, "2023"), wxSQLite3Exception);
    EXPECT_EQ(Cards(), TextList({"A|2022-015", "C|2023-009"}));
    EXPECT_TRUE(db.GetAutoCommit());
}

} // namespace
