// What the statement hands to the transaction dialog, and what it does after each ending.
#include "statement/TransactionDialogOpening.h"

#include <gtest/gtest.h>

namespace {

MovementRow Row(const wxString& instrument, const wxString& direction, const wxString& cents,
                const wxString& note = wxString()) {
    MovementRow r;
    r.ordinal = "7";
    r.compte = "Joint";
    r.dateOperation = "2024-03-15";
    r.dateComptabilisation = "2024-04-05";
    r.instrument = instrument;
    r.tier = wxString::FromUTF8("Boulangerie d'Été");
    r.debitCredit = direction;
    r.montant = cents;
    r.categorie = "Food:Market";
    r.rapprochement = "r";
    r.note = note;
    r.numGrandLivre = "12";
    r.nature = "Global";
    r.noteDetail = "detail";
    return r;
}

TEST(TransactionDialogOpening, StoredRowOpensWithItsOwnValues) {
    const EntryFields f = EntryFieldsOfRow(Row("Card debit", "D", "1250"), true);
    EXPECT_EQ(f.amountText, "12,50");
    EXPECT_EQ(f.debitCredit, "D");
    EXPECT_EQ(f.instrument, "Card debit"); // the stored name, whatever the list shows
    EXPECT_EQ(f.tier, wxString::FromUTF8("Boulangerie d'Été"));
    EXPECT_EQ(f.dateOperation, "2024-03-15");
    EXPECT_EQ(f.dateComptabilisation, "2024-04-05");
    EXPECT_EQ(f.categorie, "Food:Market");
    EXPECT_EQ(f.rapprochement, "r");
    EXPECT_EQ(f.numGrandLivre, "12");
    EXPECT_EQ(f.nature, "Global");
    EXPECT_EQ(f.noteDetail, "detail");

    const EntryFields credit = EntryFieldsOfRow(Row("Deposit", "C", "200000"), false);
    EXPECT_EQ(credit.amountText, "2000.00");
    EXPECT_EQ(credit.debitCredit, "C");
}

TEST(TransactionDialogOpening, UpdateValueOpensWithTheRecordedValue) {
    // The statement shows the difference (150,00); the user corrects the value itself.
    EXPECT_EQ(
        EntryFieldsOfRow(Row("Update value", "C", "15000", "Recorded value: 1 200,00"), true).amountText,
        "1 200,00");
    // A note without a value keeps the stored amount; other instruments never read the note.
    EXPECT_EQ(EntryFieldsOfRow(Row("Update value", "C", "15000", "Recorded value:"), true).amountText,
              "150,00");
    EXPECT_EQ(EntryFieldsOfRow(Row("Check", "D", "15000", "Ref: 99"), true).amountText, "150,00");
}

TEST(TransactionDialogOpening, WhatTheStatementDoesAfterTheDialog) {
    using F = StatementFollowUp;
    const struct {
        int result;
        bool reload;
        const char* type;
        const char* instrument;
        F expected;
    } cases[] = {
        {kEntryOk, false, "Checking", "Check", F::Append},
        {kEntryOk, true, "Checking", "Check", F::Refill}, // a category was added too
        {kEntryOk, false, "Life Insurance", "Deposit", F::Refill},
        {kEntryOk, false, "Savings", "Update value", F::Refill},
        {kEntryAbandon, false, "Checking", "", F::Nothing},
        {kEntryAbandon, true, "Checking", "", F::Refill},
        {5123, false, "Checking", "Check", F::Refill},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewTransactionFollowUp(c.result, c.reload, c.type, c.instrument), c.expected)
            << c.result << " " << c.reload << " " << c.type << " " << c.instrument;

    EXPECT_EQ(ModificationFollowUp(kEntryOk, false, "2000"), F::Rewrite);
    EXPECT_EQ(ModificationFollowUp(kEntryOk, true, "2000"), F::Refill); // a category was added too
    EXPECT_EQ(ModificationFollowUp(kEntryOk, false, "0"), F::Refill);   // the transaction is gone
    EXPECT_EQ(ModificationFollowUp(kEntryAbandon, false, "12,50"), F::Nothing);
    EXPECT_EQ(ModificationFollowUp(kEntryAbandon, true, "12,50"), F::Refill);
    EXPECT_EQ(ModificationFollowUp(5123, false, "2000"), F::Refill);
    EXPECT_EQ(ModificationFollowUp(5038, false, "2000"), F::Refill);
}

TEST(TransactionDialogOpening, AReplacementIsShownNearItsRowAndSaid) {
    // The note goes in last: a "$" or "*" of its own stays as typed.
    EXPECT_EQ(ComponentsReplacedMessage("Remise $*", 3),
              "Transaction 'Remise $*' was replaced by it 3 components");
    struct Case {
        long firstVisible, line, count, lineCount, expected;
    };
    const Case cases[] = {
        {10, 12, 3, 40, 9},  // the view began before the row: the lines above it come into view
        {20, 12, 3, 40, 15}, // the view began well after it: the items below it
        {0, 1, 3, 40, 0},    // never above the first line
        {50, 38, 3, 40, 39}, // nor below the last
        {0, 0, 3, 0, -1},    // an empty statement shows nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineToShowAfterReplacement(c.firstVisible, c.line, c.count, c.lineCount), c.expected)
            << c.firstVisible << " " << c.line;
}

} // namespace
