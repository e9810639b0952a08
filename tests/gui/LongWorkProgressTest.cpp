// Long work of the opening shows in the please-wait box what it is doing and how far it is: the first
// start after the program's upgrade names each year it brings to the new format, and an opening that
// gives new numbers to a year put back names that year, the gauge rising as the work goes, the main
// window drawn again meanwhile; so does the choice of a year put back from an earlier version while
// the program runs. Nothing else of the program runs meanwhile: a close asked for waits for the work,
// keys typed are dropped, the program's timers wait.
#include "mainframe/gui/Accounts.h"

#include "common/gui/ChoixDate.h"
#include "common/gui/LongWork.h"
#include "common/gui/TransactionList.h"
#include "datastore/DataFolderLock.h"
#include "datastore/gui/Information.h"
#include "datastore/gui/Years.h"
#include "entry/gui/MouvementCC.h"
#include "mainframe/FrameIds.h"
#include "statement/StatementModel.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MenuWalk.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/ServerInput.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WhenShown.h"

#include <algorithm>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

namespace {

// The please-wait box each time it was drawn with a progress, and how often the main window was
// drawn after the first of those.
struct PaintedProgress : wxEventFilter {
    struct Painted {
        wxString title;
        wxString heading; // the first line of what the work is doing: its part, or what it does alone
        int gauge;
        int step; // the steps that began before under the box, each with a gauge of its own
    };
    explicit PaintedProgress(wxWindow* mainWindow) : main(mainWindow) { wxEvtHandler::AddFilter(this); }
    ~PaintedProgress() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_SHOW)
            if (auto* box = wxDynamicCast(event.GetEventObject(), Information)) {
                const bool shown = static_cast<wxShowEvent&>(event).IsShown();
                auto* frame = wxDynamicCast(main, Accounts);
                showings.push_back({shown, frame && frame->StatementList ? frame->StatementList->GetItemCount() : 0});
                if (shown && onShown) onShown(box->GetTitle());
            }
        if (event.GetEventType() != wxEVT_PAINT) return Event_Skip;
        if (auto* frame = wxDynamicCast(main, Accounts);
            frame && frame->StatementList && frame->StatementList->GetItemCount() > 0) {
            auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
            if (window && (window == frame->StatementList || window->GetParent() == frame->StatementList))
                ++(frame->PleaseWait && frame->PleaseWait->IsShown() ? rowsDrawnUnderBox : rowsDrawn);
        }
        if (auto* box = wxDynamicCast(event.GetEventObject(), Information)) {
            if (box->Notice->IsShown()) closingNoticeDrawn = true;
            if (onPainted) onPainted(box);
            if (!box->Gauge->IsShown()) {
                // A step that begins under the box shows no gauge until it says how far it is.
                if (!painted.empty() && painted.back().step == steps) ++steps;
                return Event_Skip;
            }
            const wxString text = box->Detail->GetLabel();
            painted.push_back({box->GetTitle(), text.BeforeFirst('\n'), box->Gauge->GetValue(), steps});
            // The window behind is to be drawn again while the work goes on.
            if (painted.size() == 1) main->Refresh();
        } else if (event.GetEventObject() == main && !painted.empty()) {
            mainDrawnAt.push_back(painted.size());
        }
        return Event_Skip;
    }

    // The headings drawn under `title`, each once, in the order they came.
    std::vector<wxString> Headings(const wxString& title) const {
        std::vector<wxString> headings;
        for (const Painted& p : painted)
            if (p.title == title && (headings.empty() || headings.back() != p.heading))
                headings.push_back(p.heading);
        return headings;
    }
    // True when the gauge drawn under `title` never moved back within a step.
    bool GaugeRises(const wxString& title) const {
        int last = -1, step = -1;
        for (const Painted& p : painted) {
            if (p.title != title) continue;
            if (p.step != step) last = -1;
            if (p.gauge < last) return false;
            last = p.gauge;
            step = p.step;
        }
        return true;
    }
    int LastGauge(const wxString& title) const {
        int last = -1;
        for (const Painted& p : painted)
            if (p.title == title) last = p.gauge;
        return last;
    }

    // Each time the box came up or went, with the statement's rows listed then.
    struct Showing {
        bool shown;
        int rowsListed;
    };

    wxWindow* main;
    std::vector<Showing> showings;
    std::function<void(const wxString& title)> onShown;
    std::function<void(Information* box)> onPainted; // each drawing of the box, before it is recorded
    std::vector<Painted> painted;
    int steps = 0;
    std::vector<size_t> mainDrawnAt; // for each drawing of the main window, the box's drawings before it
    bool closingNoticeDrawn = false; // the box said the program closes after the work
    int rowsDrawnUnderBox = 0;       // paints of the statement's rows while the box was up
    int rowsDrawn = 0;               // and with no box up
};

// Types a Space through the display server the moment a statement row is first drawn, as a user
// who types as soon as the rows show; notes whether the opening's work still ran then.
struct SpaceAtFirstRow : wxEventFilter {
    explicit SpaceAtFirstRow(Accounts* shown) : frame(shown) { wxEvtHandler::AddFilter(this); }
    ~SpaceAtFirstRow() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (typed || event.GetEventType() != wxEVT_PAINT) return Event_Skip;
        wxListCtrl* list = frame->StatementList;
        auto* painted = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (!list || !painted || list->GetItemCount() < 1) return Event_Skip;
        if (painted != list && painted->GetParent() != list) return Event_Skip;
        typed = true;
        workRanWhenDrawn = LongWork::Running();
        sent = TypeKeyThroughServer("space");
        return Event_Skip;
    }
    // What the user sees of it: a row drawn once the opening's work was over, and the dialog the
    // Space opens.
    void ExpectAnswered() {
        EXPECT_TRUE(PumpUntil([this] { return typed; })) << "no statement row drawn";
        EXPECT_TRUE(sent);
        EXPECT_FALSE(workRanWhenDrawn) << "the rows were drawn while the opening's work still ran";
        EXPECT_TRUE(PumpUntil([this] { return entry.Shown(); })) << "the Space typed at the first row opened nothing";
    }
    Accounts* frame;
    WhenShown<MouvementCC> entry{[](MouvementCC& d) { d.EndModal(wxID_CANCEL); }};
    bool typed = false, sent = false, workRanWhenDrawn = false;
};

class LongWorkProgress : public DataFolderFrameTest {
protected:
    LongWorkProgress() : DataFolderFrameTest("CD") {}
    wxString Folder() const { return drives.Drive('D') + "/Quendrix/"; }
    wxString Year(const wxString& label) const { return Folder() + "Quendrix" + label + ".db"; }

    // A year of the book with the account of Rank 0 and `rows` posted rows numbered from 1.
    void AddYear(const wxString& label, int rows) {
        MakeYearFile(Year(label), "Quendrix");
        wxSQLite3Database year;
        year.Open(Year(label), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddCashAccount(year, "Compte courant", "Checking", 0);
        wxSQLite3Statement st = year.PrepareStatement(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, Tier, "
            "DebitCredit, Montant, Categorie, Note, Nature, NumGrandLivre, NoteDetail) SELECT i, 'Compte courant', "
            "? || '-03-04', ? || '-03-04', 'Check', 'Garage', 'D', 1000 + i, 'Food', '', '', '', '' FROM n");
        st.Bind(1, rows);
        st.Bind(2, label);
        st.Bind(3, label);
        st.ExecuteUpdate();
    }
    void Execute(const wxString& path, const wxString& sql) {
        wxSQLite3Database db;
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        db.ExecuteUpdate(sql);
    }
};

const wxString kInstalling = "Patience, installing the new version";

// The titles the display server holds for this process's top windows, asked on a connection of its
// own: what a window manager shows, whatever the program has set but not yet sent.
std::vector<wxString> TitlesOnTheDisplay() {
    std::vector<wxString> titles;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return titles;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (pidAtom != None && XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* data = nullptr;
            bool ours = false;
            if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                   &items, &after, &data) == Success &&
                data) {
                ours = items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == getpid();
                XFree(data);
            }
            if (!ours) continue;
            data = nullptr;
            if (XGetWindowProperty(display, children[i], nameAtom, 0, 1024, False, utf8, &type, &format,
                                   &items, &after, &data) == Success &&
                data) {
                titles.push_back(wxString::FromUTF8(reinterpret_cast<const char*>(data), items));
                XFree(data);
            }
        }
        if (children) XFree(children);
    }
    XCloseDisplay(display);
    return titles;
}

// A start that knows none of the years (a new user account, whose list of checked years is empty)
// reads each: the main window has its title on the screen before, and once the checks pass the
// box's delay the box names the year being read. Another program keeping last year's file from
// being read holds that check past the delay, as a long year would; it stops once the box is up.
TEST_F(LongWorkProgress, TheChecksOfYearsNotKnownShowTheFramesTitleAndTheYearBeingRead) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    AddYear("2022", 500);
    AddYear("2023", 500);

    Accounts* f = ShowFrame();
    PaintedProgress drawn(f);
    auto lock = std::make_unique<OtherProgramExclusiveLock>(Year("2023"));
    ASSERT_TRUE(lock->Holds());
    std::vector<wxString> titlesWhenShown;
    drawn.onShown = [&](const wxString& title) {
        if (title != "Loading data" || !lock) return;
        titlesWhenShown = TitlesOnTheDisplay();
        lock.reset();
    };
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    EXPECT_EQ(lock, nullptr) << "the box never came up";
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");

    const std::vector<wxString> headings = drawn.Headings("Loading data");
    ASSERT_FALSE(headings.empty()) << "no year named";
    EXPECT_EQ(headings.front(), "Checking the format of year 2023 (2 of 3)");
    EXPECT_NE(std::find(titlesWhenShown.begin(), titlesWhenShown.end(), f->GetTitle()), titlesWhenShown.end())
        << "the main window had no title on the screen while the years were checked";
    EXPECT_FALSE(f->PleaseWait->IsShown());
}

// The opening's questions are asked with the box down, between two steps (the report of the year
// made from last year's) as inside one (the display of a year that holds no row yet): nothing is
// under way while the user reads them. The box had come up for the checks before, which another
// program kept from reading last year's file.
TEST_F(LongWorkProgress, AQuestionBetweenTheOpeningsStepsIsAskedWithTheBoxDown) {
    MakeReadyBase(Folder(), "Quendrix", "2023");
    Accounts* f = ShowFrame();
    PaintedProgress drawn(f);
    auto lock = std::make_unique<OtherProgramExclusiveLock>(Year("2023"));
    ASSERT_TRUE(lock->Holds());
    drawn.onShown = [&lock](const wxString&) { lock.reset(); };
    // The new year's report, then, inside the display of the year, that it holds no row yet.
    std::vector<wxString> askedUnderTheBox;
    const auto answer = [&](wxMessageDialog* d) {
        if (f->PleaseWait && f->PleaseWait->IsShown()) askedUnderTheBox.push_back(d->GetMessage());
        return wxID_OK;
    };
    wxString report, empty;
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectScripted<wxMessageDialog>([&](wxMessageDialog* d) {
                      report = d->GetMessage();
                      return answer(d);
                  }),
                  ExpectScripted<wxMessageDialog>([&](wxMessageDialog* d) {
                      empty = d->GetMessage();
                      return answer(d);
                  }));
    EXPECT_EQ(lock, nullptr) << "the box never came up";
    EXPECT_TRUE(report.Contains("2024")) << report;
    EXPECT_TRUE(empty.StartsWith("No transactions recorded")) << empty;
    EXPECT_TRUE(askedUnderTheBox.empty()) << "asked under a box saying to wait: " << askedUnderTheBox.front();
    ASSERT_EQ(f->YearLabel, "2024");
    EXPECT_FALSE(f->PleaseWait->IsShown());
}

TEST_F(LongWorkProgress, TheFirstStartAfterAnUpgradeShowsEachYearInTurnAndHowFarItIs) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    for (const char* label : {"2021", "2022", "2023"})
        AddYear(label, 500);
    // The book was last opened by an earlier version: every year goes through the upgrade.
    Execute(Folder() + "Quendrix.db", "UPDATE Versions SET Version = '2.1000'");

    Accounts* f = ShowFrame();
    PaintedProgress drawn(f);
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");

    EXPECT_EQ(drawn.Headings(kInstalling),
              (std::vector<wxString>{"Year 2021 (1 of 4)", "Year 2022 (2 of 4)", "Year 2023 (3 of 4)",
                                     "Year 2024 (4 of 4)", "Counting the shares held"}));
    EXPECT_TRUE(drawn.GaugeRises(kInstalling));
    // The shares are counted last, past every year.
    EXPECT_GE(drawn.LastGauge(kInstalling), 900);
    ASSERT_FALSE(drawn.mainDrawnAt.empty()) << "the main window was not drawn again during the upgrade";
    EXPECT_LT(drawn.mainDrawnAt.front(), drawn.painted.size()) << "drawn only once the work was over";
    EXPECT_FALSE(f->PleaseWait->IsShown());

    // How the box looks halfway.
    f->PleaseWaitBox()->ShowWithTitle(kInstalling);
    f->PleaseWait->ShowProgress("Year 2022 (2 of 4)", "Step 12 of 33", 0.35);
    SaveScreenshotIfAsked("long-work-progress-upgrade");
    // And once the user has asked to close the program meanwhile.
    f->PleaseWait->ShowClosingNotice();
    SaveScreenshotIfAsked("long-work-closing-notice");
    f->PleaseWait->Hide();
}

// A year put back that another copy of the book numbered takes new numbers at the opening. Another
// program writing the general database when the numbers are to be reserved keeps the work waiting
// past the box's delay, as a long year would; it stops once the box is up.
TEST_F(LongWorkProgress, AnOpeningThatRenumbersAPutBackYearShowsTheYearAndHowFarItIs) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    // The book's years joined once, as the last opening left them.
    StartFrame();
    CloseFrame();
    AddYear("2023", 3000);

    Accounts* f = ShowFrame();
    PaintedProgress drawn(f);
    auto lock = std::make_unique<OtherProgramLock>(Folder() + "Quendrix.db");
    ASSERT_TRUE(lock->Holds());
    drawn.onShown = [&lock](const wxString& title) {
        if (title == "Loading data") lock.reset();
    };
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    EXPECT_EQ(lock, nullptr) << "the box never came up";
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");

    const std::vector<wxString> expected{"Comparing the numbers of year 2023", "Comparing the numbers of year 2024",
                                         "Giving new numbers to year 2023 (1 of 1)", "Counting the shares held"};
    EXPECT_EQ(drawn.Headings("Loading data"), expected);
    EXPECT_TRUE(drawn.GaugeRises("Loading data"));
    EXPECT_GE(drawn.LastGauge("Loading data"), 900);
    {
        wxSQLite3Database year;
        year.Open(Year("2023"), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(year.ExecuteScalar("SELECT COUNT(*) FROM Mouvements WHERE Ordinal <= 3000"), 0)
            << "the put-back year kept numbers the book holds";
        EXPECT_EQ(year.ExecuteScalar("SELECT COUNT(*) FROM Mouvements"), 3000);
    }
    EXPECT_FALSE(f->PleaseWait->IsShown());
}

// A year put back from an earlier version while the program runs is brought to the final format
// when it is chosen in the Years window: the box names the year and the step. Another program
// writing the year when its upgrade is to write keeps the work waiting past the box's delay, as a
// long year would; it stops once the box is up.
TEST_F(LongWorkProgress, ChoosingAYearPutBackFromAnEarlierVersionShowsItsUpgrade) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    AddYear("2023", 500);
    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    // The backup of 2023 put back was written by a version whose years had no index of group items.
    Execute(Year("2023"), "DROP INDEX MouvementsGroupItems");

    // A report of the year shown is open: its handlers would read the years while the work changes them.
    auto* report = new wxFrame(f, frameid::ReportWindow, "Report");
    report->Show();
    bool reportOpenDuringWork = true;

    PaintedProgress drawn(f);
    auto lock = std::make_unique<OtherProgramLock>(Year("2023"));
    ASSERT_TRUE(lock->Holds());
    drawn.onShown = [&](const wxString& title) {
        if (title != "Loading data") return;
        reportOpenDuringWork = wxWindow::FindWindowById(frameid::ReportWindow) != nullptr;
        lock.reset();
    };
    wxTEST_DIALOG(f->ChooseYearInWindow(), ExpectScripted<Years>([](Years* d) {
                      d->Data.YearLabel = "2023";
                      return wxID_OK;
                  }));
    EXPECT_EQ(lock, nullptr) << "the box never came up";
    EXPECT_EQ(f->YearLabel, "2023");
    EXPECT_FALSE(reportOpenDuringWork) << "the report was still open when the year's work began";

    const std::vector<wxString> headings = drawn.Headings("Loading data");
    ASSERT_FALSE(headings.empty()) << "no progress drawn";
    EXPECT_EQ(headings.front(), "Year 2023 (1 of 1)");
    EXPECT_TRUE(drawn.GaugeRises("Loading data"));
    {
        wxSQLite3Database year;
        year.Open(Year("2023"), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(
            year.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'MouvementsGroupItems'"), 1)
            << "the year was not upgraded";
        EXPECT_EQ(year.ExecuteScalar("SELECT COUNT(*) FROM Mouvements"), 500);
    }
    EXPECT_FALSE(f->PleaseWait->IsShown());
}

// What the user does while the box is up. The opening gives new numbers to a year put back, and
// another program writing the general database keeps the work waiting past the box's delay; once
// the box is up, `duringWork` runs inside the work and the lock goes.
class LongWorkInput : public LongWorkProgress {
protected:
    Accounts* OpenWithTheBoxUp(const std::function<void(Accounts*)>& duringWork) {
        Accounts* f = ShowFrame();
        // The pointer over the main window, away from the box in its middle: the keys go to the window.
        const wxRect area = f->GetScreenRect();
        EXPECT_TRUE(MovePointerTo(area.GetBottomLeft() + wxPoint(40, -40)));
        auto lock = std::make_unique<OtherProgramLock>(Folder() + "Quendrix.db");
        EXPECT_TRUE(lock->Holds());
        drawn = std::make_unique<PaintedProgress>(f);
        drawn->onShown = [&lock, f, duringWork](const wxString& title) {
            if (title != "Loading data" || !lock) return;
            duringWork(f);
            lock.reset();
        };
        wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
        drawn->onShown = nullptr;
        EXPECT_EQ(lock, nullptr) << "the box never came up";
        return f;
    }

    // Every row kept, and no transaction number in both years.
    void ExpectEveryRowOnce(int rows2023) {
        wxSQLite3Database year;
        year.Open(Year("2024"), wxEmptyString, WXSQLITE_OPEN_READONLY);
        wxSQLite3Statement attach = year.PrepareStatement("ATTACH ? AS other");
        attach.Bind(1, Year("2023"));
        attach.ExecuteUpdate();
        EXPECT_EQ(year.ExecuteScalar("SELECT COUNT(*) FROM other.Mouvements"), rows2023);
        EXPECT_EQ(year.ExecuteScalar("SELECT COUNT(*) FROM main.Mouvements"), 1);
        EXPECT_EQ(year.ExecuteScalar("SELECT COUNT(*) FROM main.Mouvements m JOIN other.Mouvements o "
                                     "ON o.Ordinal = m.Ordinal"),
                  0);
    }

    // The book: 2024 with one row of the shown account, reconciled when asked; 2023 put back with
    // numbers of its own.
    void MakeBook(bool reconciled) {
        MakeReadyBase(Folder(), "Quendrix", "2024");
        if (reconciled) Execute(Year("2024"), "UPDATE Mouvements SET Rapprochement = 'r'");
        StartFrame();
        CloseFrame();
        AddYear("2023", 3000);
    }

    // A close asked through the close button and Ctrl+T (the totals to a date) typed while the box is
    // up: neither acts during the work, which ends whole, and the keys do not act after it either.
    Accounts* CloseAndKeysDuringTheBox() {
        bool sent = false;
        Accounts* f = OpenWithTheBoxUp([&sent](Accounts* shown) {
            sent = TypeKeyThroughServer("t", true) && RequestCloseThroughServer(shown);
        });
        EXPECT_TRUE(sent);
        EXPECT_NE(frame.get(), nullptr) << "the window closed in the middle of the work";
        if (!frame.get()) return nullptr;
        EXPECT_FALSE(f->IsBeingDeleted());
        EXPECT_EQ(f->DisplayedAccount, "Compte courant");
        EXPECT_EQ(f->Statement().TotalsToDateLine(), -1);
        EXPECT_TRUE(drawn->closingNoticeDrawn) << "the box did not say the program closes after the work";
        return f;
    }

    std::unique_ptr<PaintedProgress> drawn;
};

TEST_F(LongWorkInput, ACloseDuringTheBoxClosesTheProgramOnceTheWorkHasEnded) {
    MakeBook(false);
    Accounts* f = CloseAndKeysDuringTheBox();
    ASSERT_NE(f, nullptr);
    drawn.reset();
    // Back in its event loop, the program closes through its ordinary closing; the keys open nothing.
    wxTEST_DIALOG(EXPECT_TRUE(RunEventLoopUntil([this] { return !frame.get(); })), ExpectNoDialog());
    EXPECT_FALSE(wxFileExists(Folder() + kDataFolderLockName)) << "the folder's lock was left";
    ExpectEveryRowOnce(3000);
}

TEST_F(LongWorkInput, ACloseDuringTheBoxStillAsksAboutReconciledRowsAndStaysOnCancel) {
    MakeBook(true);
    Accounts* f = CloseAndKeysDuringTheBox();
    ASSERT_NE(f, nullptr);
    drawn.reset();
    wxString asked;
    wxTEST_DIALOG(EXPECT_TRUE(RunEventLoopUntil([&asked] { return !asked.empty(); })),
                  ExpectMessage(wxCANCEL).Capture(&asked));
    EXPECT_TRUE(asked.StartsWith("There are reconciled transactions which have not been validated."))
        << asked;
    PumpPending();
    ASSERT_NE(frame.get(), nullptr);
    EXPECT_FALSE(f->IsBeingDeleted());
    EXPECT_EQ(f->Statement().TotalsToDateLine(), -1);
    EXPECT_TRUE(wxFileExists(Folder() + kDataFolderLockName));
    ExpectEveryRowOnce(3000);
}

// Another program reading the put-back year (a backup copying it) keeps the joining from writing the
// year until it ends: the box is up while the joining waits for that lock, and is drawn again
// meanwhile, so that a close asked then is told at once, the lock still held. Once the box has
// said so, the lock goes; the work ends whole and the program closes.
TEST_F(LongWorkInput, TheBoxIsDrawnWhileTheJoiningWaitsForAnotherProgramsReadLock) {
    MakeBook(false);
    Accounts* f = ShowFrame();
    const wxRect area = f->GetScreenRect();
    ASSERT_TRUE(MovePointerTo(area.GetBottomLeft() + wxPoint(40, -40)));
    auto lock = std::make_unique<OtherProgramReadLock>(Year("2023"));
    ASSERT_TRUE(lock->Holds());
    drawn = std::make_unique<PaintedProgress>(f);
    bool closeSent = false, noticeWhileLocked = false;
    drawn->onPainted = [&](Information* box) {
        // The joining's box, not the one of the years' checks before it, which only read.
        if (!lock || box->Detail->GetLabel().StartsWith("Checking the format")) return;
        if (!closeSent) {
            closeSent = RequestCloseThroughServer(f);
        } else if (box->Notice->IsShown()) {
            noticeWhileLocked = true;
            lock.reset();
        }
    };
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    drawn->onPainted = nullptr;
    EXPECT_TRUE(closeSent) << "no box was drawn while the joining waited for the lock";
    EXPECT_TRUE(noticeWhileLocked) << "the close asked for was not told while the lock held the work";
    lock.reset();
    ASSERT_NE(frame.get(), nullptr) << "the window closed in the middle of the work";
    EXPECT_EQ(f->DisplayedAccount, "Compte courant");
    drawn.reset();
    wxTEST_DIALOG(EXPECT_TRUE(RunEventLoopUntil([this] { return !frame.get(); })), ExpectNoDialog());
    ExpectEveryRowOnce(3000);
}

// Once the box is up, the opening's steps that follow keep it up: the checks of a year put back,
// which another program keeps from being read, bring it up; the joining that gives the year new
// numbers, the posting and the first rows follow under it, and it goes once, when the window lists
// the year's rows, never between the steps. The rows are drawn once it has gone.
TEST_F(LongWorkInput, TheBoxStaysUpFromTheChecksThroughTheJoiningUntilTheRowsAreListed) {
    MakeBook(false);
    Accounts* f = ShowFrame();
    auto lock = std::make_unique<OtherProgramExclusiveLock>(Year("2023"));
    ASSERT_TRUE(lock->Holds());
    drawn = std::make_unique<PaintedProgress>(f);
    drawn->onShown = [&lock](const wxString&) { lock.reset(); };
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    EXPECT_EQ(lock, nullptr) << "the box never came up";
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    ExpectEveryRowOnce(3000);
    const std::vector<wxString> headings = drawn->Headings("Loading data");
    ASSERT_FALSE(headings.empty());
    EXPECT_EQ(headings.front(), "Checking the format of year 2023 (1 of 2)");
    EXPECT_NE(std::find(headings.begin(), headings.end(), "Giving new numbers to year 2023 (1 of 1)"),
              headings.end())
        << "the joining was not shown in the box";

    const std::vector<PaintedProgress::Showing>& showings = drawn->showings;
    ASSERT_EQ(showings.size(), 2u) << "the box went and came back between the steps";
    EXPECT_TRUE(showings[0].shown);
    EXPECT_FALSE(showings[1].shown);
    EXPECT_GT(showings[1].rowsListed, 0) << "the box went before the window listed the year's rows";
    // Rows drawn under a box that drops what is typed at them would invite keys that go unanswered.
    EXPECT_EQ(drawn->rowsDrawnUnderBox, 0) << "the rows were drawn while the box was up";
    EXPECT_TRUE(PumpUntil([this] { return drawn->rowsDrawn > 0; })) << "the rows were never drawn";
    EXPECT_FALSE(f->PleaseWait->IsShown());
}

// The same opening, its box kept up until the rows are listed: the work that dropped what was typed at
// the box is over before any row is drawn, so a Space typed at the first row opens a transaction.
// (The box's work used to end after the rows were drawn, and its end took that Space for one typed
// at the box.)
TEST_F(LongWorkInput, ASpaceTypedWhenTheRowsFollowTheBoxOpensATransaction) {
    MakeBook(false);
    Accounts* f = ShowFrame();
    const wxRect area = f->GetScreenRect();
    ASSERT_TRUE(MovePointerTo(area.GetBottomLeft() + wxPoint(40, -40)));
    auto lock = std::make_unique<OtherProgramExclusiveLock>(Year("2023"));
    ASSERT_TRUE(lock->Holds());
    drawn = std::make_unique<PaintedProgress>(f);
    drawn->onShown = [&lock](const wxString&) { lock.reset(); };
    SpaceAtFirstRow firstRow(f);
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    EXPECT_EQ(lock, nullptr) << "the box never came up";
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    firstRow.ExpectAnswered();
    EXPECT_FALSE(f->PleaseWait->IsShown());
}

// The program's timers wait for the work: none ticks while the box is up; a repeating one ticks
// again after it, and a single shot that came due meanwhile fires once the work has ended.
TEST_F(LongWorkInput, TheProgramsTimersWaitForTheWork) {
    MakeBook(false);
    ProgramTimer repeating, single;
    Accounts* shown = nullptr;
    const auto inWork = [&shown] { return shown && shown->PleaseWait && shown->PleaseWait->IsShown(); };
    int ticksInWork = 0, ticksAfter = 0;
    bool singleFired = false, singleInWork = false;
    repeating.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++(inWork() ? ticksInWork : ticksAfter); });
    single.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        singleFired = true;
        singleInWork = inWork();
    });
    OpenWithTheBoxUp([&](Accounts* f) {
        shown = f;
        repeating.Start(1);
        single.StartOnce(1);
    });
    EXPECT_EQ(ticksInWork, 0);
    EXPECT_TRUE(RunEventLoopUntil([&] { return singleFired && ticksAfter >= 2; }));
    EXPECT_FALSE(singleInWork);
    repeating.Stop();
}

// New year > Update moves rows between the years' files with nothing shown but the busy cursor: Ctrl+T
// (the totals to a date) typed meanwhile is dropped, not acted on once the update has ended; typed
// after it, it opens the picker.
TEST_F(LongWorkInput, AKeyTypedDuringANewYearUpdateIsDropped) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    MakeYearFile(Year("2025"), "Quendrix");
    Accounts* f = StartFrame();
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    const wxRect area = f->GetScreenRect();
    ASSERT_TRUE(MovePointerTo(area.GetBottomLeft() + wxPoint(40, -40)));
    ASSERT_TRUE(PumpPending());

    // The program reads nothing from the display until the update ends: a key sent just before the
    // command is met as one typed during it.
    ASSERT_TRUE(TypeKeyThroughServer("t", true));
    wxString said;
    wxTEST_DIALOG(ChooseMenuCommand(f, frameid::NewYearUpdate), ExpectMessage(wxOK).Capture(&said));
    EXPECT_TRUE(said.Contains("2025")) << said;
    wxTEST_DIALOG(EXPECT_TRUE(PumpPending()), ExpectNoDialog());
    EXPECT_EQ(f->Statement().TotalsToDateLine(), -1);

    WhenShown<ChoixDate> picker([](ChoixDate& d) { d.EndModal(wxID_CANCEL); });
    ASSERT_TRUE(TypeKeyThroughServer("t", true));
    EXPECT_TRUE(PumpUntil([&picker] { return picker.Shown(); })) << "Ctrl+T opens no picker after the update";
}

// A click made on the main window while the box is up is dropped: New transaction pressed during the
// upgrade of a year put back from an earlier version opens no transaction, during the work or after
// it; pressed once the work has ended, it opens one.
TEST_F(LongWorkInput, AClickDuringTheBoxIsDropped) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    AddYear("2023", 500);
    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    Execute(Year("2023"), "DROP INDEX MouvementsGroupItems");
    ASSERT_TRUE(f->NewTransactionButton->IsShownOnScreen());
    ASSERT_TRUE(f->NewTransactionButton->IsEnabled());
    const wxRect button = f->NewTransactionButton->GetScreenRect();
    const wxPoint middle = button.GetPosition() + button.GetSize() / 2;
    ASSERT_TRUE(MovePointerTo(middle));
    WhenShown<MouvementCC> entry([](MouvementCC& d) { d.EndModal(wxID_CANCEL); });

    PaintedProgress drawn(f);
    auto lock = std::make_unique<OtherProgramLock>(Year("2023"));
    ASSERT_TRUE(lock->Holds());
    bool clicked = false;
    drawn.onShown = [&](const wxString& title) {
        if (title != "Loading data" || !lock) return;
        clicked = ClickThroughServer(middle);
        lock.reset();
    };
    wxTEST_DIALOG(f->ChooseYearInWindow(), ExpectScripted<Years>([](Years* d) {
                      d->Data.YearLabel = "2023";
                      return wxID_OK;
                  }));
    drawn.onShown = nullptr;
    EXPECT_TRUE(clicked);
    EXPECT_EQ(lock, nullptr) << "the box never came up";
    ASSERT_EQ(f->YearLabel, "2023");
    wxTEST_DIALOG(EXPECT_TRUE(PumpPending()), ExpectNoDialog());
    EXPECT_FALSE(entry.Shown()) << "the click made during the work opened a transaction";

    // The same click once the work is over opens the transaction dialog.
    ASSERT_TRUE(f->NewTransactionButton->IsEnabled());
    ASSERT_TRUE(ClickThroughServer(middle));
    EXPECT_TRUE(PumpUntil([&entry] { return entry.Shown(); }))
        << "the click opens nothing even after the work";
}

// Rows on screen mean the program takes keys: a Space typed the moment the first statement row is
// drawn, at a start as a user makes it, opens the transaction dialog (the keys then go to New
// transaction). The opening's work is over before its rows are drawn; a key typed during it would
// be dropped.
TEST_F(LongWorkProgress, ASpaceTypedWhenTheFirstRowIsDrawnOpensATransaction) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    Accounts* f = ShowFrame();
    const wxRect area = f->GetScreenRect();
    ASSERT_TRUE(MovePointerTo(area.GetBottomLeft() + wxPoint(40, -40)));
    SpaceAtFirstRow firstRow(f);
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    firstRow.ExpectAnswered();
}

} // namespace
