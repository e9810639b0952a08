// Every window a user can open from the menus, from the main window's buttons and from the buttons
// of the dialogs these open, shown for real and answered by real keys: in its first state and once
// its buttons have done their work, a control of the window holds the toolkit's focus, and Escape
// closes it (or cancels it) without writing to the data files; on a copy of the base, Return presses
// the default button of every window that has one. Each failure names the command and the window.
#include "mainframe/gui/Accounts.h"

#include "common/gui/TransactionList.h"
#include "mainframe/FrameIds.h"
#include "mainframe/MainMenu.h"
#include "reports/Budget.h"
#include "reports/gui/Report.h"
#include "shares/QuotePages.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/LayoutCheck.h"
#include "tests/support/gui/MenuWalk.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WxTesting.h"

#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

namespace {

// The bytes of every file of the data folder, to tell whether a key wrote anything.
std::map<wxString, std::string> DataFiles(const wxString& folder) {
    std::map<wxString, std::string> files;
    wxArrayString paths;
    wxDir::GetAllFiles(folder, &paths, wxEmptyString, wxDIR_FILES);
    for (const wxString& path : paths) {
        wxFFile file(path, "rb");
        std::string bytes(static_cast<size_t>(file.Length()), '\0');
        if (!bytes.empty()) file.Read(bytes.data(), bytes.size());
        files[path] = std::move(bytes);
    }
    return files;
}

std::vector<wxString> ChangedFiles(const std::map<wxString, std::string>& before,
                                   const std::map<wxString, std::string>& after) {
    std::vector<wxString> changed;
    for (const auto& [path, bytes] : after) {
        const auto it = before.find(path);
        if (it == before.end() || it->second != bytes) changed.push_back(wxFileName(path).GetFullName());
    }
    return changed;
}

wxString KindOf(wxWindow* window) { return DescribeWindow(window).BeforeFirst(' '); }

// The buttons of a window, in the order it was built.
void CollectButtons(wxWindow* window, std::vector<wxAnyButton*>& found) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (auto* button = dynamic_cast<wxAnyButton*>(child)) found.push_back(button);
        CollectButtons(child, found);
    }
}

bool IsSingleLineText(const wxWindow* window) {
    const auto* text = dynamic_cast<const wxTextCtrl*>(window);
    return text && !text->IsMultiLine() && text->IsEditable();
}

wxWindow* FirstSingleLineText(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (IsSingleLineText(child) && child->IsShownOnScreen() && child->IsEnabled()) return child;
        if (wxWindow* inside = FirstSingleLineText(child)) return inside;
    }
    return nullptr;
}

// The window's default button when a user can press it.
wxButton* DefaultButton(wxTopLevelWindow* window) {
    auto* button = dynamic_cast<wxButton*>(window->GetDefaultItem());
    return button && button->IsShownOnScreen() && button->IsEnabled() ? button : nullptr;
}

// Sees the presses of one button, whoever handles them.
class PressWatch : public wxEventFilter {
public:
    explicit PressWatch(wxWindow* button) : m_button(button) { wxEvtHandler::AddFilter(this); }
    ~PressWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_BUTTON && event.GetEventObject() == m_button) pressed = true;
        return Event_Skip;
    }
    bool pressed = false;

private:
    wxWindow* m_button;
};

class EveryWindowKeys : public DataFolderFrameTest {
protected:
    void SetUp() override {
        DataFolderFrameTest::SetUp();
        // Whatever a window would read from a quote site meets a closed port on this machine.
        savedSites = ActiveQuoteSiteSettings();
        ActiveQuoteSiteSettings().euronextSite = ActiveQuoteSiteSettings().otherSite = "http://127.0.0.1:9";
        ActiveQuoteSiteSettings().timeLimitSeconds = 1;
    }
    void TearDown() override {
        DataFolderFrameTest::TearDown();
        ActiveQuoteSiteSettings() = savedSites;
    }

    wxString Folder() const { return drives.Drive('D') + "/Quendrix/"; }

    // A base with a current account and its transaction, a savings account, a pending transaction
    // and a budget: every command of the menus has something to open.
    void MakeBase() {
        MakeReadyBase(Folder(), "Quendrix", "2024");
        wxSQLite3Database year;
        year.Open(Folder() + "Quendrix2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddCashAccount(year, "Savings book", "Savings", 1);
        DataFolderFixture::AddMovement(year, "MouvementsEnAttente", 3, "Compte courant", "2024-09-04", "Grocer",
                                       "D");
        struct Agree : BudgetQuestions {
            bool ConfirmNewBudget(const wxString&, bool) override { return true; }
        } agree;
        ASSERT_TRUE(CreateEmptyBudget(year, "Compte courant", agree));
        AddBudgetLine(year, "Compte courant", "Food", 45000, "D");
    }

    // Shows each modal window for real and checks it from inside its own loop.
    class Inspector : public wxModalDialogHook {
    public:
        explicit Inspector(EveryWindowKeys& test) : m_test(test) { Register(); }
        ~Inspector() override { Unregister(); }

        wxString context;
        // The kinds of window accepted by Return instead of closed by Escape.
        std::set<wxString> acceptByReturn;
        std::set<wxString> seen;

        // Checks a window that is shown and in front: a control of it takes the keys.
        bool ExpectFocus(wxTopLevelWindow* window, const wxString& name) {
            window->Raise();
            if (PumpUntil([window] { return IsMapped(window) && ReadyForKeys(window); })) return true;
            wxWindow* focus = wxWindow::FindFocus();
            ADD_FAILURE() << name.utf8_string() << ": no control of the window takes the keys (window active "
                          << HasKeyboardFocus(window) << ", wx focus on "
                          << (focus ? DescribeWindow(focus).utf8_string() : std::string("nothing")) << ")";
            return false;
        }

        // Escape by a real key closes the window and writes nothing; a window left open is closed
        // as cancelled so that the walk goes on.
        void ExpectEscapeCloses(wxTopLevelWindow* window, const wxString& name) {
            wxWeakRef<wxTopLevelWindow> alive(window);
            auto closed = [&alive] { return !alive || !alive->IsShown() || alive->IsBeingDeleted(); };
            if (ExpectFocus(window, name)) {
                const auto before = DataFiles(m_test.Folder());
                wxUIActionSimulator().Char(WXK_ESCAPE);
                if (!PumpUntil(closed)) ADD_FAILURE() << name.utf8_string() << ": Escape left the window open";
                PumpPending();
                for (const wxString& file : ChangedFiles(before, DataFiles(m_test.Folder())))
                    ADD_FAILURE() << name.utf8_string() << ": Escape wrote to " << file.utf8_string();
            }
            if (closed()) return;
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
            else
                window->Destroy();
            PumpUntil(closed);
        }

        // Return by a real key, with the focus where the window opened (or, where that control
        // takes Return for itself, in its first single-line text field), presses the default
        // button: the button's press is seen, or the window ends as accepted. A window left open
        // (its button refused the empty fields) is closed as cancelled.
        void ExpectReturnAccepts(wxTopLevelWindow* window, const wxString& name, wxWindow* opening) {
            wxWeakRef<wxTopLevelWindow> alive(window);
            auto* dialog = dynamic_cast<wxDialog*>(window);
            auto closed = [&alive, dialog] {
                return !alive || !alive->IsShown() || alive->IsBeingDeleted() || (dialog && !dialog->IsModal());
            };
            wxButton* byDefault = DefaultButton(window);
            if (byDefault && ExpectFocus(window, name)) {
                wxWindow* target = opening;
                if (!target || !target->IsShownOnScreen() || !target->IsEnabled() || !IsSingleLineText(target))
                    if (wxWindow* text = FirstSingleLineText(window)) target = text;
                if (target && target->IsShownOnScreen() && target->IsEnabled() && !ToolkitFocusWithin(target)) {
                    target->SetFocus();
                    PumpUntil([target] { return ToolkitFocusWithin(target); });
                }
                wxWindow* focus = ToolkitFocusControl(window);
                const std::string where = focus ? DescribeWindow(focus).utf8_string() : std::string("nothing");
                const std::string button = wxStripMenuCodes(byDefault->GetLabel()).utf8_string();
                const int defaultId = byDefault->GetId();
                PressWatch watch(byDefault);
                returned.insert(KindOf(window));
                wxUIActionSimulator().Char(WXK_RETURN);
                if (!PumpUntil([&] { return watch.pressed || closed(); }))
                    ADD_FAILURE() << name.utf8_string() << ": Return did not press '" << button << "' (focus on "
                                  << where << ")";
                else if (!watch.pressed && dialog && dialog->GetReturnCode() != defaultId &&
                         dialog->GetReturnCode() != dialog->GetAffirmativeId())
                    ADD_FAILURE() << name.utf8_string() << ": Return ended the window with "
                                  << dialog->GetReturnCode() << " instead of pressing '" << button
                                  << "' (focus on " << where << ")";
                PumpPending();
            }
            if (closed()) return;
            if (dialog && dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
            else if (alive)
                window->Destroy();
            PumpUntil(closed);
        }

        // How the walk leaves a window once its buttons were followed.
        void Leave(wxTopLevelWindow* window, const wxString& name, wxWindow* opening) {
            if (returnPass ? DefaultButton(window) != nullptr : acceptByReturn.count(KindOf(window)) > 0)
                ExpectReturnAccepts(window, name, opening);
            else
                ExpectEscapeCloses(window, name);
        }

        // On: every window with a default button is left by Return instead of Escape.
        bool returnPass = false;
        // The kinds of window where Return was pressed.
        std::set<wxString> returned;

    protected:
        int Enter(wxDialog* dialog) override {
            if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
                messages.push_back(context + ": " + message->GetMessage());
                return wxID_CANCEL;
            }
            // The toolkit's own choosers are its business.
            if (dynamic_cast<wxFileDialog*>(dialog) || dynamic_cast<wxDirDialog*>(dialog)) return wxID_CANCEL;
            dialog->CallAfter([this, dialog] { Inspect(dialog); });
            return wxID_NONE;
        }
        void Exit(wxDialog*) override {}

    private:
        void Inspect(wxDialog* dialog) {
            const wxString kind = KindOf(dialog);
            const wxString name = context + " > " + kind;
            seen.insert(kind);
            // A window found deaf is closed at once: the walk goes on within the watchdog's time.
            if (!ExpectFocus(dialog, name + " (first state)")) {
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            wxWeakRef<wxWindow> opening(ToolkitFocusControl(dialog));
            // The work of its buttons, followed once per kind of window: each button that opens
            // something, but the ones that end the window.
            if (m_followed.insert(kind).second) {
                std::vector<wxAnyButton*> buttons;
                CollectButtons(dialog, buttons);
                const wxWindow* byDefault = dialog->GetDefaultItem();
                const std::set<int> ending = {wxID_OK, wxID_CANCEL, wxID_CLOSE, wxID_YES, wxID_NO,
                                              dialog->GetAffirmativeId(), dialog->GetEscapeId()};
                const wxString outer = context;
                for (wxAnyButton* button : buttons) {
                    if (!dialog->IsModal()) break;
                    if (button == byDefault || ending.count(button->GetId()) || !button->IsShownOnScreen() ||
                        !button->IsEnabled())
                        continue;
                    context = name + " [" + wxStripMenuCodes(button->GetLabel()) + "]";
                    wxCommandEvent press(wxEVT_BUTTON, button->GetId());
                    press.SetEventObject(button);
                    button->GetEventHandler()->ProcessEvent(press);
                    PumpPending();
                }
                context = outer;
                if (!dialog->IsModal()) return; // one of its buttons ended it: a user's choice
                if (!ExpectFocus(dialog, name + " (after its buttons)")) {
                    dialog->EndModal(wxID_CANCEL);
                    return;
                }
            }
            Leave(dialog, name, opening);
        }

        EveryWindowKeys& m_test;
        std::set<wxString> m_followed;

    public:
        std::vector<wxString> messages;
    };

    // Runs a command as choosing it or clicking it does, then checks the windows it left open
    // beside the main window (reports, lists). On the Return pass, a command whose windows wrote
    // to the base is followed by a fresh start on the base as it was, so that the windows walked
    // after it find what they would find first.
    void Run(Inspector& inspector, const wxString& name, const std::function<void(Accounts*)>& command) {
        Accounts* f = frame.get();
        std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
        inspector.context = name;
        command(f);
        PumpPending();
        for (wxTopLevelWindow* w : WindowsOpenedBeside(f, before)) {
            inspector.seen.insert(KindOf(w));
            inspector.Leave(w, name + " > " + KindOf(w), ToolkitFocusControl(w));
        }
        PumpPending();
        if (inspector.returnPass && DataFiles(Folder()) != started) {
            std::cout << "  " << name.utf8_string() << " wrote to the base: started again on the base as it was\n";
            CloseFrame();
            for (const auto& [path, bytes] : DataFiles(Folder()))
                if (!pristine.count(path)) wxRemoveFile(path);
            for (const auto& [path, bytes] : pristine) {
                wxFile file(path, wxFile::write);
                file.Write(bytes.data(), bytes.size());
            }
            inspector.context = name + " > fresh start";
            Start();
            started = DataFiles(Folder());
        }
    }

    Accounts* Start() {
        Accounts* f = ShowFrame();
        f->RunStartupSequence();
        EXPECT_TRUE(PumpUntil([f] { return f->StatementList && IsMapped(f->StatementList); }));
        EXPECT_EQ(f->DisplayedAccount, "Compte courant");
        return f;
    }

    // Every window the main window's buttons and the menus open, and the report windows behind
    // the parameters accepted by Return.
    void WalkEveryWindow(Inspector& inspector) {
        inspector.context = "start";
        pristine = DataFiles(Folder());
        Accounts* f = Start();
        started = DataFiles(Folder());

        // The main window's buttons, as the frame has them; print and the font sizes open no
        // window of the program's (printing is the toolkit's dialog).
        const std::set<int> noWindow = {frameid::PrintButton,     frameid::GeneralFontSmaller,
                                        frameid::GeneralFontLarger, frameid::ListFontSmaller,
                                        frameid::ListFontLarger,  frameid::SearchButton};
        std::vector<wxAnyButton*> buttons;
        CollectButtons(f, buttons);
        std::vector<std::pair<size_t, wxString>> commands;
        for (size_t i = 0; i < buttons.size(); ++i) {
            wxAnyButton* button = buttons[i];
            if (noWindow.count(button->GetId()) || !button->IsShownOnScreen() || !button->IsEnabled()) continue;
            const wxString label = button->GetLabel().empty() ? button->GetToolTipText() : button->GetLabel();
            commands.emplace_back(i, "button " + wxStripMenuCodes(label).BeforeFirst('\n'));
        }
        // By its place in the frame: the frame may have been started again since.
        for (const auto& [index, name] : commands)
            Run(inspector, name, [index = index](Accounts* current) {
                std::vector<wxAnyButton*> now;
                CollectButtons(current, now);
                wxAnyButton* button = index < now.size() ? now[index] : nullptr;
                if (!button || !button->IsShownOnScreen() || !button->IsEnabled()) return;
                wxCommandEvent press(wxEVT_BUTTON, button->GetId());
                press.SetEventObject(button);
                current->ProcessWindowEvent(press);
            });

        // The reports, their parameters accepted by Return: the report window itself.
        inspector.acceptByReturn = {"ReportParameters"};
        for (int id : {static_cast<int>(frameid::ReportByCategory), static_cast<int>(frameid::ReportByThirdParty)})
            Run(inspector, "report " + frame->MenuBar->FindItem(id)->GetItemLabelText(), [id](Accounts* current) {
                ChooseMenuCommand(current, id);
                PumpUntil([] { return ActiveReportFrame && ActiveReportFrame->Grid(); });
            });
        inspector.acceptByReturn.clear();

        // Every command of the menus, in their order.
        ForEveryWindowCommand(frame, [&](const MenuItemSpec& item) {
            Run(inspector, "menu " + wxStripMenuCodes(wxGetTranslation(item.label)),
                [&item](Accounts* current) { ChooseMenuCommand(current, item.id); });
        });
    }

    void ReportWhatWasSeen(const Inspector& inspector) {
        std::cout << "Windows checked:";
        for (const wxString& kind : inspector.seen)
            std::cout << " " << kind.utf8_string();
        std::cout << "\n";
        for (const wxString& message : inspector.messages)
            std::cout << "  message box: " << message.utf8_string() << "\n";
    }

    QuoteSiteSettings savedSites;
    // The base as made, before the program opened it, and as the last start left it.
    std::map<wxString, std::string> pristine, started;
};

TEST_F(EveryWindowKeys, FocusEscapeAndReturnInEveryWindow) {
    MakeBase();
    Inspector inspector(*this);
    WalkEveryWindow(inspector);
    for (const char* kind : {"Compte", "ChoixCompte", "GestionTitres", "BudgetManagement", "Report", "RevizizIrodazu",
                             "MouvementCC"})
        EXPECT_TRUE(inspector.seen.count(kind)) << kind << " was never opened";
    ReportWhatWasSeen(inspector);
}

// Return in a window with a default button presses it, from where the window puts the focus. The
// accepted windows write: each command whose windows wrote is followed by a fresh start on the
// base as it was.
TEST_F(EveryWindowKeys, ReturnPressesTheDefaultButtonInEveryWindow) {
    MakeBase();
    Inspector inspector(*this);
    inspector.returnPass = true;
    WalkEveryWindow(inspector);
    for (const char* kind : {"Interro", "ReportParameters", "RevizizIrodazu", "GestionTiers", "GestionTitres",
                             "GestionPrototypes", "Composites", "Preferences", "Instruments", "Bank",
                             "BudgetManagement", "Apropos"})
        EXPECT_TRUE(inspector.returned.count(kind)) << "Return was never tried in " << kind;
    ReportWhatWasSeen(inspector);
}

} // namespace
