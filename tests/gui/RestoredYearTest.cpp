// A data folder whose general database is current but one of whose years is in an earlier format (a
// year put back from a backup or copied from another machine): the start-up sequence and a switch to
// that year bring it to the final format with every row; a year that cannot be brought there is named
// with what to do, and the window stays on the year it was showing.
#include "mainframe/gui/Accounts.h"

#include "common/DatabaseOpening.h"
#include "datastore/YearSchema.h"
#include "datastore/gui/Years.h"
#include "mainframe/FrameIds.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <functional>
#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

namespace {

class RestoredYear : public DataFolderFrameTest {
protected:
    RestoredYear() : DataFolderFrameTest("CD") {}
    wxString Folder() const { return drives.Drive('D') + "/Quendrix/"; }
    wxString Year(const wxString& label) const { return Folder() + "Quendrix" + label + ".db"; }

    // A current base of 2024 and a 2023 of the current format.
    void MakeBase() {
        MakeReadyBase(Folder(), "Quendrix", "2024");
        MakeYearFile(Year("2023"), "Quendrix");
    }
    // 2023 replaced by the oldest format's book, as a restored backup puts it back.
    void PutBackOldYear() {
        wxRemoveFile(Year("2023"));
        wxSQLite3Database db;
        db.Open(Year("2023"));
        LoadSqlFixture(db, "year-oldest-format.sql");
    }

    // Count and sum in cents of the posted rows by account, category and month (value rows apart:
    // their amount is a valuation, not a flow). The upgrade renames one category, which is mapped.
    static wxArrayString Sums(const wxString& path) {
        wxSQLite3Database db;
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
        const bool hasNature = !QueryRows(db, "SELECT 1 FROM pragma_table_info('Mouvements') WHERE name = 'Nature'")
                                    .empty();
        return QueryRows(
            db, wxString("SELECT Compte, CASE Categorie WHEN 'Note de frais' THEN 'Grouped debits' ELSE Categorie "
                         "END AS c, substr(DateOperation, 1, 7) AS m, COUNT(*), SUM(CASE DebitCredit WHEN 'D' THEN "
                         "-Montant ELSE Montant END) FROM Mouvements WHERE Instrument NOT IN ('Update value', "
                         "'Year-end value')") +
                    (hasNature ? " AND IFNULL(Nature, '') IN ('', 'Global')" : "") +
                    " GROUP BY Compte, c, m ORDER BY Compte, c, m");
    }
    static bool InFinalFormat(const wxString& path) {
        wxSQLite3Database db;
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
        return MissingYearSchemaParts(db).empty();
    }
    static wxString Dump(const wxString& path) {
        wxSQLite3Database db;
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
        return DumpDatabase(db);
    }
};

ExpectScripted<Years> ChooseYear(const wxString& label) {
    return ExpectScripted<Years>([label](Years* d) {
        d->Data.YearLabel = label;
        return wxID_OK;
    });
}

TEST_F(RestoredYear, TheStartUpgradesAnOlderYearOfACurrentBaseWithEveryRow) {
    MakeBase();
    PutBackOldYear();
    const wxArrayString before = Sums(Year("2023"));
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(InFinalFormat(Year("2023")));
    const wxArrayString current = Sums(Year("2024"));

    // No message at all: StartFrame fails on any window the start shows.
    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    EXPECT_EQ(f->OpenYearFile, Year("2024"));
    EXPECT_TRUE(InFinalFormat(Year("2023")));
    EXPECT_EQ(Sums(Year("2023")), before);
    EXPECT_EQ(Sums(Year("2024")), current);

    // A second opening changes neither file.
    CloseFrame();
    const wxString upgraded = Dump(Year("2023")), shown = Dump(Year("2024"));
    StartFrame();
    EXPECT_EQ(Dump(Year("2023")), upgraded);
    EXPECT_EQ(Dump(Year("2024")), shown);
}

TEST_F(RestoredYear, ASwitchUpgradesAYearPutBackWhileTheProgramRuns) {
    MakeBase();
    {
        // The shares the book knows, none held by the years it holds.
        wxSQLite3Database general;
        general.Open(Folder() + "Quendrix.db");
        general.ExecuteUpdate(
            "INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('TOTAL SA', 0, 0, 0), "
            "('AIR LIQUIDE', 0, 0, 0)");
    }
    Accounts* f = StartFrame();
    EXPECT_FALSE(f->MenuBar->IsEnabled(frameid::SharesPortfolio));
    PutBackOldYear();
    const wxArrayString before = Sums(Year("2023"));

    wxTEST_DIALOG(f->ChooseYearInWindow(), ChooseYear("2023"));
    EXPECT_EQ(f->YearLabel, "2023");
    EXPECT_EQ(f->OpenYearFile, Year("2023"));
    EXPECT_TRUE(InFinalFormat(Year("2023")));
    EXPECT_EQ(Sums(Year("2023")), before);
    // The year's first account and its seven rows, as the old version showed them.
    EXPECT_EQ(f->AccountNameText->GetLabel(), "Compte joint");
    EXPECT_EQ(f->Statement().TransactionLineCount(), 7);
    EXPECT_EQ(f->BalanceToDateText->GetLabel(), "747,50");

    // Its share operations join the shares held: TOTAL SA 10 bought for 1 520,00 + 12,50 of fees, 5
    // for 800,00, 3 sold: 12 held at 2 332,50 / 15; AIR LIQUIDE 2 added at no cost.
    const HeldShareLists& held = f->General.heldShares;
    ASSERT_EQ(held.HeldCount, 2);
    EXPECT_EQ(held.HeldNames[0] + wxString::Format(" %d @ ", held.HeldQuantities[0]) +
                  held.HeldAverageCosts[0],
              "TOTAL SA 12 @ 155.5");
    EXPECT_EQ(held.HeldNames[1] + wxString::Format(" %d @ ", held.HeldQuantities[1]) +
                  held.HeldAverageCosts[1],
              "AIR LIQUIDE 2 @ 0.0");
    EXPECT_TRUE(f->MenuBar->IsEnabled(frameid::SharesPortfolio));
}

// A year that cannot be brought to the final format (one the upgrade stops in, one that is no
// database): its message names the file and what to do, and the window stays on 2024.
TEST_F(RestoredYear, ASwitchToAYearThatCannotBeUpgradedKeepsTheYearShown) {
    struct Case {
        const char* what;
        std::function<void(const wxString&)> damage;
        const char* expected; // a part of the message beside the file and the advice
    };
    const Case cases[] = {
        {"stopped upgrade",
         [this](const wxString& path) {
             PutBackOldYear();
             wxSQLite3Database year;
             year.Open(path);
             year.ExecuteUpdate("CREATE TRIGGER Damaged BEFORE INSERT ON Categories BEGIN SELECT RAISE(ABORT, "
                                "'damaged'); END");
         },
         "stopped at its step"},
        {"not a database",
         [](const wxString& path) {
             wxRemoveFile(path);
             wxFFile text(path, "w");
             text.Write(wxString('x', 4096));
         },
         "not a database"},
    };

    MakeBase();
    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    const wxString account = f->AccountNameText->GetLabel();
    const wxString balance = f->BalanceToDateText->GetLabel();
    const long rows = f->Statement().TransactionLineCount();
    const bool accountsEnabled = f->AccountsButton->IsEnabled(), queryEnabled = f->QueryButton->IsEnabled();
    ASSERT_EQ(account, "Compte courant");
    ASSERT_EQ(rows, 1);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage(Year("2023"));
        wxString shown;
        wxTEST_DIALOG(f->ChooseYearInWindow(), ChooseYear("2023"),
                      ExpectMessage(wxOK).Capture(&shown));
        EXPECT_TRUE(shown.Contains(Year("2023"))) << shown;
        EXPECT_TRUE(shown.Contains(c.expected)) << shown;
        EXPECT_TRUE(shown.Contains("move it out of the data folder")) << shown;

        EXPECT_EQ(f->YearLabel, "2024");
        EXPECT_EQ(f->OpenYearFile, Year("2024"));
        EXPECT_EQ(MainFileOf(*f->YearDatabase), Year("2024"));
        EXPECT_EQ(f->AccountNameText->GetLabel(), account);
        EXPECT_EQ(f->BalanceToDateText->GetLabel(), balance);
        EXPECT_EQ(f->Statement().TransactionLineCount(), rows);
        EXPECT_EQ(f->AccountsButton->IsEnabled(), accountsEnabled);
        EXPECT_EQ(f->QueryButton->IsEnabled(), queryEnabled);
    }
    SaveScreenshotIfAsked("failed-year-switch");
}

} // namespace
