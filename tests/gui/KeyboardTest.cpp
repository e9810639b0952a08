// The program used with the keyboard alone: every window the code opens is shown for real and only
// keys reach it (typed through the X server, to whichever control has the focus), then what the
// keys did is read back from the files and the windows.
#include "mainframe/gui/Accounts.h"

#include "common/gui/TransactionList.h"
#include "datastore/Startup.h"
#include "datastore/gui/ChoixDisque.h"
#include "datastore/gui/ProgramWindow.h"
#include "common/gui/ScreenMetrics.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "accounts/gui/Composites.h"
#include "accounts/gui/RevizizIrodazu.h"
#include "entry/gui/MouvementCC.h"
#include "pending/gui/DetailDesOperations.h"
#include "pending/gui/Repetition.h"
#include "reports/gui/Report.h"
#include "mainframe/FrameIds.h"
#include "reference/gui/Categories.h"
#include "tests/support/DataFolderFixture.h"
#include <wx/stattext.h>
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/LayoutCheck.h"
#include "tests/support/gui/ListPopup.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ServerInput.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WxTesting.h"

#include <deque>
#include <functional>
#include <map>
#include <wx/combobox.h>
#include <wx/gbsizer.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/translation.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

namespace {

// The longest a key's effect may take to show on a loaded machine.
constexpr int kKeyArrives = 10000;

// Keys as a user types them, through the X server, which delivers them in order. The caller waits
// for what the key does (the focus moves, the field shows the text, the window goes).
void Key(int key, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator keys;
    keys.Char(key, modifiers);
}

void Type(const wxString& text) {
    wxUIActionSimulator keys;
    keys.Text(text.utf8_str());
}

// Types into the field with the focus and waits until the field shows the text (letter case aside:
// some fields capitalise what they get).
::testing::AssertionResult TypeIntoFocus(const wxString& text) {
    wxWindow* focus = wxWindow::FindFocus();
    auto* entry = dynamic_cast<wxTextEntry*>(focus);
    if (!entry)
        return ::testing::AssertionFailure()
               << "no text field has the focus: " << (focus ? DescribeWindow(focus).utf8_string() : "nothing");
    int changes = 0;
    auto count = [&changes](wxCommandEvent& event) {
        ++changes;
        event.Skip();
    };
    focus->Bind(wxEVT_TEXT, count);
    Type(text);
    const bool shown = PumpUntil([&] { return changes > 0 && entry->GetValue().Lower().Contains(text.Lower()); },
                                 kKeyArrives);
    focus->Unbind(wxEVT_TEXT, count);
    if (shown) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the field shows '" << entry->GetValue().utf8_string()
                                         << "', not the typed '" << text.utf8_string() << "'";
}

// In the account dialog, the type taken by the arrows in its list, which holds the focus (where no
// control has it yet as the window opens, the first arrow brings it there).
::testing::AssertionResult ChooseAccountTypeByArrows(wxDialog* dialog, const wxString& wanted) {
    auto* type = wxDynamicCast(dialog->FindWindow(10175), wxComboBox);
    if (!type) return ::testing::AssertionFailure() << "no type list";
    if (!ToolkitFocusWithin(dialog)) {
        Key(WXK_DOWN);
        if (!PumpUntil([dialog] { return ToolkitFocusWithin(dialog); }, kKeyArrives))
            return ::testing::AssertionFailure() << "the arrow moved no focus";
    }
    if (!ToolkitFocusWithin(type)) return ::testing::AssertionFailure() << "the type list does not have the focus";
    for (int i = 0; i < 6 && type->GetValue() != wanted; ++i) {
        const wxString before = type->GetValue();
        Key(WXK_DOWN);
        if (!PumpUntil([&] { return type->GetValue() != before; }, kKeyArrives))
            return ::testing::AssertionFailure() << "the arrow left the type at " << before.utf8_string();
    }
    if (type->GetValue() != wanted)
        return ::testing::AssertionFailure() << "the arrows stopped at " << type->GetValue().utf8_string();
    return ::testing::AssertionSuccess();
}

// In the account dialog, an arrow at a time through the type list, each seen to move the list and
// to leave the keys there, until it shows `wanted`.
::testing::AssertionResult ArrowTypeTo(wxDialog* d, int key, const wxString& wanted) {
    auto* type = wxDynamicCast(d->FindWindow(10175), wxComboBox);
    if (!type) return ::testing::AssertionFailure() << "no type list";
    for (int i = 0; i < 10 && type->GetValue() != wanted; ++i) {
        const wxString before = type->GetValue();
        Key(key);
        if (!PumpUntil([&] { return type->GetValue() != before; }, kKeyArrives))
            return ::testing::AssertionFailure() << "the arrow left the type at " << before.utf8_string();
        if (!ToolkitFocusWithin(type))
            return ::testing::AssertionFailure()
                   << "the keys left the type list at " << type->GetValue().utf8_string();
    }
    if (type->GetValue() != wanted)
        return ::testing::AssertionFailure() << "the arrows stopped at " << type->GetValue().utf8_string();
    return ::testing::AssertionSuccess();
}

// A key that ends the dialog: waits until the dialog is gone from the screen.
::testing::AssertionResult KeyEnds(wxDialog* dialog, int key) {
    Key(key);
    if (PumpUntil([dialog] { return !dialog->IsShown(); }, kKeyArrives)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the dialog is still shown";
}

// Tab, as often as needed, until the control with this id has the focus. A whole round of the
// dialog that never reaches it fails, naming the controls Tab went through.
::testing::AssertionResult TabTo(wxWindow* dialog, int id, int most = 40) {
    wxString path;
    for (int i = 0; i < most; ++i) {
        wxWindow* focus = wxWindow::FindFocus();
        for (wxWindow* w = focus; w && w != dialog; w = w->GetParent())
            if (w->GetId() == id) return ::testing::AssertionSuccess();
        path +=
            (focus ? DescribeWindow(focus) + wxString::Format(" #%d", focus->GetId()) : wxString("nothing")) +
            "\n";
        Key(WXK_TAB);
        // The next look (and any key typed after) waits for the focus to have moved.
        if (!PumpUntil([focus] { return wxWindow::FindFocus() != focus; }, kKeyArrives))
            return ::testing::AssertionFailure() << "Tab did not move the focus from:\n" << path.utf8_string();
    }
    return ::testing::AssertionFailure() << "Tab never reached #" << id << "; it went through:\n"
                                         << path.utf8_string();
}

// The groups dialog, seen to be one and left by Escape; `opened` says it came.
std::function<void(wxDialog*)> GroupsLeftByEscape(bool& opened, const wxString& picture = wxString()) {
    return [&opened, picture](wxDialog* d) {
        opened = dynamic_cast<Composites*>(d) != nullptr;
        EXPECT_TRUE(opened) << DescribeWindow(d).utf8_string();
        if (!picture.empty()) SaveScreenshotIfAsked(picture);
        EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
    };
}

// The account list of Management > Accounts: Tab to Add and Space, then, once the account dialog's
// steps set `done`, Escape.
std::function<void(wxDialog*)> AddThenLeave(const bool& done) {
    return [&done](wxDialog* d) {
        ASSERT_TRUE(TabTo(d, RevizizIrodazu::ID_ADD));
        Key(WXK_SPACE);
        EXPECT_TRUE(PumpUntil([&done] { return done; }, kKeyArrives)) << "Add opened no account";
        EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
    };
}

// Every modal window is shown for real, in the order the steps expect them; each step runs inside
// the window's own modal loop and may only press keys. A window no step expects fails the case by
// name and is not shown. A step that leaves its dialog open fails by the step's name and the dialog
// is ended (a message box of the toolkit cannot be ended from here: the suite's time-out stops it).
class KeysOnly : public wxModalDialogHook {
public:
    using Step = std::function<void(wxDialog*)>;
    KeysOnly() { Register(); }
    ~KeysOnly() override {
        Unregister();
        EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " windows expected never appeared, first: "
                                     << m_steps.front().first.utf8_string();
    }
    KeysOnly& Then(const wxString& what, Step step) {
        m_steps.emplace_back(what, std::move(step));
        return *this;
    }
    // A message box: its text checked, Return accepts it.
    KeysOnly& ThenMessage(const wxString& text) {
        return Then("message " + text, [text](wxDialog* d) {
            auto* box = dynamic_cast<wxMessageDialog*>(d);
            EXPECT_TRUE(box) << DescribeWindow(d).utf8_string();
            if (box) {
                EXPECT_EQ(box->GetMessage(), text);
            }
            Key(WXK_RETURN);
        });
    }

protected:
    int Enter(wxDialog* dialog) override {
        if (m_steps.empty()) {
            ADD_FAILURE() << "unexpected window: " << DescribeWindow(dialog).utf8_string()
                          << (dynamic_cast<wxMessageDialog*>(dialog)
                                  ? " " + static_cast<wxMessageDialog*>(dialog)->GetMessage().utf8_string()
                                  : std::string());
            return wxID_CANCEL;
        }
        auto [what, step] = m_steps.front();
        m_steps.pop_front();
        wxWeakRef<wxDialog> shown(dialog);
        // The step runs inside the window's modal loop, once the window is on the screen. The
        // message boxes run the toolkit's own loop, which still serves the program's timers: the
        // timer looks at each turn of the loop whether the window is mapped yet.
        auto* timer = new wxTimer;
        auto* since = new wxStopWatch;
        timer->Bind(wxEVT_TIMER, [timer, since, shown, what = what, step = step](wxTimerEvent&) {
            if (shown && !IsMapped(shown.get()) && since->Time() < kKeyArrives) return;
            timer->Stop();
            EXPECT_TRUE(!shown || IsMapped(shown.get())) << what.utf8_string() << ": the window never appeared";
            if (shown) {
                shown->Raise();
                // Keys typed before the window holds the focus would go elsewhere.
                EXPECT_TRUE(PumpUntil(
                    [shown] { return !shown || HasKeyboardFocus(shown.get()); },
                    kKeyArrives))
                    << what.utf8_string() << ": the window never got the keyboard focus";
                if (shown) step(shown.get());
            }
            // A dialog the keys left open is ended, and the case fails by the step's name.
            PumpUntil([shown] { return !shown || !shown->IsShown(); }, kKeyArrives);
            if (shown && shown->IsModal() && !dynamic_cast<wxMessageDialog*>(shown.get())) {
                ADD_FAILURE() << what.utf8_string() << ": the keys left the window open";
                shown->EndModal(wxID_CANCEL);
            }
            wxTheApp->CallAfter([timer, since] {
                delete timer;
                delete since;
            });
        });
        timer->Start(10);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<std::pair<wxString, Step>> m_steps;
};

wxString QueryText(const wxString& file, const char* sql) {
    wxSQLite3Database db;
    db.Open(file, wxEmptyString, WXSQLITE_OPEN_READONLY);
    return db.ExecuteQuery(sql).GetAsString(0);
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    void TearDown() override {
        if (Accounts* f = frame.get()) f->Destroy();
        EXPECT_TRUE(PumpUntil([this] { return !frame.get(); }, kKeyArrives)) << "the frame was not deleted";
        unsetenv("LC_ALL");
    }

    // The frame shown on 15 June 2024, its start-up sequence not run yet.
    Accounts* ShowFrame() {
        auto* f = new Accounts(wxString(), wxSize(800, 500));
        frame = f;
        f->StartupTimer.Stop();
        f->ProgramFolder = wxString(QX_BUILD_DIR) + "/";
        f->TodayIso = "2024-06-15";
        f->CurrentYearText = "2024";
        f->TodayYear = 2024;
        f->TodayMonth = 6;
        f->TodayDay = 15;
        f->Show();
        EXPECT_TRUE(PumpUntil([f] { return f->IsShownOnScreen(); }, kKeyArrives));
        return f;
    }

    wxString Folder() const { return drives.Drive('D') + "/Quendrix/"; }

    // The program's window as the application shows it, on 15 June 2024, its start-up sequence not
    // run yet.
    Accounts* ShowProgramWindowOnDay() {
        Accounts* f = ShowProgramWindow();
        frame = f;
        f->StartupTimer.Stop();
        f->ProgramFolder = wxString(QX_BUILD_DIR) + "/";
        SetFrameToday(*f, "2024-06-15");
        EXPECT_TRUE(PumpUntil([f] { return f->MainSizer != nullptr && f->IsShownOnScreen(); }, kKeyArrives));
        return f;
    }

    // A first start's windows up to its account dialog answered by keys: drive D, each message and
    // the fiscal year by `accept`.
    static KeysOnly& FirstStartUpToTheAccount(KeysOnly& keys, const KeysOnly::Step& accept) {
        return keys
            .Then("drive chooser",
                  [](wxDialog*) {
                      Key(WXK_DOWN);
                      Key(WXK_RETURN);
                  })
            .Then("folder message", accept)
            .Then("hints", accept)
            .Then("fiscal year", accept)
            .Then("first account message", accept);
    }

    // A first start whose account dialog `account` leads to the groups dialog, which Escape leaves
    // (`groupsOpened` says it came, `picture` names its screenshot), ending the account dialog: the
    // start ends on the message that the book has no account.
    static void FirstStartLeftInTheGroups(KeysOnly& keys, const KeysOnly::Step& account, bool& groupsOpened,
                                          const wxString& picture = wxString()) {
        FirstStartUpToTheAccount(keys, [](wxDialog*) { Key(WXK_RETURN); })
            .Then("account", account)
            .Then("groups", GroupsLeftByEscape(groupsOpened, picture))
            .ThenMessage(
                "Without an account, it is impossible to use this application.\n\nTo add an account, "
                "use menu entry 'Management/Accounts (Add)'");
    }

    // A first start's windows answered by keys: drive D, each message by `accept`, and a checking
    // account of that name; `beforeOk` runs as the account dialog is about to be accepted.
    static void FirstStartByKeys(KeysOnly& keys, const KeysOnly::Step& accept, const char* account,
                                 const std::function<void()>& beforeOk = {}) {
        FirstStartUpToTheAccount(keys, accept)
            .Then("account", [account, beforeOk](wxDialog* d) {
                ASSERT_TRUE(ChooseAccountTypeByArrows(d, wxGetTranslation("Checking")));
                for (auto [id, text] : {std::pair<int, const char*>{10176, account},
                                        {10182, "100"},
                                        {10184, "0"},
                                        {10187, "1"},
                                        {10189, "1"},
                                        {10194, "Banque"}}) {
                    ASSERT_TRUE(TabTo(d, id)) << id;
                    ASSERT_TRUE(TypeIntoFocus(text)) << id;
                }
                if (beforeOk) beforeOk();
                Key(WXK_RETURN);
            });
    }

    // The program as it starts on a ready base, in the language of the environment; `more` adds to
    // the year before the start.
    Accounts* StartOnBase(const char* locale, const wxString& baseName,
                          const std::function<void(wxSQLite3Database& year)>& more = {}) {
        setenv("LC_ALL", locale, 1);
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
        MakeReadyBase(drives.Drive('D') + "/" + baseName + "/", baseName, "2024");
        if (more) {
            wxSQLite3Database year;
            year.Open(drives.Drive('D') + "/" + baseName + "/" + baseName + "2024.db", wxEmptyString,
                      WXSQLITE_OPEN_READWRITE);
            more(year);
        }
        Accounts* f = ShowFrame();
        f->RunStartupSequence();
        // Its first statement is shown.
        EXPECT_TRUE(PumpUntil([f] { return f->StatementList && f->StatementList->IsShownOnScreen(); }, kKeyArrives));
        return f;
    }

    // Real Tabs from where the main window has the focus until its statement list holds the keys.
    static ::testing::AssertionResult TabToStatement(Accounts* f) {
        if (!PumpUntil([f] { return ReadyForKeys(f); }, kKeyArrives))
            return ::testing::AssertionFailure() << "the main window does not take the keys";
        if (::testing::AssertionResult tabbed = TabTo(f, frameid::StatementList); !tabbed) return tabbed;
        if (!PumpUntil([f] { return ToolkitFocusWithin(f->StatementList); }, kKeyArrives))
            return ::testing::AssertionFailure() << "the statement list never held the keys";
        return ::testing::AssertionSuccess();
    }

    // The statement's line of a transaction number, or -1.
    static long LineOf(TransactionListCtrl* list, const wxString& ordinal) {
        for (long line = 0; line < list->GetItemCount(); ++line)
            if (list->GetLineKind(line) == LineKind::Transaction && list->GetCell(line, 0) == ordinal) return line;
        return -1;
    }

    // The statement from where the opening leaves the focus: Tab reaches the list and the first Down
    // chooses the first row. Return opens the row's dialog; after its OK the row is still chosen, so
    // that Return opens it again.
    void FirstDownThenReturnTwice(int rows) {
        Accounts* f = StartOnBase("C", "Quendrix", [rows](wxSQLite3Database& year) {
            for (int n = 2; n <= rows; ++n)
                DataFolderFixture::AddMovement(year, "Mouvements", n, "Compte courant",
                                               wxString::Format("2024-02-%02d", n), "Epicerie", "D");
        });
        ASSERT_EQ(f->DisplayedAccount, "Compte courant");
        TransactionListCtrl* list = f->StatementList;
        ASSERT_TRUE(TabToStatement(f));
        ASSERT_EQ(list->GetSelectedItemCount(), 0);
        Key(WXK_DOWN);
        ASSERT_TRUE(PumpUntil([list] { return list->GetSelectedItemCount() > 0; }, kKeyArrives))
            << "Down chose no row";
        const long chosen = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        EXPECT_EQ(chosen, 0) << "Down chose the row of " << list->GetCell(chosen, 1).utf8_string() << ", not the first";
        EXPECT_EQ(list->GetSelectedItemCount(), 1);
        ASSERT_EQ(list->GetCell(0, 0), "1") << "the first row is the transaction of 2 January";

        int opened = 0;
        KeysOnly keys;
        keys.Then("the row's dialog",
                  [&opened](wxDialog* d) {
                      ++opened;
                      auto* entry = dynamic_cast<MouvementCC*>(d);
                      ASSERT_TRUE(entry) << DescribeWindow(d).utf8_string();
                      // Return presses OK once the row is shown in the dialog.
                      ASSERT_TRUE(PumpUntil([entry] { return entry->SetUpDone(); }, kKeyArrives));
                      EXPECT_TRUE(KeyEnds(d, WXK_RETURN));
                      EXPECT_EQ(d->GetReturnCode(), MouvementCC::kResultOk);
                  })
            .Then("the row's dialog again", [&opened](wxDialog* d) {
                ++opened;
                EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
            });
        Key(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([&opened] { return opened == 1; }, kKeyArrives)) << "Return opened nothing";
        const long line = LineOf(list, "1");
        ASSERT_GE(line, 0);
        EXPECT_TRUE(PumpUntil([list, line] { return list->GetItemState(line, wxLIST_STATE_SELECTED) != 0; },
                              kKeyArrives))
            << "after OK the row is no longer chosen";
        EXPECT_TRUE(ToolkitFocusWithin(list)) << "the list lost the focus";
        Key(WXK_RETURN);
        EXPECT_TRUE(PumpUntil([&opened] { return opened == 2; }, kKeyArrives)) << "the second Return opened nothing";
    }

    TempDataFolder drives{"CDEZ"};
    wxWeakRef<Accounts> frame;
};

// A share account without rows brought to the smallest General size by its "-" button, as the user
// does, then Preferences shown for real and left with Escape, and the "No transactions" message
// answered by Return: the header's line of the associated account is in the header's font of that
// size from the click on, as the toolkit lays it out, and keeps its size when shown again.
TEST_F(Keyboard, TheShareHeaderLineKeepsTheSmallestSizeAfterPreferencesLeftWithEscape) {
    const wxString noRows = "No transactions recorded for the period\n\n ";
    Accounts* f = StartOnBase("C", "Quendrix", [](wxSQLite3Database& year) {
        year.ExecuteUpdate(
            "INSERT INTO ComptesTitres (Compte, Type, Rank, Modifiable, Matched, CompteAssocie) "
            "VALUES ('PEA', 'Stocks', 1, 'Y', 'N', 'Compte courant')");
        year.ExecuteUpdate(
            "INSERT INTO TousLesComptes (Compte, Type, Rank, Currency) VALUES ('PEA', 'Stocks', 1, 'EUR')");
    });
    {
        KeysOnly keys;
        keys.ThenMessage(noRows);
        f->ShowChosenAccount("PEA");
    }
    ASSERT_EQ(f->DisplayedAccount, "PEA");
    // Down to the smallest size, one click at a time, each waited for on the screen.
    int& size = f->General.preferences.applicationFontSize;
    ASSERT_GT(size, 6);
    while (f->GeneralFontSmallerButton->IsEnabled()) {
        const int before = size;
        ASSERT_TRUE(PumpUntil([f] { return f->GeneralFontSmallerButton->IsShownOnScreen(); }, kKeyArrives));
        wxUIActionSimulator mouse;
        mouse.MouseMove(f->GeneralFontSmallerButton->GetScreenRect().GetPosition() +
                        f->GeneralFontSmallerButton->GetSize() / 2);
        mouse.MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return size < before; }, kKeyArrives))
            << "the click left the size at " << before;
        PumpPending();
    }
    ASSERT_EQ(size, 6);
    wxStaticText* title = f->AccountTitleText;
    // The line as the toolkit lays it out, against its text's width in the header's font.
    const auto laidOut = [f, title] {
        int inHeaderFont = 0;
        title->GetTextExtent(title->GetLabel(), &inHeaderFont, nullptr, nullptr, nullptr, &f->HeaderFont);
        title->InvalidateBestSize();
        return std::make_pair(title->GetBestSize().x, inHeaderFont);
    };
    ASSERT_EQ(f->HeaderFont.GetPointSize(), 8);
    const auto reached = laidOut();
    EXPECT_EQ(title->GetFont().GetPointSize(), 8) << "the size reached by the button";
    EXPECT_NEAR(reached.first, reached.second, 4) << "the size reached by the button";
    {
        KeysOnly keys;
        keys.Then("preferences", [](wxDialog*) { Key(WXK_ESCAPE); }).ThenMessage(noRows);
        wxCommandEvent preferences(wxEVT_MENU, frameid::Preferences);
        f->ProcessWindowEvent(preferences);
    }
    PumpPending();
    ASSERT_TRUE(title->GetLabel().StartsWith("(Associated current account")) << title->GetLabel();
    SaveScreenshotIfAsked("keyboard-share-header-size-6");
    EXPECT_EQ(title->GetFont().GetPointSize(), 8);
    // Shown again, the line keeps the size it had: it neither grows nor shrinks.
    const auto again = laidOut();
    EXPECT_NEAR(again.first, again.second, 4);
    EXPECT_EQ(again.first, reached.first) << "laid out " << reached.first << " px wide at the size reached, "
                                          << again.first << " px once shown again";
}

// The first start on a new folder and the first account, its currency typed: no click anywhere.
TEST_F(Keyboard, FirstStartAndFirstAccountWithTheKeysAlone) {
    Accounts* f = ShowFrame();
    KeysOnly keys;
    keys.Then("drive chooser",
              [](wxDialog* d) {
                  EXPECT_TRUE(dynamic_cast<ChoixDisque*>(d)) << DescribeWindow(d).utf8_string();
                  // C is offered first and chosen; the arrow takes D.
                  Key(WXK_DOWN);
                  Key(WXK_RETURN);
              })
        .ThenMessage("Annual data bases will be created in folder '" + Folder() + "'")
        .ThenMessage(FirstStartHintsText())
        .Then("fiscal year", [](wxDialog*) { Key(WXK_RETURN); })
        .ThenMessage("To use this application, at least one account must be defined.\n\nPlease use the "
                     "following dialog panel (also availbale at menu 'Management/Accounts (Add)')")
        .Then("account", [](wxDialog* d) {
            ASSERT_TRUE(ChooseAccountTypeByArrows(d, "Checking"));
            ASSERT_TRUE(TabTo(d, 10176));
            ASSERT_TRUE(TypeIntoFocus("Compte courant"));
            ASSERT_TRUE(TabTo(d, 10177)) << "the currency box";
            ASSERT_TRUE(TypeIntoFocus("chf"));
            EXPECT_EQ(wxDynamicCast(d->FindWindow(10177), wxComboBox)->GetValue(), "CHF");
            for (auto [id, text] : {std::pair<int, const char*>{10182, "100"},
                                    {10184, "0"},
                                    {10187, "1"},
                                    {10189, "1"},
                                    {10194, "Banque du Coin"}}) {
                ASSERT_TRUE(TabTo(d, id)) << id;
                ASSERT_TRUE(TypeIntoFocus(text)) << id;
            }
            SaveScreenshotIfAsked("keyboard-first-account");
            Key(WXK_RETURN);
        });
    f->RunStartupSequence();
    ASSERT_TRUE(frame.get());
    EXPECT_TRUE(PumpUntil([f] { return f->DisplayedAccount == "Compte courant"; }, kKeyArrives))
        << "the first account is shown, not '" << f->DisplayedAccount.utf8_string() << "'";
    const wxString year = Folder() + "Quendrix2024.db";
    EXPECT_EQ(
        QueryText(year,
                  "SELECT Currency || '|' || SoldeInitial || '|' || Etablissement FROM ComptesCourants"),
        "CHF|10000|Banque du Coin");
    EXPECT_EQ(QueryText(Folder() + "Quendrix.db", "SELECT COUNT(*) FROM Currencies WHERE Currency = 'CHF'"),
              "1");
}

// A first start in French on the smallest screen accepted, as the program starts: the window on
// screen first, every dialog shown for real and answered by keys. The header is whole at once (the
// search box inside the window) and laid out as a later start lays it out.
TEST_F(Keyboard, TheFirstStartInFrenchLaysTheHeaderOutAsEveryLaterStart) {
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
    SetWorkAreaOverride(wxSize(1024, 600));
    struct WorkArea {
        ~WorkArea() { SetWorkAreaOverride(wxSize()); }
    } restore;
    const auto places = [](Accounts* f) {
        std::vector<wxRect> rects;
        for (wxWindow* w : std::initializer_list<wxWindow*>{
                 f->AccountNameText, f->DateText, f->QueryButton, f->AccountsButton, f->NewTransactionButton,
                 f->BalancesHeading, f->SearchCombo, f->SearchButton, f->GeneralFontLargerButton})
            rects.push_back(w->IsShown() ? w->GetScreenRect() : wxRect());
        return rects;
    };
    const auto accept = [](wxDialog*) { Key(WXK_RETURN); };
    Accounts* f = ShowProgramWindowOnDay();
    ASSERT_TRUE(f->CatalogLoaded);
    {
        // The main window draws no frame for a moment after the account dialog closes, as on a
        // fast machine where the header is fitted before the toolkit's next frame comes: the
        // fonts the opening gave the header are not measured in yet when it is fitted.
        FramesHeldBack held(f);
        KeysOnly keys;
        FirstStartByKeys(keys, accept, "Compte joint", [&held] { ASSERT_TRUE(held.Start(500)); });
        f->RunStartupSequence();
    }
    ASSERT_TRUE(PumpUntil([f] { return f->DisplayedAccount == "Compte joint" && IsMapped(f->StatementList); },
                          kKeyArrives));
    PumpPending();
    EXPECT_EQ(f->General.preferences.applicationFontSize, 11);
    SaveScreenshotIfAsked("keyboard-first-start-fr-1024x600");
    // The search box whole: its right border inside the window.
    const wxRect search = f->SearchCombo->GetRect();
    EXPECT_LE(search.GetRight(), f->GetClientSize().x) << "the search box ends at " << search.GetRight();
    EXPECT_LE(f->HeaderSizer->CalcMin().x, f->GetClientSize().x);
    const std::vector<wxRect> first = places(f);
    f->Destroy();
    ASSERT_TRUE(PumpUntil([this] { return !frame.get(); }, kKeyArrives));

    f = ShowProgramWindowOnDay();
    {
        // The account has no transaction yet: the later start says so.
        KeysOnly keys;
        keys.Then("no transactions", accept);
        f->RunStartupSequence();
    }
    ASSERT_TRUE(PumpUntil([f] { return f->DisplayedAccount == "Compte joint" && IsMapped(f->StatementList); },
                          kKeyArrives));
    PumpPending();
    SaveScreenshotIfAsked("keyboard-restart-fr-1024x600");
    const std::vector<wxRect> later = places(f);
    ASSERT_EQ(first.size(), later.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], later[i])
            << "control " << i << " at the first start: " << first[i].x << "," << first[i].y << " "
            << first[i].width << "x" << first[i].height << ", at a later start: " << later[i].x << ","
            << later[i].y << " " << later[i].width << "x" << later[i].height;
}

// Right after the start the keys are on "New transaction": Space begins a transaction at the first
// start, at a later one that tells the account has no transaction yet, and at one with no message.
// While the opening's messages are up, the header's bank-statement box names its period, never the
// placeholder of its caption.
TEST_F(Keyboard, SpaceRightAfterTheStartBeginsATransaction) {
    const auto accept = [this](wxDialog*) {
        // The header behind the message, as the user reads it.
        if (Accounts* f = frame.get();
            f && f->BankStatementCheck && f->BankStatementCheck->IsShownOnScreen()) {
            EXPECT_FALSE(f->BankStatementCheck->GetLabel().Contains("*"))
                << f->BankStatementCheck->GetLabel();
        }
        Key(WXK_RETURN);
    };
    const auto spaceBegins = [this](const char* when) {
        SCOPED_TRACE(when);
        Accounts* f = frame.get();
        ASSERT_TRUE(
            PumpUntil([f] { return f->DisplayedAccount == "Compte courant" && IsMapped(f->StatementList); },
                      kKeyArrives));
        ASSERT_TRUE(PumpUntil([f] { return ReadyForKeys(f); }, kKeyArrives));
        wxWindow* focus = wxWindow::FindFocus();
        bool begun = false;
        {
            KeysOnly keys;
            keys.Then("transaction dialog", [&begun](wxDialog* d) {
                begun = dynamic_cast<MouvementCC*>(d) != nullptr;
                EXPECT_TRUE(begun) << DescribeWindow(d).utf8_string();
                EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
            });
            Key(WXK_SPACE);
            EXPECT_TRUE(PumpUntil([&begun] { return begun; }, kKeyArrives))
                << "Space began no transaction; the keys were on "
                << (focus ? DescribeWindow(focus).utf8_string() : std::string("nothing"));
        }
        f->Destroy();
        ASSERT_TRUE(PumpUntil([this] { return !frame.get(); }, kKeyArrives));
    };

    ShowProgramWindowOnDay();
    {
        KeysOnly keys;
        FirstStartByKeys(keys, accept, "Compte courant");
        frame->RunStartupSequence();
    }
    spaceBegins("the first start");

    ShowProgramWindowOnDay();
    {
        KeysOnly keys;
        keys.Then("no transactions", accept);
        frame->RunStartupSequence();
    }
    spaceBegins("a later start with its message");

    {
        wxSQLite3Database year;
        year.Open(Folder() + "Quendrix2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddMovement(year, "Mouvements", 1, "Compte courant", "2024-02-02", "Boulangerie",
                                       "D");
    }
    ShowProgramWindowOnDay();
    frame->RunStartupSequence();
    spaceBegins("a later start");
}

// Arrows that only move: from the first type to the last ("Consolidation") and back, the account
// dialog stays with the keys and opens no other window; Return on "Consolidation" opens the groups
// dialog, whose Escape leaves the new book without an account. The account then added through
// Management > Accounts is shown with the keys on "New transaction", as after the usual first start.
TEST_F(Keyboard, ArrowsThroughTheTypesOnlyMoveAndTheFirstAccountAddedLaterTakesTheKeys) {
    const wxString consolidation = wxGetTranslation("Consolidation");
    const auto arrowTo = &ArrowTypeTo;
    Accounts* f = ShowProgramWindowOnDay();
    bool groupsOpened = false;
    {
        KeysOnly keys;
        FirstStartLeftInTheGroups(
            keys,
            [&](wxDialog* d) {
                ASSERT_TRUE(ChooseAccountTypeByArrows(d, "Checking"));
                ASSERT_TRUE(arrowTo(d, WXK_DOWN, consolidation));
                ASSERT_TRUE(arrowTo(d, WXK_UP, "Checking"));
                ASSERT_TRUE(arrowTo(d, WXK_DOWN, consolidation));
                EXPECT_FALSE(groupsOpened) << "an arrow opened the groups dialog";
                Key(WXK_RETURN);
                EXPECT_TRUE(PumpUntil([&groupsOpened] { return groupsOpened; }, kKeyArrives))
                    << "Return on Consolidation opened nothing";
            },
            groupsOpened);
        f->RunStartupSequence();
    }
    ASSERT_TRUE(groupsOpened);
    ASSERT_TRUE(f->DisplayedAccount.empty());

    {
        bool added = false;
        KeysOnly keys;
        keys.Then("accounts management", AddThenLeave(added))
            .Then("account", [&added](wxDialog* d) {
                ASSERT_TRUE(ChooseAccountTypeByArrows(d, "Checking"));
                for (auto [id, text] : {std::pair<int, const char*>{10176, "Compte courant"},
                                        {10182, "100"},
                                        {10184, "0"},
                                        {10187, "1"},
                                        {10189, "1"},
                                        {10194, "Banque"}}) {
                    ASSERT_TRUE(TabTo(d, id)) << id;
                    ASSERT_TRUE(TypeIntoFocus(text)) << id;
                }
                added = KeyEnds(d, WXK_RETURN);
                EXPECT_TRUE(added);
            });
        wxCommandEvent command(wxEVT_MENU, frameid::AccountsManagement);
        f->ProcessWindowEvent(command);
    }
    ASSERT_TRUE(PumpUntil(
        [f] { return f->DisplayedAccount == "Compte courant" && IsMapped(f->StatementList); }, kKeyArrives));
    ASSERT_TRUE(PumpUntil([f] { return ReadyForKeys(f); }, kKeyArrives));
    wxWindow* focus = wxWindow::FindFocus();
    bool begun = false;
    KeysOnly keys;
    keys.Then("transaction dialog", [&begun](wxDialog* d) {
        begun = dynamic_cast<MouvementCC*>(d) != nullptr;
        EXPECT_TRUE(begun) << DescribeWindow(d).utf8_string();
        EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
    });
    Key(WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&begun] { return begun; }, kKeyArrives))
        << "Space began no transaction; the keys were on "
        << (focus ? DescribeWindow(focus).utf8_string() : std::string("nothing"));
}

// The type list's popup over "Consolidation", where the arrows brought the list: Escape, then a
// click outside the popup, close it on no choice, and the account dialog stays as it was; a click
// on "Consolidation" in it, the entry already shown, chooses it and opens the groups dialog, whose
// Escape ends the account dialog. At the first start in English, and in French from Management >
// Accounts > Add; keys and clicks through the display server, the popup opened by Alt+Down for
// Escape and by a click on the list for the clicks (the toolkit takes the release of the click that
// opened a popup, or of one as quick after its key, for the end of that opening).
TEST_F(Keyboard, OnlyAChoiceInTheTypeListPopupOpensTheGroupsDialog) {
    const auto popupOverConsolidation = [](wxDialog* d, const bool& groupsOpened, const wxString& picture) {
        const wxString consolidation = wxGetTranslation("Consolidation");
        auto* type = wxDynamicCast(d->FindWindow(10175), wxComboBox);
        ASSERT_TRUE(type);
        if (!ToolkitFocusWithin(d)) {
            Key(WXK_DOWN);
            ASSERT_TRUE(PumpUntil([d] { return ToolkitFocusWithin(d); }, kKeyArrives))
                << "the arrow moved no focus";
        }
        ASSERT_TRUE(ToolkitFocusWithin(type));
        ASSERT_TRUE(ArrowTypeTo(d, WXK_DOWN, consolidation));
        ASSERT_FALSE(groupsOpened) << "an arrow opened the groups dialog";
        const int last = static_cast<int>(type->GetCount()) - 1;
        const auto popupShown = [type, last] {
            return PumpUntil([type, last] { return !ListPopupEntryRect(type, last).IsEmpty(); }, kKeyArrives);
        };
        const auto closedOnNoChoice = [&](const char* how) {
            EXPECT_TRUE(PumpUntil([type] { return !ListPopupShown(type); }, kKeyArrives))
                << how << " left the popup open";
            // What the closing queued is done before anything is looked at.
            PumpPending();
            EXPECT_FALSE(groupsOpened) << how << " opened the groups dialog";
            EXPECT_TRUE(d->IsShown()) << how << " ended the account dialog";
            EXPECT_EQ(type->GetValue(), consolidation) << how;
        };
        // The list's button, at its right end.
        const auto openByClick = [&] {
            const wxRect list = type->GetScreenRect();
            return ClickThroughServer(wxPoint(list.GetRight() - 8, list.y + list.height / 2)) && popupShown();
        };

        Key(WXK_DOWN, wxMOD_ALT);
        ASSERT_TRUE(popupShown()) << "Alt+Down opened no popup";
        SaveScreenshotIfAsked(picture + "-popup");
        Key(WXK_ESCAPE);
        closedOnNoChoice("Escape");
        SaveScreenshotIfAsked(picture + "-after-escape");
        if (groupsOpened || !d->IsShown()) return;

        ASSERT_TRUE(openByClick()) << "a click on the list opened no popup";
        // The dialog's corner, away from the popup that opens under the list.
        ASSERT_TRUE(ClickThroughServer(d->ClientToScreen(wxPoint(4, 4))));
        closedOnNoChoice("a click outside the popup");
        SaveScreenshotIfAsked(picture + "-after-click-outside");
        if (groupsOpened || !d->IsShown()) return;

        ASSERT_TRUE(openByClick()) << "a click on the list opened no popup";
        const wxRect entry = ListPopupEntryRect(type, last);
        ASSERT_TRUE(ClickThroughServer(wxPoint(entry.x + entry.width / 2, entry.y + entry.height / 2)));
        EXPECT_TRUE(PumpUntil([&groupsOpened] { return groupsOpened; }, kKeyArrives))
            << "the click on Consolidation in the popup opened nothing";
    };
    Accounts* f = ShowProgramWindowOnDay();
    bool groupsOpened = false;
    {
        KeysOnly keys;
        FirstStartLeftInTheGroups(
            keys, [&](wxDialog* d) { popupOverConsolidation(d, groupsOpened, "type-popup-first-start-en"); },
            groupsOpened, "type-popup-click-on-consolidation-en");
        f->RunStartupSequence();
    }
    EXPECT_TRUE(groupsOpened);
    f->Destroy();
    ASSERT_TRUE(PumpUntil([this] { return !frame.get(); }, kKeyArrives));

    f = StartOnBase("fr_FR.UTF-8", "QuendrixFR");
    ASSERT_TRUE(f->CatalogLoaded);
    groupsOpened = false;
    bool accountEnded = false;
    {
        KeysOnly keys;
        keys.Then("accounts management", AddThenLeave(accountEnded))
            .Then("account",
                  [&](wxDialog* d) {
                      popupOverConsolidation(d, groupsOpened, "type-popup-add-fr");
                      EXPECT_TRUE(PumpUntil([d] { return !d->IsShown(); }, kKeyArrives))
                          << "the groups dialog's Escape left the account dialog open";
                      accountEnded = true;
                  })
            .Then("groups", GroupsLeftByEscape(groupsOpened, "type-popup-click-on-consolidation-fr"));
        wxCommandEvent command(wxEVT_MENU, frameid::AccountsManagement);
        f->ProcessWindowEvent(command);
    }
    EXPECT_TRUE(groupsOpened);
}

// The category manager: Return adds the typed name (its default button), Escape abandons.
TEST_F(Keyboard, TheCategoryManagerAddsOnReturnAndAbandonsOnEscape) {
    Accounts* f = StartOnBase("C", "Quendrix");
    ASSERT_FALSE(f->DisplayedAccount.empty());
    int ended = 0;
    KeysOnly keys;
    keys.Then("category manager", [&ended](wxDialog* d) {
        auto* manager = dynamic_cast<Categories*>(d);
        ASSERT_TRUE(manager) << DescribeWindow(d).utf8_string();
        ASSERT_TRUE(TabTo(d, manager->NameField()->GetId()));
        ASSERT_TRUE(TypeIntoFocus("voyages"));
        EXPECT_EQ(manager->NameField()->GetValue(), "Voyages");
        Key(WXK_RETURN);
        EXPECT_TRUE(PumpUntil([manager] { return manager->NameField()->GetValue().empty(); }))
            << "added, the field is emptied";
        EXPECT_TRUE(d->IsShown());
        EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
        ended = d->GetReturnCode();
    });
    wxCommandEvent command(wxEVT_MENU, frameid::Categories);
    f->ProcessWindowEvent(command);
    EXPECT_EQ(ended, wxID_CANCEL);
    EXPECT_EQ(QueryText(drives.Drive('D') + "/Quendrix/Quendrix2024.db",
                        "SELECT COUNT(*) FROM Categories WHERE Categorie = 'Voyages'"),
              "1");
}

// A settings dialog: a field typed, Return presses OK (its affirmative button) and the setting is
// stored.
TEST_F(Keyboard, ReturnAcceptsThePreferences) {
    Accounts* f = StartOnBase("C", "Quendrix");
    ASSERT_FALSE(f->DisplayedAccount.empty());
    int ended = 0;
    KeysOnly keys;
    keys.Then("preferences", [&ended](wxDialog* d) {
        const int cardSystem = 10426;
        ASSERT_TRUE(TabTo(d, cardSystem));
        ASSERT_TRUE(TypeIntoFocus("Paylib"));
        EXPECT_TRUE(KeyEnds(d, WXK_RETURN));
        ended = d->GetReturnCode();
    });
    wxCommandEvent command(wxEVT_MENU, frameid::Preferences);
    f->ProcessWindowEvent(command);
    EXPECT_EQ(ended, wxID_OK);
    EXPECT_EQ(
        QueryText(drives.Drive('D') + "/Quendrix/Quendrix.db", "SELECT CardPaymentSystem FROM Preferences"),
        "Paylib");
}

// The transaction dialog holds its own SQL transaction: Escape ends it as Abandon does, keeping
// nothing of what was typed.
TEST_F(Keyboard, EscapeAbandonsTheTransactionDialog) {
    Accounts* f = StartOnBase("C", "Quendrix");
    ASSERT_FALSE(f->DisplayedAccount.empty());
    const wxString year = drives.Drive('D') + "/Quendrix/Quendrix2024.db";
    const wxString rowsBefore = QueryText(year, "SELECT COUNT(*) FROM Mouvements");
    int ended = 0;
    KeysOnly keys;
    keys.Then("transaction dialog", [&ended](wxDialog* d) {
        auto* entry = dynamic_cast<MouvementCC*>(d);
        ASSERT_TRUE(entry) << DescribeWindow(d).utf8_string();
        ASSERT_TRUE(TabTo(d, entry->AmountText->GetId()));
        ASSERT_TRUE(TypeIntoFocus("12,50"));
        EXPECT_EQ(entry->AmountText->GetValue(), "12,50");
        EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
        ended = d->GetReturnCode();
    });
    f->OpenNewCashTransaction();
    EXPECT_EQ(ended, wxID_CANCEL);
    EXPECT_TRUE(f->YearDatabase->GetAutoCommit()) << "no transaction left open";
    EXPECT_EQ(QueryText(year, "SELECT COUNT(*) FROM Mouvements"), rowsBefore);
}

// Twelve nines typed at full speed into the amount: from the eighth the amount passes the largest
// the program holds, yet no window comes up while the keys arrive, and the field keeps every one,
// red, with OK grey. Return, OK's key, says why, quoting the whole text; so does Tab, leaving the
// field for the next control, where the keys then go.
TEST_F(Keyboard, AnAmountBeyondTheLargestKeepsEveryKeyAndSaysWhyAtReturnAndWhenLeft) {
    Accounts* f = StartOnBase("C", "Quendrix");
    ASSERT_FALSE(f->DisplayedAccount.empty());
    const wxString nines = "999999999999";
    const wxString said = "'" + nines + "' is beyond the largest amount the program holds: 21 474 836,47.";
    bool typed = false;
    int answered = 0;
    const auto answer = [&](wxDialog* d) {
        auto* box = dynamic_cast<wxMessageDialog*>(d);
        ASSERT_TRUE(box) << DescribeWindow(d).utf8_string();
        EXPECT_EQ(box->GetMessage(), said);
        ++answered;
        Key(WXK_RETURN);
    };
    KeysOnly keys;
    keys.Then("transaction dialog",
              [&](wxDialog* d) {
                  auto* entry = dynamic_cast<MouvementCC*>(d);
                  ASSERT_TRUE(entry) << DescribeWindow(d).utf8_string();
                  ASSERT_TRUE(PumpUntil([entry] { return entry->SetUpDone(); }, kKeyArrives));
                  wxTextCtrl* amount = entry->AmountText;
                  ASSERT_TRUE(TabTo(d, amount->GetId()));
                  // Waited for in a loop of its own, as the program's: a message box the keys brought
                  // up is then answered by its step.
                  Type(nines);
                  EXPECT_TRUE(RunEventLoopUntil([&] { return amount->GetValue() == nines; }, kKeyArrives))
                      << "the field shows '" << amount->GetValue().utf8_string() << "'";
                  EXPECT_TRUE(ToolkitFocusWithin(amount));
                  EXPECT_EQ(amount->GetBackgroundColour(), wxColour(255, 0, 0));
                  EXPECT_FALSE(entry->OkButton->IsEnabled());
                  typed = true;
                  Key(WXK_RETURN);
                  EXPECT_TRUE(RunEventLoopUntil([&] { return answered == 1 && HasKeyboardFocus(d); }, kKeyArrives))
                      << "Return said nothing";
                  EXPECT_TRUE(ToolkitFocusWithin(amount)) << "the keys left the amount after its message";
                  Key(WXK_TAB);
                  EXPECT_TRUE(RunEventLoopUntil([&] { return answered == 2 && HasKeyboardFocus(d); }, kKeyArrives))
                      << "leaving the amount said nothing";
                  EXPECT_FALSE(ToolkitFocusWithin(amount)) << "the keys did not leave the amount";
                  EXPECT_EQ(amount->GetValue(), nines);
                  EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
              })
        .Then("message at Return", answer)
        .Then("message on leaving", answer);
    f->OpenNewCashTransaction();
    EXPECT_TRUE(typed);
}

TEST_F(Keyboard, TheFirstDownChoosesTheFirstOfOneRow) {
    FirstDownThenReturnTwice(1);
}

TEST_F(Keyboard, TheFirstDownChoosesTheFirstOfSeveralRows) {
    FirstDownThenReturnTwice(3);
}

// Space marks the chosen row for the bank statement and lets the row go, as the click in "Rec"
// does; the arrows then go on from that row, not from the top of the statement.
TEST_F(Keyboard, AfterSpaceMarkedARowTheArrowsGoOnFromIt) {
    Accounts* f = StartOnBase("C", "Quendrix", [](wxSQLite3Database& year) {
        for (int n = 2; n <= 4; ++n)
            DataFolderFixture::AddMovement(year, "Mouvements", n, "Compte courant", wxString::Format("2024-02-%02d", n),
                                           "Epicerie", "D");
    });
    const wxString year = drives.Drive('D') + "/Quendrix/Quendrix2024.db";
    TransactionListCtrl* list = f->StatementList;
    ASSERT_TRUE(TabToStatement(f));
    const auto chosen = [list] { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); };
    for (long line : {0L, 1L, 2L}) {
        Key(WXK_DOWN);
        ASSERT_TRUE(PumpUntil([&] { return chosen() == line; }, kKeyArrives)) << "Down did not reach line " << line;
    }
    const wxString ordinal = list->GetCell(2, 0);
    const wxString markOf = "SELECT Rapprochement FROM Mouvements WHERE Ordinal = " + ordinal;
    const wxString before = QueryText(year, markOf.utf8_str());
    Key(WXK_SPACE);
    ASSERT_TRUE(PumpUntil([&] { return QueryText(year, markOf.utf8_str()) != before; }, kKeyArrives))
        << "Space set no mark";
    ASSERT_EQ(list->GetSelectedItemCount(), 0) << "the marked row is still chosen";
    Key(WXK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return chosen() >= 0; }, kKeyArrives)) << "Down chose no row";
    EXPECT_EQ(chosen(), 3) << "Down did not move on from the marked row to the next one";
}

// The transaction dialog opens where a user types first, the third party, for a new transaction as
// for a row; Repetition opens on its number of times.
TEST_F(Keyboard, TheDialogsOpenOnTheFieldTypedFirst) {
    Accounts* f = StartOnBase("C", "Quendrix");
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    KeysOnly keys;
    keys.Then("new transaction", [](wxDialog* d) {
        auto* entry = dynamic_cast<MouvementCC*>(d);
        ASSERT_TRUE(entry) << DescribeWindow(d).utf8_string();
        EXPECT_TRUE(ToolkitFocusWithin(entry->ThirdPartyText))
            << "the focus is on " << DescribeWindow(ToolkitFocusControl(d)).utf8_string();
        ASSERT_TRUE(PumpUntil([entry] { return entry->SetUpDone(); }, kKeyArrives));
        Type("Boul");
        EXPECT_TRUE(PumpUntil([entry] { return entry->ThirdPartyText->GetValue().StartsWith("Boul"); }, kKeyArrives))
            << "the third party shows '" << entry->ThirdPartyText->GetValue().utf8_string() << "'";
        EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
    });
    f->OpenNewCashTransaction();

    ASSERT_TRUE(TabToStatement(f));
    Key(WXK_DOWN);
    ASSERT_TRUE(PumpUntil([f] { return f->StatementList->GetSelectedItemCount() > 0; }, kKeyArrives));
    bool repeated = false;
    keys.Then("the row's dialog",
              [&repeated](wxDialog* d) {
                  auto* entry = dynamic_cast<MouvementCC*>(d);
                  ASSERT_TRUE(entry) << DescribeWindow(d).utf8_string();
                  EXPECT_TRUE(ToolkitFocusWithin(entry->ThirdPartyText))
                      << "the focus is on " << DescribeWindow(ToolkitFocusControl(d)).utf8_string();
                  ASSERT_TRUE(TabTo(d, MouvementCC::ID_REPETITION));
                  Key(WXK_SPACE);
                  EXPECT_TRUE(PumpUntil([&repeated] { return repeated; }, kKeyArrives)) << "Repetition did not open";
                  EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
              })
        .Then("repetition", [&repeated](wxDialog* d) {
            auto* repetition = dynamic_cast<Repetition*>(d);
            ASSERT_TRUE(repetition) << DescribeWindow(d).utf8_string();
            EXPECT_TRUE(ToolkitFocusWithin(repetition->NumberText))
                << "the focus is on " << DescribeWindow(ToolkitFocusControl(d)).utf8_string();
            EXPECT_TRUE(TypeIntoFocus("2"));
            EXPECT_EQ(repetition->NumberText->GetValue(), "2");
            EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
            repeated = true;
        });
    Key(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([&repeated] { return repeated; }, kKeyArrives)) << "Return opened no dialog";
}

// In the transaction dialog's category tree the arrows move through the items without choosing
// any (passing over the transfer opens no account picker); Space or Return choose the item reached.
TEST_F(Keyboard, TheCategoryTreeIsWalkedByArrowsAndChosenByReturnOrSpace) {
    Accounts* f = StartOnBase("C", "Quendrix", [](wxSQLite3Database& year) {
        year.ExecuteUpdate("INSERT INTO Categories (Categorie) VALUES ('Account to account transfer'), ('Bills'), "
                           "('Bills:Water'), ('Car'), ('Food'), ('Leisure')");
    });
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    bool walked = false;
    KeysOnly keys;
    keys.Then("the row's dialog", [&walked](wxDialog* d) {
        auto* entry = dynamic_cast<MouvementCC*>(d);
        ASSERT_TRUE(entry) << DescribeWindow(d).utf8_string();
        ASSERT_TRUE(PumpUntil([entry] { return entry->SetUpDone(); }, kKeyArrives));
        const wxString stored = entry->CategoryText->GetValue();
        ASSERT_EQ(stored, "Food");
        wxTreeCtrl* tree = entry->CategoryTree;
        ASSERT_TRUE(TabTo(d, MouvementCC::ID_TREE));
        ASSERT_TRUE(PumpUntil([tree] { return ToolkitFocusWithin(tree); }, kKeyArrives));
        const auto selected = [tree] {
            const wxTreeItemId item = tree->GetSelection();
            return item.IsOk() && item != tree->GetRootItem() ? tree->GetItemText(item) : wxString();
        };
        // From the first item down to the first one without sub-categories after the transfer,
        // choosing nothing on the way.
        bool passedTransfer = false;
        wxString reached;
        for (int press = 0; press < 30 && reached.empty(); ++press) {
            const wxString before = selected();
            Key(press == 0 ? WXK_HOME : WXK_DOWN);
            ASSERT_TRUE(PumpUntil([&] { return selected() != before; }, kKeyArrives))
                << "the key did not move from '" << before.utf8_string() << "'";
            EXPECT_EQ(entry->CategoryText->GetValue(), stored) << "moving to '" << selected().utf8_string() << "' chose it";
            const wxTreeItemId item = tree->GetSelection();
            ASSERT_TRUE(item.IsOk()) << "the key left no item reached";
            if (tree->GetItemText(item) == "Account to account transfer")
                passedTransfer = true;
            else if (passedTransfer && !tree->ItemHasChildren(item) && tree->GetItemText(item) != stored)
                reached = tree->GetItemText(item);
        }
        ASSERT_TRUE(passedTransfer) << "the transfer was never reached";
        ASSERT_FALSE(reached.empty());
        Key(WXK_SPACE);
        EXPECT_TRUE(PumpUntil([&] { return entry->CategoryText->GetValue().EndsWith(reached); }, kKeyArrives))
            << "Space did not choose '" << reached.utf8_string() << "'; the field holds '"
            << entry->CategoryText->GetValue().utf8_string() << "'";
        const wxString spaceChose = entry->CategoryText->GetValue();
        const wxString before = selected();
        Key(WXK_DOWN);
        ASSERT_TRUE(PumpUntil([&] { return selected() != before; }, kKeyArrives));
        EXPECT_EQ(entry->CategoryText->GetValue(), spaceChose) << "Down changed the choice";
        const wxString next = selected();
        Key(WXK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return entry->CategoryText->GetValue() != spaceChose; }, kKeyArrives))
            << "Return did not choose '" << next.utf8_string() << "'";
        EXPECT_TRUE(d->IsShown()) << "Return in the tree ended the dialog";
        walked = true;
        EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
    });
    ASSERT_TRUE(TabToStatement(f));
    Key(WXK_DOWN);
    ASSERT_TRUE(PumpUntil([f] { return f->StatementList->GetSelectedItemCount() > 0; }, kKeyArrives));
    Key(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([&walked] { return walked; }, kKeyArrives)) << "the row's dialog did not open";
}

// The account dialog opened from the accounts' list by keys: while OK is grey (no name yet), Tab
// from where the window puts the focus goes once round every field, the optional account number
// included.
TEST_F(Keyboard, TabReachesTheAccountNumberWhileOkIsGrey) {
    Accounts* f = StartOnBase("C", "Quendrix");
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    bool checked = false;
    KeysOnly keys;
    keys.Then("accounts management", AddThenLeave(checked)).Then("account", [&checked](wxDialog* d) {
        wxWindow* ok = d->FindWindow(wxID_OK);
        ASSERT_TRUE(ok);
        ASSERT_TRUE(ChooseAccountTypeByArrows(d, "Checking"));
        EXPECT_FALSE(ok->IsEnabled()) << "OK is grey until the account has a name";
        std::vector<wxString> path;
        bool numberReached = false;
        const void* start = nullptr;
        for (int press = 0; press < 60; ++press) {
            const void* at = ToolkitFocusWidget(d);
            if (press > 0 && at == start) break;
            if (press == 0) start = at;
            wxWindow* control = ToolkitFocusControl(d);
            path.push_back(control ? DescribeWindow(control) + wxString::Format(" #%d", control->GetId())
                                   : wxString("nothing"));
            if (control && control->GetId() == 10197) numberReached = true;
            Key(WXK_TAB);
            if (!PumpUntil([d, at] { return ToolkitFocusWidget(d) != at; }, kKeyArrives)) break;
        }
        wxString went;
        for (const wxString& step : path)
            went += step + "\n";
        EXPECT_TRUE(numberReached) << "Tab never reached the account number; it went through:\n"
                                   << went.utf8_string();
        checked = true;
        EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
    });
    wxCommandEvent command(wxEVT_MENU, frameid::AccountsManagement);
    f->ProcessWindowEvent(command);
    EXPECT_TRUE(checked);
}

// The report by categories opened by keys: its cells hold the keys as it opens; the arrows move
// the keyboard's cell, Return or the Menu key list the transactions behind it, as a click does.
TEST_F(Keyboard, AReportCellIsReachedAndOpenedByKeys) {
    Accounts* f = StartOnBase("C", "Quendrix", [](wxSQLite3Database& year) {
        DataFolderFixture::AddMovement(year, "Mouvements", 2, "Compte courant", "2024-03-05", "Epicerie", "D");
    });
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    std::vector<wxString> listed;
    const auto listing = [&listed](wxDialog* d) {
        auto* list = dynamic_cast<DetailDesOperations*>(d);
        EXPECT_TRUE(list) << DescribeWindow(d).utf8_string();
        if (list) listed.push_back(list->Label->GetLabel());
        EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
    };
    KeysOnly keys;
    keys.Then("report parameters", [](wxDialog* d) { EXPECT_TRUE(KeyEnds(d, WXK_RETURN)); })
        .Then("March's transactions", listing)
        .Then("the year's transactions", listing);
    wxCommandEvent command(wxEVT_MENU, frameid::ReportByCategory);
    f->ProcessWindowEvent(command);
    ASSERT_TRUE(PumpUntil([] { return ActiveReportFrame && ActiveReportFrame->Grid(); }, kKeyArrives));
    Report* report = ActiveReportFrame;
    SubCanvas* cells = report->Grid()->Canvas();
    ASSERT_TRUE(PumpUntil([report] { return ReadyForKeys(report); }, kKeyArrives));
    EXPECT_TRUE(ToolkitFocusWithin(cells)) << "the focus is on "
                                           << DescribeWindow(ToolkitFocusControl(report)).utf8_string();
    ASSERT_EQ(report->Model().RowText(0), "Food");

    // An arrow, and the keyboard's cell seen in the column it reaches.
    const auto arrow = [report](int key, int column) {
        Key(key);
        return PumpUntil([&] { return report->Model().CursorColumn() == column; }, kKeyArrives);
    };
    // From January to March, then Return.
    ASSERT_TRUE(arrow(WXK_RIGHT, 1) && arrow(WXK_RIGHT, 2)) << "Right did not move the keyboard's cell";
    Key(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&listed] { return listed.size() == 1; }, kKeyArrives)) << "Return listed nothing";
    EXPECT_TRUE(listed[0].Contains("during March")) << listed[0].utf8_string();

    // Back to the row's period total, then the Menu key.
    ASSERT_TRUE(arrow(WXK_LEFT, 1) && arrow(WXK_LEFT, 0) && arrow(WXK_LEFT, ReportModel::kPeriodColumn))
        << "Left did not move the keyboard's cell";
    Key(WXK_MENU);
    ASSERT_TRUE(PumpUntil([&listed] { return listed.size() == 2; }, kKeyArrives)) << "the Menu key listed nothing";
    EXPECT_TRUE(listed[1].Contains("during Jan-Dec")) << listed[1].utf8_string();
    SaveScreenshotIfAsked("keyboard-report-cell");
}

// In French the list of a month's transactions names the month inside its sentence, in lower case
// ("en janvier"), while the report's own heading over that month keeps its capital ("Janvier").
TEST_F(Keyboard, InFrenchTheListNamesItsMonthInLowerCaseAndTheHeadingKeepsItsCapital) {
    // The ready book holds a transaction in January.
    Accounts* f = StartOnBase("fr_FR.UTF-8", "QuendrixFR");
    ASSERT_TRUE(f->CatalogLoaded);
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");
    wxString listed;
    KeysOnly keys;
    keys.Then("report parameters", [](wxDialog* d) { EXPECT_TRUE(KeyEnds(d, WXK_RETURN)); })
        .Then("January's transactions", [&listed](wxDialog* d) {
            auto* list = dynamic_cast<DetailDesOperations*>(d);
            EXPECT_TRUE(list) << DescribeWindow(d).utf8_string();
            if (list) listed = list->Label->GetLabel();
            EXPECT_TRUE(KeyEnds(d, WXK_ESCAPE));
        });
    wxCommandEvent command(wxEVT_MENU, frameid::ReportByCategory);
    f->ProcessWindowEvent(command);
    ASSERT_TRUE(PumpUntil([] { return ActiveReportFrame && ActiveReportFrame->Grid(); }, kKeyArrives));
    Report* report = ActiveReportFrame;
    ASSERT_TRUE(PumpUntil([report] { return ReadyForKeys(report); }, kKeyArrives));
    PaintedTexts* headings = report->Grid()->ColLabels();
    ASSERT_TRUE(PumpUntil([headings] { return !headings->LastPaintedTexts().empty(); }, kKeyArrives));
    bool capital = false;
    for (const PaintedText& painted : headings->LastPaintedTexts())
        capital = capital || painted.text == "Janvier";
    EXPECT_TRUE(capital) << "the report's heading over January is not \"Janvier\"";
    // Down to the category of the book's transactions.
    for (int i = 0; i < 40 && report->Model().RowText(report->Model().CursorRow()) != "Food"; ++i) {
        const size_t before = report->Model().CursorRow();
        Key(WXK_DOWN);
        ASSERT_TRUE(
            PumpUntil([report, before] { return report->Model().CursorRow() != before; }, kKeyArrives));
    }
    ASSERT_EQ(report->Model().RowText(report->Model().CursorRow()), "Food");
    ASSERT_EQ(report->Model().CursorColumn(), 0) << "the keyboard's cell is not in January";
    Key(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&listed] { return !listed.empty(); }, kKeyArrives)) << "Return listed nothing";
    EXPECT_TRUE(listed.Contains(" en janvier ")) << listed.utf8_string();
}

// Each label's mnemonic letter, or a readable fault: none, or more than one.
wxString MnemonicOf(const wxString& label, wxString& fault) {
    wxString letter;
    int count = 0;
    for (size_t i = 0; i + 1 < label.length(); ++i) {
        if (label[i] != '&') continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        ++count;
        letter = wxString(label[i + 1]).Lower();
    }
    if (count != 1) fault = wxString::Format("'%s' has %d mnemonics", label, count);
    return letter;
}

// The labels of one menu (or of the bar's titles) each carry one mnemonic, none shared.
void ExpectUniqueMnemonics(const wxString& menuName, const std::vector<wxString>& labels) {
    std::map<wxString, wxString> taken;
    for (const wxString& label : labels) {
        wxString fault;
        const wxString letter = MnemonicOf(label, fault);
        EXPECT_TRUE(fault.empty()) << menuName.utf8_string() << ": " << fault.utf8_string();
        if (letter.empty()) continue;
        auto [it, added] = taken.emplace(letter, label);
        EXPECT_TRUE(added) << menuName.utf8_string() << ": '" << label.utf8_string() << "' and '"
                           << it->second.utf8_string() << "' share the letter " << letter.utf8_string();
    }
}

void CheckMenu(const wxString& name, wxMenu* menu) {
    std::vector<wxString> labels;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        labels.push_back(item->GetItemLabel());
        if (wxMenu* sub = item->GetSubMenu(); sub && sub->GetMenuItemCount())
            CheckMenu(name + " > " + item->GetItemLabelText(), sub);
    }
    ExpectUniqueMnemonics(name, labels);
}

void CheckMenuBar(wxMenuBar* bar) {
    std::vector<wxString> titles;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        titles.push_back(bar->GetMenuLabel(i));
        CheckMenu(bar->GetMenuLabelText(i), bar->GetMenu(i));
    }
    ExpectUniqueMnemonics("menu bar", titles);
}

// Once a base is open (the New year items then name the years), in both languages.
TEST_F(Keyboard, EveryMenuTitleAndItemHasAMnemonicOfItsOwn) {
    for (auto [locale, base] :
         {std::pair<const char*, const char*>{"C", "Quendrix"}, {"fr_FR.UTF-8", "QuendrixFR"}}) {
        SCOPED_TRACE(locale);
        Accounts* f = StartOnBase(locale, base);
        ASSERT_FALSE(f->DisplayedAccount.empty());
        EXPECT_TRUE(f->MenuBar->GetLabel(frameid::NewYearCreation).Contains("2025"));
        CheckMenuBar(f->MenuBar);
        f->Destroy();
        ASSERT_TRUE(PumpUntil([this] { return !frame.get(); }, kKeyArrives));
    }
}

} // namespace
