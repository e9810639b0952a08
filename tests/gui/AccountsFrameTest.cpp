// The main window: construction, screen-width rule, start-up sequence, help, catalogs, closing.
#include "mainframe/gui/Accounts.h"
#include "common/gui/TransactionList.h"
#include <wx/statbox.h>
#include <wx/gbsizer.h>
#include "datastore/gui/CompanionWatchTimer.h"
#include "datastore/gui/ProgramWindow.h"

#include "datastore/Startup.h"
#include "entry/gui/MouvementCC.h"
#include "mainframe/FrameIds.h"
#include "mainframe/MainMenu.h"
#include "accounts/gui/RevizizIrodazu.h"
#include "tests/support/gui/LayoutCheck.h"
#include "tests/support/gui/MenuWalk.h"
#include "tests/support/gui/WxTesting.h"
#include "common/gui/ScreenMetrics.h"
#include "reports/gui/ReportCommands.h"
#include "common/Dates.h"
#include "accounts/AccountStore.h"
#include "datastore/YearSchema.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Waits.h"

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/helpbase.h>
#include <wx/translation.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

namespace {

// The user's language for one test, through the environment the toolkit reads.
class LanguageScope {
public:
    explicit LanguageScope(const char* locale) {
        if (const char* old = std::getenv("LC_ALL")) {
            m_had = true;
            m_old = old;
        }
        setenv("LC_ALL", locale, 1);
    }
    ~LanguageScope() {
        if (m_had)
            setenv("LC_ALL", m_old.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    bool m_had = false;
    std::string m_old;
};

class AccountsFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() { wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR); }

    void TearDown() override {
        SetWorkAreaOverride(wxSize());
        if (Accounts* f = frame.get()) f->Destroy();
        WaitUntilGone();
    }

    // A frame as the application makes it, with the start-up timer held back so that each test
    // runs the start-up sequence itself.
    Accounts* MakeFrame(bool show = true) {
        auto* f = new Accounts(wxString(), wxSize(800, 500));
        frame = f;
        if (f->IsBeingDestroyed()) return f;
        f->StartupTimer.Stop();
        f->ProgramFolder = wxString(QX_BUILD_DIR) + "/";
        if (show) {
            f->SetSize(DisplayWorkArea());
            f->Move(0, 0);
            EXPECT_TRUE(ShowAndWait(f));
        }
        return f;
    }

    // A shown frame whose shared lists hold one name of each kind the report measures read.
    Accounts* MakeFrameWithReportLists() {
        Accounts* f = MakeFrame();
        f->SharedLists.categories = wxArrayString();
        f->SharedLists.categories.Add("Alimentation:Boulangerie");
        f->SharedLists.thirdParties.Refilled().Add("Boulangerie Etoile");
        return f;
    }

    // A data folder on drive C that the start-up opens without a question.
    void ReadyBase(const wxString& name = "Quendrix") {
        MakeReadyBase(folder.Drive('C') + "/" + name, name, TodayIso().Left(4));
    }

    // The program started on a ready base whose stored General size is the smallest.
    Accounts* StartAtTheSmallestGeneralSize() {
        ReadyBase();
        {
            wxSQLite3Database general;
            general.Open(folder.Drive('C') + "/Quendrix/Quendrix.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
            general.ExecuteUpdate("UPDATE Preferences SET ApplicationFontSize = 6");
        }
        Accounts* f = MakeFrame();
        wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
        PumpPending();
        return f;
    }

    void WaitUntilGone() {
        EXPECT_TRUE(PumpUntil([this] { return !frame.get(); })) << "the frame was not destroyed";
    }

    TempDataFolder folder;
    wxWeakRef<Accounts> frame;
};

TEST_F(AccountsFrame, FillsTheWorkAreaWithOnlyHelpOffered) {
    LanguageScope english("C");
    Accounts* f = MakeFrame();
    EXPECT_EQ(f->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(f->GetSize(), DisplayWorkArea());
    EXPECT_EQ(f->GetId(), frameid::Frame);

    wxMenuBar* bar = f->GetMenuBar();
    ASSERT_EQ(bar, f->MenuBar);
    const char* titles[] = {"Year", "Management", "Reports", "Association", "About", "Help"};
    ASSERT_EQ(bar->GetMenuCount(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(bar->GetMenuLabelText(i), titles[i]);
        EXPECT_EQ(bar->IsEnabledTop(i), i == kHelpMenu) << titles[i];
    }
    EXPECT_FALSE(bar->IsEnabled(frameid::ImportQif));
    EXPECT_FALSE(bar->IsEnabled(frameid::CheckForUpdates));
    EXPECT_TRUE(bar->IsEnabled(frameid::Banks));
    EXPECT_EQ(bar->FindItem(frameid::YearChoice)->GetItemLabelText(), "Choose a year");
    EXPECT_EQ(f->YearSubmenu->GetMenuItemCount(), 0u);
    EXPECT_EQ(f->NewYearMenu->GetMenuItemCount(), 4u);
    EXPECT_EQ(bar->FindItem(frameid::CreateBudgetFromResults)->GetItemLabelText(), "Create from last year's results");

    // Almost everything waits for an account to be shown.
    EXPECT_FALSE(f->QueryButton->IsShown());
    EXPECT_FALSE(f->ReorderButton->IsEnabled());
    EXPECT_FALSE(f->NewTransactionButton->IsShown());
    EXPECT_TRUE(f->AccountLineSecondText->IsShown());
    EXPECT_TRUE(f->SearchCombo->IsShown());
    EXPECT_EQ(f->SearchCombo->GetValue(), "Search...");
    EXPECT_EQ(f->StatementList, nullptr);
    EXPECT_EQ(f->QueryButton->GetLabel(), "Query");
    SaveScreenshotIfAsked("frame-1920-start");

    // What the statement display will show: the whole upper area, laid out as it stays.
    for (wxWindow* w : {static_cast<wxWindow*>(f->QueryButton), static_cast<wxWindow*>(f->ReorderButton),
                        static_cast<wxWindow*>(f->UndoButton), static_cast<wxWindow*>(f->AccountsButton)})
        w->Show();
    f->GetSizer()->ShowItems(true);
    f->AccountNameText->SetLabel("Compte courant");
    f->AccountLineFirstText->SetLabel("2024");
    f->DateText->SetLabel("2024-05-15");
    f->BalancesHeading->SetLabel("Engaged*");
    f->BalanceToDateText->SetLabel("1 234,56");
    f->Layout();
    SaveScreenshotIfAsked("frame-1920-all-controls");
}

TEST_F(AccountsFrame, StartsTheOneShotStartupTimer) {
    LanguageScope english("C");
    ReadyBase();
    auto* f = new Accounts(wxString(), wxSize(800, 500));
    frame = f;
    EXPECT_TRUE(f->StartupTimer.IsRunning());
    EXPECT_TRUE(f->StartupTimer.IsOneShot());
    EXPECT_EQ(f->StartupTimer.GetInterval(), 100);
    EXPECT_EQ(f->StartupTimer.GetId(), frameid::StartupTimer);
    // Once fired, it has run the sequence: an English user gets no question.
    wxTEST_DIALOG(PumpUntil([f] { return f->ReportInteger == 44; }), ExpectNoDialog());
    EXPECT_EQ(f->ReportInteger, 44);
    EXPECT_FALSE(f->StartupTimer.IsRunning());
}

// A busy machine lets the program's main thread wait past the start-up timer's delay before its loop
// first runs: the timer is then due together with the shown frame's first drawing, and ranks before
// it. The start-up's work must still wait for that drawing, or the user looks at a black window until
// the box comes up.
TEST_F(AccountsFrame, TheStartWaitsForTheShownWindowsFirstDrawing) {
    LanguageScope english("C");
    ReadyBase();
    Accounts* f = ShowProgramWindow();
    ASSERT_NE(f, nullptr);
    frame = f;
    // Kept by the handler, which outlives this body until the frame is gone.
    struct Seen {
        int paints = 0;
        bool startedBeforeFirstPaint = false;
    };
    auto seen = std::make_shared<Seen>();
    f->Bind(wxEVT_PAINT, [f, seen](wxPaintEvent& event) {
        event.Skip();
        if (seen->paints++ == 0) seen->startedBeforeFirstPaint = !f->DataFolder.empty();
    });
    // The thread held as a loaded machine holds it: the timer falls due before the loop runs.
    wxMilliSleep(300);
    wxTEST_DIALOG(PumpUntil([f] { return f->StatementList && IsMapped(f->StatementList); }), ExpectNoDialog());
    EXPECT_GT(seen->paints, 0);
    EXPECT_FALSE(seen->startedBeforeFirstPaint) << "the start-up's work began before the window was ever drawn";
    EXPECT_EQ(f->ReportInteger, 44);
}

// The program's own window shows before its header's controls exist: they are built while its
// start-up timer waits, and the opening shows the statement under the same header, laid out as in a
// frame built with its controls.
TEST_F(AccountsFrame, TheProgramsWindowBuildsItsControlsWhileItsStartupTimerWaits) {
    LanguageScope english("C");
    ReadyBase();
    // Where a frame built with its controls puts them, once opened.
    const auto places = [](Accounts* f) {
        std::vector<wxRect> rects;
        for (wxWindow* w : std::initializer_list<wxWindow*>{f->AccountNameText, f->DateText, f->QueryButton,
                                                            f->AccountsButton, f->NewTransactionButton,
                                                            f->BalancesHeading, f->SearchCombo, f->SearchButton,
                                                            f->GeneralFontLargerButton, f->StatementList})
            rects.push_back(w->IsShown() ? w->GetScreenRect() : wxRect());
        return rects;
    };
    Accounts* built = MakeFrame();
    wxTEST_DIALOG(built->RunStartupSequence(), ExpectNoDialog());
    ASSERT_TRUE(PumpUntil([built] { return built->StatementList && IsMapped(built->StatementList); }));
    PumpPending();
    const std::vector<wxRect> expected = places(built);
    SaveScreenshotIfAsked("frame-built-with-controls-opened");
    const wxSize expectedSize = built->GetSize();
    built->Destroy();
    WaitUntilGone();

    Accounts* f = ShowProgramWindow();
    ASSERT_NE(f, nullptr);
    frame = f;
    EXPECT_TRUE(f->IsShown());
    EXPECT_EQ(f->MainSizer, nullptr) << "the controls were built before the window was shown";
    EXPECT_TRUE(f->StartupTimer.IsRunning());
    // Held back, so that what the frame builds once idle is told from what the opening builds (on a
    // loaded machine the timer may fire before the first idle; the opening then builds them).
    f->StartupTimer.Stop();
    EXPECT_TRUE(PumpUntil([f] { return f->MainSizer != nullptr; })) << "the controls waited for the opening";
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    EXPECT_TRUE(PumpUntil([f] { return f->StatementList && IsMapped(f->StatementList); }));
    PumpPending();
    SaveScreenshotIfAsked("program-window-opened");
    EXPECT_EQ(f->GetSize(), expectedSize);
    const std::vector<wxRect> shown = places(f);
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], expected[i])
            << "control " << i << ": " << shown[i].x << "," << shown[i].y << " " << shown[i].width << "x"
            << shown[i].height << " where a frame built with its controls has it at " << expected[i].x << ","
            << expected[i].y << " " << expected[i].width << "x" << expected[i].height;
}

TEST_F(AccountsFrame, NarrowScreenIsRefusedAndNoFrameRemains) {
    LanguageScope english("C");
    SetWorkAreaOverride(wxSize(1023, 768));
    Accounts* f = nullptr;
    wxTEST_DIALOG(f = MakeFrame(false),
                  ExpectMessage(wxOK,
                                "This program requires a screen with a width of at least 1024 pixels; your screen is "
                                "1023 pixels wide",
                                "Message"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsBeingDestroyed());
    EXPECT_FALSE(f->StartupTimer.IsRunning());
    WaitUntilGone();
}

TEST_F(AccountsFrame, WorkAreaWidthSetsFontsAndButtonWidth) {
    LanguageScope english("C");
    struct Case {
        int width, fontSize, buttonWidth;
    };
    for (Case c : {Case{1024, 9, 50}, Case{1366, 9, 50}, Case{1367, 10, 70}, Case{1919, 10, 70},
                   Case{1920, 11, 100}}) {
        SetWorkAreaOverride(wxSize(c.width, 768));
        Accounts* f = MakeFrame(false);
        EXPECT_EQ(f->BaseFontSize, c.fontSize) << c.width;
        EXPECT_EQ(f->ButtonWidth, c.buttonWidth) << c.width;
        // The screen's button width, widened only where a caption would be cut.
        for (wxButton* button : {f->QueryButton, f->AccountsButton}) {
            const int width = button->GetSize().GetWidth();
            EXPECT_GE(width, c.buttonWidth) << c.width;
            EXPECT_GT(width, button->GetTextExtent(button->GetLabel()).GetWidth()) << c.width;
            if (c.width >= 1920) {
                EXPECT_EQ(width, c.buttonWidth) << "the captions fit the widest buttons";
            }
        }
        EXPECT_EQ(f->FrameFont.GetPointSize(), c.fontSize + 1);
        EXPECT_EQ(f->HeaderFont.GetPointSize(), c.fontSize + 2);
        EXPECT_EQ(f->TitleFont.GetPointSize(), c.fontSize + 6);
        EXPECT_EQ(f->TitleFont.GetWeight(), wxFONTWEIGHT_BOLD);
        f->Destroy();
        WaitUntilGone();
    }
}

TEST_F(AccountsFrame, EnglishStartupSetsUpHelpWithoutQuestions) {
    LanguageScope english("C");
    ReadyBase();
    Accounts* f = MakeFrame();
    EXPECT_EQ(f->LanguageCode, "en");
    EXPECT_TRUE(f->CatalogLoaded);
    EXPECT_TRUE(f->CatalogName.empty());
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    EXPECT_EQ(f->DataFolderName, "Quendrix");
    EXPECT_EQ(f->Statement().SortColumn(), "DateOperation");
    EXPECT_EQ(f->Statement().SortDirection(), "ASC");
    EXPECT_EQ(f->ReportInteger, 44);
    EXPECT_EQ(f->HelpFolder, wxString(QX_BUILD_DIR) + "/en/");
    EXPECT_FALSE(f->HelpController) << "the help book is read on first use, not at start-up";
    EXPECT_FALSE(f->UpdateCheck) << "no update server is configured in a build tree";
    ASSERT_TRUE(f->CompanionWatch);
    EXPECT_FALSE(f->CompanionWatch->IsRunning());
    EXPECT_FALSE(f->IsBeingDestroyed());
}

TEST_F(AccountsFrame, FirstStartHintsAreShownOnce) {
    LanguageScope english("C");
    ReadyBase();
    Accounts* f = MakeFrame();
    f->FirstStart = true;
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectMessage(wxOK, FirstStartHintsText(), "Message"));
    // The next start finds the folder: no hints.
    f->FirstStart = false;
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
}

TEST_F(AccountsFrame, DataFolderIsCreatedPrivateOnTheChosenDrive) {
    LanguageScope english("C");
    Accounts* f = MakeFrame();
    f->DataFolderName = "Quendrix";
    const wxString expected = folder.Drive('D') + "/Quendrix/";
    wxTEST_DIALOG(EXPECT_TRUE(f->CreateDataFolderOnDrive('D')),
                  ExpectMessage(wxOK, "Annual data bases will be created in folder '" + expected + "'", "Message"));
    EXPECT_EQ(f->DataFolder, expected);
    EXPECT_EQ(f->NewVersionDataFolder, expected);
    struct stat st {};
    ASSERT_EQ(stat(expected.utf8_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(AccountsFrame, DataFolderThatCannotBeMadeEndsTheProgram) {
    LanguageScope english("C");
    Accounts* f = MakeFrame();
    f->DataFolderName = "Quendrix";
    // A file where the folder should go.
    wxFFile(folder.Drive('C') + "/Quendrix", "w").Write("x");
    wxTEST_DIALOG(EXPECT_FALSE(f->CreateDataFolderOnDrive('C')),
                  ExpectMessage(wxOK, "Cannot create data base folder. Aborting", "Message"));
    EXPECT_TRUE(f->DataFolder.empty());
    WaitUntilGone();
}

TEST_F(AccountsFrame, FrenchUserGetsTheFrenchCatalogAndHelp) {
    LanguageScope french("fr_FR.UTF-8");
    ReadyBase("QuendrixFR");
    Accounts* f = MakeFrame();
    EXPECT_EQ(f->LanguageCode, "fr");
    EXPECT_EQ(f->CatalogName, "fr_FR");
    EXPECT_TRUE(f->CatalogLoaded);
    EXPECT_EQ(f->MenuBar->GetMenuLabelText(kManagementMenu), "Gestion");
    EXPECT_EQ(f->MenuBar->FindItem(frameid::YearChoice)->GetItemLabelText(), wxString::FromUTF8("Choix de l'année"));
    EXPECT_EQ(f->MonthNames[1], "Janvier");
    EXPECT_EQ(f->SearchCombo->GetValue(), "Rechercher...");
    EXPECT_EQ(f->GeneralFontBoxSizer->GetStaticBox()->GetLabel(), wxString::FromUTF8("Général"));
    EXPECT_EQ(f->ListFontBoxSizer->GetStaticBox()->GetLabel(), wxString::FromUTF8("Opérations"));
    EXPECT_EQ(f->ColumnLabels[4], "Tiers");
    EXPECT_EQ(f->ColumnLabelKeys[4], "Third party");

    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    EXPECT_EQ(f->DataFolderName, "QuendrixFR");
    EXPECT_EQ(f->Statement().SortColumn(), "DateOperation");
    SaveScreenshotIfAsked("frame-fr");
    f->GetSizer()->ShowItems(true);
    f->Layout();
    SaveScreenshotIfAsked("frame-fr-all-controls");
    wxCommandEvent help(wxEVT_MENU, frameid::Help);
    wxTEST_DIALOG(f->ProcessWindowEvent(help), ExpectNoDialog()); // the contents, in a window of their own
    SaveScreenshotIfAsked("help-fr");
    // Without its controller (the help module missing) the rest of this case has no window to act on.
    ASSERT_TRUE(f->HelpController) << "no help controller from " << f->ProgramFolder << "quendrix-help.so";
    ASSERT_TRUE(f->HelpBookLoaded());
    EXPECT_TRUE(f->HelpBookPath.EndsWith("/fr/fr_FR.zip"));

    // Escape, then Ctrl+W after it is shown again, closes the help window.
    for (int modifiers : {wxMOD_NONE, wxMOD_CONTROL}) {
        f->ProcessWindowEvent(help);
        wxFrame* helpFrame = f->HelpController->GetFrameParameters();
        ASSERT_NE(helpFrame, nullptr);
        helpFrame->Raise();
        ASSERT_TRUE(PumpUntil([helpFrame] { return ReadyForKeys(helpFrame); })) << "modifiers " << modifiers;
        wxUIActionSimulator sim;
        sim.Char(modifiers == wxMOD_NONE ? static_cast<int>(WXK_ESCAPE) : 'w', modifiers);
        EXPECT_TRUE(PumpUntil([f] { return f->HelpController->GetFrameParameters() == nullptr; })) << "modifiers " << modifiers;
    }
}

// A language without its catalog: the French prompt, then the user's choice.
class MissingCatalog : public AccountsFrame {
protected:
    void SetUp() override {
        programFolder = folder.Path("program") + "/";
        ReadyBase();
    }
    Accounts* MakeGermanFrame() {
        Accounts* f = MakeFrame();
        f->ProgramFolder = programFolder;
        EXPECT_EQ(f->CanonicalLocaleName, "de_DE");
        EXPECT_FALSE(f->CatalogLoaded);
        return f;
    }
    void WriteCatalog(long long size) {
        wxFileName::Mkdir(programFolder + "de", 0700, wxPATH_MKDIR_FULL);
        wxFFile file(programFolder + "de/de_DE.mo", "wb");
        file.Write(std::string(static_cast<size_t>(size), 'x').data(), static_cast<size_t>(size));
    }
    wxString programFolder;
    LanguageScope german{"de_DE.UTF-8"};
};

TEST_F(MissingCatalog, NoEndsTheProgram) {
    Accounts* f = MakeGermanFrame();
    wxTEST_DIALOG(f->RunStartupSequence(),
                  ExpectMessage(wxNO, CatalogPromptText(CatalogFileState::Missing, "de_DE"), ""));
    WaitUntilGone();
}

TEST_F(MissingCatalog, YesLeadsToTheSecondPromptAndGoesOn) {
    Accounts* f = MakeGermanFrame();
    WriteCatalog(10);
    wxTEST_DIALOG(f->RunStartupSequence(),
                  ExpectMessage(wxYES, CatalogPromptText(CatalogFileState::WrongSize, "de_DE"), ""),
                  ExpectMessage(wxYES, SecondCatalogPromptText(), ""));
    EXPECT_FALSE(f->IsBeingDestroyed());
    EXPECT_EQ(f->ReportInteger, 44);
}

TEST_F(MissingCatalog, FileOfTheExpectedSizeGivesNoPrompt) {
    Accounts* f = MakeGermanFrame();
    WriteCatalog(f->ExpectedCatalogSize);
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    EXPECT_FALSE(f->IsBeingDestroyed());
}

// Each piece the help needs, missing in turn: Help says what could not be loaded and why. The
// pieces present are the build's own, linked, so that one piece only is missing in each case.
TEST_F(AccountsFrame, EachMissingPieceOfTheHelpIsReportedByName) {
    LanguageScope english("C");
    ReadyBase();
    Accounts* f = MakeFrame();
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    const wxString build = wxString(QX_BUILD_DIR) + "/";
    struct Case {
        const char* name;
        bool module;
        const char* book; // "link": the build's book; "damaged": a file that is no book; "": none
        const char* said; // the start of the message; F*older stands for the program folder
        const char* then; // what follows it, or the cause the loader gives
    } cases[] = {
        {"no module", false, "link",
         "The help could not be loaded: the program's help module 'F*olderquendrix-help.so' cannot be "
         "used.\n\n",
         "No such file or directory"},
        {"no book", true, "", "The help file 'F*olderen/en_US.zip' cannot be found.", ""},
        {"a damaged book", true, "damaged",
         "The help could not be loaded: the help file 'F*olderen/en_US.zip' cannot be read.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxString name = c.name;
        name.Replace(" ", "-");
        const wxString program = folder.Path(name) + "/";
        ASSERT_TRUE(wxFileName::Mkdir(program + "en", 0700, wxPATH_MKDIR_FULL));
        if (c.module) {
            ASSERT_EQ(
                symlink((build + "quendrix-help.so").utf8_str(), (program + "quendrix-help.so").utf8_str()),
                0);
        }
        if (wxString(c.book) == "link") {
            ASSERT_EQ(symlink((build + "en/en_US.zip").utf8_str(), (program + "en/en_US.zip").utf8_str()), 0);
        }
        if (wxString(c.book) == "damaged") wxFFile(program + "en/en_US.zip", "w").Write("not a zip file");
        f->ProgramFolder = program;
        f->HelpFolder.clear();
        wxString said;
        wxCommandEvent help(wxEVT_MENU, frameid::Help);
        wxTEST_DIALOG(f->ProcessWindowEvent(help), ExpectMessage(wxOK, wxString(), "Message").Capture(&said));
        wxString expected = c.said;
        expected.Replace("F*older", program);
        EXPECT_TRUE(said.StartsWith(expected)) << said;
        EXPECT_TRUE(said.EndsWith(c.then)) << said;
        EXPECT_FALSE(f->HelpBookLoaded());
    }
}

TEST_F(AccountsFrame, CancelledCloseKeepsTheProgramAndItsHelp) {
    LanguageScope english("C");
    ReadyBase();
    {
        wxSQLite3Database year;
        year.Open(folder.Drive('C') + "/Quendrix/Quendrix" + TodayIso().Left(4) + ".db");
        year.ExecuteUpdate("UPDATE Mouvements SET Rapprochement = 'r'");
    }
    Accounts* f = MakeFrame();
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    ASSERT_EQ(1, f->ReconciledUnvalidatedCount());
    const wxString question = "There are reconciled transactions which have not been validated.\n\n"
                              "Should they be validated before closing the application?";
    // Help first, so that its book is loaded when the close is cancelled.
    wxCommandEvent help(wxEVT_MENU, frameid::Help);
    wxTEST_DIALOG(f->ProcessWindowEvent(help), ExpectNoDialog()); // the contents, in a window of their own
    EXPECT_TRUE(f->HelpBookPath.EndsWith("/en/en_US.zip"));
    bool closed = true;
    wxTEST_DIALOG(closed = f->Close(), ExpectMessage(wxCANCEL, question, ""));
    EXPECT_FALSE(closed);
    PumpPending();
    ASSERT_NE(frame.get(), nullptr);
    EXPECT_FALSE(f->IsBeingDestroyed());
    ASSERT_TRUE(f->HelpController);
    EXPECT_TRUE(f->HelpBookLoaded());
    EXPECT_TRUE(f->AppLocale);
    f->ProcessWindowEvent(help);
    SaveScreenshotIfAsked("help-after-cancelled-close");

    // A later close asks again; No closes.
    wxTEST_DIALOG(closed = f->Close(), ExpectMessage(wxNO, question, ""));
    EXPECT_TRUE(closed);
    WaitUntilGone();
}

// "Yes" to the closing question validates the ticked rows before the program closes.
TEST_F(AccountsFrame, ClosingAnsweredYesValidatesTheTickedRows) {
    LanguageScope english("C");
    ReadyBase();
    const wxString yearPath = folder.Drive('C') + "/Quendrix/Quendrix" + TodayIso().Left(4) + ".db";
    {
        wxSQLite3Database year;
        year.Open(yearPath);
        DataFolderFixture::AddMovement(year, "Mouvements", 2, "Compte courant", TodayIso().Left(4) + "-01-03",
                                       "Garage", "D");
        year.ExecuteUpdate("UPDATE Mouvements SET Rapprochement = 'r'");
    }
    Accounts* f = MakeFrame();
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    ASSERT_EQ(2, f->ReconciledUnvalidatedCount());
    EXPECT_TRUE(f->ValidateReconButton->IsEnabled());
    bool closed = false;
    wxTEST_DIALOG(closed = f->Close(),
                  ExpectMessage(wxYES,
                                "There are reconciled transactions which have not been validated.\n\n"
                                "Should they be validated before closing the application?",
                                ""),
                  ExpectMessage(wxOK,
                                "All accounts are now reconciled and validated.\n\nGeneration of initial balances "
                                "for next year is available in 'Management' menu",
                                "Message"));
    EXPECT_TRUE(closed);
    WaitUntilGone();
    wxSQLite3Database year;
    year.Open(yearPath, wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(2, year.ExecuteScalar("SELECT COUNT(*) FROM Mouvements WHERE Rapprochement = 'R'"));
}

// A left click on "Validate Recon." validates only with Shift or Ctrl held.
TEST_F(AccountsFrame, ValidateReconNeedsShiftOrCtrl) {
    LanguageScope english("C");
    ReadyBase();
    const wxString yearPath = folder.Drive('C') + "/Quendrix/Quendrix" + TodayIso().Left(4) + ".db";
    {
        wxSQLite3Database year;
        year.Open(yearPath);
        year.ExecuteUpdate("UPDATE Mouvements SET Rapprochement = 'r'");
    }
    Accounts* f = MakeFrame();
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    ASSERT_EQ(1, f->ReconciledUnvalidatedCount());
    wxMouseEvent plain(wxEVT_LEFT_DOWN);
    wxTEST_DIALOG(f->ValidateReconButton->GetEventHandler()->ProcessEvent(plain),
                  ExpectMessage(wxOK, "Shift or Ctrl key must be pressed when clicking this button", "Message"));
    EXPECT_EQ(1, f->ReconciledUnvalidatedCount());

    wxMouseEvent withCtrl(wxEVT_LEFT_DOWN);
    withCtrl.SetControlDown(true);
    wxTEST_DIALOG(f->ValidateReconButton->GetEventHandler()->ProcessEvent(withCtrl),
                  ExpectMessage(wxOK,
                                "All accounts are now reconciled and validated.\n\nGeneration of initial balances "
                                "for next year is available in 'Management' menu",
                                "Message"));
    EXPECT_EQ(0, f->ReconciledUnvalidatedCount());
    EXPECT_FALSE(f->ValidateReconButton->IsEnabled());
    EXPECT_EQ(f->ValidateReconButton->GetBackgroundColour(), f->RowColours[6]);
    wxSQLite3Database year;
    year.Open(yearPath, wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ("R", year.ExecuteQuery("SELECT Rapprochement FROM Mouvements").GetAsString(0));
}

TEST_F(AccountsFrame, ClosingWithoutReconciledRowsAsksNothingAndDropsObsoleteTables) {
    LanguageScope english("C");
    const wxString path = folder.Path("Quendrix2024.db");
    {
        wxSQLite3Database db;
        db.Open(path);
        db.ExecuteUpdate("CREATE TABLE InstrumentsOld (x)");
        db.ExecuteUpdate("CREATE TABLE Mouvements (Ordinal)");
    }
    Accounts* f = MakeFrame();
    f->YearDatabase->Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    f->GeneralDatabase->Open(folder.Path("Quendrix.db"));
    bool closed = false;
    wxTEST_DIALOG(closed = f->Close(), ExpectNoDialog());
    EXPECT_TRUE(closed);
    WaitUntilGone();
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_FALSE(db.TableExists("InstrumentsOld"));
    EXPECT_TRUE(db.TableExists("Mouvements"));
}

TEST_F(AccountsFrame, ClosingGoesOnWhenTheDropFails) {
    LanguageScope english("C");
    const wxString path = folder.Path("Quendrix2024.db");
    {
        wxSQLite3Database db;
        db.Open(path);
        db.ExecuteUpdate("CREATE TABLE DetailNoteDeFrais (x)");
    }
    Accounts* f = MakeFrame();
    f->YearDatabase->Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    bool closed = false;
    wxTEST_DIALOG(closed = f->Close(), ExpectNoDialog());
    EXPECT_TRUE(closed);
    WaitUntilGone();
}

TEST_F(AccountsFrame, DatabaseErrorInAHandlerIsRolledBackAndShown) {
    LanguageScope english("C");
    Accounts* f = MakeFrame();
    const wxString path = folder.Path("Quendrix2024.db");
    f->YearDatabase->Open(path);
    f->YearDatabase->ExecuteUpdate("CREATE TABLE Tiers (Tier TEXT)");
    const int id = wxID_HIGHEST + 77;
    f->Bind(
        wxEVT_MENU,
        [f](wxCommandEvent&) {
            f->YearDatabase->Begin();
            f->YearDatabase->ExecuteUpdate("INSERT INTO Tiers VALUES ('Boulangerie')");
            f->YearDatabase->ExecuteUpdate("INSERT INTO NoSuchTable VALUES (1)");
        },
        id);
    wxString shown;
    wxCommandEvent command(wxEVT_MENU, id);
    wxTEST_DIALOG(f->ProcessWindowEvent(command), ExpectMessage(wxOK, wxString(), "Message").Capture(&shown));
    EXPECT_TRUE(shown.StartsWith("Database Error")) << shown;
    EXPECT_TRUE(shown.Contains("NoSuchTable")) << shown;
    EXPECT_TRUE(f->YearDatabase->GetAutoCommit());
    EXPECT_EQ(f->YearDatabase->ExecuteScalar("SELECT COUNT(*) FROM Tiers"), 0);
    EXPECT_FALSE(f->IsBeingDestroyed());
}

TEST_F(AccountsFrame, DatabaseErrorEscapingADialogIsReportedByTheFrame) {
    LanguageScope english("C");
    Accounts* f = MakeFrame();
    wxTheApp->SetTopWindow(f);
    f->YearDatabase->Open(folder.Path("Quendrix2024.db"));
    f->YearDatabase->Begin();
    bool recovered = false;
    try {
        throw wxSQLite3Exception(1, "no such table: Budget");
    } catch (...) {
        wxTEST_DIALOG(recovered = RecoverFromDatabaseException(), ExpectMessage(wxOK, wxString(), "Message"));
    }
    EXPECT_TRUE(recovered);
    EXPECT_TRUE(f->YearDatabase->GetAutoCommit());
    try {
        throw std::runtime_error("other");
    } catch (...) {
        EXPECT_FALSE(RecoverFromDatabaseException());
    }
}

TEST_F(AccountsFrame, IgnoredCommandsDoNothing) {
    LanguageScope english("C");
    Accounts* f = MakeFrame();
    for (int id : {static_cast<int>(frameid::CloseBooks), static_cast<int>(frameid::CreateNewBase)}) {
        wxCommandEvent command(wxEVT_MENU, id);
        bool handled = false;
        wxTEST_DIALOG(handled = f->ProcessWindowEvent(command), ExpectNoDialog());
        EXPECT_TRUE(handled);
    }
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
}

TEST_F(AccountsFrame, AReportTakesTheMeasuresThePaintLeftPending) {
    LanguageScope english("C");
    Accounts* f = MakeFrameWithReportLists();
    f->GeneralBaseOpen = true;
    f->MeasuresPending = true;
    f->Refresh();
    f->Update();
    PumpPending();
    EXPECT_TRUE(f->MeasuresPending) << "the paint took the measures: a start would read every third party";

    const ReportDTX report = FrameReportData(*f, ReportKind::ByCategories);
    EXPECT_FALSE(f->MeasuresPending);
    ASSERT_GT(f->ReportRowHeight, 5);
    EXPECT_GT(f->ReportNameWidth, 0);
    EXPECT_EQ(f->ReportMonthWidth, (f->WorkAreaSize.GetWidth() - f->ReportNameWidth) / 17);
    EXPECT_GT(f->ReportPartyWidth, 10);
    EXPECT_EQ(report.RowHeight, f->ReportRowHeight);
    EXPECT_EQ(report.MonthColumnWidth, f->ReportMonthWidth);
}

// A long-kept book holds its third parties by thousands: the start shows the statement without
// reading them, and they wait for the first list that offers them or the first report that measures
// them. The first start of this version repairs their spelling; the next trusts it, and its lists
// offer the names as that repair stored them.
TEST_F(AccountsFrame, TheStartLeavesTheThirdPartiesToTheirFirstReader) {
    LanguageScope english("C");
    ReadyBase();
    {
        wxSQLite3Database year;
        year.Open(folder.Drive('C') + "/Quendrix/Quendrix" + TodayIso().Left(4) + ".db");
        year.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('quincaillerie DU VIEUX PORT'), ('Abel')");
    }
    // A particle typed in capitals is a word like any other.
    const std::vector<wxString> repaired{"Abel", "Quincaillerie Du Vieux Port"};
    const auto start = [this] {
        Accounts* f = ShowProgramWindow();
        frame = f;
        bool shown = false;
        wxTEST_DIALOG(shown = PumpUntil([f] { return f->StatementList && IsMapped(f->StatementList); }),
                      ExpectNoDialog());
        EXPECT_TRUE(shown);
        PumpPending();
        return f;
    };
    Accounts* f = start();
    ASSERT_NE(f->YearDatabase, nullptr);
    wxArrayString stored;
    {
        wxSQLite3ResultSet rs = f->YearDatabase->ExecuteQuery("SELECT Tier FROM Tiers ORDER BY Tier");
        while (rs.NextRow())
            stored.Add(rs.GetAsString(0));
    }
    EXPECT_EQ(std::vector<wxString>(stored.begin(), stored.end()), repaired);
    f->Destroy();
    WaitUntilGone();

    f = start();
    f->Refresh();
    f->Update();
    PumpPending();
    EXPECT_FALSE(f->SharedLists.thirdParties.IsRead()) << "the start read the third parties";
    EXPECT_TRUE(f->MeasuresPending);

    std::vector<wxString> offered;
    wxTEST_DIALOG(ClickButton(f->NewTransactionButton), ExpectScripted<MouvementCC>([&](MouvementCC* d) {
                      // The dialog reads every name once it is drawn: here at once.
                      d->CompleteSetUp();
                      if (d->Data.ThirdParties)
                          offered.assign(d->Data.ThirdParties->begin(), d->Data.ThirdParties->end());
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(offered, repaired);

    FrameReportData(*f, ReportKind::ByThirdParties);
    wxClientDC dc(f);
    dc.SetFont(f->ApplicationFont);
    EXPECT_EQ(f->ReportPartyWidth, dc.GetTextExtent(repaired[1]).GetWidth() + 10);
}

TEST(CloseFloatingWindows, DestroysTheReportWindowAndTheDetailList) {
    CloseFloatingWindows(); // nothing open: nothing happens
    auto* report = new wxFrame(nullptr, frameid::ReportWindow, "Report");
    auto* detail = new wxDialog(nullptr, frameid::DetailList, "List of transactions");
    wxWeakRef<wxFrame> reportRef(report);
    wxWeakRef<wxDialog> detailRef(detail);
    CloseFloatingWindows();
    EXPECT_EQ(reportRef.get(), nullptr);
    EXPECT_EQ(detailRef.get(), nullptr);
    EXPECT_EQ(wxWindow::FindWindowById(frameid::ReportWindow), nullptr);
}

} // namespace

namespace {

void PressButton(Accounts* f, wxWindow* button) {
    wxCommandEvent press(wxEVT_BUTTON, button->GetId());
    press.SetEventObject(button);
    f->ProcessWindowEvent(press);
}

// A calendar-year book whose first account is a share account opens on it without the
// Association menu, as it opens on a current account.
TEST_F(AccountsFrame, ACalendarYearOpenedOnAShareAccountHasNoAssociationMenu) {
    LanguageScope english("C");
    ReadyBase();
    {
        wxSQLite3Database year;
        year.Open(folder.Drive('C') + "/Quendrix/" + YearDatabaseFileName("Quendrix", TodayIso().Left(4)),
                  wxEmptyString, WXSQLITE_OPEN_READWRITE);
        AccountStoreRequest account;
        account.entry.name = "PEA";
        account.entry.typeName = "Stocks";
        account.entry.associatedAccount = "Compte courant";
        ASSERT_EQ(StoreAccount(year, account).outcome, StoreOutcome::Stored);
        year.ExecuteUpdate("UPDATE TousLesComptes SET Rank = CASE Compte WHEN 'PEA' THEN 0 ELSE Rank + 1 END");
    }
    Accounts* f = MakeFrame();
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectMessage(wxOK).Optional());
    ASSERT_EQ(f->DisplayedAccount, "PEA");
    std::vector<wxString> menus;
    for (size_t i = 0; i < f->MenuBar->GetMenuCount(); ++i)
        menus.push_back(f->MenuBar->GetMenuLabelText(i));
    EXPECT_EQ(std::count(menus.begin(), menus.end(), wxString("Association")), 0);
    EXPECT_FALSE(f->AssociationExercise);
}

} // namespace

// The General plus button grows the header up to the work area's right edge; the sizes are kept
// in the general database.
TEST_F(AccountsFrame, FontButtonsStopAtTheWorkAreaEdgeAndStoreTheSizes) {
    LanguageScope english("C");
    SetWorkAreaOverride(wxSize(1366, 768));
    ReadyBase();
    Accounts* f = MakeFrame();
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    PumpPending();
    ASSERT_TRUE(f->GeneralFontLargerButton->IsShown());
    const int listHeight = f->StatementList->GetSize().GetHeight();
    // A new base stores its size as the largest: the minus button offers the plus again.
    EXPECT_FALSE(f->GeneralFontLargerButton->IsEnabled());
    PressButton(f, f->GeneralFontSmallerButton);
    ASSERT_TRUE(f->GeneralFontLargerButton->IsEnabled());
    const int startSize = f->General.preferences.applicationFontSize;

    for (int i = 0; i < 30 && f->GeneralFontLargerButton->IsEnabled(); ++i)
        PressButton(f, f->GeneralFontLargerButton);
    EXPECT_FALSE(f->GeneralFontLargerButton->IsEnabled());
    const int size = f->General.preferences.applicationFontSize;
    EXPECT_GT(size, startSize);
    EXPECT_LT(size, 30); // the edge stopped it, not the largest size
    wxSQLite3ResultSet stored =
        f->GeneralDatabase->ExecuteQuery("SELECT MaxApplicationFontSize, ApplicationFontSize FROM Preferences");
    ASSERT_TRUE(stored.NextRow());
    EXPECT_EQ(stored.GetInt(0), size);
    EXPECT_EQ(stored.GetInt(1), size);
    stored.Finalize();
    EXPECT_LE(f->StatementList->GetSize().GetHeight(), listHeight); // the header only takes room

    PressButton(f, f->GeneralFontSmallerButton);
    EXPECT_TRUE(f->GeneralFontLargerButton->IsEnabled());
    EXPECT_EQ(f->GeneralDatabase->ExecuteScalar("SELECT ApplicationFontSize FROM Preferences"), size - 1);

    const int listSize = f->General.preferences.listControlFontSize;
    PressButton(f, f->ListFontSmallerButton);
    EXPECT_EQ(f->GeneralDatabase->ExecuteScalar("SELECT ListControlFontSize FROM Preferences"), listSize - 1);
    EXPECT_EQ(f->StatementList->GetFont().GetPointSize(), listSize - 1);
}

// Below the usual General size the header needs less room: the window still covers the whole work
// area, the statement taking what the header leaves, from the opening on.
TEST_F(AccountsFrame, AtTheSmallestGeneralSizeTheWindowStillFillsTheScreen) {
    LanguageScope english("C");
    Accounts* f = StartAtTheSmallestGeneralSize();
    ASSERT_EQ(f->General.preferences.applicationFontSize, 6);
    const wxSize area = DisplayWorkArea();
    EXPECT_EQ(f->GetSize().x, area.x) << "a band of the screen is left uncovered on the right";
    EXPECT_EQ(f->GetSize().y, area.y) << "a band of the screen is left uncovered below";
    // The statement reaches down to the window's bottom border.
    const int below = f->GetClientSize().y - f->StatementList->GetRect().GetBottom();
    EXPECT_LE(below, 20) << "the statement ends " << below << " px above the window's bottom";
}

// A size stored at a bound opens with the button that would pass it grey, as when the user reached
// it: General "-" at the smallest size, and the list's "-" and "+" at its bounds.
TEST_F(AccountsFrame, ASizeStoredAtABoundOpensWithItsButtonGrey) {
    LanguageScope english("C");
    ReadyBase();
    {
        wxSQLite3Database general;
        general.Open(folder.Drive('C') + "/Quendrix/Quendrix.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        general.ExecuteUpdate("UPDATE Preferences SET ApplicationFontSize = 6, ListControlFontSize = 30");
    }
    Accounts* f = MakeFrame();
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    PumpPending();
    ASSERT_EQ(f->General.preferences.applicationFontSize, 6);
    ASSERT_EQ(f->General.preferences.listControlFontSize, 30);
    EXPECT_FALSE(f->GeneralFontSmallerButton->IsEnabled());
    EXPECT_TRUE(f->GeneralFontLargerButton->IsEnabled());
    EXPECT_TRUE(f->ListFontSmallerButton->IsEnabled());
    EXPECT_FALSE(f->ListFontLargerButton->IsEnabled());
}

namespace {

// Each control of the header (the statement list aside) and where it stands on screen.
using HeaderPlaces = std::vector<std::pair<wxWindow*, wxRect>>;

HeaderPlaces HeaderPlacesOf(Accounts* f) {
    HeaderPlaces header;
    std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
        for (wxWindow* child : w->GetChildren()) {
            if (child->IsTopLevel() || child == f->StatementList || !child->IsShown()) continue;
            header.push_back({child, child->GetScreenRect()});
            collect(child);
        }
    };
    collect(f);
    return header;
}

void ExpectHeaderPlaces(const HeaderPlaces& header) {
    for (const auto& [window, rect] : header) {
        const wxRect now = window->GetScreenRect();
        EXPECT_EQ(now, rect) << DescribeWindow(window) << " was at " << rect.x << "," << rect.y << " "
                             << rect.width << "x" << rect.height << ", is at " << now.x << "," << now.y << " "
                             << now.width << "x" << now.height;
    }
}

} // namespace

// The account list answered with Apply.
class ApplyAccountList : public wxExpectModalBase<RevizizIrodazu, ApplyAccountList> {
protected:
    int OnInvoked(RevizizIrodazu*) const override { return wxID_OK; }
};

// At the smallest General size the header is laid out for that size from the opening on: the
// account list's Apply, which shows the account again and lays the header out afresh, moves and
// resizes none of its controls (the boxes kept the width of the font the header was built in).
TEST_F(AccountsFrame, AtTheSmallestGeneralSizeTheHeaderKeepsItsLayoutAfterTheAccountList) {
    LanguageScope english("C");
    Accounts* f = StartAtTheSmallestGeneralSize();
    ASSERT_EQ(f->General.preferences.applicationFontSize, 6);
    const HeaderPlaces header = HeaderPlacesOf(f);
    ASSERT_GT(header.size(), 20u);

    wxTEST_DIALOG(ChooseMenuCommand(f, frameid::AccountsManagement), ApplyAccountList());
    PumpPending();
    ExpectHeaderPlaces(header);
}

// "-" then "+" lays the header out the same on a machine where no frame of the window comes between
// the press on "+" and the header's fit: the fit waits for the toolkit to measure the new size,
// compared with the size on screen (the one "-" gave), not with the one before "-".
TEST_F(AccountsFrame, MinusThenPlusLaysTheHeaderOutTheSameWhenTheToolkitIsLate) {
    // In French on the smallest screen the hint under the balances wraps at one size and not at the
    // next: measured in the size before, the header is arranged for it.
    LanguageScope french("fr_FR.UTF-8");
    SetWorkAreaOverride(wxSize(1024, 600));
    ReadyBase("QuendrixFR");
    Accounts* f = MakeFrame();
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    PumpPending();
    const int size = f->General.preferences.applicationFontSize;
    const auto minusThenPlus = [f, size](bool toolkitLate) {
        PressButton(f, f->GeneralFontSmallerButton);
        PumpPending();
        ASSERT_EQ(f->General.preferences.applicationFontSize, size - 1);
        {
            FramesHeldBack held(f);
            if (toolkitLate) {
                ASSERT_TRUE(held.Start(500));
            }
            PressButton(f, f->GeneralFontLargerButton);
        }
        PumpPending();
        ASSERT_EQ(f->General.preferences.applicationFontSize, size);
    };
    minusThenPlus(false);
    const HeaderPlaces header = HeaderPlacesOf(f);
    ASSERT_GT(header.size(), 20u);
    minusThenPlus(true);
    ExpectHeaderPlaces(header);
}

// Finding the General size that fits tries sizes on the header with the statement's list taken out
// of the layout. Those trials are never drawn: the user sees the window at the size found, with its
// list, at the opening (a stored size too large for this screen) as after a press on +.
TEST_F(AccountsFrame, TheSizesTriedOnTheHeaderAreNeverDrawn) {
    LanguageScope english("C");
    SetWorkAreaOverride(wxSize(1366, 768));
    ReadyBase();
    {
        wxSQLite3Database general;
        general.Open(folder.Drive('C') + "/Quendrix/Quendrix.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        general.ExecuteUpdate("UPDATE Preferences SET ApplicationFontSize = 30, MaxApplicationFontSize = 30");
    }
    Accounts* f = MakeFrame();
    // Paints of the frame or its controls while the list stands out of the layout.
    struct TrialPaints : wxEventFilter {
        Accounts* frame;
        std::vector<wxString> seen;
        explicit TrialPaints(Accounts* f) : frame(f) { wxEvtHandler::AddFilter(this); }
        ~TrialPaints() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override {
            auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
            if (event.GetEventType() == wxEVT_PAINT && window && wxGetTopLevelParent(window) == frame &&
                frame->StatementList && !frame->StatementList->IsShown())
                seen.push_back(window->GetClassInfo()->GetClassName());
            return Event_Skip;
        }
    } paints(f);

    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    PumpPending();
    ASSERT_TRUE(f->StatementList && f->StatementList->IsShown());
    const int opened = f->General.preferences.applicationFontSize;
    EXPECT_LT(opened, 30) << "the stored size did not fit and was kept";
    EXPECT_FALSE(f->GeneralFontLargerButton->IsEnabled());
    EXPECT_TRUE(paints.seen.empty()) << "the opening drew the window without its list " << paints.seen.size()
                                     << " times, first " << paints.seen.front().utf8_string();

    paints.seen.clear();
    PressButton(f, f->GeneralFontSmallerButton);
    PressButton(f, f->GeneralFontLargerButton);
    PumpPending();
    EXPECT_EQ(f->General.preferences.applicationFontSize, opened);
    EXPECT_TRUE(paints.seen.empty()) << "+ drew the window without its list " << paints.seen.size() << " times";
}
