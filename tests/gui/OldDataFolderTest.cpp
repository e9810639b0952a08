// A data folder written by an early version, opened as a user opens it: the start-up sequence
// upgrades the general database and the years, then shows the current year's first account; a year
// that stays damaged is named once, with what to do, and leaves no empty window behind.
#include "mainframe/gui/Accounts.h"

#include "accounts/gui/PrincipalCurrency.h"
#include "common/gui/ChoixCompte.h"
#include "common/gui/TransactionList.h"
#include "entry/MoveOrDeleteRules.h"
#include "entry/gui/MoveOrDeleteMovement.h"
#include "common/DatabaseOpening.h"
#include "datastore/GeneralUpgrade.h"
#include "datastore/ProgramVersion.h"
#include "mainframe/FrameIds.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/FullDisk.h"
#include "tests/support/gui/ModalWindows.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/PickerExpectations.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Waits.h"

#include <memory>
#include <wx/ffile.h>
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

// The early version's purchase, sale and dividend with the cash rows it wrote beside them, whose
// notes name the share as it was typed ("10 total sa"): once the start has upgraded the year, each
// operation is deleted from the share statement with its cash row.
TEST_F(OldDataFolder, AnUpgradedPurchaseSaleAndDividendAreEachDeletedWithTheirCashRows) {
    MakeOldBase();
    {
        wxSQLite3Database year;
        year.Open(YearFile());
        year.ExecuteUpdate(
            "INSERT INTO Mouvements VALUES (40, 'Compte joint', '2024-02-01', '2024-02-01', 'Transfer sent', "
            "'PEA', 'D', 153250, 'Shares bought', '', '10 total sa'), (41, 'Compte joint', '2024-04-01', "
            "'2024-04-01', 'Transfer received', 'PEA', 'C', 50000, 'Shares sold', '', '3 total sa'), (42, "
            "'Compte joint', '2024-06-01', '2024-06-01', 'Transfer received', 'PEA', 'C', 1250, "
            "'Revenues:Dividends', '', 'total sa')");
    }
    Accounts* f = ShowFrame();
    wxTEST_DIALOG(f->RunStartupSequence(), ChooseEuro());
    ASSERT_FALSE(f->IsBeingDestroyed());
    wxCommandEvent click(wxEVT_BUTTON, frameid::AccountsButton);
    click.SetEventObject(f->AccountsButton);
    // The early version's reconciled card debit is left unvalidated.
    wxTEST_DIALOG(f->ProcessWindowEvent(click),
                  ExpectMessage(wxNO, "This account has reconciled transactions which have not been "
                                      "validated.\n\nShould they be validated now?"),
                  wxExpectModal<ChoixCompte>("PEA"));
    ASSERT_EQ(f->DisplayedAccount, "PEA");

    // By their days: the opening gave the early version's rows numbers of the book's own.
    for (const char* day : {"01-02-2024", "01-04-2024", "01-06-2024"}) {
        SCOPED_TRACE(day);
        long row = -1;
        for (long i = 0; i < f->StatementList->GetLineCount(); ++i)
            if (f->StatementList->GetCell(i, 1) == day) row = i;
        ASSERT_GE(row, 0);
        wxTEST_DIALOG(
            f->DeleteOrMoveShareRow(row),
            ExpectScripted<MoveOrDeleteMovement>([](MoveOrDeleteMovement*) { return kMoveOrDeleteDelete; }),
            ExpectMessage(wxOK, "The corresponding transaction in account 'Compte joint' was also deleted.\n\n",
                          "Message"));
    }
    EXPECT_EQ(Text(YearFile(), "SELECT group_concat(DateOperation) FROM (SELECT DateOperation FROM "
                               "MouvementsTitres ORDER BY DateOperation)"),
              "2024-03-01,2024-03-15");
    EXPECT_EQ(Text(YearFile(), "SELECT COUNT(*) FROM Mouvements WHERE Tier = 'PEA'"), "0");
    SaveScreenshotIfAsked("old-share-operations-deleted");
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

// A full disk stops the upgrades of an early base: each names the disk that holds its file and
// what to do, never SQLite's words, and the year is not called damaged.
TEST_F(OldDataFolder, AFullDiskNamesTheDiskOfEachFileTheUpgradesCannotWrite) {
    MakeOldBase();
    FullDisk disk;
    Accounts* f = ShowFrame();
    disk.Fill();
    // The messages answered as they come; the principal currency, which cannot be stored, closed.
    struct Answers : MessagesAnswered {
        int Enter(wxDialog* dialog) override {
            return dynamic_cast<wxMessageDialog*>(dialog) ? MessagesAnswered::Enter(dialog) : int(wxID_CANCEL);
        }
    } answers;
    f->RunStartupSequence();
    disk.Free();
    ASSERT_GE(answers.messages.size(), 2u);
    EXPECT_EQ(answers.messages[0], GeneralUpgradeFailedMessage(DiskFullMessage(DataFolder() + "Quendrix.db")));
    EXPECT_TRUE(answers.messages[1].StartsWith(DiskFullMessage(YearFile()) + "\n\n")) << answers.messages[1];
    EXPECT_FALSE(answers.messages[1].Contains("put back a copy")) << answers.messages[1];
    EXPECT_TRUE(PumpUntil([this] { return !frame.get(); }, 10000)) << "the frame stayed without its data";
}

// One damaged file beside an early base never keeps the folder closed: the upgrade resolves what it
// made itself (two share names that are one in capitals) and makes an empty yearly file a blank
// year, saying so once; a file that is no database, or that another program holds, is named with
// what to do (a lock as a lock, not as an upgrade cut short). Either way the current year opens, and
// a second start does the same.
struct DamagedFile {
    const char* name;
    // What is done to the folder once the early base is there (2024 the current year).
    void (*damage)(const wxString& folder);
    // A part of the one message each start shows, or nullptr for none.
    const char* message;
    bool locked = false;         // 2023 is held by another program during both starts
    bool firstStartOnly = false; // the message is shown by the first start only
    const char* absent = nullptr; // what the message must not say
};
void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.name; }

void TwoShareNamesAlike(const wxString& folder) {
    wxSQLite3Database general;
    general.Open(folder + "Quendrix.db");
    general.ExecuteUpdate("INSERT INTO Titres VALUES ('TOTAL SA', '', 0, 0)");
    MakeYearFile(folder + "Quendrix2023.db", "Quendrix");
}
void EmptyYearFile(const wxString& folder) {
    wxFFile(folder + "Quendrix2023.db", "w").Close();
}
void TextYearFile(const wxString& folder) {
    wxFFile text(folder + "Quendrix2023.db", "w");
    text.Write("Not a database: the notes of 2023.\n");
}
void LockedYearFile(const wxString& folder) {
    MakeYearFile(folder + "Quendrix2023.db", "Quendrix");
}

const DamagedFile kDamagedFiles[] = {
    {"ShareNamesAlikeInCapitals", TwoShareNamesAlike, nullptr},
    {"ZeroByteYear", EmptyYearFile, "was empty: it was made a blank year", false, true},
    {"YearNotADatabase", TextYearFile, "move it out of the data folder"},
    {"YearUnderAnotherProgramsLock", LockedYearFile, "is being used by another program", true, false,
     "The update of this file"},
};

class DamagedFileAtStart : public OldDataFolder, public ::testing::WithParamInterface<DamagedFile> {
protected:
    // Starts as a user does; the message of the start, when the case expects one, is checked.
    Accounts* Start(bool firstStart) {
        Accounts* f = ShowFrame();
        const DamagedFile& c = GetParam();
        const char* message = c.firstStartOnly && !firstStart ? nullptr : c.message;
        wxString shown;
        if (message && firstStart) {
            wxTEST_DIALOG(f->RunStartupSequence(), ExpectMessage(wxOK).Capture(&shown), ChooseEuro());
        } else if (message) {
            wxTEST_DIALOG(f->RunStartupSequence(), ExpectMessage(wxOK).Capture(&shown));
        } else if (firstStart) {
            wxTEST_DIALOG(f->RunStartupSequence(), ChooseEuro());
        } else {
            wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
        }
        if (message) {
            EXPECT_TRUE(shown.Contains(DataFolder() + "Quendrix2023.db")) << shown;
            EXPECT_TRUE(shown.Contains(message)) << shown;
            if (c.absent) {
                EXPECT_FALSE(shown.Contains(c.absent)) << shown;
            }
        }
        return f;
    }
    // The current year, upgraded, on its first account with its rows.
    void ExpectCurrentYearOpen(Accounts* f) {
        ASSERT_FALSE(f->IsBeingDestroyed());
        EXPECT_EQ(f->OpenYearFile, YearFile());
        EXPECT_EQ(f->AccountNameText->GetLabel(), "Compte joint");
        EXPECT_EQ(f->Statement().TransactionLineCount(), 7);
        EXPECT_NE(f->YearLabels.Index("2023"), wxNOT_FOUND);
        // The shares held, counted over the upgraded years.
        EXPECT_EQ(Text(DataFolder() + "Quendrix.db", "SELECT group_concat(Nom || ' ' || Nombre, ', ') FROM (SELECT * "
                                                     "FROM Titres ORDER BY Nom)"),
                  "AIR LIQUIDE 2, TOTAL SA 12");
    }
};

TEST_P(DamagedFileAtStart, IsNamedWithWhatToDoAndTheOtherYearsOpenAtEveryStart) {
    MakeOldBase();
    GetParam().damage(DataFolder());
    std::unique_ptr<OtherProgramLock> other;
    if (GetParam().locked) {
        other = std::make_unique<OtherProgramLock>(DataFolder() + "Quendrix2023.db");
        ASSERT_TRUE(other->Holds());
    }
    for (bool firstStart : {true, false}) {
        SCOPED_TRACE(firstStart ? "first start" : "second start");
        ExpectCurrentYearOpen(Start(firstStart));
        SaveScreenshotIfAsked(wxString("damaged-file-") + GetParam().name);
        CloseFrame();
    }
    if (!other) {
        // Without a message at every start nothing is left for a later start: the version is recorded.
        if (!GetParam().message || GetParam().firstStartOnly) {
            EXPECT_EQ(Text(DataFolder() + "Quendrix.db", "SELECT Version FROM Versions"), wxString(kProgramVersion));
        }
        return;
    }
    // Once the other program lets go, the year is upgraded like the others.
    other.reset();
    StartFrame();
    EXPECT_EQ(Text(DataFolder() + "Quendrix.db", "SELECT Version FROM Versions"), wxString(kProgramVersion));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileAtStart, ::testing::ValuesIn(kDamagedFiles),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) { return info.param.name; });

} // namespace
