// A new data folder used before any restart: the first start makes the year's file blank, and every
// command that walks the yearly files (renames, New year, the Years window) must find that file.
#include "mainframe/gui/Accounts.h"

#include "datastore/NextYearCreation.h"
#include "datastore/SharedLists.h"
#include "datastore/Startup.h"
#include "datastore/gui/ChoixDisque.h"
#include "datastore/gui/FiscalYear.h"
#include "datastore/gui/Years.h"
#include "mainframe/FrameIds.h"
#include "reference/gui/Categories.h"
#include "reference/gui/GestionTiers.h"
#include "reference/gui/ReferenceList.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/AccountDialogScripts.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"

#include "tests/support/DataFolderFixture.h"

#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

namespace {

// Builds the expected side of the comparisons. Order counts, because two wxArrayString objects are
// equal only when the same strings stand at the same positions, so queries that can return several
// rows need a fixed order.
wxArrayString Texts(std::initializer_list<wxString> items) {
    wxArrayString out;
    for (const wxString& item : items)
        out.Add(item);
    return out;
}

// For literals with accents: the plain conversion from const char* follows the current locale and
// could spoil the UTF-8 bytes of a name such as "Courses d'épicerie".
wxString U(const char* text) { return wxString::FromUTF8(text); }

// Drives the real frame through its menu commands, then checks the results in the yearly files
// themselves. The helpers expect the account named "Compte courant" that FirstStart makes, and the
// transactions they add are dated in 2024.
class FirstYearFiles : public DataFolderFrameTest {
protected:
    // The real first start: drive D, a calendar year, a checking account.
    Accounts* FirstStart() {
        Accounts* f = ShowFrame();
        // The expectations are met in the order listed, one for each modal dialog, so this list
        // also fixes the sequence of the first start: drive, folder message, hints, year, then the
        // first account. A dialog added to or dropped from that sequence fails the test here.
        wxTEST_DIALOG(
            f->RunStartupSequence(), PickDrive("D"),
            ExpectMessage(wxOK, "Annual data bases will be created in folder '" + Folder() + "'", "Message"),
            ExpectMessage(wxOK, FirstStartHintsText(), "Message"), CalendarYear(),
            ExpectMessage(wxOK, kFirstAccountText, "Message"),
            NewCashAccount("Checking", "Compte courant", "100"));
        return f;
    }

    // Ends with a slash so that file names can be appended directly: Year("2024") gives this
    // folder followed by "Quendrix2024.db".
    wxString Folder() const { return drives.Drive('D') + "/Quendrix/"; }
    wxString Year(const char* label) const { return Folder() + "Quendrix" + label + ".db"; }
    static wxArrayString Rows(const wxString& file, const char* sql) {
        wxSQLite3Database db;
        // A second connection, apart from the frame's own, sees only what has been committed to
        // the file. Read-only mode also makes a missing file an error, where a writable open could
        // create an empty one and hide the problem.
        db.Open(file, wxEmptyString, WXSQLITE_OPEN_READONLY);
        return QueryRows(db, sql);
    }

    // A category and a third party used by three transactions of the open year, as the lists know them.
    static void AddUsedCategoryAndThirdParty(Accounts* f) {
        // Writes go through the connection the frame already holds on the open year, so no second
        // writer competes for the file.
        wxSQLite3Database& db = *f->YearDatabase;
        db.ExecuteUpdate("INSERT INTO Categories (Categorie) VALUES ('Alimentation')");
        db.ExecuteUpdate("INSERT INTO Tiers (Tier, InfoDivers) VALUES ('Epicerie Martin', 'rue haute')");
        // Gives ordinals 1 to 3 dated 2024-02-01 to 2024-02-03. The day is a literal 0 followed by
        // the number, so the loop can't go past 9 without changing the format.
        for (int i = 1; i <= 3; ++i)
            db.ExecuteUpdate(wxString::Format(
                "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, Tier, Categorie, Instrument, Montant, "
                "DebitCredit, Nature, NumGrandLivre) VALUES (%d, 'Compte courant', '2024-02-0%d', "
                "'Epicerie Martin', 'Alimentation', 'Check', 1000, 'D', '', 0)",
                i, i));
        // The inserts above bypass the lists held in memory, so these are read again from the
        // database before a dialog relies on them.
        LoadSharedLists(db, f->SharedLists);
    }

    // Management > Categories: the category renamed with Modify, then Finished.
    static void RenameCategory(Accounts* f, const wxString& from, const wxString& to) {
        // The event is processed synchronously: the call returns once the modal dialog has closed,
        // so the caller can query the files straight away. That is also why the script may capture
        // its arguments by reference.
        wxCommandEvent command(wxEVT_MENU, frameid::Categories);
        wxTEST_DIALOG(f->ProcessWindowEvent(command), ExpectScripted<Categories>([&](Categories* d) {
                          // The checks inside the script are EXPECT, not ASSERT, because ASSERT
                          // leaves with a bare return and this lambda has to return a dialog code.
                          EXPECT_TRUE(d->SelectPath(from));
                          d->ActivateSelection();
                          // SetValue sends a text event just as typing does, so the dialog can
                          // react before the state of the Modify button is checked.
                          d->NameField()->SetValue(to);
                          EXPECT_TRUE(d->ModifyButton()->IsEnabled());
                          ClickButton(d->ModifyButton());
                          return wxID_OK;
                      }));
    }

    // Management > Third parties: a new name and a new note stored together with Modify.
    static void ChangeThirdParty(Accounts* f, const wxString& from, const wxString& to, const wxString& note) {
        wxCommandEvent command(wxEVT_MENU, frameid::ThirdParties);
        wxTEST_DIALOG(f->ProcessWindowEvent(command), ExpectScripted<GestionTiers>([&](GestionTiers* d) {
                          ReferenceList* list = d->List();
                          // Stays at -1 when no row carries the name, which the check after the
                          // loop reports.
                          long row = -1;
                          for (long r = 0; r < list->GetItemCount(); ++r)
                              if (list->GetItemText(r) == from) row = r;
                          EXPECT_GE(row, 0);
                          d->RightClickRow(row);
                          d->NameField()->SetValue(to);
                          d->InfoField()->SetValue(note);
                          EXPECT_TRUE(d->ModifyButton()->IsEnabled());
                          ClickButton(d->ModifyButton());
                          return 5100;
                      }));
    }
};

// Follows one category (Alimentation, Courses d'épicerie, Courses) and one third party through two
// renames, the first with a single yearly file and the second with two.
TEST_F(FirstYearFiles, RenamesReachTheBlankYearAndThenBothYearsAfterACreation) {
    Accounts* f = FirstStart();
    ASSERT_FALSE(f->IsBeingDestroyed());
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    // The blank year's file is a yearly file of the folder like any other.
    EXPECT_EQ(f->General.databaseFileList, Texts({Folder() + "Quendrix.db", Year("2024")}));
    // Quendrix.db is in the file list but carries no year, so it adds no label.
    EXPECT_EQ(f->YearLabels, Texts({"2024"}));

    AddUsedCategoryAndThirdParty(f);
    // The new name holds an apostrophe and an accent, so the SQL behind the rename has to cope
    // with both.
    RenameCategory(f, "Alimentation", U("Courses d'épicerie"));
    // The pattern covers both the old and the new initial. A rename that added the new name and
    // kept the old one would return two rows.
    EXPECT_EQ(Rows(Year("2024"), "SELECT Categorie FROM Categories WHERE Categorie LIKE 'C%' OR "
                                 "Categorie LIKE 'A%' ORDER BY 1"),
              Texts({U("Courses d'épicerie")}));
    // DISTINCT folds the three transactions into one row only if all of them were renamed; a
    // single one left behind would show up as a second value.
    EXPECT_EQ(Rows(Year("2024"), "SELECT DISTINCT Categorie FROM Mouvements"), Texts({U("Courses d'épicerie")}));
    ChangeThirdParty(f, "Epicerie Martin", "Epicerie Durand", U("place du marché"));
    EXPECT_EQ(Rows(Year("2024"), "SELECT Tier || '=' || InfoDivers FROM Tiers"),
              Texts({U("Epicerie Durand=place du marché")}));
    EXPECT_EQ(Rows(Year("2024"), "SELECT DISTINCT Tier FROM Mouvements"), Texts({"Epicerie Durand"}));

    // New year > Creation, then the same renames reach both years.
    wxCommandEvent create(wxEVT_MENU, frameid::NewYearCreation);
    wxTEST_DIALOG(f->ProcessWindowEvent(create),
                  ExpectMessage(wxOK, NextYearCreationReport("2024", "2025", "Quendrix2025.db"), "Message"));
    // The list must grow during the session, since the renames below have to reach the new file
    // without a restart.
    EXPECT_EQ(f->General.databaseFileList,
              Texts({Folder() + "Quendrix.db", Year("2024"), Year("2025")}));
    EXPECT_EQ(f->YearLabels, Texts({"2024", "2025"}));
    RenameCategory(f, U("Courses d'épicerie"), "Courses");
    ChangeThirdParty(f, "Epicerie Durand", "Epicerie Dubois", "gare");
    // 2024 is still the open year here, so the 2025 row shows that a rename also reaches a file
    // that isn't open. The label added to each check tells which year failed.
    for (const char* label : {"2024", "2025"}) {
        EXPECT_EQ(Rows(Year(label), "SELECT COUNT(*) FROM Categories WHERE Categorie = 'Courses'"),
                  Texts({"1"}))
            << label;
        EXPECT_EQ(Rows(Year(label), "SELECT Tier || '=' || InfoDivers FROM Tiers"),
                  Texts({"Epicerie Dubois=gare"}))
            << label;
    }
    EXPECT_EQ(Rows(Year("2024"), "SELECT DISTINCT Categorie || '/' || Tier FROM Mouvements"),
              Texts({"Courses/Epicerie Dubois"}));
}

TEST_F(FirstYearFiles, TheNewYearItemsYearsWindowAndGenerationWorkBeforeAnyRestart) {
    Accounts* f = FirstStart();
    ASSERT_FALSE(f->IsBeingDestroyed());
    wxMenuBar* bar = f->MenuBar;
    // The labels follow the open year: with 2024 open, creation and update aim at 2025 while
    // generation works on 2024 itself. Mnemonics and accelerators are stripped before comparing.
    EXPECT_EQ(wxStripMenuCodes(bar->GetLabel(frameid::NewYearCreation)), "Create a base for 2025");
    EXPECT_EQ(wxStripMenuCodes(bar->GetLabel(frameid::NewYearUpdate)), "Update the base for 2025");
    EXPECT_EQ(wxStripMenuCodes(bar->GetLabel(frameid::NewYearGeneration)), "Generate opening balances and budget for 2024");
    EXPECT_TRUE(bar->IsEnabled(frameid::NewYearCreation));
    EXPECT_FALSE(bar->IsEnabled(frameid::NewYearUpdate));

    wxCommandEvent create(wxEVT_MENU, frameid::NewYearCreation);
    wxTEST_DIALOG(f->ProcessWindowEvent(create),
                  ExpectMessage(wxOK, NextYearCreationReport("2024", "2025", "Quendrix2025.db"), "Message"));
    // Creation and update swap states as soon as the 2025 file exists.
    EXPECT_FALSE(bar->IsEnabled(frameid::NewYearCreation));
    EXPECT_TRUE(bar->IsEnabled(frameid::NewYearUpdate));

    // The Years window offers both years, the open one greyed; the new year is then opened.
    wxTEST_DIALOG(f->ChooseYearInWindow(), ExpectScripted<Years>([](Years* d) {
                      // Cells are addressed by row, then column, so the two years stand side by
                      // side in the first row.
                      EXPECT_EQ(d->Grid->GetCellValue(0, 0), "2024");
                      EXPECT_EQ(d->Grid->GetCellValue(0, 1), "2025");
                      EXPECT_EQ(d->Grid->GetCellBackgroundColour(0, 0), wxColour(192, 192, 192));
                      d->ChooseCell(0, 1);
                      return d->GetReturnCode();
                  }));
    // The checks below only make sense with 2025 open, so the test stops here if the switch
    // failed.
    ASSERT_EQ(f->YearLabel, "2025");
    ASSERT_EQ(f->OpenYearFile, Year("2025"));
    // Its base exists: it is not offered for creation again.
    EXPECT_FALSE(bar->IsEnabled(frameid::NewYearCreation));
    // Update is greyed too, though it was enabled while 2024 was open.
    EXPECT_FALSE(bar->IsEnabled(frameid::NewYearUpdate));
    EXPECT_EQ(wxStripMenuCodes(bar->GetLabel(frameid::NewYearGeneration)), "Generate opening balances and budget for 2025");

    // Generation finds 2024 before it.
    wxCommandEvent generate(wxEVT_MENU, frameid::NewYearGeneration);
    wxTEST_DIALOG(f->ProcessWindowEvent(generate),
                  ExpectMessage(wxOK,
                                "Opening balances of all accounts are up to date.\nA budget is created on the "
                                "basis of last year.",
                                "Message"));
    SaveScreenshotIfAsked("first-year-after-creation");
}

TEST_F(FirstYearFiles, TheStartAfterAKilledCreationEndsItAndRemovesWhatWasLeftHalfMade) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    {
        // The inner block closes this connection before the fork, because an SQLite connection
        // must not be carried into a child process.
        wxSQLite3Database year;
        year.Open(Year("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // The pending row is stored in the 2024 file but dated 2025-02-01, so it belongs to the
        // year being created. Its ordinal, 7, is what the final checks look for.
        DataFolderFixture::AddMovement(year, "MouvementsEnAttente", 7, "Compte courant", "2025-02-01", "Loyer",
                                       "D");
    }
    // New year > Creation killed once the new file had its name, before the old year gave up its rows.
    NextYearCreationInput input;
    input.oldPath = Year("2024");
    input.newPath = Year("2025");
    input.oldLabel = "2024";
    input.newLabel = "2025";
    // A child process gives a real abrupt end: _exit runs no destructors and no exit handlers, so
    // nothing gets tidied up on the way out.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        input.afterStep = [](const char* step) {
            if (std::strcmp(step, "renamed") == 0) _exit(0);
        };
        CreateNextYearDatabase(input);
        // Reached only if the creation returns without passing the "renamed" step. The different
        // code lets the parent tell this from the intended stop, which exits with 0.
        _exit(1);
    }
    int status = 0;
    // Waiting also makes sure that the child is gone, along with any file locks it held, before
    // the frame opens the same files.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(wxFileExists(Year("2025")));
    // And an earlier creation killed before its rename.
    ASSERT_TRUE(wxFFile(Year("2026") + ".creating", "w").Write("half"));

    Accounts* f = StartFrame();
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    // Together with the zero count in 2024, this shows the row was moved: neither lost nor present
    // in both years.
    EXPECT_EQ(Rows(Year("2025"), "SELECT Ordinal FROM MouvementsEnAttente"), Texts({"7"}));
    EXPECT_EQ(Rows(Year("2024"), "SELECT COUNT(*) FROM MouvementsEnAttente"), Texts({"0"}));
    // The file that never got its final name is removed rather than completed, and 2026 doesn't
    // appear among the year labels.
    EXPECT_FALSE(wxFileExists(Year("2026") + ".creating"));
    EXPECT_FALSE(wxFileExists(Year("2025") + ".creating"));
    EXPECT_EQ(f->YearLabels, Texts({"2024", "2025"}));
    EXPECT_FALSE(f->MenuBar->IsEnabled(frameid::NewYearCreation));
}

} // namespace
