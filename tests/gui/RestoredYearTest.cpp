// A data folder whose general database is current but one of whose years is in an earlier format (a
// year put back from a backup or copied from another machine): the start-up sequence and a switch to
// that year bring it to the final format with every row; a year that cannot be brought there is named
// with what to do, and the window stays on the year it was showing.
#include "mainframe/gui/Accounts.h"

#include "common/DatabaseOpening.h"
#include "common/WriteTransaction.h"
#include "datastore/CheckedYearFiles.h"
#include "datastore/YearSchema.h"
#include "datastore/YearUpgrade.h"
#include "datastore/gui/Years.h"
#include "entry/gui/MouvementCC.h"
#include "mainframe/FrameIds.h"
#include "tests/support/BookYearsFixture.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/YearFixture.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Waits.h"

#include <algorithm>
#include <functional>
#include <map>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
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

// The open year is read whole at the opening to know it final (rows of earlier forms are looked
// for): a year changed by the program's own writes only since is known final to the next start.
TEST_F(RestoredYear, AYearTheProgramWroteStaysKnownFinalToTheNextStart) {
    MakeBase();
    Accounts* f = StartFrame();
    ASSERT_EQ(f->OpenYearFile, Year("2024"));
    {
        WriteTransaction transaction(*f->YearDatabase);
        f->YearDatabase->ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Boulangerie')");
        transaction.Commit();
    }
    ASSERT_FALSE(WasFoundInFinalFormat(Year("2024"))) << "the write changed the file";
    // Closed as the user closes it.
    wxTEST_DIALOG(f->Close(), ExpectNoDialog());
    ASSERT_TRUE(PumpUntil([this] { return !frame.get(); })) << "the main window did not close";
    EXPECT_TRUE(WasFoundInFinalFormat(Year("2024"))) << "written by the program alone since it was found final";
}

// A file manager's copy of a year and another program's database beside the book, at a start that
// runs the general upgrade: the program opens, offers the book's years only, counts each share
// operation once, and leaves both files as they were.
TEST_F(RestoredYear, TheStartLeavesACopyOfAYearAndAnotherProgramsDatabaseOutOfTheBook) {
    MakeBase();
    {
        wxSQLite3Database year;
        year.Open(Year("2024"));
        AddShareOperation(year, 900, "PEA", "2024-02-03", "Buy", "TOTAL SA", 10, 150000, 0);
        AddShareOperation(year, 901, "PEA", "2024-03-05", "Sell", "TOTAL SA", -4, 70000, 0);
        wxSQLite3Database general;
        general.Open(Folder() + "Quendrix.db");
        general.ExecuteUpdate(
            "INSERT INTO Titres (Nom, Nombre, NombrePamp, PAMP) VALUES ('TOTAL SA', 6, 10, 150)");
        general.ExecuteUpdate("UPDATE Versions SET Version = '2.1000'");
    }
    ASSERT_TRUE(wxCopyFile(Year("2024"), Year("2024 - Copie")));
    {
        wxSQLite3Database other;
        other.Open(Folder() + "Carnet.db");
        other.ExecuteUpdate("CREATE TABLE Pages (Texte TEXT)");
        other.ExecuteUpdate("INSERT INTO Pages VALUES ('mine')");
    }
    const wxString copy = Dump(Year("2024 - Copie")), other = Dump(Folder() + "Carnet.db");

    // No message at all: StartFrame fails on any window the start shows.
    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    EXPECT_EQ(f->AccountNameText->GetLabel(), "Compte courant");
    EXPECT_EQ(f->YearLabels, wxSplit("2023,2024", ','));
    ASSERT_EQ(f->General.heldShares.HeldCount, 1);
    EXPECT_EQ(f->General.heldShares.HeldNames[0], "TOTAL SA");
    EXPECT_EQ(f->General.heldShares.HeldQuantities[0], 6);
    EXPECT_EQ(f->General.heldShares.HeldAverageCosts[0], "150.0");
    SaveScreenshotIfAsked("copy-and-other-database-beside-the-book");
    CloseFrame();
    EXPECT_EQ(Dump(Year("2024 - Copie")), copy);
    EXPECT_EQ(Dump(Folder() + "Carnet.db"), other);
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

// A current folder that its user opened before (its years the book's): 2024 the current year, 2025
// made from it (July's pending rows there), into which years are put from elsewhere: an earlier
// version's 2024 put back from a backup, a 2023 copied from another current folder, their numbers
// the same as the folder's own and above its counter.
class RestoredBook : public DataFolderFrameTest {
protected:
    RestoredBook() : DataFolderFrameTest("CD") {}
    wxString Folder() const { return drives.Drive('D') + "/Quendrix/"; }
    wxString Year(const wxString& label) const { return Folder() + "Quendrix" + label + ".db"; }
    std::vector<wxString> Years() const { return {Year("2023"), Year("2024"), Year("2025")}; }
    // The rent of 2024 due in 2025 wherever it stands, by year then date.
    wxArrayString Rents() const {
        wxArrayString all;
        for (const char* label : {"2024", "2025"}) {
            wxSQLite3Database db;
            db.Open(Year(label), wxEmptyString, WXSQLITE_OPEN_READONLY);
            for (const wxString& row :
                 QueryRows(db, "SELECT DateOperation, Montant FROM MouvementsEnAttente WHERE "
                               "Note = 'rent' AND Tier = 'Landlord' ORDER BY DateOperation"))
                all.Add(wxString(label) + ": " + row);
        }
        return all;
    }
    long long Counter() const {
        wxSQLite3Database general;
        general.Open(Folder() + "Quendrix.db", wxEmptyString, WXSQLITE_OPEN_READONLY);
        return general.ExecuteScalar("SELECT Ordinal FROM Ordinals");
    }
    void MakeCurrentBook() {
        MakeReadyBase(Folder(), "Quendrix", "2024");
        {
            wxSQLite3Database year;
            year.Open(Year("2024"));
            year.ExecuteUpdate("UPDATE Mouvements SET Ordinal = 45");
        }
        MakeYearFile(Year("2025"), "Quendrix");
        {
            wxSQLite3Database year;
            year.Open(Year("2025"));
            AddAccount(year, "Compte courant", "Checking", 0);
        }
        FillCurrentYear(Year("2025"), "2025");
        wxSQLite3Database general;
        general.Open(Folder() + "Quendrix.db");
        general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 48");
    }
    // What a year holds and what links its rows; an earlier version's year as its upgrade alone
    // makes it.
    struct Held {
        std::vector<wxString> rows, links;
    };
    static Held HeldBy(const wxString& path, bool upgradeAlone) {
        if (!upgradeAlone) return {RowsInNumberOrder(path), LinksFound(path)};
        TempDataFolder alone("Z");
        const wxString copy = alone.Path("Quendrix2024.db");
        EXPECT_TRUE(wxCopyFile(path, copy));
        const YearUpgradeSettings settings = CurrentYearUpgradeSettings(alone.Path("Quendrix2025.db"));
        wxSQLite3Database db;
        wxString progress;
        EXPECT_TRUE(UpgradeYearDatabase(db, copy, settings, progress).Ok());
        db.Close();
        return {RowsInNumberOrder(copy), LinksFound(copy)};
    }
    // No number in two places, the counter above them all, every row in its order and every link.
    void ExpectOneBook(const std::map<wxString, Held>& before) {
        EXPECT_EQ(SharedNumbers(Years()), std::vector<wxString>());
        EXPECT_GE(Counter(), HighestNumber(Years()));
        for (const auto& [path, held] : before) {
            SCOPED_TRACE(path);
            EXPECT_EQ(RowsInNumberOrder(path), held.rows);
            EXPECT_EQ(LinksFound(path), held.links);
        }
    }
    // A debit of 12,50 entered in the account shown, and recorded at the first OK.
    void ExpectRecordedAtFirstOk(Accounts* f, const wxString& day) {
        wxTEST_DIALOG(ClickButton(f->NewTransactionButton), ExpectScripted<MouvementCC>([&day](MouvementCC* d) {
                          d->CompleteSetUp();
                          wxDateTime date;
                          date.ParseISODate(day);
                          d->Calendar->SetDate(date);
                          wxCalendarEvent picked(d->Calendar, date, wxEVT_CALENDAR_SEL_CHANGED);
                          d->Calendar->GetEventHandler()->ProcessEvent(picked);
                          for (wxUniChar c : wxString("Market"))
                              d->TypeInThirdParty(static_cast<int>(c.GetValue()), static_cast<int>(c.GetValue()));
                          d->AmountText->SetValue("12,50");
                          ChooseInList(d->InstrumentList, "Check");
                          wxTreeItemIdValue cookie;
                          wxTreeCtrl* tree = d->CategoryTree;
                          for (wxTreeItemId it = tree->GetFirstChild(tree->GetRootItem(), cookie); it.IsOk();
                               it = tree->GetNextChild(tree->GetRootItem(), cookie))
                              if (tree->GetItemText(it) == "Food") tree->SelectItem(it);
                          EXPECT_TRUE(d->OkButton->IsEnabled());
                          ClickButton(d->OkButton);
                          return d->GetReturnCode();
                      }));
        wxSQLite3Database db;
        db.Open(f->OpenYearFile, wxEmptyString, WXSQLITE_OPEN_READONLY);
        wxSQLite3Statement st = db.PrepareStatement(
            "SELECT COUNT(*) FROM Mouvements WHERE Compte = ? AND DateOperation = ? AND Montant = 1250");
        st.Bind(1, f->DisplayedAccount);
        st.Bind(2, day);
        EXPECT_EQ(st.ExecuteScalar(), 1);
        EXPECT_EQ(SharedNumbers(Years()), std::vector<wxString>());
    }
    void SetCounter(long long value) const {
        wxSQLite3Database general;
        general.Open(Folder() + "Quendrix.db");
        wxSQLite3Statement st = general.PrepareStatement("UPDATE Ordinals SET Ordinal = ?");
        st.Bind(1, wxLongLong(value));
        st.ExecuteUpdate();
    }
    static void Command(Accounts* f, int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        f->ProcessWindowEvent(event);
    }
};

TEST_F(RestoredBook, TheStartMakesYearsPutIntoTheFolderPartOfTheBook) {
    MakeCurrentBook();
    StartFrame();
    CloseFrame();
    wxRemoveFile(Year("2024"));
    PutOldYear(Year("2024"));
    CopyYearFromAnotherFolder(Year("2023"));
    ASSERT_FALSE(SharedNumbers(Years()).empty());
    ASSERT_GT(HighestNumber(Years()), Counter());
    std::map<wxString, Held> before;
    before[Year("2023")] = HeldBy(Year("2023"), false);
    before[Year("2024")] = HeldBy(Year("2024"), true);
    before[Year("2025")] = HeldBy(Year("2025"), false);

    // No message at all: StartFrame fails on any window the start shows.
    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    ASSERT_EQ(f->AccountNameText->GetLabel(), "Compte joint");
    ExpectOneBook(before);

    // New year > Update brings each pending row of 2025 into 2025, which keeps its own.
    std::vector<wxString> expected;
    for (const auto& [path, sql] :
         {std::make_pair(Year("2025"), "SELECT Note FROM MouvementsEnAttente"),
          std::make_pair(Year("2024"), "SELECT Note FROM MouvementsEnAttente WHERE DateOperation >= '2025-01-01'")}) {
        wxSQLite3Database db;
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
        for (const wxString& note : ColumnTexts(db, sql)) expected.push_back(note);
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(expected.size(), 13u);
    ASSERT_TRUE(f->MenuBar->IsEnabled(frameid::NewYearUpdate));
    wxString said;
    wxTEST_DIALOG(Command(f, frameid::NewYearUpdate), ExpectMessage(wxOK).Capture(&said));
    EXPECT_TRUE(said.StartsWith("Base of 2025 was updated")) << said;
    {
        wxSQLite3Database next;
        next.Open(Year("2025"), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(ColumnTexts(next, "SELECT Note FROM MouvementsEnAttente ORDER BY Note"), expected);
    }

    ExpectRecordedAtFirstOk(f, "2024-05-20");
}

TEST_F(RestoredBook, ASwitchMakesAYearPutBackWhileTheProgramRunsPartOfTheBook) {
    MakeCurrentBook();
    MakeYearFile(Year("2023"), "Quendrix");
    Accounts* f = StartFrame();
    ASSERT_NE(f->YearLabels.Index("2023"), wxNOT_FOUND);
    wxRemoveFile(Year("2023"));
    CopyYearFromAnotherFolder(Year("2023"));
    ASSERT_FALSE(SharedNumbers(Years()).empty());
    ASSERT_GT(HighestNumber(Years()), Counter());
    std::map<wxString, Held> before;
    for (const wxString& path : Years()) before[path] = HeldBy(path, false);

    wxTEST_DIALOG(f->ChooseYearInWindow(), ChooseYear("2023"));
    ASSERT_EQ(f->YearLabel, "2023");
    ASSERT_EQ(f->AccountNameText->GetLabel(), "Compte courant");
    ExpectOneBook(before);
    ExpectRecordedAtFirstOk(f, "2023-05-20");
}

// Two copies of the folder used apart after the copy: each gives 49 and 50 to a salary and a pending
// rent of the same account and third parties, copy A in 2025 (the rent due in 2026), copy B in 2024
// (the rent due in 2025). B's 2024 put into A: the start keeps both rows of each number under numbers
// of their own, silently, and New year > Update brings B's rent into 2025 beside A's.
TEST_F(RestoredBook, TheStartKeepsTheRowsTwoCopiesGaveOneNumberAndTheUpdateMovesThem) {
    MakeCurrentBook();
    RecordSalaryAndRent(Year("2025"), 49, "2025-05-02", 1234, "2026-01-03", 70000);
    SetCounter(50);
    StartFrame();
    CloseFrame();
    // The other copy's folder, elsewhere on the disk.
    const wxString copy = drives.Drive('C') + "/Quendrix2024 of the other copy.db";
    ASSERT_TRUE(wxCopyFile(Year("2024"), copy));
    RecordSalaryAndRent(copy, 49, "2024-05-02", 5678, "2025-03-03", 65000);
    ASSERT_TRUE(wxCopyFile(copy, Year("2024")));
    ASSERT_EQ(SharedNumbers(Years()).size(), 2u);
    // A's rows, which keep their numbers.
    const auto rowsOfA = [this] {
        wxSQLite3Database db;
        db.Open(Year("2025"), wxEmptyString, WXSQLITE_OPEN_READONLY);
        return QueryRows(db, "SELECT Ordinal, Tier, Montant FROM Mouvements WHERE Ordinal = 49 UNION ALL "
                             "SELECT Ordinal, Tier, Montant FROM MouvementsEnAttente WHERE Ordinal = 50");
    };
    ASSERT_EQ(rowsOfA(), TextList({"49|Tiers 1|1234", "50|Landlord|70000"}));

    // No message at all: StartFrame fails on any window the start shows.
    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    EXPECT_EQ(SharedNumbers(Years()), std::vector<wxString>());
    EXPECT_GE(Counter(), HighestNumber(Years()));
    EXPECT_EQ(rowsOfA(), TextList({"49|Tiers 1|1234", "50|Landlord|70000"}));
    {
        wxSQLite3Database db;
        db.Open(Year("2024"), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(QueryRows(db, "SELECT Tier, Montant FROM Mouvements WHERE Note = 'salary' UNION ALL "
                                "SELECT Tier, Montant FROM MouvementsEnAttente WHERE Note = 'rent'"),
                  TextList({"Tiers 1|5678", "Landlord|65000"}));
    }
    // B's salary is in the statement beside the row the year held.
    EXPECT_EQ(f->AccountNameText->GetLabel(), "Compte courant");
    EXPECT_EQ(f->Statement().TransactionLineCount(), 2);
    SaveScreenshotIfAsked("two-copies-start");

    wxString said;
    wxTEST_DIALOG(Command(f, frameid::NewYearUpdate), ExpectMessage(wxOK).Capture(&said));
    EXPECT_TRUE(said.StartsWith("Base of 2025 was updated")) << said;
    {
        wxSQLite3Database db;
        db.Open(Year("2025"), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(QueryRows(db, "SELECT DateOperation, Montant FROM MouvementsEnAttente WHERE Note = 'rent' "
                                "ORDER BY DateOperation"),
                  TextList({"2025-03-03|65000", "2026-01-03|70000"}));
    }
    EXPECT_EQ(SharedNumbers(Years()), std::vector<wxString>());
}

// A rent of 2024 due in 2025 moves to 2025 by New year > Update; a backup of 2024 taken before is then
// put back. The next start takes the rent out of 2024 again, silently, and the next Update has nothing
// to move: the rent stands once.
TEST_F(RestoredBook, ABackupFromBeforeTheUpdateBringsNoMovedRentBack) {
    MakeCurrentBook();
    RecordSalaryAndRent(Year("2024"), 49, "2024-05-02", 5678, "2025-03-03", 65000);
    SetCounter(50);
    const auto rents = [this] { return Rents(); };
    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    CloseFrame();
    const wxString backup = drives.Drive('C') + "/Quendrix2024 before the update.db";
    ASSERT_TRUE(wxCopyFile(Year("2024"), backup));

    f = StartFrame();
    wxString said;
    wxTEST_DIALOG(Command(f, frameid::NewYearUpdate), ExpectMessage(wxOK).Capture(&said));
    EXPECT_TRUE(said.StartsWith("Base of 2025 was updated")) << said;
    CloseFrame();
    const wxArrayString once = rents();
    ASSERT_EQ(once, TextList({"2025: 2025-03-03|65000"}));

    ASSERT_TRUE(wxCopyFile(backup, Year("2024")));
    // No message at all: StartFrame fails on any window the start shows.
    f = StartFrame();
    EXPECT_EQ(rents(), once);
    wxTEST_DIALOG(Command(f, frameid::NewYearUpdate), ExpectMessage(wxOK).Capture(&said));
    EXPECT_TRUE(said.StartsWith("Base of 2025 is up to date")) << said;
    EXPECT_EQ(rents(), once);
    EXPECT_EQ(SharedNumbers(Years()), std::vector<wxString>());
}

// The same rent moved by New year > Update; then 2025 is put back from a backup taken before: the rent
// is in neither file until the start brings it back into 2025, and says so, its date as the user
// writes dates; the next start says nothing, and the Update has nothing to move.
TEST_F(RestoredBook, ABackupOfTheNextYearFromBeforeTheUpdateGetsTheMovedRentBackAndSaysSo) {
    MakeCurrentBook();
    RecordSalaryAndRent(Year("2024"), 49, "2024-05-02", 5678, "2025-03-03", 65000);
    SetCounter(50);
    const auto rents = [this] { return Rents(); };
    Accounts* f = StartFrame();
    CloseFrame();
    const wxString backup = drives.Drive('C') + "/Quendrix2025 before the update.db";
    ASSERT_TRUE(wxCopyFile(Year("2025"), backup));
    f = StartFrame();
    wxString said;
    wxTEST_DIALOG(Command(f, frameid::NewYearUpdate), ExpectMessage(wxOK).Capture(&said));
    EXPECT_TRUE(said.StartsWith("Base of 2025 was updated")) << said;
    CloseFrame();
    const wxArrayString once = rents();
    ASSERT_EQ(once, TextList({"2025: 2025-03-03|65000"}));

    ASSERT_TRUE(wxCopyFile(backup, Year("2025")));
    ASSERT_EQ(rents(), wxArrayString()) << "lost without the record of its move";
    f = ShowFrame();
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectMessage(wxOK).Capture(&said));
    EXPECT_TRUE(said.Contains("brought back")) << said;
    EXPECT_TRUE(said.Contains("2025, Compte courant, 03-03-2025, Landlord, 650,00")) << said;
    EXPECT_EQ(rents(), once);
    CloseFrame();
    f = StartFrame();
    EXPECT_EQ(rents(), once);
    wxTEST_DIALOG(Command(f, frameid::NewYearUpdate), ExpectMessage(wxOK).Capture(&said));
    EXPECT_TRUE(said.StartsWith("Base of 2025 is up to date")) << said;
    EXPECT_EQ(rents(), once);
    EXPECT_EQ(SharedNumbers(Years()), std::vector<wxString>());
}

// A year emptied while the program runs (a copy that went wrong): the switch says that it was made
// a blank year, and the header names no account of the year shown before.
TEST_F(RestoredYear, ASwitchToAnEmptiedYearSaysItWasMadeBlankAndNamesNoAccount) {
    MakeBase();
    Accounts* f = StartFrame();
    ASSERT_EQ(f->AccountNameText->GetLabel(), "Compte courant");
    wxFFile(Year("2023"), "w").Close();
    wxString shown;
    wxTEST_DIALOG(f->ChooseYearInWindow(), ChooseYear("2023"), ExpectMessage(wxOK).Capture(&shown));
    EXPECT_TRUE(shown.Contains(Year("2023"))) << shown;
    EXPECT_TRUE(shown.Contains("was empty: it was made a blank year")) << shown;
    EXPECT_EQ(f->YearLabel, "2023");
    EXPECT_TRUE(InFinalFormat(Year("2023")));
    EXPECT_TRUE(f->AccountLineFirstText->GetLabel().Contains("2023")) << f->AccountLineFirstText->GetLabel();
    EXPECT_EQ(f->AccountNameText->GetLabel(), "");
    EXPECT_FALSE(f->NewTransactionButton->IsEnabled());
    EXPECT_EQ(f->Statement().TransactionLineCount(), 0);
    SaveScreenshotIfAsked("emptied-year-switch");
}

} // namespace
