// Every window a user can open from the menus, from the main window's buttons and from the buttons
// of the dialogs these open, shown for real and answered by real keys: in its first state and once
// its buttons have done their work, a control of the window holds the toolkit's focus, and Escape
// closes it (or cancels it) without writing to the data files. The parameters of a report accept
// by Return, and the report window they open closes by Escape. Each failure names the command and
// the window.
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
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WxTesting.h"

#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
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
            if (PumpUntil([window] { return IsMapped(window) && ReadyForKeys(window); }, 3000)) return true;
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
                if (!PumpUntil(closed, 5000)) ADD_FAILURE() << name.utf8_string() << ": Escape left the window open";
                PumpPending();
                for (const wxString& file : ChangedFiles(before, DataFiles(m_test.Folder())))
                    ADD_FAILURE() << name.utf8_string() << ": Escape wrote to " << file.utf8_string();
            }
            if (closed()) return;
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
            else
                window->Destroy();
            PumpUntil(closed, 5000);
        }

        // Return by a real key presses the window's default button.
        void ExpectReturnAccepts(wxDialog* dialog, const wxString& name) {
            if (!ExpectFocus(dialog, name)) {
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            wxUIActionSimulator().Char(WXK_RETURN);
            if (!PumpUntil([dialog] { return !dialog->IsShown(); }, 5000)) {
                ADD_FAILURE() << name.utf8_string() << ": Return did not accept the window";
                dialog->EndModal(wxID_CANCEL);
            }
        }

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
            if (acceptByReturn.count(kind))
                ExpectReturnAccepts(dialog, name);
            else
                ExpectEscapeCloses(dialog, name);
        }

        EveryWindowKeys& m_test;
        std::set<wxString> m_followed;

    public:
        std::vector<wxString> messages;
    };

    // Runs a command as choosing it or clicking it does, then checks the windows it left open
    // beside the main window (reports, lists).
    void Run(Inspector& inspector, const wxString& name, const std::function<void()>& command) {
        Accounts* f = frame.get();
        std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
        inspector.context = name;
        command();
        PumpPending();
        std::vector<wxTopLevelWindow*> opened;
        for (wxWindow* w : wxTopLevelWindows)
            if (w != f && !before.count(w) && w->IsShown() && !w->IsBeingDeleted())
                opened.push_back(static_cast<wxTopLevelWindow*>(w));
        for (wxTopLevelWindow* w : opened) {
            inspector.seen.insert(KindOf(w));
            inspector.ExpectEscapeCloses(w, name + " > " + KindOf(w));
        }
        PumpPending();
    }

    QuoteSiteSettings savedSites;
};

TEST_F(EveryWindowKeys, FocusEscapeAndReturnInEveryWindow) {
    MakeBase();
    Inspector inspector(*this);
    inspector.context = "start";
    Accounts* f = ShowFrame();
    f->RunStartupSequence();
    ASSERT_TRUE(PumpUntil([f] { return f->StatementList && IsMapped(f->StatementList); }));
    ASSERT_EQ(f->DisplayedAccount, "Compte courant");

    // The main window's buttons, as the frame has them; print and the font sizes open no window
    // of the program's (printing is the toolkit's dialog).
    const std::set<int> noWindow = {frameid::PrintButton, frameid::GeneralFontSmaller, frameid::GeneralFontLarger,
                                    frameid::ListFontSmaller, frameid::ListFontLarger, frameid::SearchButton};
    std::vector<wxAnyButton*> buttons;
    CollectButtons(f, buttons);
    for (wxAnyButton* button : buttons) {
        if (noWindow.count(button->GetId()) || !button->IsShownOnScreen() || !button->IsEnabled()) continue;
        const wxString label = button->GetLabel().empty() ? button->GetToolTipText() : button->GetLabel();
        Run(inspector, "button " + wxStripMenuCodes(label).BeforeFirst('\n'), [f, button] {
            wxCommandEvent press(wxEVT_BUTTON, button->GetId());
            press.SetEventObject(button);
            f->ProcessWindowEvent(press);
        });
    }

    // Every command of the menus, in their order.
    const std::set<int> skipped = {
        frameid::YearChoice,        // a drop-down of years, not a window
        frameid::NewYearGeneration, // these three make the next year's files
        frameid::NewYearCreation, frameid::NewYearUpdate,
        frameid::ImportBase, // a folder chooser of the toolkit
        frameid::Help,       // the help viewer of the toolkit
    };
    std::function<void(const std::vector<MenuItemSpec>&)> walk = [&](const std::vector<MenuItemSpec>& items) {
        for (const MenuItemSpec& item : items) {
            if (!frame.get() || f->IsBeingDeleted()) return;
            if (item.hasSubmenu) {
                walk(item.submenu);
                continue;
            }
            if (skipped.count(item.id) || !IsItemEverEnabled(item.id)) continue;
            if (!f->MenuBar->FindItem(item.id) || !f->MenuBar->IsEnabled(item.id)) continue;
            Run(inspector, "menu " + wxStripMenuCodes(wxGetTranslation(item.label)), [f, &item] {
                wxCommandEvent command(wxEVT_MENU, item.id);
                command.SetEventObject(f);
                f->ProcessWindowEvent(command);
            });
        }
    };
    // The reports once more, their parameters accepted by Return: the report window itself.
    auto reports = [&] {
        inspector.acceptByReturn = {"ReportParameters"};
        for (int id : {static_cast<int>(frameid::ReportByCategory), static_cast<int>(frameid::ReportByThirdParty)})
            Run(inspector, "report " + f->MenuBar->FindItem(id)->GetItemLabelText(), [f, id] {
                wxCommandEvent command(wxEVT_MENU, id);
                command.SetEventObject(f);
                f->ProcessWindowEvent(command);
                PumpUntil([] { return ActiveReportFrame && ActiveReportFrame->Grid(); });
            });
        inspector.acceptByReturn.clear();
    };
    reports();
    for (const TopMenuSpec& top : MainMenuLayout())
        walk(top.items);

    for (const char* kind : {"Compte", "ChoixCompte", "GestionTitres", "BudgetManagement", "Report", "RevizizIrodazu",
                             "MouvementCC"})
        EXPECT_TRUE(inspector.seen.count(kind)) << kind << " was never opened";
    std::cout << "Windows checked:";
    for (const wxString& kind : inspector.seen)
        std::cout << " " << kind.utf8_string();
    std::cout << "\n";
    for (const wxString& message : inspector.messages)
        std::cout << "  message box: " << message.utf8_string() << "\n";
}

} // namespace
