// The prototype list and the About box as a user sees them, and the main window's commands that
// open them.
#include "entry/gui/GestionPrototypes.h"
#include "mainframe/gui/Apropos.h"

#include "mainframe/FrameIds.h"
#include "mainframe/gui/Accounts.h"
#include "reference/gui/ReferenceList.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/LayoutCheck.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/translation.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

namespace {

// Each case starts with three prototypes in the 2024 year database. They are inserted in reverse
// order of name, so a list that shows Boulangerie first has sorted them and not just kept the
// order of insertion.
class PrototypeList : public ::testing::Test {
protected:
    void SetUp() override {
        data.MakeGeneral(1, 12);
        data.MakeYear("2024");
        year.Open(data.YearPath("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        for (const char* tier : {"Zoe", "L'Atelier", "Boulangerie"}) {
            wxSQLite3Statement st =
                year.PrepareStatement("INSERT INTO MouvementsType (Tier, Instrument, Categorie, Banque) "
                                      "VALUES (?, 'Check', 'Food', 'B1')");
            // Bound and not written into the SQL, because the apostrophe in L'Atelier would end a
            // quoted literal.
            st.Bind(1, tier);
            st.ExecuteUpdate();
        }
    }
    // The translations belong to the whole process. Setting null deletes the French ones the About
    // case installs, so later cases do not see them.
    void TearDown() override { wxTranslations::Set(nullptr); }
    int Stored(const wxString& tier) {
        wxSQLite3Statement st = year.PrepareStatement("SELECT COUNT(*) FROM MouvementsType WHERE Tier = ?");
        st.Bind(1, tier);
        return st.ExecuteScalar();
    }
    // Gives the first row whose first column is this text, or -1 if there is none. Row numbers
    // shift after a deletion, so callers look a row up again before each use.
    static long RowOf(ReferenceList* list, const wxString& text) {
        for (long row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row) == text) return row;
        return -1;
    }

    // Declared before the database, so the connection is destroyed before the fixture that made
    // its file.
    DataFolderFixture data;
    wxSQLite3Database year;
};

TEST_F(PrototypeList, ColumnsFollowTheAccountTypeAndBothDeletionsWriteAtOnce) {
    // An account without a bank column has 3 columns and at least 600 pixels; with one it has 4
    // columns and at least 800.
    for (bool bank : {false, true}) {
        GestionPrototypes dialog(nullptr, "Management of transaction prototypes");
        dialog.DTX.YearDatabase = &year;
        dialog.DTX.ShowBank = bank;
        dialog.TransferDataToWindow();
        dialog.Show();
        ReferenceList* list = dialog.List();
        EXPECT_EQ(list->GetColumnCount(), bank ? 4 : 3);
        EXPECT_GE(list->GetMinSize().GetWidth(), bank ? 800 : 600);
        EXPECT_GE(dialog.GetSize().GetWidth(), bank ? 800 : 600);
        ASSERT_EQ(list->GetItemCount(), 3);
        // Row 0 is the prototype inserted last. Column 2 holds the category, and column 3, there
        // only with ShowBank, the bank.
        EXPECT_EQ(list->GetItemText(0), "Boulangerie");
        EXPECT_EQ(list->GetItemText(1, 2), "Food");
        if (bank) {
            EXPECT_EQ(list->GetItemText(1, 3), "B1");
            SaveScreenshotIfAsked("prototype-list-bank");
        }
    }

    GestionPrototypes dialog(nullptr, "Management of transaction prototypes");
    dialog.DTX.YearDatabase = &year;
    dialog.TransferDataToWindow();
    dialog.Show();
    ReferenceList* list = dialog.List();
    EXPECT_FALSE(dialog.ModifyButton()->IsEnabled());

    // The right click asks first; No keeps the row.
    wxTEST_DIALOG(dialog.DeleteWithConfirmation(RowOf(list, "L'Atelier")),
                  ExpectMessage(wxNO, "Confirm the suppression?", ""));
    // The count comes from the table, so it tells a real deletion from a row that only left the
    // list.
    EXPECT_EQ(Stored("L'Atelier"), 1);
    wxTEST_DIALOG(dialog.DeleteWithConfirmation(RowOf(list, "L'Atelier")),
                  ExpectMessage(wxYES, "Confirm the suppression?", ""));
    EXPECT_EQ(Stored("L'Atelier"), 0);
    EXPECT_EQ(list->GetItemCount(), 2);

    // The Delete button acts on the chosen row without asking; afterwards no row is chosen.
    dialog.Select(RowOf(list, "Zoe"));
    EXPECT_TRUE(dialog.DeleteButton()->IsEnabled());
    wxTEST_DIALOG(ClickButton(dialog.DeleteButton()), ExpectNoDialog());
    EXPECT_EQ(Stored("Zoe"), 0);
    EXPECT_EQ(list->GetItemCount(), 1);
    // Were a row still chosen, a second press of Delete would remove, unasked, the one that had
    // moved into its place.
    EXPECT_FALSE(dialog.ModifyButton()->IsEnabled());
    EXPECT_FALSE(dialog.DeleteButton()->IsEnabled());
    EXPECT_EQ(dialog.SelectedRow(), -1);
}

// Shown as the main window shows it, with its font given when it is made: the columns of the
// account type and the room they need are there, every control has the font, and the controls fit.
TEST_F(PrototypeList, ShownWithItsFontTheListHasItsColumnsAndItsRoom) {
    const wxFont font(wxFontInfo(13).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
    for (bool bank : {false, true}) {
        GestionPrototypes dialog(nullptr, "Management of transaction prototypes", font);
        dialog.DTX.YearDatabase = &year;
        dialog.DTX.ShowBank = bank;
        dialog.Show(); // filled as it is shown
        ReferenceList* list = dialog.List();
        EXPECT_EQ(list->GetColumnCount(), bank ? 4 : 3);
        EXPECT_GE(list->GetSize().GetWidth(), bank ? 800 : 600);
        EXPECT_EQ(list->GetItemCount(), 3);
        std::vector<wxWindow*> windows{&dialog};
        // The vector grows while it is walked, so that children of children are reached too. It
        // goes by index and reads size() each time, because push_back may move the elements and
        // would invalidate iterators.
        for (size_t i = 0; i < windows.size(); ++i) {
            EXPECT_EQ(windows[i]->GetFont(), font) << DescribeWindow(windows[i]).utf8_string();
            for (wxWindow* child : windows[i]->GetChildren())
                windows.push_back(child);
        }
        // Each problem becomes a failure of its own; with an empty result the case passes.
        for (const wxString& problem : LayoutProblems(&dialog, wxDisplay(0u).GetClientArea()))
            ADD_FAILURE() << problem.utf8_string();
    }
}

TEST_F(PrototypeList, TheFramesListsAreReadAgainAfterFinishedAndAfterAStoredChange) {
    // The fixture's connection is closed first, so from here on the frame opens and changes the
    // year database through its own.
    year.Close();
    // The weak reference turns null when the window is deleted, which is how the end of the case
    // can tell that it is gone.
    wxWeakRef<Accounts> frame(new Accounts(wxString(), wxSize(800, 500)));
    // Stopped before events are processed, so the timer cannot fire in the middle of the case.
    frame->StartupTimer.Stop();
    frame->YearDatabase->Open(data.YearPath("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    frame->GeneralDatabase->Open(data.GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    // Set by hand, as no account is opened here. With this type the command must open the dialog
    // with ShowBank true, which the second run checks.
    frame->DisplayedAccountType = "Checking Pro";
    SharedLists& lists = frame->SharedLists;
    // None of these four values is in the table, so a list that was read again loses its value and
    // one left alone keeps it. The lists run in parallel: the same index in each belongs to the
    // same prototype.
    lists.prototypeThirdParties.Add("Stale");
    lists.prototypeInstruments.Add("Cash");
    lists.prototypeCategories.Add("Old");
    lists.prototypeBanks.Add("");
    auto run = [&] {
        // The command is handled before ProcessWindowEvent returns, dialog included, so the lists
        // can be checked straight after run().
        wxCommandEvent command(wxEVT_MENU, frameid::TransactionPrototypes);
        frame->ProcessWindowEvent(command);
    };
    // Abandon with nothing changed: the frame's lists are not read again.
    wxTEST_DIALOG(run(), ExpectScripted<GestionPrototypes>([](GestionPrototypes*) { return wxID_CANCEL; }));
    EXPECT_EQ(lists.prototypeThirdParties, wxSplit("Stale", ','));
    // Abandon after a deletion: it stays deleted, and the lists follow it.
    wxTEST_DIALOG(run(), ExpectScripted<GestionPrototypes>([](GestionPrototypes* d) {
                      EXPECT_EQ(d->GetTitle(), "Management of transaction prototypes");
                      EXPECT_TRUE(d->DTX.ShowBank);
                      // Row 0 is Boulangerie, the first by name, which leaves L'Atelier and Zoe
                      // for the lists.
                      d->Select(0);
                      ClickButton(d->DeleteButton());
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(lists.prototypeThirdParties, wxSplit("L'Atelier,Zoe", ','));
    {
        wxSQLite3Database check;
        // A second connection sees only what has been committed, so a count of 0 here proves that
        // the deletion did not wait for Finished.
        check.Open(data.YearPath("2024"), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(check.ExecuteScalar("SELECT COUNT(*) FROM MouvementsType WHERE Tier = 'Boulangerie'"), 0);
    }
    // Finished: the four lists are the table's rows, by third party.
    for (wxArrayString* list : {&lists.prototypeThirdParties, &lists.prototypeInstruments,
                                &lists.prototypeCategories, &lists.prototypeBanks})
        list->Add("Stale");
    // This run changes nothing in the table, yet the lists must be read again: each holds three
    // entries before it and two after.
    wxTEST_DIALOG(run(), ExpectScripted<GestionPrototypes>([](GestionPrototypes*) { return wxID_OK; }));
    // Stops the case on a wrong size, since the lines below index up to 1.
    ASSERT_EQ(lists.prototypeThirdParties.size(), 2u);
    EXPECT_EQ(lists.prototypeThirdParties[0], "L'Atelier");
    EXPECT_EQ(lists.prototypeThirdParties[1], "Zoe");
    EXPECT_EQ(lists.prototypeCategories[1], "Food");
    EXPECT_EQ(lists.prototypeBanks[0], "B1");
    {
        // The four lists, row by row, are the table read by third party.
        wxSQLite3ResultSet rows = frame->YearDatabase->ExecuteQuery(
            "SELECT Tier, Instrument, Categorie, Banque FROM MouvementsType ORDER BY Tier");
        size_t i = 0;
        for (; rows.NextRow(); ++i) {
            // Catches a table with more rows than the lists before they are indexed past their
            // end; the check after the loop catches one with fewer.
            ASSERT_LT(i, lists.prototypeThirdParties.size());
            EXPECT_EQ(lists.prototypeThirdParties[i], rows.GetString(0));
            EXPECT_EQ(lists.prototypeInstruments[i], rows.GetString(1));
            EXPECT_EQ(lists.prototypeCategories[i], rows.GetString(2));
            EXPECT_EQ(lists.prototypeBanks[i], rows.GetString(3));
        }
        EXPECT_EQ(i, lists.prototypeThirdParties.size());
    }
    // Destroy does not delete a frame at once but leaves it to the event loop, so events are
    // pumped until the weak reference is null.
    frame->Destroy();
    EXPECT_TRUE(PumpUntil([&] { return !frame; })) << "the frame was not deleted";
}

TEST_F(PrototypeList, TheAboutBoxShowsTheVersionAndTheDataFolder) {
    // English comes first, because the French catalog stays installed once it is loaded, until
    // TearDown removes it.
    for (const char* language : {"en", "fr"}) {
        if (wxString(language) == "fr") {
            // The loader has to know the build folder before AddCatalog looks for the file there.
            wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
            auto* translations = new wxTranslations;
            // Set takes ownership of the object, so it is not deleted here.
            wxTranslations::Set(translations);
            translations->SetLanguage("fr");
            ASSERT_TRUE(translations->AddCatalog("fr_FR"));
        }
        // The title is looked up as this line runs, so the translations must already be in place.
        Apropos dialog(nullptr, _("About"));
        AproposDTX values;
        values.Title = "Quendrix";
        values.Version = "2.2088";
        values.VersionDate = "26/11/2023 23:06";
        values.DataFolder = "/data/Quendrix/";
        values.Contact = "www.quendrix.example";
        values.Font = wxFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS));
        dialog.Data.CopyFrom(values);
        dialog.TransferDataToWindow();
        dialog.Show();
        wxGrid* grid = dialog.Grid;
        EXPECT_EQ(grid->GetCellValue(0, 0), "Quendrix");
        // The title cell is two points larger than the font given, 11 + 2 = 13, while the value
        // cells keep 11.
        EXPECT_EQ(grid->GetCellFont(0, 0).GetPointSize(), 13);
        EXPECT_EQ(grid->GetCellFont(1, 1).GetPointSize(), 11);
        EXPECT_EQ(grid->GetCellValue(1, 1), "2.2088");
        EXPECT_EQ(grid->GetCellValue(2, 1), "26/11/2023 23:06");
        EXPECT_EQ(grid->GetCellValue(4, 1), "www.quendrix.example");
        EXPECT_EQ(grid->GetCellValue(5, 1), "/data/Quendrix/");
        // Checked only for being filled, so a change to the names does not break the case.
        EXPECT_FALSE(grid->GetCellValue(3, 1).empty()) << "the authors are named";
        if (wxString(language) == "fr") {
            // The accented letter is read explicitly as UTF-8; a plain literal would be converted
            // by the current locale and might not match.
            EXPECT_EQ(grid->GetCellValue(5, 0), wxString::FromUTF8("Chemin de la base de données :"))
                << "the labels come from the catalog";
        } else {
            EXPECT_EQ(dialog.GetTitle(), "About");
            EXPECT_EQ(grid->GetCellValue(5, 0), "Database path :");
        }
        SaveScreenshotIfAsked(wxString("about-") + language);
    }
}

} // namespace
