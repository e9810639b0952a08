// Every window of the program, opened as a user first sees it on a real base with long names, in
// English and in French, on the screen CTest gives the suite (1024 x 600 and 1920 x 1080): each
// must lie inside the work area, show every control inside its client area and uncovered, and
// show every label whole. Each window is listed with its size and a picture of it is saved.
#include "mainframe/gui/Accounts.h"

#include "accounts/gui/RevizizIrodazu.h"
#include "common/gui/TransactionList.h"
#include "mainframe/FrameIds.h"
#include "mainframe/MainMenu.h"
#include "mainframe/gui/ScreenMetrics.h"
#include "statement/gui/RowMenu.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/LayoutCheck.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/WxTesting.h"

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/translation.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

namespace {

const wxString kLongAccount = wxString::FromUTF8("Compte joint Dupont-Lefèbvre Caisse d'Épargne Île-de-France");
const wxString kLongThirdParty =
    wxString::FromUTF8("Société Nationale des Chemins de Fer Français - Agence Grand Est");

wxRect WorkArea() { return wxDisplay(0u).GetClientArea(); }

// Pictures go to QX_SCREENSHOT_DIR when it is set, else next to the build.
wxString PictureFolder(const wxString& language) {
    const char* dir = std::getenv("QX_SCREENSHOT_DIR");
    const wxRect area = WorkArea();
    wxString folder = (dir && *dir) ? wxString::FromUTF8(dir) : wxString(QX_BUILD_DIR) + "/every-window";
    folder += wxString::Format("/%dx%d-%s", area.width, area.height, language);
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    return folder;
}

// The window's own pixels, cut from a picture of the screen once it has painted (the toolkit's
// screen context does not see the other top-level windows).
void SavePicture(wxWindow* window, const wxString& path) {
    const wxRect rect = window->GetScreenRect().Intersect(wxRect(wxGetDisplaySize()));
    if (rect.IsEmpty()) return;
    const wxString crop = wxString::Format("%dx%d+%d+%d", rect.width, rect.height, rect.x, rect.y);
    const wxScopedCharBuffer cropText = crop.utf8_str();
    const wxScopedCharBuffer pathText = path.utf8_str();
    const char* argv[] = {"/usr/bin/import", "-window", "root", "-crop", cropText.data(), pathText.data(), nullptr};
    wxExecute(const_cast<char**>(argv), wxEXEC_SYNC);
}

// Problems still open, each printed at every run; any other problem fails the case. The list only
// ever shrinks.
bool IsKnownProblem(const wxString& window, const wxString& problem) {
    static const std::pair<const char*, const char*> known[] = {
        {"GestionTiers", "overlap"},
        {"Bank", "overlap"},
        {"Instruments", "wxStaticText"},
        {"GlobalReport", "wxStaticText"},
    };
    for (const auto& [name, part] : known)
        if (window == name && problem.Contains(part)) return true;
    return false;
}

struct SeenWindow {
    wxString name;
    wxSize size;
    std::vector<wxString> problems;
};

// Every window the run opens passes through here: checked, pictured and recorded.
class WindowInspector {
public:
    explicit WindowInspector(const wxString& language) : m_folder(PictureFolder(language)) {}

    void Inspect(wxTopLevelWindow* window, const wxString& name) {
        window->Raise();
        window->Update();
        PumpEvents(200);
        SeenWindow seen{name, window->GetSize(), LayoutProblems(window, WorkArea())};
        const int seenBefore = m_count[name]++;
        wxString file = seenBefore ? wxString::Format("%s-%d", name, seenBefore + 1) : name;
        file.Replace(" ", "-");
        file.Replace("/", "-");
        SavePicture(window, m_folder + "/" + file + ".png");
        for (const wxString& problem : seen.problems) {
            if (IsKnownProblem(name, problem))
                std::cout << "  known, not fixed yet: " << name.utf8_string() << ": " << problem.utf8_string() << "\n";
            else
                ADD_FAILURE() << name.utf8_string() << ": " << problem.utf8_string();
        }
        m_seen.push_back(seen);
    }

    void Report() const {
        const wxRect area = WorkArea();
        std::cout << "Windows opened on a " << area.width << "x" << area.height << " work area:\n";
        for (const SeenWindow& seen : m_seen)
            std::cout << "  " << seen.name.utf8_string() << "  " << seen.size.x << "x" << seen.size.y
                      << (seen.problems.empty() ? "" : "  (" + std::to_string(seen.problems.size()) + " problems)")
                      << "\n";
    }

    bool Saw(const wxString& name) const {
        for (const SeenWindow& seen : m_seen)
            if (seen.name == name) return true;
        return false;
    }

private:
    wxString m_folder;
    std::vector<SeenWindow> m_seen;
    std::map<wxString, int> m_count;
};

// Every modal window met while a command runs is shown as the user would see it, inspected, then
// closed with Cancel (a message box is only noted: the toolkit draws it). What a dialog leads to
// (its Add button, …) is reached by a follow-up given for its class.
class InspectingHook : public wxModalDialogHook {
public:
    using FollowUp = std::function<void(wxDialog*)>;
    explicit InspectingHook(WindowInspector& inspector) : m_inspector(inspector) { Register(); }
    ~InspectingHook() override { Unregister(); }

    void FollowWith(const wxString& className, FollowUp followUp) { m_followUps[className] = std::move(followUp); }
    std::vector<wxString> messages;
    wxString context;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(context + ": " + message->GetMessage());
            return wxID_CANCEL;
        }
        if (dynamic_cast<wxFileDialog*>(dialog) || dynamic_cast<wxDirDialog*>(dialog)) return wxID_CANCEL;
        const wxString className = ClassName(dialog);
        dialog->Show();
        m_inspector.Inspect(dialog, className);
        if (auto it = m_followUps.find(className); it != m_followUps.end() && !m_following.count(className)) {
            m_following.insert(className);
            it->second(dialog);
            m_following.erase(className);
        }
        dialog->Hide();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    static wxString ClassName(wxWindow* w) {
        wxString described = DescribeWindow(w);
        return described.BeforeFirst(' ');
    }
    WindowInspector& m_inspector;
    std::map<wxString, FollowUp> m_followUps;
    std::set<wxString> m_following;
};

void Click(wxWindow* window, int id) {
    wxWindow* button = window->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent press(wxEVT_BUTTON, id);
    press.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(press);
}

// Selects the first line of the dialog's first list box as a click would.
bool SelectFirstInList(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* list = dynamic_cast<wxListBox*>(child)) {
            if (list->IsEmpty()) return false;
            list->SetSelection(0);
            wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
            event.SetEventObject(list);
            event.SetInt(0);
            list->GetEventHandler()->ProcessEvent(event);
            return true;
        }
        if (SelectFirstInList(child)) return true;
    }
    return false;
}

class EveryWindow : public DataFolderFrameTest {
protected:
    // The French program keeps its data under its own folder name.
    wxString DataFolder() const { return drives.Drive('D') + "/" + baseName + "/"; }

    // A base as a family keeps it: the current account with a long name, a savings account and a
    // loan, long third-party names, a pending transaction.
    void MakeBase() {
        MakeReadyBase(DataFolder(), baseName, "2024");
        wxSQLite3Database year;
        year.Open(DataFolder() + baseName + "2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        for (const char* table : {"TousLesComptes", "ComptesCourants", "Mouvements"}) {
            wxSQLite3Statement rename = year.PrepareStatement(wxString("UPDATE ") + table + " SET Compte = ?");
            rename.Bind(1, kLongAccount);
            rename.ExecuteUpdate();
        }
        DataFolderFixture::AddCashAccount(year, wxString::FromUTF8("Livret A de Marie-Hélène"), "Savings", 1);
        DataFolderFixture::AddCashAccount(year, wxString::FromUTF8("Prêt immobilier résidence principale"), "Loan",
                                          2);
        for (const wxString& party : {kLongThirdParty, wxString::FromUTF8("Boulangerie-Pâtisserie du Marché")}) {
            wxSQLite3Statement add = year.PrepareStatement("INSERT INTO Tiers (Tier) VALUES (?)");
            add.Bind(1, party);
            add.ExecuteUpdate();
        }
        DataFolderFixture::AddMovement(year, "Mouvements", 2, kLongAccount, "2024-03-04", kLongThirdParty, "D");
        DataFolderFixture::AddMovement(year, "MouvementsEnAttente", 3, kLongAccount, "2024-09-04", kLongThirdParty,
                                       "D");
    }

    // The program as it starts on that base on 15 June 2024, in the language of the environment.
    Accounts* Start(const char* locale) {
        setenv("LC_ALL", locale, 1);
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
        Accounts* f = ShowFrame();
        f->RunStartupSequence();
        PumpEvents(200);
        return f;
    }

    // Sends a command of the menu bar as choosing it does; a disabled item is reported.
    void ChooseMenu(Accounts* f, int id) {
        wxMenuItem* item = f->MenuBar->FindItem(id);
        ASSERT_NE(item, nullptr) << id;
        if (!f->MenuBar->IsEnabled(id)) {
            ADD_FAILURE() << "menu item disabled: " << item->GetItemLabelText().utf8_string();
            return;
        }
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(f);
        f->ProcessWindowEvent(command);
    }

    // Floating frames a command opened (reports, lists), inspected then closed.
    void InspectNewFrames(Accounts* f, const std::set<wxWindow*>& before, WindowInspector& inspector) {
        PumpEvents(100);
        std::vector<wxWindow*> opened;
        for (wxWindow* w : wxTopLevelWindows)
            if (w != f && !before.count(w) && w->IsShown() && !w->IsBeingDeleted()) opened.push_back(w);
        for (wxWindow* w : opened) {
            wxString name = DescribeWindow(w).BeforeFirst(' ');
            inspector.Inspect(static_cast<wxTopLevelWindow*>(w), name);
            w->Destroy();
        }
        PumpEvents(20);
    }

    void RunEveryWindow(const char* locale, const wxString& language) {
        baseName = language == "fr" ? "QuendrixFR" : "Quendrix";
        MakeBase();
        WindowInspector inspector(language);
        // Whatever the start asks is answered too: nothing may wait for a user.
        InspectingHook hook(inspector);
        hook.context = "start";
        Accounts* f = Start(locale);
        ASSERT_EQ(f->DisplayedAccount, kLongAccount);
        inspector.Inspect(f, "Accounts");

        // What the account list leads to: the account dialog, new.
        hook.FollowWith("RevizizIrodazu", [](wxDialog* d) {
            Click(d, RevizizIrodazu::ID_ADD);
            if (SelectFirstInList(d)) Click(d, RevizizIrodazu::ID_MODIFY);
        });

        // The transaction dialog, new, from the header's button.
        hook.context = "new transaction";
        {
            wxCommandEvent press(wxEVT_BUTTON, frameid::NewTransactionButton);
            press.SetEventObject(f->NewTransactionButton);
            f->ProcessWindowEvent(press);
        }
        // The row menu's Delete or move, on the transaction with the long third party.
        hook.context = "delete or move";
        {
            RowMenuPicker previous = SetRowMenuPicker([](wxWindow*, wxMenu&, const wxPoint&) {
                return static_cast<int>(frameid::DeleteOrMoveRow);
            });
            TransactionListCtrl* list = f->StatementList;
            bool found = false;
            for (long line = 0; line < list->GetItemCount(); ++line)
                if (list->GetCell(line, 0) == "2") {
                    found = true;
                    // A right click acts on the one selected row, as the click selects it.
                    for (long other = 0; other < list->GetItemCount(); ++other)
                        list->SetItemState(other, other == line ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
                    wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, frameid::StatementList);
                    click.SetEventObject(list);
                    click.m_itemIndex = line;
                    wxRect rect;
                    list->GetItemRect(line, rect);
                    click.m_pointDrag = wxPoint(5, rect.y + rect.height / 2);
                    f->ProcessWindowEvent(click);
                }
            SetRowMenuPicker(previous);
            EXPECT_TRUE(found) << "the transaction with the long third party is listed";
        }

        // Every command of the menus, in their order.
        const std::set<int> skipped = {
            frameid::YearChoice,          // a drop-down of years, not a window
            frameid::NewYearGeneration,   // these three make the next year's files
            frameid::NewYearCreation, frameid::NewYearUpdate,
            frameid::ImportBase,          // a folder chooser of the toolkit
            frameid::Help,                // the help viewer of the toolkit
        };
        std::function<void(const std::vector<MenuItemSpec>&)> walk = [&](const std::vector<MenuItemSpec>& items) {
            for (const MenuItemSpec& item : items) {
                if (item.hasSubmenu) {
                    walk(item.submenu);
                    continue;
                }
                if (skipped.count(item.id) || !IsItemEverEnabled(item.id)) continue;
                // The menus the base does not use (the association's) are not in the bar.
                if (!f->MenuBar->FindItem(item.id) || !f->MenuBar->IsEnabled(item.id)) continue;
                std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
                hook.context = item.label;
                ChooseMenu(f, item.id);
                InspectNewFrames(f, before, inspector);
                if (!frame.get() || f->IsBeingDestroyed()) return;
            }
        };
        for (const TopMenuSpec& top : MainMenuLayout())
            walk(top.items);

        inspector.Report();
        for (const wxString& message : hook.messages)
            std::cout << "  message box: " << message.utf8_string() << "\n";
        EXPECT_TRUE(inspector.Saw("MouvementCC"));
        EXPECT_TRUE(inspector.Saw("MoveOrDeleteMovement"));
        EXPECT_TRUE(inspector.Saw("DetailDesOperations"));
    }

    wxString baseName = "Quendrix";
};

TEST_F(EveryWindow, InEnglish) { RunEveryWindow("C", "en"); }

TEST_F(EveryWindow, InFrench) { RunEveryWindow("fr_FR.UTF-8", "fr"); }

} // namespace
