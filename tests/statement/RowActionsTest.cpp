// The statement's row actions on real yearly files: deletion with the rows that belong to the
// row, the move, the write-back of a deletion, and the rules of the right click and of the
// selection total.
#include "statement/RowActions.h"

#include "statement/StatementOrder.h"
#include "statement/StatementRows.h"
#include "tests/support/FailingCommit.h"
#include "tests/support/Separators.h"
#include "tests/support/StatementBook.h"

#include <gtest/gtest.h>

namespace {

// Fills each of the fifteen fields that SameRow compares, so a column lost on the way through a
// deletion and its write-back shows up as a difference. The dates, the mark and the ledger number
// are the same for every row; noteDetail carries the ordinal, so two rows are never equal by
// accident. Amounts are cents written as text: "1250" is 12.50.
MovementRow Whole(const wxString& ordinal, const wxString& account, const wxString& instrument,
                  const wxString& party, const wxString& direction, const wxString& cents,
                  const wxString& category, const wxString& note = wxString(),
                  const wxString& nature = wxString()) {
    MovementRow r;
    r.ordinal = ordinal;
    r.compte = account;
    r.dateComptabilisation = "2024-03-05";
    r.dateOperation = "2024-03-04";
    r.instrument = instrument;
    r.tier = party;
    r.debitCredit = direction;
    r.montant = cents;
    r.categorie = category;
    r.rapprochement = "R";
    r.note = note;
    r.numGrandLivre = "7";
    r.nature = nature;
    r.noteDetail = "detail " + ordinal;
    r.dateValidationRap = "2024-03-01";
    return r;
}

// Compares field by field what Whole fills. A field added to MovementRow has to be added both here
// and in Whole, otherwise its loss in Restore or Move goes unnoticed.
bool SameRow(const MovementRow& a, const MovementRow& b) {
    return a.ordinal == b.ordinal && a.compte == b.compte &&
           a.dateComptabilisation == b.dateComptabilisation && a.dateOperation == b.dateOperation &&
           a.instrument == b.instrument && a.tier == b.tier && a.debitCredit == b.debitCredit &&
           a.montant == b.montant && a.categorie == b.categorie && a.rapprochement == b.rapprochement &&
           a.note == b.note && a.numGrandLivre == b.numGrandLivre && a.nature == b.nature &&
           a.noteDetail == b.noteDetail && a.dateValidationRap == b.dateValidationRap;
}

class RowActionsTest : public ::testing::Test {
protected:
    // Gives each test the same five accounts. Their names matter beyond the account itself: a
    // transfer names its other account in the party field, so "Joint" or "Titres" as a party below
    // points at one of these.
    void SetUp() override {
        book.AddAccount({"Courant"});
        book.AddAccount({"Joint"});
        book.AddAccount({L"Épargne", "Savings"});
        book.AddAccount({"Vie", "Life Insurance"});
        book.AddAccount({"Titres", "Stocks"});
        // The share account also gets a row in ComptesTitres, beside the one AddAccount makes for
        // it.
        book.db.ExecuteUpdate("INSERT INTO ComptesTitres (Compte, Type, Rank, Modifiable, Matched) VALUES "
                              "('Titres', 'Stocks', 0, "
                              "'Y', 'N')");
    }
    // Writes the row with the ordinal it already carries, so a test can address it by that number
    // afterwards. The posted table is the default; a pending row has to be asked for.
    void Put(const MovementRow& row, MovementTable table = MovementTable::Posted) {
        InsertMovement(book.db, table, row);
    }
    // Looks in the posted table only and gives an empty optional when the number is not there. A
    // row in the pending table is therefore "not stored" here, which the pending test relies on.
    std::optional<MovementRow> Stored(const wxString& ordinal) {
        return ReadMovement(book.db, MovementTable::Posted, ordinal);
    }
    // GoogleTest builds a new fixture object for each test, so rows, triggers and forced failures
    // set in one test do not reach the next.
    StatementBook book;
};

// The two sides mirror each other: row 10 is a debit of 1250 in Courant with party Joint, row 11 a
// credit of 1250 in Joint with party Courant. Deleting row 10 has to take row 11 with it, and
// Restore has to bring both back with every compared field unchanged.
TEST_F(RowActionsTest, TransferGoesWithItsOtherSideAndComesBackWhole) {
    const MovementRow sent = Whole("10", "Courant", "Transfer sent", "Joint", "D", "1250", "Transfer");
    // The other side's own category does not keep it from being found (a life-insurance credit).
    const MovementRow received =
        Whole("11", "Joint", "Transfer received", "Courant", "C", "1250", "Savings:Life");
    // A near miss: same account, party, instrument and direction as the real other side, and even
    // the category of the sent row, but 1300 cents instead of 1250. Matching on the category, or
    // without the amount, could take this row by mistake.
    const MovementRow unrelated =
        Whole("12", "Joint", "Transfer received", "Courant", "C", "1300", "Transfer");
    for (const MovementRow& r : {sent, received, unrelated})
        Put(r);

    const RowActions::DeletionOutcome outcome = RowActions::Delete(book.db, sent);
    EXPECT_EQ("Joint", outcome.twinAccount);
    EXPECT_FALSE(Stored("10"));
    EXPECT_FALSE(Stored("11"));
    EXPECT_TRUE(Stored("12"));
    // The deletion record holds the row and its other side, while its account is that of the row
    // the deletion started from, not of the twin.
    ASSERT_EQ(2u, outcome.deleted.rows.size());
    EXPECT_EQ("Courant", outcome.deleted.account);

    // Restore works from the record alone, so the record must keep whole rows and not just their
    // numbers.
    RowActions::Restore(book.db, outcome.deleted);
    ASSERT_TRUE(Stored("10") && Stored("11"));
    EXPECT_TRUE(SameRow(sent, *Stored("10")));
    EXPECT_TRUE(SameRow(received, *Stored("11")));
}

// The two sides of a transfer may stand in different tables: row 20 is posted, row 21 still
// pending. The deletion must search both, and the record must remember the table of each row,
// since a write-back into the posted table would turn a pending movement into a posted one.
TEST_F(RowActionsTest, PendingOtherSideIsDeletedAndRestoredInItsOwnTable) {
    const MovementRow sent = Whole("20", "Courant", "Transfer sent", "Joint", "D", "500", "Transfer");
    const MovementRow received = Whole("21", "Joint", "Transfer received", "Courant", "C", "500", "Transfer");
    Put(sent);
    Put(received, MovementTable::Pending);
    const RowActions::DeletionOutcome outcome = RowActions::Delete(book.db, sent);
    EXPECT_FALSE(ReadMovement(book.db, MovementTable::Pending, "21"));
    RowActions::Restore(book.db, outcome.deleted);
    ASSERT_TRUE(ReadMovement(book.db, MovementTable::Pending, "21"));
    EXPECT_FALSE(Stored("21"));
}

// A group is its "Global" row plus the rows of the same account and reference whose nature is
// "Detail" or "Multi". Deleting row 30 takes 31 and 32. Row 33 stays because it has no nature, 34
// because it is in Joint, and 35 because its reference differs.
TEST_F(RowActionsTest, CompositeGroupGoesWithItsOwnItemsOnly) {
    const MovementRow head =
        Whole("30", "Courant", "Check", "Divers", "D", "3000", "Grouped debits", "Remise", "Global");
    const MovementRow item1 = Whole("31", "Courant", "Check", "A", "D", "1000", "Food", "Remise", "Detail");
    const MovementRow item2 = Whole("32", "Courant", "Check", "B", "D", "2000", "Food", "Remise", "Multi");
    const MovementRow plain = Whole("33", "Courant", "Check", "C", "D", "700", "Food", "Remise");
    const MovementRow elsewhere = Whole("34", "Joint", "Check", "D", "D", "900", "Food", "Remise", "Detail");
    // An apostrophe in the reference is a value like any other.
    const MovementRow quoted =
        Whole("35", "Courant", "Check", "E", "D", "100", "Grouped debits", "Remise d'août", "Global");
    for (const MovementRow& r : {head, item1, item2, plain, elsewhere, quoted})
        Put(r);

    const RowActions::DeletionOutcome outcome = RowActions::Delete(book.db, head);
    // No transfer is involved, so no other account is named.
    EXPECT_TRUE(outcome.twinAccount.empty());
    EXPECT_EQ((std::vector<wxString>{"33", "35"}), book.Ordinals(MovementTable::Posted, "Courant"));
    EXPECT_TRUE(Stored("34"));

    // Row 35 heads a group without items, so the record holds that row alone. It is deleted before
    // the write-back below, which must bring back only the three rows of the first record.
    EXPECT_EQ(1u, RowActions::Delete(book.db, quoted).deleted.rows.size());

    RowActions::Restore(book.db, outcome.deleted);
    for (const MovementRow& r : {head, item1, item2})
        EXPECT_TRUE(Stored(r.ordinal) && SameRow(r, *Stored(r.ordinal))) << r.ordinal;
}

// Deleting a transfer is all or nothing. Row 40 itself could be deleted, but its other side
// cannot, so row 40 must still be there afterwards; otherwise one account would keep half a
// transfer.
TEST_F(RowActionsTest, FailedDeletionLeavesEveryRow) {
    Put(Whole("40", "Courant", "Transfer sent", "Joint", "D", "1250", "Transfer"));
    Put(Whole("41", "Joint", "Transfer received", "Courant", "C", "1250", "Transfer"));
    // The trigger aborts a delete only for rows of Joint, so the failure strikes the other side
    // and not the row the deletion was asked for.
    book.db.ExecuteUpdate("CREATE TRIGGER KeepJoint BEFORE DELETE ON Mouvements WHEN OLD.Compte = 'Joint' "
                          "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    // The database error is passed on to the caller and not turned into an empty outcome; an empty
    // record means a refusal, as for the cash side of a share operation.
    EXPECT_THROW(RowActions::Delete(book.db, *Stored("40")), wxSQLite3Exception);
    EXPECT_TRUE(Stored("40"));
    EXPECT_TRUE(Stored("41"));
}

// A cash row whose party is the share account is one half of a share operation. Both actions
// refuse it without throwing: Delete returns an empty record and Move returns 0, and the row stays
// in Courant.
TEST_F(RowActionsTest, CashSideOfAShareOperationIsNeitherDeletedNorMoved) {
    const MovementRow dividend =
        Whole("50", "Courant", "Transfer received", "Titres", "C", "800", "Revenues:Dividends", "ACME");
    Put(dividend);
    EXPECT_TRUE(RowActions::IsShareCashSide(book.db, dividend));
    EXPECT_TRUE(RowActions::Delete(book.db, dividend).deleted.empty());
    EXPECT_EQ(0, RowActions::Move(book.db, dividend, "Joint"));
    // The first half of the condition guards the second: the optional is dereferenced only when
    // the row exists.
    EXPECT_TRUE(Stored("50") && Stored("50")->compte == "Courant");
}

// Move returns the number of rows it changed: 1 for the plain row 60, 2 for the head 61 with its
// item 62, and 0 when it refuses.
TEST_F(RowActionsTest, MoveChangesOnlyTheAccountAndTakesTheGroupAlong) {
    const MovementRow row = Whole("60", "Courant", "Check", "Boulangerie", "D", "1250", "Food", "pain");
    const MovementRow head =
        Whole("61", "Courant", "Check", "Divers", "C", "3000", "Grouped credits", "Dons", "Global");
    const MovementRow item = Whole("62", "Courant", "Check", "A", "C", "3000", "Gifts", "Dons", "Detail");
    for (const MovementRow& r : {row, head, item})
        Put(r);

    EXPECT_EQ(1, RowActions::Move(book.db, row, L"Épargne"));
    // The expected row is a copy of the original with the account replaced, so a change to any
    // other compared field makes SameRow fail.
    MovementRow expected = row;
    expected.compte = L"Épargne";
    EXPECT_TRUE(SameRow(expected, *Stored("60")));

    // From here on the group belongs to Joint. That is why "Joint" counts as the row's own account
    // in the refusals below, and why the row is read again there: the local copy still says
    // Courant.
    EXPECT_EQ(2, RowActions::Move(book.db, head, "Joint"));
    EXPECT_EQ("Joint", Stored("61")->compte);
    EXPECT_EQ("Joint", Stored("62")->compte);
    EXPECT_EQ("Global", Stored("61")->nature);

    // Refused: its own account, a share account, an unknown one.
    for (const wxString& target : {wxString("Joint"), wxString("Titres"), wxString("Nowhere"), wxString()})
        EXPECT_EQ(0, RowActions::Move(book.db, *Stored("61"), target)) << target;
}

TEST_F(RowActionsTest, FailedMoveLeavesTheRow) {
    Put(Whole("70", "Courant", "Check", "X", "D", "100", "Food"));
    // The write itself goes through and the commit fails after it. The test thus needs Move to
    // undo a change already made, not merely to stop before making one.
    MakeCommitFailAfterWriteTo(book.db, "Mouvements");
    EXPECT_THROW(RowActions::Move(book.db, *Stored("70"), "Joint"), wxSQLite3Exception);
    // The forced failure is lifted before the row is read back; it must still be in Courant.
    LetCommitSucceed(book.db);
    EXPECT_EQ("Courant", Stored("70")->compte);
}

// Writing back is all or nothing too. Number 80 is free again but 81 has been given to another
// row, so Restore must throw without leaving row 80 behind.
TEST_F(RowActionsTest, RestoreWritesNothingWhenANumberIsTakenAgain) {
    Put(Whole("80", "Courant", "Transfer sent", "Joint", "D", "100", "Transfer"));
    Put(Whole("81", "Joint", "Transfer received", "Courant", "C", "100", "Transfer"));
    const RowActions::DeletionOutcome outcome = RowActions::Delete(book.db, *Stored("80"));
    Put(Whole("81", "Joint", "Check", "Other", "D", "5", "Food"));
    EXPECT_THROW(RowActions::Restore(book.db, outcome.deleted), wxSQLite3Exception);
    EXPECT_FALSE(Stored("80"));
    // The party tells the two rows numbered 81 apart: "Other" is the newcomer, "Courant" would be
    // the deleted row written over it.
    EXPECT_EQ("Other", Stored("81")->tier);
}

// StoredRowOf goes from a line of the model to its ordinal and from there to the database. The
// line index is not the ordinal: row 91 is looked up with FindOrdinal first, and the answer must
// be the row with 1000 cents, not its neighbour with 4500.
TEST_F(RowActionsTest, StoredRowIsReadByTheLinesNumber) {
    book.AddRow({90, "Courant", "2024-02-01", 4500, "D"});
    book.AddRow({91, "Courant", "2024-02-02", 1000, "C"});
    StatementModel model;
    model.ShowAccount("Courant", "Checking", 0);
    StatementDisplaySettings s;
    s.today = "2024-06-15";
    model.SetDisplaySettings(s);
    StatementFill fill;
    fill.latestDate = "2024-12-31";
    fill.orderTail = kDefaultStatementOrderTail;
    ASSERT_TRUE(model.Fill(book.db, fill));
    const long line = model.FindOrdinal(91);
    ASSERT_GE(line, 0);
    const std::optional<MovementRow> row = RowActions::StoredRowOf(book.db, model, line);
    ASSERT_TRUE(row);
    EXPECT_EQ("91", row->ordinal);
    EXPECT_EQ("1000", row->montant);
    int summaryLines = 0;
    // Lines that are not transactions have no stored row behind them, so each must give an empty
    // result.
    for (long i = 0; i < model.LineCount(); ++i) {
        if (model.KindOf(i) == LineKind::Transaction) continue;
        ++summaryLines;
        EXPECT_FALSE(RowActions::StoredRowOf(book.db, model, i));
    }
    // Without this check the loop above would also pass if the model had no summary line at all.
    EXPECT_GT(summaryLines, 0); // "Totals" and "Net" follow two rows
    // LineCount is one past the last line; it must give an empty result and not read outside the
    // model.
    EXPECT_FALSE(RowActions::StoredRowOf(book.db, model, model.LineCount()));
}

// The cases fix which rule wins when several apply. The to-date totals line comes before the
// selection total, two selected rows come before the inactive and consolidated states, and a
// grouped row clicked right of Category opens its group even on an inactive, consolidated
// statement.
TEST(RowActionsClick, ZoneFollowsPlaceSelectionAndState) {
    using RowActions::ClickZone;
    struct Case {
        const char* what;
        int x, selected;
        LineKind kind;
        bool toDate, grouped, active;
        StatementKind statement;
        ClickZone expected;
    } cases[] = {
        {"totals to-date, alone", 50, 1, LineKind::TotalsToDate, true, false, true, StatementKind::Cash,
         ClickZone::TotalsToDateMenu},
        {"totals to-date among others", 50, 2, LineKind::TotalsToDate, true, false, true, StatementKind::Cash,
         ClickZone::Nothing},
        {"two selected", 50, 2, LineKind::Transaction, false, false, true, StatementKind::Cash,
         ClickZone::SelectionTotal},
        {"two selected, inactive", 50, 2, LineKind::Transaction, false, false, false, StatementKind::Cash,
         ClickZone::SelectionTotal},
        {"two selected, consolidated", 50, 2, LineKind::Transaction, false, false, true,
         StatementKind::Consolidated, ClickZone::SelectionTotal},
        {"inactive", 50, 1, LineKind::Transaction, false, false, false, StatementKind::Cash,
         ClickZone::NotModifiable},
        {"in Rec", 350, 1, LineKind::Transaction, false, false, true, StatementKind::Cash,
         ClickZone::ToggleMark},
        {"on Rec's edge", 300, 1, LineKind::Transaction, false, false, true, StatementKind::Cash,
         ClickZone::RowMenu},
        {"row", 50, 1, LineKind::Transaction, false, false, true, StatementKind::Cash, ClickZone::RowMenu},
        {"share row", 50, 1, LineKind::Transaction, false, false, true, StatementKind::Shares,
         ClickZone::RowMenu},
        {"consolidated row", 50, 1, LineKind::Transaction, false, false, true, StatementKind::Consolidated,
         ClickZone::Nothing},
        {"consolidated Rec", 350, 1, LineKind::Transaction, false, false, true, StatementKind::Consolidated,
         ClickZone::Nothing},
        {"Totals line", 50, 1, LineKind::Totals, false, false, true, StatementKind::Cash, ClickZone::Nothing},
        {"right of Category, group", 500, 1, LineKind::Transaction, false, true, false,
         StatementKind::Consolidated, ClickZone::ShowComposite},
        {"right of Category, plain", 500, 1, LineKind::Transaction, false, false, true, StatementKind::Cash,
         ClickZone::Nothing},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, as the expectation is shared by the whole table.
        SCOPED_TRACE(c.what);
        RowActions::ClickContext click;
        click.x = c.x;
        // Category ends at 400 and Rec runs from 300 to 380. So 350 falls in Rec, 500 lies right
        // of Category, and 300, exactly on Rec's left edge, still belongs to the row's menu.
        click.categoryRight = 400;
        click.recLeft = 300;
        click.recRight = 380;
        click.selectedCount = c.selected;
        click.kind = c.kind;
        click.totalsToDateLine = c.toDate;
        click.groupedRow = c.grouped;
        click.accountActive = c.active;
        click.statement = c.statement;
        EXPECT_EQ(c.expected, RowActions::ZoneOfClick(click));
    }
}

// On a share statement "Rec" follows "Category": a click there still reaches the row's actions.
TEST(RowActionsClick, ShareStatementRecStandsRightOfCategory) {
    using RowActions::ClickZone;
    // Category ends at 400, where Rec begins, and Rec ends at 450. A click at 425 toggles the mark
    // although it is right of Category, 460 is beyond both columns and does nothing, and two
    // selected rows still give the total at 425.
    const struct {
        int x;
        int selected;
        ClickZone expected;
    } cases[] = {
        {425, 1, ClickZone::ToggleMark},     {300, 1, ClickZone::RowMenu},
        {425, 2, ClickZone::SelectionTotal}, {460, 1, ClickZone::Nothing},
    };
    for (const auto& c : cases) {
        RowActions::ClickContext click;
        click.x = c.x;
        click.categoryRight = 400;
        click.recLeft = 400;
        click.recRight = 450;
        click.selectedCount = c.selected;
        click.statement = StatementKind::Shares;
        EXPECT_EQ(c.expected, RowActions::ZoneOfClick(click)) << c.x << " " << c.selected;
    }
}

TEST(RowActionsSelection, AddsCentsWithTheSeparatorSetting) {
    // Point setting with thousands; a summary line's texts count like a row's.
    RowActions::SelectionTotals t =
        RowActions::AddSelection({{"1,234.56", ""}, {"", "0.05"}, {"", "2,000.00"}}, false);
    // The thousands separators are skipped: "1,234.56" is 123456 cents, and the credits are 5 +
    // 200000 = 200005. An empty text adds nothing and is not an error.
    EXPECT_EQ(123456, t.debits);
    EXPECT_EQ(200005, t.credits);
    EXPECT_FALSE(t.unreadable);
    // An unreadable text raises the flag but does not stop the sum: "1,00" after it is still
    // counted as 100 cents.
    t = RowActions::AddSelection({{"abc", ""}, {"", "1,00"}}, true);
    EXPECT_TRUE(t.unreadable);
    EXPECT_EQ(100, t.credits);
}

// The message shows its three figures with the separator the statement shows, a total of nothing
// as 0,00.
TEST(RowActionsSelection, MessageFollowsTheSeparatorSetting) {
    // The three places are filled in a fixed order: credits minus debits, then debits, then
    // credits. With debits of 12,50 + 7,25 and no credits, the first figure is 0 - 19,75 = -19,75.
    const wxString pattern =
        "Total = %s \n\nTotal debits = %s \nTotal credits = %s \n\nClick any line to remove selection";
    for (const bool comma : {true, false}) {
        SCOPED_TRACE(comma);
        const RowActions::SelectionTotals t = RowActions::AddSelection(
            {{WithSeparator(wxString("12,50"), comma), ""}, {WithSeparator(wxString("7,25"), comma), ""}},
            comma);
        EXPECT_EQ(WithSeparator(wxString("Total = -19,75 \n\nTotal debits = 19,75 \nTotal credits = 0,00 "
                                         "\n\nClick any line to remove selection"),
                                comma),
                  RowActions::SelectionTotalMessage(t, pattern, comma));
        // Large totals are written without thousands separators, and amounts under one unit keep
        // their zeros: 123456789 - 5 = 123456784 cents gives 1234567,84, and 5 cents gives 0,05.
        RowActions::SelectionTotals large;
        large.debits = 5;
        large.credits = 123456789;
        EXPECT_EQ(WithSeparator(wxString("1234567,84|0,05|1234567,89"), comma),
                  RowActions::SelectionTotalMessage(large, "%s|%s|%s", comma));
    }
}

} // namespace
