/*
 * Checks how payment instruments of a year are renamed, deleted and given new flags. An
 * instrument's name is repeated in posted movements, pending movements and prototypes, so a rename
 * has to reach all of them together. Operations answer with a result value, and built-in
 * instruments keep their name and cannot be deleted. Whether an instrument is built in depends
 * partly on the card payment system passed by the caller, here mostly "Visa".
 */
#include "reference/PaymentInstruments.h"

#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/wxsqlite3.h>

namespace {

class PaymentInstruments : public ::testing::Test {
protected:
    void SetUp() override {
        MakeYearDatabase(temp.Path("Quendrix2024.db"));
        db.Open(temp.Path("Quendrix2024.db"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        db.ExecuteUpdate("INSERT INTO Instruments (Instrument, Sens, Display, Checking, \"Checking Pro\", "
                         "\"Life Insurance\", Savings, Stocks, Loan) "
                         "VALUES ('Paypal', 'D', 'Y', 'Y', 'N', 'N', 'N', 'N', 'N'), "
                         "('Visa', 'D', 'Y', 'Y', 'N', 'N', 'N', 'N', 'N'), "
                         "('Ticket', 'D', 'Y', 'Y', 'N', 'N', 'N', 'N', 'N')");
        // Paypal is put in both movement tables and, below, in a prototype, so that a rename
        // missing one of the three shows up.
        for (MovementTable table : {MovementTable::Posted, MovementTable::Pending}) {
            MovementRow row = Movement(table == MovementTable::Posted ? 1 : 2, "Bank", "2024-03-01", 1000);
            row.instrument = "Paypal";
            AddMovement(db, table, row);
        }
        db.ExecuteUpdate("INSERT INTO MouvementsType (Tier, Instrument) VALUES ('Shop', 'Paypal')");
    }
    // Loads with Visa as the card payment system, so Visa comes back as built in. An unknown name
    // records a failure and returns a default row, and the test goes on.
    InstrumentRow Row(const wxString& name) {
        for (const InstrumentRow& row : LoadInstrumentRows(db, "Visa"))
            if (row.name == name) return row;
        ADD_FAILURE() << "no instrument " << name.utf8_str().data();
        return InstrumentRow();
    }
    // The text is the direction, the display flag, then the account types in the order of the
    // row's accountTypes, so index 4, Stocks, is the seventh field. The name goes into the SQL as
    // it is and must hold no apostrophe, and the instrument must exist, as the first result is
    // taken unchecked.
    wxString Flags(const wxString& name) {
        return QueryRows(db, "SELECT Sens, Display, Checking, \"Checking Pro\", Savings, \"Life Insurance\", "
                             "Stocks, Loan FROM Instruments WHERE Instrument = '" +
                                 name + "'")[0];
    }

    TempDataFolder temp;
    wxSQLite3Database db;
};

TEST_F(PaymentInstruments, ARenameCarriesTheNameIntoEveryRowOfTheYear) {
    InstrumentRow row = Row("Paypal");
    EXPECT_FALSE(row.builtIn);
    row.name = "PayPal Europe";
    row.accountTypes[4] = true; // Stocks
    // The changed flag travels with the new name in one call: the seventh field goes from N to Y
    // and the others stay.
    ASSERT_EQ(RenameInstrument(db, "Paypal", row, "Visa"), InstrumentChange::Done);
    EXPECT_EQ(Flags("PayPal Europe"), "D|Y|Y|N|N|N|Y|N");
    for (const char* table : {"Mouvements", "MouvementsEnAttente", "MouvementsType"})
        EXPECT_EQ(QueryRows(db, wxString("SELECT Instrument FROM ") + table), TextList({"PayPal Europe"}))
            << table;
    EXPECT_EQ(QueryRows(db, "SELECT COUNT(*) FROM Instruments WHERE Instrument = 'Paypal'"), TextList({"0"}));
}

TEST_F(PaymentInstruments, BuiltInNamesAndTakenNamesRefuseTheRenameWhole) {
    // The dump of the database is compared after all refusals, so a refused call that had written
    // even one row would be noticed.
    const wxString before = DumpDatabase(db);
    InstrumentRow direct = Row("Direct debit");
    EXPECT_TRUE(direct.builtIn);
    EXPECT_TRUE(Row("Visa").builtIn) << "the card payment system of the preferences";
    direct.name = "Prelevement";
    EXPECT_EQ(RenameInstrument(db, "Direct debit", direct, "Visa"), InstrumentChange::BuiltIn);
    EXPECT_EQ(DeleteInstrument(db, "Transfer sent", "Visa"), InstrumentChange::BuiltIn);
    EXPECT_EQ(DeleteInstrument(db, "Visa", "Visa"), InstrumentChange::BuiltIn);

    InstrumentRow paypal = Row("Paypal");
    paypal.name = "Ticket";
    EXPECT_EQ(RenameInstrument(db, "Paypal", paypal, "Visa"), InstrumentChange::NameTaken);
    paypal.name = "";
    EXPECT_EQ(RenameInstrument(db, "Paypal", paypal, "Visa"), InstrumentChange::EmptyName);
    EXPECT_EQ(DumpDatabase(db), before);
    EXPECT_TRUE(db.GetAutoCommit());
}

TEST_F(PaymentInstruments, FlagsOfABuiltInInstrumentCanChangeAndOthersCanBeDeleted) {
    InstrumentRow direct = Row("Direct debit");
    direct.displayed = false;
    direct.accountTypes[5] = true;  // Loan
    direct.accountTypes[1] = false; // Checking Pro
    direct.debit = false;
    // The name is unchanged, so being built in is no obstacle here. The debit flag turned off is
    // stored as C, the other direction.
    ASSERT_EQ(UpdateInstrumentFlags(db, direct), InstrumentChange::Done);
    // Life Insurance was set by the upgrade and stays.
    EXPECT_EQ(Flags("Direct debit"), "C|N|Y|N|N|Y|N|Y");

    EXPECT_EQ(DeleteInstrument(db, "Ticket", "Visa"), InstrumentChange::Done);
    EXPECT_EQ(DeleteInstrument(db, "Ticket", "Visa"), InstrumentChange::Missing);
    const std::vector<InstrumentRow> rows = LoadInstrumentRows(db, "");
    EXPECT_TRUE(
        std::none_of(rows.begin(), rows.end(), [](const InstrumentRow& r) { return r.name == "Ticket"; }));
    // Without a card payment system "Visa" is an ordinary instrument.
    EXPECT_EQ(DeleteInstrument(db, "Visa", ""), InstrumentChange::Done);
}

TEST_F(PaymentInstruments, AccountTypesAndTheContactAddress) {
    // One for each of the six account type columns of an instrument.
    EXPECT_EQ(LoadAccountTypes(db).size(), 6u);
    EXPECT_EQ(InstrumentContactAddress(temp.Root()), "support@quendrix.example");
    // The temporary file object is destroyed at the end of this statement, which closes the file
    // and flushes the text before the next line reads it. The spaces and the line end around the
    // address are cut off.
    wxFFile(temp.Path("contact.txt"), "w").Write(" help@club.example \n");
    EXPECT_EQ(InstrumentContactAddress(temp.Root()), "help@club.example");
}

} // namespace
