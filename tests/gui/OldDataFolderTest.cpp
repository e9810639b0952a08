// A data folder written by an early version, opened as a user opens it: the start-up sequence
// upgrades the general database and the years, then shows the current year's first account; a year
// that stays damaged is named once, with what to do, and leaves no empty window behind.
#include "mainframe/gui/Accounts.h"

#include "accounts/gui/PrincipalCurrency.h"
#include "common/gui/TransactionList.h"
#include "mainframe/FrameIds.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

namespace {

class OldDataFolder : public DataFolderFrameTest {
protected:
    wxString DataFolder() const { return drives.Drive('D') + "/Quendrix/"; }
    wxString YearFile() const { return DataFolder() + "Quendrix2024.db"; }
    // The general database and the current year as an early version left them.
    void MakeOldBase() {
        wxFileName::Mkdir(DataFolder(), 0700, wxPATH_MKDIR_FULL);
        for (const auto& [file, script] : {std::make_pair(DataFolder() + "Quendrix.db", "general-old-format.sql"),
                                           std::make_pair(YearFile(), "year-oldest-format.sql")}) {
            wxSQLite3Database db;
            db.Open(file);
            LoadSqlFixture(db, script);
        }
    }
    static wxString Text(const wxString& file, const wxString& sql) {
        wxSQLite3Database db;
        db.Open(file, wxEmptyString, WXSQLITE_OPEN_READONLY);
        wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
        return rs.NextRow() ? rs.GetAsString(0) : wxString("<no row>");
    }
};

// The principal currency, which the early general database did not have, is asked once.
ExpectScripted<PrincipalCurrency> ChooseEuro() {
    return ExpectScripted<PrincipalCurrency>([](PrincipalCurrency* d) {
        d->Data.ChosenCurrency = "EUR";
        return d->StoreChoice() ? wxID_OK : wxID_CANCEL;
    });
}

TEST_F(OldDataFolder, OpensOnTheCurrentYearsFirstAccountWithItsRows) {
    MakeOldBase();
    Accounts* f = ShowFrame();
    wxTEST_DIALOG(f->RunStartupSequence(), ChooseEuro());
    ASSERT_FALSE(f->IsBeingDestroyed());

    EXPECT_EQ(f->OpenYearFile, YearFile());
    EXPECT_EQ(f->DisplayedAccount, "Compte joint");
    EXPECT_EQ(f->AccountNameText->GetLabel(), "Compte joint");
    ASSERT_NE(f->StatementList, nullptr);
    // The seven rows of the account (the transfer, the reconciled card debit and the expense note
    // among them), and the balance to date they leave: 1000,00 - 252,50.
    const StatementModel& statement = f->Statement();
    EXPECT_EQ(statement.TransactionLineCount(), 7);
    EXPECT_EQ(statement.Text(statement.Row(0).instrument), "Card debit");
    EXPECT_EQ(statement.Text(statement.Row(0).mark), "R");
    EXPECT_EQ(statement.Text(statement.Row(1).thirdParty), wxString::FromUTF8("Livret d'Anaïs"));
    EXPECT_EQ(statement.Text(statement.Row(6).category), "Grouped debits");
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), "747,50");
    EXPECT_TRUE(f->AccountsButton->IsEnabled());
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::SharesPortfolio));

    // Upgraded once: the version is recorded, so the next start does not upgrade again.
    EXPECT_EQ(Text(DataFolder() + "Quendrix.db", "SELECT Version FROM Versions"), f->ProgramVersion);
    EXPECT_EQ(Text(DataFolder() + "Quendrix.db", "SELECT Nombre FROM Titres WHERE Nom = 'TOTAL SA'"), "12");
    SaveScreenshotIfAsked("old-data-folder");
}

TEST_F(OldDataFolder, ADamagedYearIsNamedOnceWithWhatToDoAndTheWindowCloses) {
    MakeOldBase();
    {
        // A file no upgrade gets through: the dividend category it lacks cannot be added.
        wxSQLite3Database year;
        year.Open(YearFile());
        year.ExecuteUpdate("CREATE TRIGGER Damaged BEFORE INSERT ON Categories BEGIN SELECT RAISE(ABORT, 'damaged'); "
                           "END");
    }
    Accounts* f = ShowFrame();
    wxString shown;
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectMessage(wxOK, wxString(), "Message").Capture(&shown), ChooseEuro());
    EXPECT_TRUE(shown.Contains(YearFile())) << shown;
    EXPECT_TRUE(shown.Contains("stopped at its step 30")) << shown;
    EXPECT_TRUE(shown.Contains("move it out of the data folder")) << shown;
    EXPECT_TRUE(f->IsBeingDestroyed()) << "no window with nothing but Help is left";
    // The steps committed before the failure stay.
    EXPECT_EQ(Text(YearFile(), "SELECT COUNT(*) FROM pragma_table_info('Instruments') WHERE name = 'Checking Pro'"),
              "1");
}

} // namespace
