// Whatever command of the main window waits on another program's lock, the please-wait box comes up
// and is drawn while the program waits: New year > Update and Creation, the query's OK, validation,
// renames and a transaction's OK. What the user does meanwhile never acts after the work, not even a
// click on the menu bar, which the toolkit answers itself; a close asked meanwhile is told in the box
// and, once the work's report has been answered, runs of itself, with nothing else of the user's to
// wake the program.
#include "mainframe/gui/Accounts.h"

#include "datastore/gui/Information.h"
#include "entry/gui/MouvementCC.h"
#include "exchange/gui/Interro.h"
#include "reference/gui/GestionTiers.h"
#include "reference/gui/ReferenceList.h"
#include "mainframe/FrameIds.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/MenuWalk.h"
#include "tests/support/gui/ModalWindows.h"
#include "tests/support/gui/ServerInput.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WhenShown.h"

#include <wx/filefn.h>

#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/wxsqlite3.h>
#include <X11/Xlib.h>

namespace {

// What the user sees while the work runs: each drawing of the please-wait box, and every menu that
// opens.
struct WhatIsDrawn : wxEventFilter {
    WhatIsDrawn() { wxEvtHandler::AddFilter(this); }
    ~WhatIsDrawn() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MENU_OPEN) ++menusOpened;
        if (event.GetEventType() != wxEVT_PAINT) return Event_Skip;
        auto* box = wxDynamicCast(event.GetEventObject(), Information);
        if (!box) return Event_Skip;
        ++boxDrawings;
        if (box->Notice->IsShown()) noticeDrawn = true;
        if (onBoxDrawn) onBoxDrawn(*box);
        return Event_Skip;
    }
    std::function<void(Information&)> onBoxDrawn;
    int boxDrawings = 0;
    bool noticeDrawn = false;
    int menusOpened = 0;
};

// A button of the toolkit's message box on the screen (OK by default, -8 for Yes), clicked through
// the display server as a user clicks it: once the box is gone, nothing of the user's is left to
// wake the program.
bool ClickMessageBoxOk(wxDialog* box, int response = -5) {
    using ForResponse = void* (*)(void*, int);
    using Allocation = void (*)(void*, int*);
    using WindowOf = void* (*)(void*);
    using Origin = int (*)(void*, int*, int*);
    static const auto forResponse =
        reinterpret_cast<ForResponse>(dlsym(RTLD_DEFAULT, "gtk_dialog_get_widget_for_response"));
    static const auto allocation = reinterpret_cast<Allocation>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocation"));
    static const auto windowOf = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto origin = reinterpret_cast<Origin>(dlsym(RTLD_DEFAULT, "gdk_window_get_origin"));
    if (!forResponse || !allocation || !windowOf || !origin || !box->GetHandle()) return false;
    void* button = forResponse(box->GetHandle(), response);
    if (!button || !windowOf(button)) return false;
    int area[4] = {0, 0, 0, 0}; // x, y, width, height in its window
    allocation(button, area);
    int x = 0, y = 0;
    origin(windowOf(button), &x, &y);
    return ClickThroughServer(wxPoint(x + area[0] + area[2] / 2, y + area[1] + area[3] / 2));
}

// True when the display server stacks the top-level window `upper` over `lower`, as the user sees
// them where they overlap.
bool StackedAbove(wxWindow* upper, wxWindow* lower) {
    using WindowOf = void* (*)(void*);
    using XidOf = unsigned long (*)(void*);
    static const auto windowOf = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto xidOf = reinterpret_cast<XidOf>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (!windowOf || !xidOf || !upper->GetHandle() || !lower->GetHandle()) return false;
    void* upperWindow = windowOf(upper->GetHandle());
    void* lowerWindow = windowOf(lower->GetHandle());
    if (!upperWindow || !lowerWindow) return false;
    const Window up = xidOf(upperWindow), low = xidOf(lowerWindow);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    int upAt = -1, lowAt = -1;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        // Bottom first.
        for (unsigned i = 0; i < count; ++i) {
            if (children[i] == up) upAt = static_cast<int>(i);
            if (children[i] == low) lowAt = static_cast<int>(i);
        }
        if (children) XFree(children);
    }
    XCloseDisplay(display);
    return upAt >= 0 && lowAt >= 0 && upAt > lowAt;
}

// Answers the first message box the program shows for real with a click on its OK, and keeps its
// text. Ticks only until then.
class ReportAnswered : public wxTimer {
public:
    ReportAnswered() { Start(20); }
    void Notify() override {
        auto* box = dynamic_cast<wxMessageDialog*>(m_modals.current);
        if (!box || !IsMapped(box)) return;
        Stop();
        text = box->GetMessage();
        clicked = ClickMessageBoxOk(box);
    }
    wxString text;
    bool clicked = false;

private:
    ModalWindowsShown m_modals;
};

// Runs the program's event loop, with nothing of the test's to wake it, until `window` is destroyed;
// only past `milliseconds` does a thread of the test wake the loop to give up. What the program does
// meanwhile, it does of itself.
bool RunLoopUntilDestroyed(wxWindow* window, int milliseconds) {
    struct Shared {
        std::mutex lock;
        std::condition_variable changed;
        bool over = false;
    };
    const auto shared = std::make_shared<Shared>();
    wxGUIEventLoop loop;
    struct Destroyed : wxEventFilter {
        Destroyed(wxWindow* w, wxGUIEventLoop& l) : window(w), loop(l) { wxEvtHandler::AddFilter(this); }
        ~Destroyed() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override {
            if (event.GetEventType() == wxEVT_DESTROY && event.GetEventObject() == window) {
                seen = true;
                loop.ScheduleExit();
            }
            return Event_Skip;
        }
        wxWindow* window;
        wxGUIEventLoop& loop;
        bool seen = false;
    } destroyed(window, loop);
    std::thread giveUp([shared, &loop, milliseconds] {
        std::unique_lock<std::mutex> hold(shared->lock);
        if (shared->changed.wait_for(hold, std::chrono::milliseconds(milliseconds), [&] { return shared->over; }))
            return;
        wxTheApp->CallAfter([shared, &loop] {
            if (!shared->over) loop.ScheduleExit();
        });
    });
    loop.Run();
    {
        std::lock_guard<std::mutex> hold(shared->lock);
        shared->over = true;
    }
    shared->changed.notify_all();
    giveUp.join();
    return destroyed.seen;
}

class MainWindowWaits : public DataFolderFrameTest {
protected:
    MainWindowWaits() : DataFolderFrameTest("CD") {}
    wxString Folder() const { return drives.Drive('D') + "/Quendrix/"; }
    wxString Year(const wxString& label) const { return Folder() + "Quendrix" + label + ".db"; }

    // The title of the Year menu, at the left end of the menu bar.
    static wxPoint YearMenuTitle(Accounts* f) {
        return f->MenuBar->ClientToScreen(wxPoint(20, f->MenuBar->GetSize().y / 2));
    }

    // Runs the main window's command `id` from its event loop, as a choice in its menu does, while
    // another program holds `lock` on a file the command needs. The first time the box titled
    // `title` is drawn, the user clicks the Year menu's title and asks the window to close; once the
    // box has said it closes after the work, the lock goes. The report is answered with its OK, and
    // nothing else is done: the window is to close of itself.
    template <class Lock>
    void CloseAskedDuringTheBox(Accounts* f, int id, const wxString& title, std::unique_ptr<Lock> lock) {
        ASSERT_TRUE(lock->Holds());
        const wxPoint menuTitle = YearMenuTitle(f);
        ASSERT_TRUE(MovePointerTo(menuTitle));
        WhatIsDrawn drawn;
        bool sent = false;
        wxString titleDrawn;
        drawn.onBoxDrawn = [&](Information& box) {
            if (!lock) return;
            titleDrawn = box.GetTitle();
            if (titleDrawn != title) return;
            if (!sent) {
                sent = ClickThroughServer(menuTitle) && RequestCloseThroughServer(f);
            } else if (box.Notice->IsShown()) {
                waitingSaid = box.Waiting->IsShown() ? box.Waiting->GetLabel() : wxString();
                lock.reset();
            }
        };
        ReportAnswered report;
        f->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, id));
        const bool closed = RunLoopUntilDestroyed(f, 20000);
        drawn.onBoxDrawn = nullptr;
        EXPECT_TRUE(sent) << "no box titled " << title << " was drawn; last drawn: " << titleDrawn;
        EXPECT_EQ(lock, nullptr) << "the box never said the program closes after the work";
        EXPECT_TRUE(report.clicked) << "no report was answered";
        EXPECT_TRUE(closed) << "the window did not close after the report: " << report.text;
        EXPECT_EQ(drawn.menusOpened, 0) << "the click made on the menu bar during the work opened a menu";
        reported = report.text;
    }

    wxString reported;
    wxString waitingSaid; // what the box said the work waited for, the lock still held
};

// The open year holds rows dated in the next one, which the Update moves there: the statement is
// then shown again, as work of its own after the report.
TEST_F(MainWindowWaits, AnUpdateKeptWaitingShowsTheBoxAndACloseAskedThenRunsOnceTheReportIsAnswered) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    MakeYearFile(Year("2025"), "Quendrix");
    {
        wxSQLite3Database year;
        year.Open(Year("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        year.ExecuteUpdate(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
            "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, Tier, "
            "DebitCredit, Montant, Categorie, Note, Nature, NumGrandLivre, NoteDetail) SELECT 1000 + i, "
            "'Compte courant', '2025-01-' || printf('%02d', i % 28 + 1), '', 'Check', 'Garage', 'D', 100 + i, "
            "'Food', '', '', '', '' FROM n");
    }
    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    CloseAskedDuringTheBox(f, frameid::NewYearUpdate, "Updating the base of year 2025",
                           std::make_unique<OtherProgramExclusiveLock>(Year("2025")));
    EXPECT_TRUE(reported.Contains("2025")) << reported;
    // The update works on the open year with the next one attached: both are named.
    EXPECT_EQ(waitingSaid, "Waiting for the files 'Quendrix2024.db', 'Quendrix2025.db': another program is "
                           "using one of them.");
    wxSQLite3Database next;
    next.Open(Year("2025"), wxEmptyString, WXSQLITE_OPEN_READONLY);
    // Rows dated after the opening's cut-off wait as pending ones: moved either way.
    EXPECT_EQ(next.ExecuteScalar("SELECT (SELECT COUNT(*) FROM Mouvements) + (SELECT COUNT(*) FROM "
                                 "MouvementsEnAttente)"),
              300)
        << reported;
}

TEST_F(MainWindowWaits, ACreationKeptWaitingShowsTheBoxAndACloseAskedThenRunsOnceTheReportIsAnswered) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    CloseAskedDuringTheBox(f, frameid::NewYearCreation, "Creating the base of year 2025",
                           std::make_unique<OtherProgramLock>(Folder() + "Quendrix.db"));
    EXPECT_TRUE(reported.Contains("Quendrix2025.db")) << reported;
    EXPECT_TRUE(wxFileExists(Year("2025")));
}

// The query over every year, the open year under another program's exclusive lock: its OK, clicked
// as a user clicks it, brings the box up while the threads wait for the year; the lock goes once the
// box is drawn, and the rows of both years are listed.
TEST_F(MainWindowWaits, TheQuerysOkKeptWaitingShowsTheBox) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    MakeYearFile(Year("2023"), "Quendrix");
    {
        wxSQLite3Database year;
        year.Open(Year("2023"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddCashAccount(year, "Compte courant", "Checking", 0);
    }
    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    std::unique_ptr<OtherProgramExclusiveLock> lock;
    WhatIsDrawn drawn;
    wxString titleDrawn;
    Interro* shown = nullptr;
    bool overTheQuery = false;
    drawn.onBoxDrawn = [&](Information& box) {
        titleDrawn = box.GetTitle();
        if (lock && titleDrawn == "Reading the transactions asked for") {
            overTheQuery = shown && StackedAbove(&box, shown);
            lock.reset();
        }
    };
    bool clicked = false, listed = false;
    WhenShown<Interro> query([&](Interro& d) {
        shown = &d;
        ASSERT_TRUE(PumpUntil([&d] { return d.IsSetUp(); }));
        auto* all = dynamic_cast<wxRadioButton*>(d.FindWindow(Interro::ID_ALL_YEARS));
        ASSERT_NE(all, nullptr);
        all->SetValue(true);
        wxCommandEvent chosen(wxEVT_RADIOBUTTON, Interro::ID_ALL_YEARS);
        chosen.SetEventObject(all);
        all->GetEventHandler()->ProcessEvent(chosen);
        ASSERT_TRUE(PumpPending());
        auto* ok = dynamic_cast<wxButton*>(d.FindWindow(wxID_OK));
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(PumpUntil([ok] { return ok->IsShownOnScreen() && IsMapped(wxGetTopLevelParent(ok)); }));
        lock = std::make_unique<OtherProgramExclusiveLock>(Year("2024"));
        ASSERT_TRUE(lock->Holds());
        const wxRect button = ok->GetScreenRect();
        clicked = ClickThroughServer(button.GetPosition() + button.GetSize() / 2);
        listed = PumpUntil([&d] { return d.Results()->Count() > 0; });
        d.EndModal(wxID_CANCEL);
    });
    wxCommandEvent pressed(wxEVT_BUTTON, frameid::QueryButton);
    pressed.SetEventObject(f->QueryButton);
    f->ProcessWindowEvent(pressed);
    ASSERT_TRUE(query.Shown());
    EXPECT_TRUE(clicked);
    EXPECT_EQ(lock, nullptr) << "the box was not drawn while the query waited; last drawn: " << titleDrawn;
    EXPECT_TRUE(overTheQuery) << "the box was drawn behind the query's window";
    EXPECT_TRUE(listed) << "the query listed nothing";
}

// The validation of the reconciled rows writes the year another program is reading (a backup
// copying it): the box comes up with the validation's title and the files waited for while the
// commit waits; once it is drawn the reader ends, and every row is validated.
TEST_F(MainWindowWaits, AValidationKeptWaitingShowsTheBox) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    {
        wxSQLite3Database year;
        year.Open(Year("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        year.ExecuteUpdate("UPDATE Mouvements SET Rapprochement = 'r'");
    }
    Accounts* f = StartFrame();
    ASSERT_TRUE(f->ValidateReconButton->IsEnabled());
    auto lock = std::make_unique<OtherProgramReadLock>(Year("2024"));
    ASSERT_TRUE(lock->Holds());
    WhatIsDrawn drawn;
    wxString titleDrawn, waitingSaid;
    drawn.onBoxDrawn = [&](Information& box) {
        titleDrawn = box.GetTitle();
        if (!lock || titleDrawn != "Validating the reconciliation") return;
        waitingSaid = box.Waiting->IsShown() ? box.Waiting->GetLabel() : wxString();
        lock.reset();
    };
    MessagesAnswered said;
    f->ValidateReconciliation(true);
    drawn.onBoxDrawn = nullptr;
    EXPECT_EQ(lock, nullptr) << "the box was not drawn while the validation waited; last drawn: " << titleDrawn;
    EXPECT_EQ(waitingSaid, "Waiting for the file 'Quendrix2024.db': another program is using it.");
    wxSQLite3Database year;
    year.Open(Year("2024"), wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(year.ExecuteScalar("SELECT COUNT(*) FROM Mouvements WHERE Rapprochement <> 'R'"), 0);
    for (const wxString& message : said.messages)
        EXPECT_FALSE(message.Contains("failed")) << message;
}

// A third party renamed in the manager is renamed in every year: another program reading last year
// keeps that year's change waiting. Modify, clicked as a user clicks it, brings the box up over the
// manager; once it is drawn the reader ends, and both years hold the new name.
TEST_F(MainWindowWaits, ARenameAcrossTheYearsKeptWaitingShowsTheBox) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    MakeYearFile(Year("2023"), "Quendrix");
    for (const char* label : {"2023", "2024"}) {
        wxSQLite3Database year;
        year.Open(Year(label), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        year.ExecuteUpdate("INSERT INTO Tiers (Tier, InfoDivers, NCarte) VALUES ('Banque', '', '')");
    }
    Accounts* f = StartFrame();
    std::unique_ptr<OtherProgramReadLock> lock;
    WhatIsDrawn drawn;
    wxString titleDrawn;
    drawn.onBoxDrawn = [&](Information& box) {
        titleDrawn = box.GetTitle();
        if (lock && titleDrawn == "Changing the name in every year") lock.reset();
    };
    bool clicked = false, changed = false;
    WhenShown<GestionTiers> manager([&](GestionTiers& d) {
        ReferenceList* list = d.List();
        for (long row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row) == "Banque") d.RightClickRow(row);
        d.NameField()->SetValue("Banque Azur");
        wxButton* modify = d.ModifyButton();
        ASSERT_TRUE(PumpUntil([modify] { return modify->IsEnabled() && modify->IsShownOnScreen(); }));
        lock = std::make_unique<OtherProgramReadLock>(Year("2023"));
        ASSERT_TRUE(lock->Holds());
        const wxRect button = modify->GetScreenRect();
        clicked = ClickThroughServer(button.GetPosition() + button.GetSize() / 2);
        changed = PumpUntil([&d] { return d.DTX.Changed; });
        d.EndModal(wxID_OK);
    });
    ChooseMenuCommand(f, frameid::ThirdParties);
    ASSERT_TRUE(manager.Shown());
    EXPECT_TRUE(clicked);
    EXPECT_EQ(lock, nullptr) << "the box was not drawn while the rename waited; last drawn: " << titleDrawn;
    EXPECT_TRUE(changed) << "the rename was not stored";
    for (const char* label : {"2023", "2024"}) {
        wxSQLite3Database year;
        year.Open(Year(label), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(year.ExecuteScalar("SELECT COUNT(*) FROM Tiers WHERE Tier = 'Banque Azur'"), 1) << label;
    }
}

// A transaction modified in the dialog opened from the statement, while another program reads the
// year (a backup copying it): OK, clicked as a user clicks it, keeps its commit waiting for the
// reader. When the row has pending copies, the question about them comes in the middle of the write:
// it is answered with a click on Yes, and the box is never up while it is on the screen. The box
// titled for the recording then comes up over the main window with the file's name; once it is
// drawn waiting for the year the reader ends, and the row (with its copies, on Yes) holds the new
// amount.
class TransactionOkKeptWaiting : public MainWindowWaits, public ::testing::WithParamInterface<bool> {};

TEST_P(TransactionOkKeptWaiting, ShowsTheBoxNeverOverAQuestion) {
    const bool withCopy = GetParam();
    MakeReadyBase(Folder(), "Quendrix", "2024");
    if (withCopy) {
        wxSQLite3Database year;
        year.Open(Year("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddMovement(year, "MouvementsEnAttente", 2, "Compte courant", "2024-07-02",
                                       "Boulangerie", "D");
        // So many copies that finding them takes longer than the box's delay: the box is up when the
        // question comes, unless it goes before it.
        year.ExecuteUpdate(
            "WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 150000) "
            "INSERT INTO MouvementsEnAttente (Ordinal, Compte, DateOperation, DateComptabilisation, "
            "Instrument, Tier, DebitCredit, Montant, Categorie, Note, Nature, NumGrandLivre, NoteDetail) "
            "SELECT i, 'Compte courant', '2024-07-02', '2024-07-02', 'Check', 'Boulangerie', 'D', '1000', "
            "'Food', '', '', '0', '' FROM n");
    }
    Accounts* f = StartFrame();
    const long line = f->Statement().FindOrdinal(1);
    ASSERT_GE(line, 0);

    std::unique_ptr<OtherProgramReadLock> lock;
    WhatIsDrawn drawn;
    ModalWindowsShown modals;
    wxString titleDrawn, waitingSaid;
    bool drawnOverAQuestion = false;
    drawn.onBoxDrawn = [&](Information& box) {
        titleDrawn = box.GetTitle();
        if (dynamic_cast<wxMessageDialog*>(modals.current)) drawnOverAQuestion = true;
        // The box may come up while the copies are changed, before the commit waits.
        if (!lock || titleDrawn != "Recording the transaction" || !box.Waiting->IsShown()) return;
        waitingSaid = box.Waiting->GetLabel();
        lock.reset();
    };
    // The question about the pending copies, answered Yes on the screen; whether the box was up then.
    wxString asked;
    bool answered = false, boxUnderTheQuestion = false;
    wxTimer answer;
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        auto* question = dynamic_cast<wxMessageDialog*>(modals.current);
        if (!question || !IsMapped(question) || !asked.empty()) return;
        asked = question->GetMessage();
        boxUnderTheQuestion = f->PleaseWait && f->PleaseWait->IsShown();
        answered = ClickMessageBoxOk(question, -8);
    });
    answer.Start(20);

    bool clicked = false, ended = false;
    WhenShown<MouvementCC> entry([&](MouvementCC& d) {
        ASSERT_TRUE(PumpUntil([&d] { return d.SetUpDone(); }));
        d.AmountText->SetValue("12,50");
        wxButton* ok = d.OkButton;
        ASSERT_TRUE(PumpUntil(
            [ok] { return ok->IsEnabled() && ok->IsShownOnScreen() && IsMapped(wxGetTopLevelParent(ok)); }));
        const wxRect button = ok->GetScreenRect();
        clicked = ClickThroughServer(button.GetPosition() + button.GetSize() / 2);
        ended = PumpUntil([&d] { return !d.IsModal(); }, 20000);
    });
    // Taken before the dialog holds its write lock: a process made then would share this one's.
    lock = std::make_unique<OtherProgramReadLock>(Year("2024"));
    ASSERT_TRUE(lock->Holds());
    f->OpenCashTransactionForRow(line);
    answer.Stop();
    drawn.onBoxDrawn = nullptr;
    ASSERT_TRUE(entry.Shown());
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(ended) << "the dialog stayed open after OK";
    if (withCopy) {
        EXPECT_EQ(asked, "Apply to pending transactions?");
        EXPECT_TRUE(answered) << "the question was not answered on the screen";
    } else {
        EXPECT_TRUE(asked.empty()) << asked;
    }
    EXPECT_FALSE(boxUnderTheQuestion) << "the box was up while the question was asked";
    EXPECT_FALSE(drawnOverAQuestion) << "the box was drawn while the question was on the screen";
    EXPECT_EQ(lock, nullptr) << "the box was not drawn while OK waited; last drawn: " << titleDrawn;
    EXPECT_EQ(waitingSaid, "Waiting for the file 'Quendrix2024.db': another program is using it.");
    wxSQLite3Database year;
    year.Open(Year("2024"), wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(year.ExecuteScalar("SELECT Montant FROM Mouvements WHERE Ordinal = 1"), 1250);
    if (withCopy) {
        EXPECT_EQ(year.ExecuteScalar("SELECT COUNT(*) FROM MouvementsEnAttente WHERE Montant <> 1250"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindowWaits, TransactionOkKeptWaiting, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithPendingCopies") : std::string("Plain");
                         });

} // namespace
