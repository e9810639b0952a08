// Every window of the program, opened as a user first sees it on a real base with long names, in
// English and in French, on the screen CTest gives the suite (1024 x 600 and 1920 x 1080): each
// must lie inside the work area, show every control inside its client area and uncovered, and
// show every label whole. Each window is listed with its size and a picture of it is saved.
#include "mainframe/gui/Accounts.h"

#include "accounts/AccountStore.h"
#include "accounts/gui/PrincipalCurrency.h"
#include "accounts/gui/RevizizIrodazu.h"
#include "common/Amounts.h"
#include "common/ListColumnLayouts.h"
#include "entry/gui/MouvementCC.h"
#include "exchange/gui/ImportQuickenFile.h"
#include "exchange/gui/Interro.h"
#include "exchange/gui/TranslateTransactionCodes.h"
#include "reports/gui/BudgetManagement.h"
#include "reports/gui/GrandLivre.h"
#include "reports/gui/Report.h"
#include "shares/gui/GlobalReport.h"
#include "pending/gui/FutureTransaction.h"
#include "pending/gui/DetailDesOperations.h"
#include "pending/gui/ModifyAmount.h"
#include "pending/gui/ModifyOrDeleteFutureTransactions.h"
#include "reports/Budget.h"
#include "reports/gui/ReportParameters.h"
#include "shares/PortfolioValuation.h"
#include "shares/QuotePages.h"
#include "shares/ShareList.h"
#include "common/ShareOperationValues.h"
#include "shares/ShareOperations.h"
#include "shares/gui/RapportPortefeuille.h"
#include "common/gui/TransactionList.h"
#include "mainframe/FrameIds.h"
#include "mainframe/MainMenu.h"
#include "common/gui/ScreenMetrics.h"
#include "statement/gui/RowMenu.h"
#include "datastore/MovementMove.h"
#include "datastore/NextYearCreation.h"
#include "datastore/Startup.h"
#include "datastore/YearSchema.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/gui/AccountDialogScripts.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/KeyboardCheck.h"
#include "tests/support/gui/LayoutCheck.h"
#include "tests/support/gui/MenuWalk.h"
#include "tests/support/gui/ModalWindows.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WxTesting.h"

#include <cstdlib>
#include "statement/FontSizes.h"

#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <memory>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dirdlg.h>
#include <wx/ffile.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/gbsizer.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/regex.h>
#include <wx/stopwatch.h>
#include <wx/translation.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

namespace {

const wxString kLongAccount = wxString::FromUTF8("Compte joint Dupont-Lefèbvre Caisse d'Épargne Île-de-France");
const wxString kLongShareAccount = wxString::FromUTF8("Plan d'épargne en actions de Marie-Hélène Dupont");
const wxString kLongBudgetMain = wxString::FromUTF8("Équipement sportif");
const wxString kLongBudgetSub = wxString::FromUTF8("Matériel d'escalade et cordes");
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
void SavePicture(const wxRect& onScreen, const wxString& path) {
    const wxRect rect = wxRect(onScreen).Intersect(wxRect(wxGetDisplaySize()));
    if (!rect.IsEmpty()) SaveScreenArea(rect, path);
}

// Where the X server shows the top-level window of that title (the largest one when several have
// it): the toolkit's own choosers are windows wx does not measure.
wxRect NativeWindowRect(const wxString& title) {
    wxArrayString lines, errors;
    wxExecute("xwininfo -root -tree", lines, errors, wxEXEC_SYNC);
    wxRegEx geometry("([0-9]+)x([0-9]+)\\+(-?[0-9]+)\\+(-?[0-9]+)");
    wxRect found;
    for (const wxString& line : lines) {
        if (!line.Contains("\"" + title + "\":") || !geometry.Matches(line)) continue;
        long values[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; ++i)
            geometry.GetMatch(line, i + 1).ToLong(&values[i]);
        const wxRect rect(values[2], values[3], values[0], values[1]);
        if (rect.width * rect.height > found.width * found.height) found = rect;
    }
    return found;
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
        // On a loaded machine the toolkit may place a window's children late: a layout fault is
        // judged once the window is on the screen and its queued work is done, or after the
        // longest wait when the fault stays.
        PumpUntil([window] { return IsMapped(window) && LayoutProblems(window, WorkArea()).empty(); });
        PumpPending();
        SeenWindow seen{name, window->GetSize(), LayoutProblems(window, WorkArea())};
        for (const wxString& problem : KeyboardProblems(window)) seen.problems.push_back(problem);
        const int seenBefore = m_count[name]++;
        wxString file = seenBefore ? wxString::Format("%s-%d", name, seenBefore + 1) : name;
        file.Replace(" ", "-");
        file.Replace("/", "-");
        SavePicture(window->GetScreenRect(), m_folder + "/" + file + ".png");
        for (const wxString& problem : seen.problems)
            ADD_FAILURE() << name.utf8_string() << ": " << problem.utf8_string();
        m_seen.push_back(seen);
    }

    // A window of the toolkit's own, known by where the X server shows it: it must lie inside the
    // work area.
    void InspectNative(const wxString& name, const wxRect& onScreen) {
        SeenWindow seen{name, onScreen.GetSize(), {}};
        if (onScreen.IsEmpty())
            seen.problems.push_back("the window is not found on the screen");
        else if (!WorkArea().Contains(onScreen))
            seen.problems.push_back(wxString::Format("the window (%d,%d %dx%d) is outside the work area", onScreen.x,
                                                     onScreen.y, onScreen.width, onScreen.height));
        SavePicture(onScreen, m_folder + "/" + name + ".png");
        for (const wxString& problem : seen.problems)
            ADD_FAILURE() << name.utf8_string() << ": " << problem.utf8_string();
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
    int Times(const wxString& name) const {
        const auto it = m_count.find(name);
        return it == m_count.end() ? 0 : it->second;
    }

private:
    wxString m_folder;
    std::vector<SeenWindow> m_seen;
    std::map<wxString, int> m_count;
};

// Every modal window met while a command runs is shown as the user would see it, inspected, then
// closed with Cancel (a message box is only noted: the toolkit draws it). What a dialog leads to
// (its Add button, …) is reached by a follow-up given for its class.
bool WaitFor(const std::function<bool()>& done);

class InspectingHook : public wxModalDialogHook {
public:
    using FollowUp = std::function<void(wxDialog*)>;
    explicit InspectingHook(WindowInspector& inspector) : m_inspector(inspector) { Register(); }
    ~InspectingHook() override { Unregister(); }

    void FollowWith(const wxString& className, FollowUp followUp) { m_followUps[className] = std::move(followUp); }
    // A dialog whose answer the command needs to go on (a chooser's OK): the answer gives the code
    // ShowModal returns, after the follow-up has made the choice.
    using Answer = std::function<int(wxDialog*)>;
    void AnswerWith(const wxString& className, Answer answer) { m_answers[className] = std::move(answer); }
    std::vector<wxString> messages;
    // Looks at what lies behind a message box while it is up, as its reader sees it.
    std::function<void(const wxString&)> whileMessageShown;
    wxString context;
    bool showChoosers = false; // the toolkit's file and folder choosers are shown and inspected too

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(context + ": " + message->GetMessage());
            if (whileMessageShown) whileMessageShown(message->GetMessage());
            return wxID_CANCEL;
        }
        if (dynamic_cast<wxFileDialog*>(dialog) || dynamic_cast<wxDirDialog*>(dialog)) {
            if (showChoosers) {
                dialog->Show();
                // The toolkit's chooser takes its message as its title.
                const wxString title = dynamic_cast<wxFileDialog*>(dialog)
                                           ? static_cast<wxFileDialog*>(dialog)->GetMessage()
                                           : static_cast<wxDirDialog*>(dialog)->GetMessage();
                WaitFor([&title] { return !NativeWindowRect(title).IsEmpty(); });
                PumpPending();
                m_inspector.InspectNative(ClassName(dialog), NativeWindowRect(title));
                dialog->Hide();
            }
            return wxID_CANCEL;
        }
        const wxString className = ClassName(dialog);
        dialog->Show();
        m_inspector.Inspect(dialog, className);
        if (auto it = m_followUps.find(className); it != m_followUps.end() && !m_following.count(className)) {
            m_following.insert(className);
            it->second(dialog);
            m_following.erase(className);
        }
        int code = wxID_CANCEL;
        if (auto it = m_answers.find(className); it != m_answers.end()) code = it->second(dialog);
        dialog->Hide();
        return code;
    }
    void Exit(wxDialog*) override {}

private:
    static wxString ClassName(wxWindow* w) {
        wxString described = DescribeWindow(w);
        return described.BeforeFirst(' ');
    }
    WindowInspector& m_inspector;
    std::map<wxString, FollowUp> m_followUps;
    std::map<wxString, Answer> m_answers;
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

// Waits, letting the program run, until `done` holds or the longest wait has passed.
bool WaitFor(const std::function<bool()>& done) { return PumpUntil(done); }

// Escape, pressed as a user presses it once the window is in front, whatever holds the focus then
// (a control made grey by the last command, or nothing yet): the window closes.
void ExpectEscapeCloses(wxTopLevelWindow* window, const wxString& name) {
    window->Raise();
    if (!WaitFor([window] { return IsMapped(window) && ReadyForKeys(window); })) {
        wxWindow* focus = wxWindow::FindFocus();
        ADD_FAILURE() << name.utf8_string() << ": no control of the window in front takes the keys (active "
                      << HasKeyboardFocus(window) << ", toolkit focus inside " << ToolkitFocusWithin(window)
                      << ", focus on " << (focus ? DescribeWindow(focus).utf8_string() : std::string("nothing"))
                      << ")";
        return;
    }
    wxUIActionSimulator().Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([window] { return !window->IsShown(); }))
        << name.utf8_string() << ": Escape left the window open";
}

// True when a list box of the window (at any depth) holds a line.
bool AnyListFilled(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* list = dynamic_cast<wxListBox*>(child); list && list->GetCount() > 0) return true;
        if (AnyListFilled(child)) return true;
    }
    return false;
}

// Picks `name` in each list box of the dialog that offers it, as a click does.
void ChooseInLists(wxDialog* d, const wxString& name) {
    for (wxWindow* child : d->GetChildren())
        if (auto* list = dynamic_cast<wxListBox*>(child)) {
            const int line = list->FindString(name);
            if (line == wxNOT_FOUND) continue;
            list->SetSelection(line);
            wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
            event.SetEventObject(list);
            event.SetInt(line);
            list->GetEventHandler()->ProcessEvent(event);
        }
}

// A right click on the statement's row of that number, answered with `command` of the row menu.
// False when the row is not listed.
bool RightClickRow(Accounts* f, const wxString& ordinal, int command) {
    RowMenuPicker previous = SetRowMenuPicker([command](wxWindow*, wxMenu&, const wxPoint&) { return command; });
    TransactionListCtrl* list = f->StatementList;
    bool found = false;
    for (long line = 0; line < list->GetItemCount() && !found; ++line) {
        if (list->GetCell(line, 0) != ordinal) continue;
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
    return found;
}

// Every check box of the window whose label is `label`.
void CollectCheckBoxes(wxWindow* window, const wxString& label, std::vector<wxCheckBox*>& found) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* box = dynamic_cast<wxCheckBox*>(child); box && box->GetLabel() == label)
            found.push_back(box);
        CollectCheckBoxes(child, label, found);
    }
}

// The columns of a grid too narrow for their heading or for a cell's text, each in its own font
// (a column made narrow on purpose, under 5 pixels, is hidden, not cut).
std::vector<wxString> CutGridColumns(wxGrid* grid) {
    constexpr int kCellMargins = 2 * 2;
    std::vector<wxString> cut;
    wxClientDC dc(grid);
    for (int col = 0; col < grid->GetNumberCols(); ++col) {
        const int width = grid->GetColSize(col);
        if (width < 5) continue;
        dc.SetFont(grid->GetLabelFont());
        wxString widest = grid->GetColLabelValue(col);
        int needed = dc.GetTextExtent(widest).x;
        for (int row = 0; row < grid->GetNumberRows(); ++row) {
            dc.SetFont(grid->GetCellFont(row, col));
            const int cell = dc.GetTextExtent(grid->GetCellValue(row, col)).x;
            if (cell > needed) {
                needed = cell;
                widest = grid->GetCellValue(row, col);
            }
        }
        if (width < needed + kCellMargins)
            cut.push_back(
                wxString::Format("column %d is %d px wide for '%s' (%d px)", col, width, widest, needed));
    }
    return cut;
}

// The cells of the summary lines (Totals, Net) a list cuts: a cell is read whole when its text and
// the list's margins fit its column.
std::vector<wxString> CutSummaryCells(wxListCtrl* list, const std::vector<long>& lines,
                                      const std::function<wxString(long, int)>& cell) {
    constexpr int kListMargins = 8;
    std::vector<wxString> cut;
    wxClientDC dc(list);
    dc.SetFont(list->GetFont());
    for (long line : lines)
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            const wxString text = cell(line, column);
            const int needed = dc.GetTextExtent(text).x + kListMargins;
            if (!text.empty() && list->GetColumnWidth(column) < needed)
                cut.push_back(wxString::Format("line %ld column %d is %d px wide for '%s' (%d px)", line, column,
                                               list->GetColumnWidth(column), text, needed));
        }
    return cut;
}

// Answers the program's budget question as a user who agrees.
class AgreeingBudgetQuestions : public BudgetQuestions {
public:
    bool ConfirmNewBudget(const wxString&, bool) override { return true; }
};

class EveryWindow : public DataFolderFrameTest {
protected:
    void TearDown() override {
        DataFolderFrameTest::TearDown();
        if (quoteServer) ActiveQuoteSiteSettings() = savedSites;
    }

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

    // The share account whose current account is the long-named one, stored as the account dialog
    // stores it.
    static bool AddShareAccount(wxSQLite3Database& year) {
        AccountStoreRequest account;
        account.entry.name = kLongShareAccount;
        account.entry.typeName = "Stocks";
        account.entry.bank = wxString::FromUTF8("Caisse d'Épargne");
        account.entry.accountNumber = "0042";
        account.entry.associatedAccount = kLongAccount;
        return StoreAccount(year, account).outcome == StoreOutcome::Stored;
    }

    // A share account beside the current account: two shares of the list (one on Euronext, one in
    // dollars), purchases, a sale and a dividend recorded as the share dialog records them, and the
    // portfolio's values of earlier days for its chart. The quotes and rates come from a server on
    // the loopback address, so the portfolio and the global report complete as they do on line.
    void AddShares() {
        wxSQLite3Database general, year;
        general.Open(DataFolder() + baseName + ".db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        year.Open(DataFolder() + baseName + "2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        ASSERT_TRUE(AddShareAccount(year));

        // The base's rows were written with the numbers 1 to 3: the counter moves past them, as it
        // would have when the program wrote them.
        while (TakeNextOrdinal(general) < 3) {
        }
        AddCurrency(general, "USD");
        const ShareEntry liquide{"AIR LIQUIDE", "Euronext", "FR0000120073", "", "EUR"};
        const ShareEntry boeing{"BOEING", "NYSE", "", "BA:US", "USD"};
        for (const ShareEntry& share : {liquide, boeing})
            InsertShare(general, share);
        struct Operation {
            ShareOperationKind kind;
            const char* date;
            const char* share;
            const char* quantity;
            const char* cost;
            const char* fees;
        };
        const Operation operations[] = {
            {ShareOperationKind::Buy, "2024-01-15", "AIR LIQUIDE", "40", "640000", "1250"},
            {ShareOperationKind::Buy, "2024-02-20", "BOEING", "12", "250000", "900"},
            {ShareOperationKind::Sell, "2024-04-10", "AIR LIQUIDE", "5", "85000", "400"},
            {ShareOperationKind::Dividends, "2024-05-22", "AIR LIQUIDE", "", "", "11200"},
        };
        for (const Operation& op : operations) {
            ShareOperationRow row;
            row.compte = kLongShareAccount;
            row.dateOperation = op.date;
            row.operation = ShareOperationName(op.kind);
            row.titre = op.share;
            row.categorie = "Investments";
            const bool dividend = op.kind == ShareOperationKind::Dividends;
            ASSERT_TRUE(FillShareAmounts(op.kind, op.quantity, op.cost, dividend ? "" : op.fees,
                                         dividend ? op.fees : "", row))
                << op.date;
            RecordShareOperation(year, general, row, kLongAccount);
        }
        // The chart counts back from the computer's day, not the program's.
        const std::pair<int, double> values[] = {{84, 7650}, {56, 7720}, {28, 7810}, {7, 7905}};
        for (const auto& [daysAgo, value] : values)
            StoreValueSnapshot(general, (wxDateTime::Today() - wxDateSpan::Days(daysAgo)).FormatISODate(),
                               "17:35", value);

        quoteServer = std::make_unique<LoopbackHttpServer>(drives.Drive('C') + "/www");
        ASSERT_TRUE(quoteServer->IsRunning());
        QuoteSiteSettings paths; // the addresses without a site are the paths the server answers
        paths.euronextSite = paths.otherSite = wxString();
        quoteServer->Serve(BuildQuoteUrl(paths, liquide.name, liquide.exchange, liquide.isinCode, ""),
                           "<div>Cotation du 14/06/2024 - 17:35</div><div>+0,52% 165,20 &euro;</div>");
        quoteServer->Serve(BuildQuoteUrl(paths, boeing.name, boeing.exchange, "", boeing.exchangeCode),
                           "COMPANY INFO\n178.50 USD\nAs of 03:45 PM EDT 06/14/2024");
        quoteServer->Serve(BuildExchangeRateUrl(paths, "USD", "EUR"), "X-RATE: 0.93 EUR");
        quoteServer->Serve(BuildExchangeRateUrl(paths, "EUR", "EUR"), "X-RATE: 1 EUR");
        savedSites = ActiveQuoteSiteSettings();
        ActiveQuoteSiteSettings().euronextSite = ActiveQuoteSiteSettings().otherSite = quoteServer->Address();
        ActiveQuoteSiteSettings().timeLimitSeconds = 5;
    }

    // A budget for the current account, made as Management > Budget > Create makes it.
    void AddBudget() {
        wxSQLite3Database year;
        year.Open(DataFolder() + baseName + "2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        AgreeingBudgetQuestions agree;
        ASSERT_TRUE(CreateEmptyBudget(year, kLongAccount, agree));
        AddBudgetLine(year, kLongAccount, "Alimentation:Courses", 450000, "D");
        AddBudgetLine(year, kLongAccount, "Salaire", 3200000, "C");
        AddBudgetLine(year, kLongAccount, kLongBudgetMain + ":" + kLongBudgetSub, 12000, "D");
    }

    // What the windows of the first level lead to, reached as a user reaches it, each shown in the
    // state a user first sees it.
    void FollowDeeperWindows(InspectingHook& hook, WindowInspector& inspector) {
        // The transaction dialog: a day after today warns of a future transaction. The dialog counts
        // from the computer's day, which can lie after the whole open year: the warning is then
        // opened as the dialog opens it, beside its calendar.
        hook.FollowWith("MouvementCC", [&inspector](wxDialog* d) {
            auto* entry = static_cast<MouvementCC*>(d);
            wxGenericCalendarCtrl* calendar = entry->Calendar;
            wxDateTime day;
            day.ParseISODate("2024-12-31");
            calendar->SetDate(day);
            wxCalendarEvent picked(calendar, day, wxEVT_CALENDAR_SEL_CHANGED);
            calendar->GetEventHandler()->ProcessEvent(picked);
            // The fields keep the widths they need to be read: a whole category can be checked
            // before OK.
            EXPECT_GE(entry->ThirdPartyText->GetSize().x, 160) << "the third-party field";
            EXPECT_GE(entry->CategoryText->GetSize().x, 140) << "the category field";
            EXPECT_GE(entry->CategoryTree->GetSize().x, 200) << "the category tree";
            // A complete transaction can be repeated.
            if (entry->RepetitionButton->IsShownOnScreen() && entry->RepetitionButton->IsEnabled())
                Click(entry, MouvementCC::ID_REPETITION);
            if (inspector.Saw("FutureTransaction")) return;
            std::cout << "  the future-date warning opened beside the calendar (the computer's day is after "
                         "the open year)\n";
            FutureTransaction warning(d, _("Future transaction"));
            warning.Data.Font = entry->Data.Font;
            const wxPoint at = d->ClientToScreen(calendar->GetPosition());
            warning.Data.PositionX = at.x + calendar->GetSize().x;
            warning.Data.PositionY = at.y;
            warning.ShowModal();
        });
        // A QIF file whose transaction code the program does not know, imported into the savings
        // account: the code is asked, kept, and the import dialog is left ready for another file.
        hook.FollowWith("ImportQuickenFile", [this, &inspector](wxDialog* d) {
            auto* import = static_cast<ImportQuickenFile*>(d);
            const wxString qif = drives.Drive('C') + "/bank.qif";
            {
                wxFFile file(qif, "wb");
                file.Write(wxString("!Type:Bank\nD5/10/24\nT-1,234.56\nPGrocer\nNZZT\n^\n"));
            }
            import->LoadFile(qif);
            const int savings = import->AccountChoice->FindString(wxString::FromUTF8("Livret A de Marie-Hélène"));
            ASSERT_NE(savings, wxNOT_FOUND) << "the savings account is offered";
            import->ChooseAccount(savings);
            ASSERT_TRUE(import->ImportButton->IsEnabled());
            import->ImportButton->SetFocus(); // as the click that starts the import
            Click(import, wxID_OK);
            EXPECT_TRUE(inspector.Saw("TranslateTransactionCodes")) << "the unknown code was not asked";
            inspector.Inspect(import, "ImportQuickenFile imported");
        });
        hook.FollowWith("TranslateTransactionCodes", [](wxDialog* d) {
            static_cast<TranslateTransactionCodes*>(d)->KeepQuickenCode();
        });
        hook.AnswerWith("TranslateTransactionCodes", [](wxDialog*) { return static_cast<int>(wxID_OK); });
        // A budget line, opened from its row: its long category is read whole on hover.
        hook.FollowWith("BudgetManagement", [](wxDialog* d) {
            wxGrid* grid = static_cast<BudgetManagement*>(d)->Grid();
            for (int row = 0; row < grid->GetNumberRows(); ++row) {
                if (!grid->GetCellValue(row, 0).Contains(kLongBudgetSub)) continue;
                wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, row, 0);
                grid->GetEventHandler()->ProcessEvent(click);
                return;
            }
            ADD_FAILURE() << "the budget line with a long name is not listed";
        });
        // The pending list: a right click on its transaction opens Modify or Delete.
        hook.FollowWith("DetailDesOperations", [](wxDialog* d) {
            auto* list = static_cast<DetailDesOperations*>(d);
            if (list->ChosenView() != DetailDesOperations::View::Pending || !list->List) return;
            ASSERT_TRUE(WaitFor([list] { return list->Lines().TransactionCount() > 0; }))
                << "the pending list was not filled by its timer";
            wxRect row;
            ASSERT_TRUE(list->List->GetItemRect(0, row));
            int x = row.x;
            for (int c = 0; c < kColThirdParty; ++c)
                x += list->List->GetColumnWidth(c);
            x += list->List->GetColumnWidth(kColThirdParty) / 2;
            ASSERT_TRUE(MovePointerTo(list->List->ClientToScreen(wxPoint(x, row.y + row.height / 2))));
            ModalWindowsShown shown;
            wxUIActionSimulator mouse;
            mouse.MouseClick(wxMOUSE_BTN_RIGHT);
            EXPECT_TRUE(PumpUntil([&shown] { return shown.count > 0; })) << "the right click opened no window";
        });
        // The query: its lists filled, then each kind's "Grouped" ticked, which shows the groups'
        // trees and their wider captions.
        hook.FollowWith("Interro", [&inspector](wxDialog* d) {
            ASSERT_TRUE(WaitFor([d] { return AnyListFilled(d); })) << "the query's lists were not filled";
            std::vector<wxCheckBox*> grouped;
            CollectCheckBoxes(d, _("Grouped"), grouped);
            EXPECT_EQ(grouped.size(), 3u);
            for (wxCheckBox* box : grouped) {
                box->SetValue(true);
                wxCommandEvent tick(wxEVT_CHECKBOX, box->GetId());
                tick.SetEventObject(box);
                tick.SetInt(1);
                box->GetEventHandler()->ProcessEvent(tick);
            }
            inspector.Inspect(d, "Interro grouped");
        });
        // The portfolio once its quotes are read, then its chart of the earlier values.
        hook.FollowWith("RapportPortefeuille", [&inspector](wxDialog* d) {
            auto* portfolio = static_cast<RapportPortefeuille*>(d);
            EXPECT_TRUE(WaitFor([portfolio] { return portfolio->TotalsRow >= 0; })) << "no quote was read";
            inspector.Inspect(portfolio, "RapportPortefeuille complete");
            for (const wxString& problem : CutGridColumns(portfolio->Grid))
                ADD_FAILURE() << "RapportPortefeuille: " << problem.utf8_string();
            const int last52Weeks = static_cast<int>(portfolio->EvolutionChoice->GetCount()) - 1;
            portfolio->EvolutionChoice->SetSelection(last52Weeks);
            wxCommandEvent chosen(wxEVT_CHOICE, RapportPortefeuille::ID_EVOLUTION);
            chosen.SetEventObject(portfolio->EvolutionChoice);
            chosen.SetInt(last52Weeks);
            chosen.SetString(portfolio->EvolutionChoice->GetString(last52Weeks));
            portfolio->EvolutionChoice->GetEventHandler()->ProcessEvent(chosen);
        });
        // The chart keeps the size its opener gives it, the whole work area but a few pixels.
        hook.FollowWith("ValeurBourse", [](wxDialog* d) {
            const wxSize size = d->GetSize();
            EXPECT_GE(size.x, WorkArea().width * 9 / 10) << "the chart shrank";
            EXPECT_GE(size.y, WorkArea().height * 9 / 10) << "the chart shrank";
        });
        // The account choosers of Shares history and of the budget report: the share account, and
        // the current account's budget.
        hook.FollowWith("ChoixCompte", [](wxDialog* d) { ChooseInLists(d, kLongShareAccount); });
        hook.AnswerWith("ChoixCompte", [&hook](wxDialog*) {
            return hook.context == "Shares history" ? wxID_OK : wxID_CANCEL;
        });
        hook.AnswerWith("ReportParameters", [&hook](wxDialog* d) {
            if (hook.context != "Budget report") return static_cast<int>(wxID_CANCEL);
            auto* accounts = dynamic_cast<wxListBox*>(d->FindWindow(ReportParameters::ID_ACCOUNT_LIST));
            if (!accounts || accounts->FindString(kLongAccount) == wxNOT_FOUND) {
                ADD_FAILURE() << "the budget's account is not offered";
                return static_cast<int>(wxID_CANCEL);
            }
            accounts->SetStringSelection(kLongAccount);
            wxCommandEvent event(wxEVT_LISTBOX, accounts->GetId());
            event.SetEventObject(accounts);
            event.SetInt(accounts->GetSelection());
            accounts->GetEventHandler()->ProcessEvent(event);
            Click(d, ReportParameters::ID_OK);
            return static_cast<int>(ReportParameters::ID_OK);
        });
    }

    // The program as it starts on that base on 15 June 2024, in the language of the environment.
    Accounts* Start(const char* locale) {
        setenv("LC_ALL", locale, 1);
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
        Accounts* f = ShowFrame();
        f->RunStartupSequence();
        PumpUntil([f] { return f->StatementList && IsMapped(f->StatementList); });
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
        ChooseMenuCommand(f, id);
    }

    // Floating frames a command opened (reports, lists), inspected then closed.
    void InspectNewFrames(Accounts* f, const std::set<wxWindow*>& before, WindowInspector& inspector) {
        PumpPending();
        for (wxTopLevelWindow* w : WindowsOpenedBeside(f, before)) {
            inspector.Inspect(w, DescribeWindow(w).BeforeFirst(' '));
            w->Destroy();
        }
        PumpPending();
    }

    void RunEveryWindow(const char* locale, const wxString& language) {
        baseName = language == "fr" ? "QuendrixFR" : "Quendrix";
        MakeBase();
        AddShares();
        AddBudget();
        WindowInspector inspector(language);
        // Whatever the start asks is answered too: nothing may wait for a user.
        InspectingHook hook(inspector);
        FollowDeeperWindows(hook, inspector);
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
        // The row menu's Delete or move, then Modify, on the transaction with the long third party.
        for (int command : {static_cast<int>(frameid::DeleteOrMoveRow), static_cast<int>(frameid::ModifyRow)}) {
            hook.context = command == frameid::ModifyRow ? "modify" : "delete or move";
            EXPECT_TRUE(RightClickRow(f, "2", command)) << "the transaction with the long third party is listed";
        }

        // The query, from the header's button.
        hook.context = "query";
        {
            wxCommandEvent press(wxEVT_BUTTON, frameid::QueryButton);
            press.SetEventObject(f);
            f->ProcessWindowEvent(press);
        }

        // Every command of the menus, in their order.
        ForEveryWindowCommand(frame, [&](const MenuItemSpec& item) {
            std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
            hook.context = wxStripMenuCodes(item.label);
            ChooseMenu(f, item.id);
            InspectNewFrames(f, before, inspector);
        });

        // The share dialog, new, from the share account's statement.
        hook.context = "share transaction";
        ASSERT_TRUE(f->ShowChosenAccount(kLongShareAccount));
        {
            wxCommandEvent press(wxEVT_BUTTON, frameid::NewTransactionButton);
            press.SetEventObject(f->NewTransactionButton);
            f->ProcessWindowEvent(press);
        }

        inspector.Report();
        for (const wxString& message : hook.messages)
            std::cout << "  message box: " << message.utf8_string() << "\n";
        EXPECT_TRUE(inspector.Saw("MouvementCC"));
        EXPECT_TRUE(inspector.Saw("MoveOrDeleteMovement"));
        EXPECT_TRUE(inspector.Saw("DetailDesOperations"));
        EXPECT_TRUE(inspector.Saw("MouvementCT"));
        for (const char* deeper :
             {"FutureTransaction", "ModifyOrDeleteFutureTransactions", "Interro grouped", "Repetition",
              "ImportQuickenFile imported", "TranslateTransactionCodes", "BudgetModification",
              "RapportPortefeuille complete", "ValeurBourse", "SharesAccountHistory", "BudgetManagement"})
            EXPECT_TRUE(inspector.Saw(deeper)) << deeper;
    }

    // An association's books: a September-August year, a club account with member cards and ledger
    // numbers, and fees paid by members with long names. The Association menu then offers the
    // general ledger and Members, each reached through it.
    void RunAssociationMenu(const char* locale, const wxString& language) {
        const wxString club = MakeAssociationBase(language);
        {
            // A savings account to transfer to.
            wxSQLite3Database year;
            year.Open(DataFolder() + YearDatabaseFileName(baseName, "2023-2024"), wxEmptyString,
                      WXSQLITE_OPEN_READWRITE);
            DataFolderFixture::AddCashAccount(year, wxString::FromUTF8("Livret A de Marie-Hélène"), "Savings", 1);
        }
        WindowInspector inspector(language + "-association");
        InspectingHook hook(inspector);
        hook.context = "start";
        Accounts* f = Start(locale);
        ASSERT_EQ(f->DisplayedAccount, club);
        ASSERT_TRUE(f->AssociationExercise);
        inspector.Inspect(f, "Accounts");
        for (int id : {static_cast<int>(frameid::GeneralLedger), static_cast<int>(frameid::Members)}) {
            std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
            hook.context =
                f->MenuBar->FindItem(id) ? f->MenuBar->FindItem(id)->GetItemLabelText() : wxString();
            ChooseMenu(f, id);
            InspectNewFrames(f, before, inspector);
        }
        RunAssociationTransactionDialog(f, hook, inspector);
        inspector.Report();
        for (const wxString& message : hook.messages)
            std::cout << "  message box: " << message.utf8_string() << "\n";
        EXPECT_TRUE(inspector.Saw("GrandLivre"));
        EXPECT_TRUE(inspector.Saw("Membership"));
    }

    // The transaction dialog of the club's account at its widest: the ledger number and the member
    // card beside the calendar, new and on a stored fee; from the new one, a composite amount and
    // a transfer to the savings account, as a user reaches them.
    void RunAssociationTransactionDialog(Accounts* f, InspectingHook& hook, WindowInspector& inspector) {
        const wxString savings = wxString::FromUTF8("Livret A de Marie-Hélène");
        hook.FollowWith("MouvementCC", [&inspector, &hook](wxDialog* d) {
            auto* entry = static_cast<MouvementCC*>(d);
            EXPECT_TRUE(entry->LedgerText->IsShownOnScreen()) << "the ledger number";
            EXPECT_TRUE(entry->CardText->IsShownOnScreen()) << "the member card";
            if (hook.context != "new transaction") return;
            Click(entry, MouvementCC::ID_COMPOSITE);
            Click(entry, MouvementCC::ID_TRANSFER);
            EXPECT_EQ(entry->ThirdPartyText->GetValue(), wxString::FromUTF8("Livret A de Marie-Hélène"))
                << "the transfer's account";
            inspector.Inspect(entry, "MouvementCC transfer");
        });
        hook.FollowWith("ChoixCompte", [savings](wxDialog* d) { ChooseInLists(d, savings); });
        hook.AnswerWith("ChoixCompte", [](wxDialog*) { return static_cast<int>(wxID_OK); });
        hook.context = "new transaction";
        {
            wxCommandEvent press(wxEVT_BUTTON, frameid::NewTransactionButton);
            press.SetEventObject(f->NewTransactionButton);
            f->ProcessWindowEvent(press);
        }
        hook.context = "modify";
        EXPECT_TRUE(RightClickRow(f, "10", frameid::ModifyRow)) << "the first fee is listed";
        EXPECT_EQ(inspector.Times("MouvementCC"), 2) << "the new transaction and the stored fee";
        for (const char* seen : {"CompositeAmount", "ChoixCompte", "MouvementCC transfer"})
            EXPECT_TRUE(inspector.Saw(seen)) << seen;
    }

    // The association's books, with `extraFees` more fees spread over the year. Returns the club's
    // account.
    wxString MakeAssociationBase(const wxString& language, int extraFees = 0) {
        baseName = language == "fr" ? "QuendrixFR" : "Quendrix";
        const wxString club = wxString::FromUTF8("Association sportive et culturelle du quartier Saint-Éloi");
        wxFileName::Mkdir(DataFolder(), 0700, wxPATH_MKDIR_FULL);
        MakeGeneralDatabaseFile(DataFolder() + baseName + ".db", 9, 8);
        const wxString yearPath = DataFolder() + YearDatabaseFileName(baseName, "2023-2024");
        MakeYearFile(yearPath, baseName);
        {
            wxSQLite3Database year;
            year.Open(yearPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
            DataFolderFixture::AddCashAccount(year, club, "Checking Pro", 0);
            wxSQLite3Statement settings = year.PrepareStatement(
                "UPDATE ComptesCourants SET NCarte = 'Y', NumGL = 'Y', MonthStartOfExercise = 9, "
                "MonthEndOfExercise = 8 WHERE Compte = ?");
            settings.Bind(1, club);
            settings.ExecuteUpdate();
            // The fee category as the program proposes it in the language of the run.
            const wxString feeCategory = language == "fr" ? "0 Cotisation" : "Membership Fee";
            const wxString payers[] = {kLongThirdParty, wxString::FromUTF8("Marie-Hélène Dupont-Lefèbvre")};
            for (int i = 0; i < 2; ++i) {
                wxSQLite3Statement add = year.PrepareStatement("INSERT INTO Tiers (Tier) VALUES (?)");
                add.Bind(1, payers[i]);
                add.ExecuteUpdate();
                DataFolderFixture::AddMovement(year, "Mouvements", 10 + i, club,
                                               wxString::Format("2023-09-%02d", 11 + i), payers[i], "C");
                wxSQLite3Statement fee = year.PrepareStatement(
                    "UPDATE Mouvements SET Categorie = ?, Montant = 2500 WHERE Ordinal = ?");
                fee.Bind(1, feeCategory);
                fee.Bind(2, 10 + i);
                fee.ExecuteUpdate();
            }
            for (int i = 0; i < extraFees; ++i) {
                const int month = 9 + i % 12;
                DataFolderFixture::AddMovement(year, "Mouvements", 100 + i, club,
                                               wxString::Format("%d-%02d-%02d", month > 12 ? 2024 : 2023,
                                                                (month - 1) % 12 + 1, 1 + i % 28),
                                               payers[i % 2], "C");
                wxSQLite3Statement fee = year.PrepareStatement(
                    "UPDATE Mouvements SET Categorie = ?, Montant = ? WHERE Ordinal = ?");
                fee.Bind(1, feeCategory);
                fee.Bind(2, 250000 + 137 * i);
                fee.Bind(3, 100 + i);
                fee.ExecuteUpdate();
            }
        }
        return club;
    }

    // The windows as a user leaves them after their main command, on a book of the largest amounts
    // the program holds: the statement and its header with nine-digit totals and balances, a query's
    // result with its Totals, the amount change of a pending copy with an amount typed, and the
    // principal currency question of an opening that has none.
    void RunAfterTheirWork(const char* locale, const wxString& language) {
        baseName = language == "fr" ? "QuendrixFR" : "Quendrix";
        MakeBase();
        {
            wxSQLite3Database year;
            year.Open(DataFolder() + baseName + "2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
            // Six debits and a credit of the largest amount: nine-digit totals, net and balances.
            for (int i = 0; i < 7; ++i)
                DataFolderFixture::AddMovement(year, "Mouvements", 10 + i, kLongAccount,
                                               wxString::Format("2024-05-%02d", 10 + i), kLongThirdParty,
                                               i == 6 ? "C" : "D");
            wxSQLite3Statement largest =
                year.PrepareStatement("UPDATE Mouvements SET Montant = ? WHERE Ordinal BETWEEN 10 AND 16");
            largest.Bind(1, static_cast<wxLongLong>(kLargestAmountCents));
            largest.ExecuteUpdate();
            wxSQLite3Database general;
            general.Open(DataFolder() + baseName + ".db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
            general.ExecuteUpdate("UPDATE Preferences SET PrincipalCurrency = ''");
        }
        WindowInspector inspector(language + "-after-work");
        InspectingHook hook(inspector);
        FollowDeeperWindows(hook, inspector);
        // The principal currency asked at the opening, once a currency is chosen.
        hook.FollowWith("PrincipalCurrency", [&inspector](wxDialog* d) {
            auto* currency = static_cast<PrincipalCurrency*>(d);
            currency->ChosenText->ChangeValue("EUR");
            currency->FinishedButton->Enable();
            inspector.Inspect(currency, "PrincipalCurrency chosen");
        });
        // The query once it has run on every row of the year.
        hook.FollowWith("Interro", [&inspector](wxDialog* d) {
            auto* query = static_cast<Interro*>(d);
            ASSERT_TRUE(WaitFor([query] { return query->IsSetUp(); }));
            ASSERT_TRUE(query->RunQuery());
            QueryResultList* results = query->Results();
            ASSERT_GT(results->GetItemCount(), 1);
            inspector.Inspect(query, "Interro result");
            std::vector<long> summary;
            for (long line = results->GetItemCount() - static_cast<long>(query->LastResult().debitCents != 0 &&
                                                                          query->LastResult().creditCents != 0) -
                                 1;
                 line < results->GetItemCount(); ++line)
                summary.push_back(line);
            for (const wxString& problem : CutSummaryCells(
                     results, summary, [results](long line, int column) { return results->GetItemText(line, column); }))
                ADD_FAILURE() << "Interro result: " << problem.utf8_string();
        });
        // Modify on the pending copy, for this one only, then a new amount typed.
        hook.FollowWith("ModifyOrDeleteFutureTransactions", [](wxDialog* d) {
            auto* choice = static_cast<ModifyOrDeleteFutureTransactions*>(d);
            choice->OnlyThisButton->SetValue(true);
            wxCommandEvent picked(wxEVT_RADIOBUTTON, choice->OnlyThisButton->GetId());
            picked.SetEventObject(choice->OnlyThisButton);
            picked.SetInt(1);
            choice->OnlyThisButton->GetEventHandler()->ProcessEvent(picked);
        });
        hook.AnswerWith("ModifyOrDeleteFutureTransactions", [](wxDialog*) { return static_cast<int>(wxID_OK); });
        hook.FollowWith("ModifyAmount", [&inspector](wxDialog* d) {
            auto* amount = static_cast<ModifyAmount*>(d);
            amount->NewAmountText->SetValue("-21474836,47");
            EXPECT_TRUE(amount->OkButton->IsEnabled());
            inspector.Inspect(amount, "ModifyAmount typed");
        });

        hook.context = "start";
        Accounts* f = Start(locale);
        ASSERT_EQ(f->DisplayedAccount, kLongAccount);
        EXPECT_TRUE(inspector.Saw("PrincipalCurrency chosen"));
        // The statement as the first start shows it, then as the next start shows it.
        for (const char* name : {"Accounts nine digits", "Accounts nine digits restarted"}) {
            if (wxString(name).EndsWith("restarted")) {
                CloseFrame();
                hook.context = "restart";
                f = Start(locale);
                ASSERT_EQ(f->DisplayedAccount, kLongAccount);
            }
            inspector.Inspect(f, name);
            TransactionListCtrl* statement = f->StatementList;
            std::vector<long> summary;
            for (long line = 0; line < statement->GetLineCount(); ++line)
                if (statement->GetLineKind(line) == LineKind::Totals || statement->GetLineKind(line) == LineKind::Net)
                    summary.push_back(line);
            EXPECT_EQ(summary.size(), 2u) << "the Totals and Net lines";
            // The statement opens on its end: its last line, Net, whole in view.
            EXPECT_TRUE(WaitFor([statement] {
                return statement->GetTopItem() + statement->GetCountPerPage() >= statement->GetItemCount();
            })) << name << ": the first display does not show the last line";
            for (const wxString& problem :
                 CutSummaryCells(statement, summary,
                                 [statement](long line, int column) { return statement->GetCell(line, column); }))
                ADD_FAILURE() << name << ": statement: " << problem.utf8_string();
        }

        for (int id : {static_cast<int>(frameid::QueryButton), static_cast<int>(frameid::PendingTransactions)}) {
            hook.context = id == frameid::QueryButton ? "query" : "pending";
            if (id == frameid::QueryButton) {
                wxCommandEvent press(wxEVT_BUTTON, id);
                press.SetEventObject(f);
                f->ProcessWindowEvent(press);
            } else {
                ChooseMenu(f, id);
            }
        }
        inspector.Report();
        for (const wxString& message : hook.messages)
            std::cout << "  message box: " << message.utf8_string() << "\n";
        for (const char* seen : {"Interro result", "ModifyAmount typed"})
            EXPECT_TRUE(inspector.Saw(seen)) << seen;
    }

    wxString baseName = "Quendrix";
    std::unique_ptr<LoopbackHttpServer> quoteServer;
    QuoteSiteSettings savedSites;
};

TEST_F(EveryWindow, InEnglish) { RunEveryWindow("C", "en"); }

TEST_F(EveryWindow, InFrench) { RunEveryWindow("fr_FR.UTF-8", "fr"); }

TEST_F(EveryWindow, AssociationInEnglish) { RunAssociationMenu("C", "en"); }

TEST_F(EveryWindow, AfterTheirWorkInEnglish) { RunAfterTheirWork("C", "en"); }

TEST_F(EveryWindow, AfterTheirWorkInFrench) { RunAfterTheirWork("fr_FR.UTF-8", "fr"); }

TEST_F(EveryWindow, AssociationInFrench) { RunAssociationMenu("fr_FR.UTF-8", "fr"); }

// A click of the pointer through the display in the middle of the button, where it shows once the
// frame has settled; then events until `done` holds.
bool ClickWithPointer(wxWindow* button, const std::function<bool()>& done) {
    wxUIActionSimulator pointer;
    const bool there = PumpUntil([&] {
        const wxRect r = button->GetScreenRect();
        if (!button->IsShownOnScreen() || r.IsEmpty()) return false;
        const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
        if (wxGetMousePosition() == centre) return true;
        pointer.MouseMove(centre);
        return false;
    });
    if (!there) return false;
    pointer.MouseClick();
    return PumpUntil(done);
}

// The header's command buttons lower than the toolkit makes a button for their caption in its font:
// the caption is cut at the top and bottom (its width is the layout check's).
std::vector<wxString> LowCommandButtons(Accounts* f) {
    std::vector<wxString> low;
    for (wxButton* button : {f->QueryButton, f->ReorderButton, f->UndoButton, f->AccountsButton}) {
        button->InvalidateBestSize();
        const int needed = button->GetBestSize().GetHeight();
        if (button->GetSize().GetHeight() < needed)
            low.push_back(DescribeWindow(button) +
                          wxString::Format(" is %d px high for a caption that needs %d", button->GetSize().GetHeight(),
                                           needed));
    }
    return low;
}

// "+" pressed with the pointer until it greys, "-" first where a base stored its first size as the
// largest; `afterPress` looks at the window after each press.
void PressLargerUntilGrey(Accounts* f, const std::function<void()>& afterPress = {}) {
    if (!f->GeneralFontLargerButton->IsEnabled()) {
        ASSERT_TRUE(ClickWithPointer(f->GeneralFontSmallerButton,
                                     [f] { return f->GeneralFontLargerButton->IsEnabled(); }));
    }
    for (int press = 0; press < 30 && f->GeneralFontLargerButton->IsEnabled(); ++press) {
        const int before = f->General.preferences.applicationFontSize;
        ASSERT_TRUE(ClickWithPointer(f->GeneralFontLargerButton, [f, before] {
            return f->General.preferences.applicationFontSize != before ||
                   !f->GeneralFontLargerButton->IsEnabled();
        })) << "the press on + at " << before << " points changed nothing";
        if (afterPress) afterPress();
    }
}

// The General "+" pressed with the pointer until it greys, on the association's book in French
// (the header's longest hints), then the program closed and started again: after every press and
// after the restart the whole window, its header and its command buttons included, fits the screen
// with every caption whole. With a base holding every kind of account, and each kind shown first.
class EveryWindowLargestFont : public EveryWindow {
protected:
    struct Kind {
        wxString account;
        const char* type;
    };

    // The base as a family keeps it, its current account holding a nine-digit balance (the widest the
    // header shows) and a share account beside it.
    void MakeBaseWithWideBalance() {
        MakeBase();
        wxSQLite3Database year;
        year.Open(DataFolder() + baseName + "2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        wxSQLite3Statement balance =
            year.PrepareStatement("UPDATE ComptesCourants SET SoldeInitial = ? WHERE Compte = ?");
        balance.Bind(1, wxLongLong(98765432100LL));
        balance.Bind(2, kLongAccount);
        balance.ExecuteUpdate();
        ASSERT_TRUE(AddShareAccount(year));
    }

    std::vector<Kind> MakeEveryKind() {
        MakeBaseWithWideBalance();
        wxSQLite3Database year;
        year.Open(DataFolder() + baseName + "2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        const std::vector<Kind> kinds = {
            {kLongShareAccount, "Stocks"},
            {kLongAccount, "Checking"},
            {wxString::FromUTF8("Compte professionnel de l'atelier de reliure Dupont-Lefèbvre"),
             "Checking Pro"},
            {wxString::FromUTF8("Livret A de Marie-Hélène"), "Savings"},
            {wxString::FromUTF8("Prêt immobilier résidence principale"), "Loan"},
            {wxString::FromUTF8("Assurance-vie Marie-Hélène Dupont-Lefèbvre Prévoyance"), "Life Insurance"}};
        long ordinal = 20;
        int rank = 4;
        for (const Kind& kind : kinds) {
            if (kind.type == wxString("Checking Pro") || kind.type == wxString("Life Insurance"))
                DataFolderFixture::AddCashAccount(year, kind.account, kind.type, rank++);
            // Each statement lists a row: none opens on a message.
            if (kind.type != wxString("Stocks") && kind.account != kLongAccount)
                DataFolderFixture::AddMovement(year, "Mouvements", ++ordinal, kind.account, "2024-03-04",
                                               kLongThirdParty, "D");
        }
        return kinds;
    }

    void ShowFirst(const Kind& kind) {
        wxSQLite3Database year;
        year.Open(DataFolder() + baseName + "2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        year.ExecuteUpdate("UPDATE TousLesComptes SET Rank = Rank + 1");
        wxSQLite3Statement first =
            year.PrepareStatement("UPDATE TousLesComptes SET Rank = 0 WHERE Compte = ?");
        first.Bind(1, kind.account);
        first.ExecuteUpdate();
    }

    int StoredSize() {
        wxSQLite3Database general;
        general.Open(DataFolder() + baseName + ".db", wxEmptyString, WXSQLITE_OPEN_READONLY);
        return general.ExecuteScalar("SELECT ApplicationFontSize FROM Preferences");
    }

    // What the user sees of the header against what is stored.
    void ExpectDrawnAsStored(Accounts* f, const wxString& context) {
        PumpUntil([f] { return LayoutProblems(f, WorkArea()).empty(); });
        const int stored = StoredSize();
        const std::string where = context.utf8_string();
        EXPECT_EQ(f->General.preferences.applicationFontSize, stored) << where;
        for (wxWindow* drawn : std::initializer_list<wxWindow*>{f->QueryButton, f->SearchButton, f->DateText})
            EXPECT_EQ(drawn->GetFont().GetPointSize(), stored + (drawn == f->DateText ? 2 : 0))
                << where << ": " << DescribeWindow(drawn).utf8_string();
        for (const wxString& problem : LayoutProblems(f, WorkArea()))
            ADD_FAILURE() << where << ": " << problem.utf8_string();
        for (wxStaticText* name : {f->AccountNameText, f->AccountTitleText}) {
            const wxString whole =
                name == f->AccountNameText ? f->DisplayedAccount : f->AssociatedCashAccount;
            if (name->IsShown() && !name->GetLabel().empty() && !name->GetLabel().Contains(whole)) {
                EXPECT_TRUE(name->GetToolTipText().Contains(whole))
                    << where << ": " << name->GetLabel().utf8_string();
            }
        }
    }

    void RunEveryKindFirst(const char* locale, const wxString& language) {
        baseName = language == "fr" ? "QuendrixFR" : "Quendrix";
        const std::vector<Kind> kinds = MakeEveryKind();
        {
            // A larger screen stored a larger maximum: "+" is offered.
            wxSQLite3Database general;
            general.Open(DataFolder() + baseName + ".db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
            general.ExecuteUpdate("UPDATE Preferences SET MaxApplicationFontSize = 30");
        }
        WindowInspector inspector(language + "-every-kind-first");
        InspectingHook hook(inspector);
        int largest = 0;
        for (const Kind& kind : kinds) {
            ShowFirst(kind);
            Accounts* f = Start(locale);
            const wxString context = wxString(kind.type) + " first";
            hook.context = context;
            ASSERT_EQ(f->DisplayedAccount, kind.account);
            ExpectDrawnAsStored(f, context + ", restarted");
            if (largest) {
                EXPECT_EQ(f->General.preferences.applicationFontSize, largest) << context.utf8_string();
                EXPECT_FALSE(f->GeneralFontLargerButton->IsEnabled())
                    << context.utf8_string() << ": + not grey";
            }
            if (f->GeneralFontLargerButton->IsEnabled()) {
                PressLargerUntilGrey(f);
                largest = f->General.preferences.applicationFontSize;
                ExpectDrawnAsStored(f, context + ", + until grey");
            }
            inspector.Inspect(f, context);
            CloseFrame();
        }
        // "−" from the largest size stores and draws the size below.
        ShowFirst(kinds[1]);
        Accounts* f = Start(locale);
        ASSERT_TRUE(ClickWithPointer(f->GeneralFontSmallerButton, [f, largest] {
            return f->General.preferences.applicationFontSize == largest - 1;
        }));
        ExpectDrawnAsStored(f, "after -");
        EXPECT_EQ(StoredSize(), largest - 1);
        inspector.Report();
        std::cout << "  largest General size: " << largest << "\n";
    }
};

TEST_F(EveryWindowLargestFont, AfterARestartInFrench) {
    const wxString club = MakeAssociationBase("fr");
    WindowInspector inspector("fr-largest-font");
    Accounts* f = Start("fr_FR.UTF-8");
    ASSERT_EQ(f->DisplayedAccount, club);
    const int opened = f->General.preferences.applicationFontSize;
    PressLargerUntilGrey(f, [f] {
        PumpUntil([f] { return LayoutProblems(f, WorkArea()).empty() && LowCommandButtons(f).empty(); });
        const int size = f->General.preferences.applicationFontSize;
        for (const wxString& problem : LayoutProblems(f, WorkArea()))
            ADD_FAILURE() << size << " points: " << problem.utf8_string();
        for (const wxString& problem : LowCommandButtons(f))
            ADD_FAILURE() << size << " points: " << problem.utf8_string();
    });
    EXPECT_FALSE(f->GeneralFontLargerButton->IsEnabled()) << "+ never greyed";
    const int largest = f->General.preferences.applicationFontSize;
    EXPECT_GE(largest, opened) << "the presses on + made the font smaller";
    inspector.Inspect(f, "Accounts largest font");

    CloseFrame();
    f = Start("fr_FR.UTF-8");
    ASSERT_EQ(f->DisplayedAccount, club);
    EXPECT_EQ(f->General.preferences.applicationFontSize, largest) << "the size found to fit is the size reopened";
    EXPECT_EQ(f->ApplicationFont.GetPointSize(), largest);
    EXPECT_FALSE(f->GeneralFontLargerButton->IsEnabled());
    inspector.Inspect(f, "Accounts largest font restarted");
    for (const wxString& problem : LowCommandButtons(f))
        ADD_FAILURE() << "restarted: " << problem.utf8_string();
    inspector.Report();
    std::cout << "  General font: opened at " << opened << " points, largest " << largest << "\n";
}

// The General size at its largest on this screen, then the book opened on its share account, whose
// current account has a long name and a nine-digit balance: the header fits the screen at the size the
// user chose, a dialog keeps that size, and "+" there changes nothing.
TEST_F(EveryWindowLargestFont, ShareAccountFirstInFrench) {
    baseName = "QuendrixFR";
    MakeBaseWithWideBalance();
    const wxString yearFile = DataFolder() + baseName + "2024.db";
    WindowInspector inspector("fr-share-first");
    InspectingHook hook(inspector);
    wxSize picker;
    int pickerPoints = 0;
    hook.FollowWith("ChoixCompte", [&](wxDialog* d) {
        picker = d->GetSize();
        pickerPoints = d->GetFont().GetPointSize();
    });
    auto openPicker = [&](Accounts* f) {
        picker = wxDefaultSize;
        wxCommandEvent press(wxEVT_BUTTON, frameid::AccountsButton);
        press.SetEventObject(f->AccountsButton);
        f->ProcessWindowEvent(press);
        return picker;
    };

    // With the current account first, "+" until it greys: the largest size of this screen.
    Accounts* f = Start("fr_FR.UTF-8");
    ASSERT_EQ(f->DisplayedAccount, kLongAccount);
    PressLargerUntilGrey(f);
    const int largest = f->General.preferences.applicationFontSize;
    ASSERT_FALSE(f->GeneralFontLargerButton->IsEnabled());
    const wxSize checkingPicker = openPicker(f);
    const int checkingPickerPoints = pickerPoints;
    ASSERT_NE(checkingPicker, wxDefaultSize) << "the account picker did not open";
    CloseFrame();

    // The share account first; a maximum above the size, as a larger screen would have stored it,
    // leaves "+" to try.
    {
        wxSQLite3Database year, general;
        year.Open(yearFile, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        year.ExecuteUpdate("UPDATE TousLesComptes SET Rank = Rank + 1");
        wxSQLite3Statement first =
            year.PrepareStatement("UPDATE TousLesComptes SET Rank = 0 WHERE Compte = ?");
        first.Bind(1, kLongShareAccount);
        first.ExecuteUpdate();
        general.Open(DataFolder() + baseName + ".db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        general.ExecuteUpdate("UPDATE Preferences SET MaxApplicationFontSize = 30");
    }
    f = Start("fr_FR.UTF-8");
    ASSERT_EQ(f->DisplayedAccount, kLongShareAccount);
    PumpUntil([f] { return LayoutProblems(f, WorkArea()).empty(); });
    EXPECT_EQ(f->General.preferences.applicationFontSize, largest);
    EXPECT_EQ(f->ApplicationFont.GetPointSize(), largest)
        << "the General size was changed behind the user's back";
    for (const wxString& problem : LayoutProblems(f, WorkArea()))
        ADD_FAILURE() << "share account first: " << problem.utf8_string();
    // The balance is read whole; a name cut short is whole in the tooltip.
    EXPECT_TRUE(f->AccountTitleText->GetLabel().Contains("987654301,00")) << f->AccountTitleText->GetLabel();
    if (!f->AccountTitleText->GetLabel().Contains(kLongAccount)) {
        EXPECT_TRUE(f->AccountTitleText->GetToolTipText().Contains(kLongAccount));
    }
    inspector.Inspect(f, "Accounts share account first");
    // As high as before; its width follows the names it offers, which the account shown changes.
    EXPECT_EQ(openPicker(f).y, checkingPicker.y);
    EXPECT_EQ(pickerPoints, checkingPickerPoints);

    // "+" until it greys: the press that finds no larger size leaves the window as it was, the
    // header inside the screen with its hint as before, and the statement as high.
    ASSERT_TRUE(f->GeneralFontLargerButton->IsEnabled());
    bool refused = false;
    for (int press = 0; press < 30 && f->GeneralFontLargerButton->IsEnabled(); ++press) {
        PumpPending();
        const int size = f->General.preferences.applicationFontSize;
        const wxString hint = f->BalancesHintText->GetLabel();
        const wxRect list = f->StatementList->GetScreenRect();
        ASSERT_TRUE(ClickWithPointer(f->GeneralFontLargerButton, [f, size] {
            return f->General.preferences.applicationFontSize != size ||
                   !f->GeneralFontLargerButton->IsEnabled();
        }));
        PumpUntil([f] { return LayoutProblems(f, WorkArea()).empty(); });
        if (f->General.preferences.applicationFontSize != size) continue;
        refused = true;
        for (const wxString& problem : LayoutProblems(f, WorkArea()))
            ADD_FAILURE() << "after + at " << size << " points: " << problem.utf8_string();
        EXPECT_EQ(f->BalancesHintText->GetLabel(), hint) << size << " points";
        EXPECT_EQ(f->StatementList->GetScreenRect(), list) << size << " points";
    }
    EXPECT_TRUE(refused) << "+ never greyed";
    inspector.Inspect(f, "Accounts share account first after +");
    inspector.Report();
}

// Every kind of account shown first in turn, the share account first, whose header is the narrowest:
// "+" until it greys wherever it is offered, then a restart on each kind. The size the window is
// drawn in is the size stored, whichever account is shown, its header whole inside the screen with
// the account's name cut short where it must (whole in the tooltip); "+" stays grey at the largest
// size, and "−" steps down from it.
TEST_F(EveryWindowLargestFont, EveryKindFirstInFrench) {
    RunEveryKindFirst("fr_FR.UTF-8", "fr");
}

TEST_F(EveryWindowLargestFont, EveryKindFirstInEnglish) {
    RunEveryKindFirst("C", "en");
}

// The opening lays the header out once, in the size it was made in, without waiting for the toolkit:
// the header it shows is the one the size gives when it is applied and measured afresh ("-" then
// "+" back to it), box by box and label by label, as wide and at the same places. A check box made in
// its font is a pixel lower than one given the font afterwards, and the boxes around it with it:
// heights may differ by that pixel.
TEST_F(EveryWindowLargestFont, TheOpeningLaysTheHeaderOutAsTheSizeDoes) {
    const wxString club = MakeAssociationBase("fr");
    Accounts* f = Start("fr_FR.UTF-8");
    ASSERT_EQ(f->DisplayedAccount, club);
    const auto layout = [f] {
        PumpPending();
        std::vector<wxWindow*> windows;
        for (wxWindow* child : f->GetChildren())
            if (child != f->StatementList && child->IsShown()) windows.push_back(child);
        std::map<wxString, wxRect> rects;
        for (wxWindow* window : windows) {
            rects[DescribeWindow(window) + wxString::Format(" #%d", window->GetId())] = window->GetRect();
            for (wxWindow* inner : window->GetChildren())
                if (inner->IsShown())
                    rects[DescribeWindow(inner) + wxString::Format(" #%d in box", inner->GetId())] =
                        inner->GetRect();
        }
        return rects;
    };
    const int size = f->General.preferences.applicationFontSize;
    const std::map<wxString, wxRect> opened = layout();
    ASSERT_TRUE(ClickWithPointer(f->GeneralFontSmallerButton, [f, size] {
        return f->General.preferences.applicationFontSize == size - 1;
    }));
    ASSERT_TRUE(ClickWithPointer(f->GeneralFontLargerButton,
                                 [f, size] { return f->General.preferences.applicationFontSize == size; }));
    const auto same = [](const wxRect& a, const wxRect& b) {
        return a.x == b.x && a.width == b.width && std::abs(a.y - b.y) <= 1 &&
               std::abs(a.height - b.height) <= 1;
    };
    const auto differences = [&](const std::map<wxString, wxRect>& applied) {
        std::vector<wxString> found;
        for (const auto& [window, rect] : opened) {
            const auto it = applied.find(window);
            if (it == applied.end())
                found.push_back(window + " is no longer shown");
            else if (!same(it->second, rect))
                found.push_back(window +
                                wxString::Format(": opened at %d,%d %dx%d, %d,%d %dx%d once the size is "
                                                 "applied again",
                                                 rect.x, rect.y, rect.width, rect.height, it->second.x,
                                                 it->second.y, it->second.width, it->second.height));
        }
        return found;
    };
    PumpUntil([&] { return differences(layout()).empty(); });
    for (const wxString& difference : differences(layout()))
        ADD_FAILURE() << difference.utf8_string();
}

// A share account with a short name whose current account has a long one: after "-" the header
// gives room as a restart at that size does. The title's current account gives way first; the
// shown account's own name stays whole.
TEST_F(EveryWindowLargestFont, TheShareAccountsNameStaysWholeAfterMinusAsAfterARestart) {
    baseName = "QuendrixFR";
    MakeBaseWithWideBalance();
    const wxString pea = wxString::FromUTF8("PEA Hélène");
    {
        wxSQLite3Database year, general;
        year.Open(DataFolder() + baseName + "2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        AccountStoreRequest account;
        account.entry.name = pea;
        account.entry.typeName = "Stocks";
        account.entry.bank = wxString::FromUTF8("Caisse d'Épargne");
        account.entry.accountNumber = "0043";
        account.entry.associatedAccount = kLongAccount;
        ASSERT_EQ(StoreAccount(year, account).outcome, StoreOutcome::Stored);
        general.Open(DataFolder() + baseName + ".db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        general.ExecuteUpdate("UPDATE Preferences SET ApplicationFontSize = 11, MaxApplicationFontSize = 30");
        // A purchase, so that the statement opens without a message. The base's rows took the
        // numbers 1 to 3.
        while (TakeNextOrdinal(general) < 3) {
        }
        InsertShare(general, ShareEntry{"AIR LIQUIDE", "Euronext", "FR0000120073", "", "EUR"});
        ShareOperationRow purchase;
        purchase.compte = pea;
        purchase.dateOperation = "2024-01-15";
        purchase.operation = ShareOperationName(ShareOperationKind::Buy);
        purchase.titre = "AIR LIQUIDE";
        purchase.categorie = "Investments";
        ASSERT_TRUE(FillShareAmounts(ShareOperationKind::Buy, "40", "640000", "1250", "", purchase));
        RecordShareOperation(year, general, purchase, kLongAccount);
    }
    ShowFirst({pea, "Stocks"});
    struct Header {
        bool nameWhole = false;
        wxString title;
    };
    const auto header = [](Accounts* f) {
        PumpUntil([f] { return LayoutProblems(f, WorkArea()).empty(); });
        PumpPending();
        wxStaticText* name = f->AccountNameText;
        return Header{name->GetSize().GetWidth() >= name->GetTextExtent(name->GetLabel()).GetWidth(),
                      f->AccountTitleText->GetLabel()};
    };
    Accounts* f = Start("fr_FR.UTF-8");
    ASSERT_EQ(f->DisplayedAccount, pea);
    Header afterMinus;
    for (int press = 0; press < 2 && f->GeneralFontSmallerButton->IsEnabled(); ++press) {
        const int size = f->General.preferences.applicationFontSize;
        ASSERT_TRUE(ClickWithPointer(f->GeneralFontSmallerButton, [f, size] {
            return f->General.preferences.applicationFontSize == size - 1;
        }));
        afterMinus = header(f);
        EXPECT_TRUE(afterMinus.nameWhole)
            << "at " << size - 1 << " points the account's name is cut, the title reads "
            << afterMinus.title.utf8_string();
    }
    const int size = f->General.preferences.applicationFontSize;
    CloseFrame();
    f = Start("fr_FR.UTF-8");
    ASSERT_EQ(f->General.preferences.applicationFontSize, size);
    const Header restarted = header(f);
    EXPECT_TRUE(restarted.nameWhole);
    EXPECT_EQ(afterMinus.title, restarted.title) << "at " << size << " points";
}

// A box of the start answered as its reader answers it (OK, or Yes to a question), once the header
// behind it has been looked at. Its text is checked when given, in the language of the run.
class MessageOverHeader : public wxExpectModalBase<wxMessageDialog, MessageOverHeader> {
public:
    explicit MessageOverHeader(const std::function<void(const wxString&)>& lookBehind,
                               const wxString& text = wxString())
        : m_lookBehind(&lookBehind), m_text(text) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override {
        if (!m_text.empty()) {
            EXPECT_EQ(box->GetMessage().utf8_string(), m_text.utf8_string());
        }
        (*m_lookBehind)(box->GetMessage());
        return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "message box \"" + m_text.Left(60) + "\""; }

private:
    const std::function<void(const wxString&)>* m_lookBehind;
    wxString m_text;
};

// The header as the user sees it, at every General size from the smallest to 11 on a small screen,
// in French and in English: a share account shown first, then its current account by a click on
// its line; then each kind of start, behind every box it shows and once they are answered as a user
// answers them. In every state each control of the header lies inside the window and the work
// area, and "−" is grey at the smallest size.
class EveryWindowHeader : public EveryWindowLargestFont {
protected:
    // The controls of the frame (the statement list aside) that lie outside its client area or the
    // work area, and "−" offered at the smallest size.
    static std::vector<wxString> HeaderFaults(Accounts* f) {
        std::vector<wxString> faults;
        const wxRect client(f->ClientToScreen(wxPoint(0, 0)), f->GetClientSize());
        const wxRect area = WorkArea();
        std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
            for (wxWindow* child : window->GetChildren()) {
                if (child->IsTopLevel() || child == f->StatementList || !child->IsShown()) continue;
                const wxRect r = child->GetScreenRect();
                if (!client.Contains(r) || !area.Contains(r))
                    faults.push_back(DescribeWindow(child) + wxString::Format(" at %d,%d %dx%d, the window's "
                                                                              "client area ends at x %d",
                                                                              r.x, r.y, r.width, r.height,
                                                                              client.GetRight()));
                walk(child);
            }
        };
        walk(f);
        // The account's name is cut only where its line would pass the window.
        wxStaticText* name = f->AccountNameText;
        const int whole = name->GetTextExtent(name->GetLabel()).GetWidth();
        const int missing = whole - name->GetSize().GetWidth();
        const int lineRight =
            f->AccountLineSizer->GetPosition().x + f->AccountLineSizer->GetSize().GetWidth();
        if (name->IsShown() && missing > 0 &&
            lineRight + missing <= f->GetClientSize().GetWidth() - FontSizes::kHeaderSideMargins)
            faults.push_back(wxString::Format("the account's name is cut by %d px, its line ending at x %d",
                                              missing, lineRight));
        if (!FontSizes::CanShrink(f->General.preferences.applicationFontSize) &&
            f->GeneralFontSmallerButton->IsEnabled())
            faults.push_back("\u2212 offered at the smallest size");
        return faults;
    }

    // How the header is arranged for its texts and size, whatever the window's own size: where the
    // last two balances go (beside the first two or under them), the hint's lines, and whether the
    // font-size box is under the hint.
    static wxString HeaderArrangement(Accounts* f) {
        const wxGBPosition projected = f->BalancesGridSizer->GetItemPosition(f->ProjectedHeading);
        const bool sizesUnderHint = f->GeneralFontSmallerButton->GetScreenPosition().y >
                                    f->BalancesHintText->GetScreenRect().GetBottom();
        return wxString::Format("\"Projected\" at row %d, column %d; font sizes %s the hint; hint:\n%s",
                                projected.GetRow(), projected.GetCol(), sizesUnderHint ? "under" : "beside",
                                f->BalancesHintText->GetLabel());
    }

    static void ExpectHeaderWhole(Accounts* f, const std::string& where) {
        PumpUntil([f] { return HeaderFaults(f).empty(); });
        for (const wxString& fault : HeaderFaults(f))
            ADD_FAILURE() << where << ": " << fault.utf8_string();
    }

    // Each start begins on its own data folder, or on none.
    void RemoveDataFolder() {
        if (wxDirExists(DataFolder())) {
            ASSERT_TRUE(wxFileName::Rmdir(DataFolder(), wxPATH_RMDIR_RECURSIVE));
        }
    }

    void StoreGeneralSize(int size) {
        wxSQLite3Database general;
        general.Open(DataFolder() + baseName + ".db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        general.ExecuteUpdate(wxString::Format(
            "UPDATE Preferences SET ApplicationFontSize = %d, MaxApplicationFontSize = 30", size));
    }

    // The family's book with a share account beside its current account, and a "Checking Pro"
    // account with no transaction. Balances of a few digits: the header is laid out with its four
    // balances side by side wherever they fit.
    void MakeHeaderBook() {
        RemoveDataFolder();
        MakeBase();
        wxSQLite3Database year, general;
        year.Open(DataFolder() + baseName + "2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        AccountStoreRequest account;
        account.entry.name = kPea;
        account.entry.typeName = "Stocks";
        account.entry.bank = wxString::FromUTF8("Caisse d'Épargne");
        account.entry.accountNumber = "0043";
        account.entry.associatedAccount = kLongAccount;
        ASSERT_EQ(StoreAccount(year, account).outcome, StoreOutcome::Stored);
        DataFolderFixture::AddCashAccount(year, kPro, "Checking Pro", 9);
        general.Open(DataFolder() + baseName + ".db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        while (TakeNextOrdinal(general) < 3) {
        }
        InsertShare(general, ShareEntry{"AIR LIQUIDE", "Euronext", "FR0000120073", "", "EUR"});
        ShareOperationRow purchase;
        purchase.compte = kPea;
        purchase.dateOperation = "2024-01-15";
        purchase.operation = ShareOperationName(ShareOperationKind::Buy);
        purchase.titre = "AIR LIQUIDE";
        purchase.categorie = "Investments";
        ASSERT_TRUE(FillShareAmounts(ShareOperationKind::Buy, "40", "640000", "1250", "", purchase));
        RecordShareOperation(year, general, purchase, kLongAccount);
    }

    // A start as the user meets it: the book it opens, made anew (none at a first start), the day on
    // the clock, and the start with every box it shows answered, each in the order it comes.
    struct StartKind {
        const char* name;
        const char* today;
        bool atStoredSize; // a first start opens at the program's own size
        wxString shown;    // the account shown once the boxes are answered
        std::function<void()> makeBook;
        std::function<void(Accounts*)> start;
        // What the user does next, the header looked at after each step (`where` names the start).
        std::function<void(Accounts*, const std::string& where)> then = {};
    };

    std::vector<StartKind> StartKinds(const wxString& language) {
        // What the user types for the first account.
        const char* typed = "Compte courant de Madame Helene Dupont";
        const auto noTransaction = [this] {
            return MessageOverHeader(lookBehind,
                                     wxGetTranslation("No transactions recorded for the period\n\n "));
        };
        const auto firstAccount = [this, typed] {
            return std::make_pair(MessageOverHeader(lookBehind, wxGetTranslation(kFirstAccountText)),
                                  NewCashAccount(wxGetTranslation("Checking"), typed, "100"));
        };
        return {
            // The account shown first has no transaction: the opening says so over its statement.
            {"no-transaction", "2024-06-15", true, kPro,
             [this] {
                 MakeHeaderBook();
                 ShowFirst({kPro, "Checking Pro"});
             },
             [noTransaction](Accounts* f) { wxTEST_DIALOG(f->RunStartupSequence(), noTransaction()); }},
            // A September-August book on the first day of its new year: the year is made from last
            // year's, and the club's account has no transaction in it yet.
            {"september-first-day", "2024-09-01", true,
             wxString::FromUTF8("Association sportive et culturelle du quartier Saint-Éloi"),
             [this, language] {
                 RemoveDataFolder();
                 MakeAssociationBase(language);
             },
             [this, noTransaction](Accounts* f) {
                 wxTEST_DIALOG(
                     f->RunStartupSequence(),
                     MessageOverHeader(lookBehind,
                                       NextYearCreationReport("2023-2024", "2024-2025",
                                                              YearDatabaseFileName(baseName, "2024-2025"))),
                     noTransaction());
             }},
            // The clock in 2027 on a book whose last year is 2024: the year of the clock is made blank,
            // its first account asked for, then shown without a transaction.
            {"2027", "2027-01-12", true, typed, [this] { MakeHeaderBook(); },
             [firstAccount, noTransaction](Accounts* f) {
                 const auto [message, account] = firstAccount();
                 wxTEST_DIALOG(f->RunStartupSequence(), message, account, noTransaction());
             }},
            // January on last year's book, the share account shown first: this year is made from last
            // year's, and neither the share account nor its current account, shown by a click on
            // the header's line, has a transaction in it yet; then the General "minus" once.
            {"creation", "2025-01-12", true, kPea,
             [this] {
                 MakeHeaderBook();
                 ShowFirst({kPea, "Stocks"});
             },
             [this, noTransaction](Accounts* f) {
                 wxTEST_DIALOG(f->RunStartupSequence(),
                               MessageOverHeader(lookBehind,
                                                 NextYearCreationReport(
                                                     "2024", "2025", YearDatabaseFileName(baseName, "2025"))),
                               noTransaction());
             },
             [this, noTransaction](Accounts* f, const std::string& where) {
                 wxTEST_DIALOG(
                     ASSERT_TRUE(ClickWithPointer(f->AccountTitleText,
                                                  [f, this] { return f->DisplayedAccount == kLongAccount; }))
                         << where << "the click on the current account's line showed "
                         << f->DisplayedAccount.utf8_string(),
                     noTransaction());
                 ExpectHeaderWhole(f, where + "its current account shown");
                 const int size = f->General.preferences.applicationFontSize;
                 arranged[size] = HeaderArrangement(f);
                 if (!FontSizes::CanShrink(size)) return;
                 // The window draws no frame for a moment after the message, as on a fast machine
                 // where the header is fitted before the toolkit's next frame comes.
                 FramesHeldBack held(f);
                 ASSERT_TRUE(held.Start(500));
                 ASSERT_TRUE(ClickWithPointer(
                     f->GeneralFontSmallerButton,
                     [f, size] { return f->General.preferences.applicationFontSize == size - 1; }))
                     << where << "\u2212 changed nothing";
                 ExpectHeaderWhole(f, where + "\u2212 from " + std::to_string(size));
                 // Arranged as a start in the size below arranges it, once the toolkit shows it.
                 const auto below = arranged.find(size - 1);
                 if (below == arranged.end()) return;
                 PumpUntil([f, &below] { return HeaderArrangement(f) == below->second; });
                 EXPECT_EQ(HeaderArrangement(f).utf8_string(), below->second.utf8_string())
                     << where << "\u2212 from " << size << " arranged the header otherwise than a start in "
                     << size - 1;
             }},
            // The first start, on no data folder: the drive, the fiscal year and the first account.
            {"first-start", "2024-06-15", false, typed, [this] { RemoveDataFolder(); },
             [this, firstAccount](Accounts* f) {
                 wxString folderMessage =
                     wxGetTranslation("Annual data bases will be created in folder 'F*older'");
                 folderMessage.Replace("F*older", DataFolder());
                 const auto [message, account] = firstAccount();
                 wxTEST_DIALOG(
                     f->RunStartupSequence(), PickDrive("D"), MessageOverHeader(lookBehind, folderMessage),
                     MessageOverHeader(lookBehind, FirstStartHintsText()), CalendarYear(), message, account);
             }},
        };
    }

    void Run(const char* locale, const wxString& language) {
        baseName = language == "fr" ? "QuendrixFR" : "Quendrix";
        for (int size = FontSizes::kMinSize; size <= 11; ++size) {
            const std::string at = wxString::Format("%s at %d points: ", language, size).utf8_string();
            const bool pictured = size == FontSizes::kMinSize || size == 11;
            MakeHeaderBook();
            StoreGeneralSize(size);
            ShowFirst({kPea, "Stocks"});
            Accounts* f = Start(locale);
            ASSERT_EQ(f->DisplayedAccount, kPea);
            const int opened = f->General.preferences.applicationFontSize;
            ExpectHeaderWhole(f, at + "the share account first");
            ASSERT_TRUE(
                ClickWithPointer(f->AccountTitleText, [f] { return f->DisplayedAccount == kLongAccount; }))
                << at << "the click on the current account's line showed "
                << f->DisplayedAccount.utf8_string();
            ExpectHeaderWhole(f, at + "its current account after it");
            if (pictured)
                SaveScreenshotIfAsked(wxString::Format("header-%s-%d-after-share", language, opened));
            {
                // The transaction dialog of the current account: every instrument read whole.
                WindowInspector inspector(language + "-transaction-instruments");
                InspectingHook hook(inspector);
                bool seen = false;
                hook.FollowWith("MouvementCC", [&](wxDialog* d) {
                    auto* entry = dynamic_cast<MouvementCC*>(d);
                    ASSERT_TRUE(entry);
                    ASSERT_TRUE(PumpUntil([entry] { return !entry->InstrumentList->IsEmpty(); }));
                    PumpPending();
                    seen = true;
                    // The toolkit's padding of a row on each side.
                    for (const wxString& instrument : entry->InstrumentList->GetStrings()) {
                        const int needed = entry->InstrumentList->GetTextExtent(instrument).x + 10;
                        EXPECT_GE(ListRowsWidth(entry->InstrumentList), needed)
                            << at << "the instrument " << instrument.utf8_string() << " is cut";
                    }
                    if (pictured)
                        SaveScreenshotIfAsked(wxString::Format("transaction-%s-%d", language, opened));
                });
                wxCommandEvent press(wxEVT_BUTTON, frameid::NewTransactionButton);
                press.SetEventObject(f->NewTransactionButton);
                f->ProcessWindowEvent(press);
                EXPECT_TRUE(seen) << at << "New transaction opened no dialog";
            }
            CloseFrame();

            for (const StartKind& kind : StartKinds(language)) {
                // The program's own size at a first start: tried once.
                if (!kind.atStoredSize && size != 11) continue;
                const std::string where = at + kind.name + " start, ";
                kind.makeBook();
                if (kind.atStoredSize) StoreGeneralSize(size);
                int looked = 0;
                lookBehind = [&](const wxString& message) {
                    Accounts* shown = frame.get();
                    if (!shown || !shown->StatementList || !shown->StatementList->IsShownOnScreen()) return;
                    ++looked;
                    // The box's own loop lets the window draw itself behind it.
                    PumpPending();
                    ExpectHeaderWhole(shown, where + "behind \"" + message.utf8_string() + "\"");
                    if (pictured)
                        SaveScreenshotIfAsked(
                            wxString::Format("header-%s-%d-%s-behind-%d", language, size, kind.name, looked));
                };
                setenv("LC_ALL", locale, 1);
                wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
                f = ShowFrame(kind.today);
                kind.start(f);
                PumpUntil([f] { return f->StatementList && IsMapped(f->StatementList); });
                lookBehind = [](const wxString&) {};
                ASSERT_EQ(f->DisplayedAccount, kind.shown) << where;
                EXPECT_GT(looked, 0) << where << "the start showed no box over the statement";
                ExpectHeaderWhole(f, where + "its boxes answered");
                if (kind.then) {
                    kind.then(f, where);
                    if (pictured)
                        SaveScreenshotIfAsked(
                            wxString::Format("header-%s-%d-%s-then", language, size, kind.name));
                }
                // Each balance the header shows reads a figure or the placeholder of a provisional one.
                for (const auto& [balance, heading] :
                     {std::pair<wxStaticText*, wxStaticText*>{f->BalanceToDateText, f->BalancesHeading},
                      {f->ToComeText, f->ToComeHeading},
                      {f->ProjectedText, f->ProjectedHeading},
                      {f->ReconciledText, f->ReconciledHeading}})
                    if (balance->IsShownOnScreen()) {
                        EXPECT_FALSE(balance->GetLabel().empty())
                            << where << "its boxes answered: the balance under \""
                            << heading->GetLabel().utf8_string() << "\" is blank";
                    }
                if (pictured)
                    SaveScreenshotIfAsked(wxString::Format("header-%s-%d-%s-after", language,
                                                           f->General.preferences.applicationFontSize,
                                                           kind.name));
                CloseFrame();
            }
        }
    }

    const wxString kPea = wxString::FromUTF8("PEA Hélène");
    const wxString kPro = wxString::FromUTF8("Compte professionnel de l'atelier Dupont");
    // The header's arrangement in each General size, the current account shown after the share
    // account's start.
    std::map<int, wxString> arranged;
    // Looks at the header behind a box of the start.
    std::function<void(const wxString&)> lookBehind = [](const wxString&) {};
};

TEST_F(EveryWindowHeader, WholeInEveryStateInFrench) {
    Run("fr_FR.UTF-8", "fr");
}

TEST_F(EveryWindowHeader, WholeInEveryStateInEnglish) {
    Run("C", "en");
}

// The names of every list box of the window that its list shows cut at the right edge, in the
// list's own font.
std::vector<wxString> NamesCutInLists(wxWindow* window) {
    std::vector<wxString> cut;
    for (wxWindow* child : window->GetChildren()) {
        auto* list = wxDynamicCast(child, wxListBox);
        if (!list) {
            if (!child->IsTopLevel())
                for (const wxString& name : NamesCutInLists(child))
                    cut.push_back(name);
            continue;
        }
        // The toolkit's padding of a row on each side.
        constexpr int kRowPadding = 10;
        const int room = list->GetClientSize().x;
        for (const wxString& name : list->GetStrings())
            if (list->GetTextExtent(name).x + kRowPadding > room)
                cut.push_back(wxString::Format("%s: '%s' is %d px wide in a list of %d",
                                               DescribeWindow(window), name, list->GetTextExtent(name).x,
                                               room));
    }
    return cut;
}

// At the largest General size this screen allows, the account list of Management > Accounts and
// the account picker are drawn in that size: every caption and button whole, every account name
// whole in their lists.
TEST_F(EveryWindowLargestFont, TheAccountListAndThePickerInFrench) {
    baseName = "QuendrixFR";
    MakeBase();
    WindowInspector inspector("fr-largest-font-accounts");
    InspectingHook hook(inspector);
    std::map<wxString, std::vector<wxString>> cut;
    std::map<wxString, int> points;
    for (const char* window : {"RevizizIrodazu", "ChoixCompte"})
        hook.FollowWith(window, [&cut, &points, window](wxDialog* d) {
            cut[window] = NamesCutInLists(d);
            points[window] = d->GetFont().GetPointSize();
        });
    Accounts* f = Start("fr_FR.UTF-8");
    PressLargerUntilGrey(f);
    const int largest = f->General.preferences.applicationFontSize;
    ChooseMenu(f, frameid::AccountsManagement);
    {
        wxCommandEvent press(wxEVT_BUTTON, frameid::AccountsButton);
        press.SetEventObject(f->AccountsButton);
        f->ProcessWindowEvent(press);
    }
    for (const char* window : {"RevizizIrodazu", "ChoixCompte"}) {
        ASSERT_TRUE(inspector.Saw(window)) << window << " did not open";
        EXPECT_EQ(points[window], largest) << window;
        for (const wxString& name : cut[window])
            ADD_FAILURE() << largest << " points: " << name.utf8_string();
    }
    inspector.Report();
}

// Each window in the state a user leaves it after its main command: the reports on a year of
// four-digit amounts under names longer than their column, the query once every criterion is on
// screen and after a search, its export's file chooser, and the general ledger once generated.
class EveryWindowAfterWork : public EveryWindow {
protected:
    // Twelve months of four-digit debits and credits for the long third party, in a category with
    // a long name and one of its sub-categories.
    void AddYearOfAmounts() {
        wxSQLite3Database year;
        year.Open(DataFolder() + baseName + "2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        const wxString category = wxString::FromUTF8("Impôts et taxes foncières de la résidence principale");
        long ordinal = 1000;
        for (int month = 1; month <= 12; ++month)
            for (const char* direction : {"D", "C"}) {
                DataFolderFixture::AddMovement(year, "Mouvements", ++ordinal, kLongAccount,
                                               wxString::Format("2024-%02d-10", month), kLongThirdParty, direction);
                wxSQLite3Statement amount = year.PrepareStatement(
                    "UPDATE Mouvements SET Montant = ?, Categorie = ? WHERE Ordinal = ?");
                amount.Bind(1, 1274742 + 1111 * month);
                amount.Bind(2, *direction == 'D' ? category : category + ":" + category);
                amount.Bind(3, static_cast<int>(ordinal));
                amount.ExecuteUpdate();
            }
    }

    // The controls of a window a user cannot see without scrolling: outside its client area or
    // outside the part of a scrolled panel in view.
    static std::vector<wxString> HiddenUntilScrolled(wxTopLevelWindow* top) {
        std::vector<wxString> hidden;
        std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
            for (wxWindow* child : w->GetChildren()) {
                if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
                const bool control = dynamic_cast<wxControl*>(child) != nullptr;
                if (control) {
                    wxRect seen(top->ClientToScreen(wxPoint(0, 0)), top->GetClientSize());
                    for (wxWindow* p = child->GetParent(); p && p != top; p = p->GetParent())
                        seen.Intersect(wxRect(p->ClientToScreen(wxPoint(0, 0)), p->GetClientSize()));
                    if (!seen.Contains(child->GetScreenRect()))
                        hidden.push_back(DescribeWindow(child) + " needs scrolling to be seen");
                    // A control's own parts are its business.
                    continue;
                }
                walk(child);
            }
        };
        walk(top);
        return hidden;
    }

    void RunAfterWork(const char* locale, const wxString& language) {
        baseName = language == "fr" ? "QuendrixFR" : "Quendrix";
        MakeBase();
        AddShares();
        AddYearOfAmounts();
        WindowInspector inspector(language + "-after-work");
        InspectingHook hook(inspector);
        hook.showChoosers = true;
        hook.context = "start";
        Accounts* f = Start(locale);
        ASSERT_EQ(f->DisplayedAccount, kLongAccount);

        // Each report on every account and every name, once built and painted.
        hook.AnswerWith("ReportParameters", [](wxDialog* d) {
            Click(d, ReportParameters::ID_OK);
            return static_cast<int>(ReportParameters::ID_OK);
        });
        for (int id : {static_cast<int>(frameid::ReportByThirdParty), static_cast<int>(frameid::ReportByCategory)}) {
            std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
            hook.context = f->MenuBar->FindItem(id)->GetItemLabelText();
            ChooseMenu(f, id);
            ASSERT_TRUE(WaitFor([] { return ActiveReportFrame && ActiveReportFrame->Grid(); }))
                << hook.context.utf8_string() << ": no report was built";
            SubScrolledWindow* grid = ActiveReportFrame->Grid();
            for (PaintedTexts* pane : std::initializer_list<PaintedTexts*>{
                     grid->Corner(), grid->ColLabels(), grid->RowLabels(), grid->Canvas()})
                EXPECT_TRUE(WaitFor([pane] { return !pane->LastPaintedTexts().empty(); }))
                    << hook.context.utf8_string() << ": a pane of the grid was not painted";
            // Every month can be reached, by scrolling sideways where the screen is too narrow.
            EXPECT_GE(grid->Canvas()->GetVirtualSize().x, 12 * ActiveReportFrame->Model().Metrics().monthBlockWidth)
                << hook.context.utf8_string();
            InspectNewFrames(f, before, inspector);
        }

        // The query: every criterion on screen without scrolling, then a search, then its export.
        hook.FollowWith("Interro", [this, &inspector](wxDialog* d) {
            auto* query = static_cast<Interro*>(d);
            ASSERT_TRUE(WaitFor([query] { return query->IsSetUp(); }));
            for (const wxString& problem : HiddenUntilScrolled(query))
                ADD_FAILURE() << "Interro: " << problem.utf8_string();
            // The results have all the room of the main window: its size, from the top-left corner.
            EXPECT_EQ(query->GetScreenPosition(), WorkArea().GetPosition());
            EXPECT_EQ(query->GetSize(), query->GetParent()->GetSize());
            ASSERT_TRUE(query->RunQuery());
            inspector.Inspect(query, "Interro searched");
            // The results open on their end: Totals and Net in view without scrolling, however
            // many rows come before them.
            QueryResultList* results = query->Results();
            const long last = results->GetItemCount() - 1;
            // On the small screen the rows are more than the list shows at once.
            if (WorkArea().height <= 600) {
                ASSERT_GT(last + 1, results->GetCountPerPage());
            }
            EXPECT_EQ(results->GetItemText(last, 1), "Net");
            EXPECT_TRUE(WaitFor([results, last] {
                return results->GetTopItem() + results->GetCountPerPage() > last;
            })) << "the query's last line (Net) needs scrolling: rows " << results->GetTopItem() << " to "
                << results->GetTopItem() + results->GetCountPerPage() - 1 << " of " << last + 1 << " in view";
            Click(query, Interro::ID_EXPORT);
            // An export written, as the chooser's OK writes it: the button clicked goes grey.
            query->FindWindow(Interro::ID_EXPORT)->SetFocus();
            EXPECT_TRUE(query->ExportTo(drives.Drive('C') + "/query.csv"));
            ExpectEscapeCloses(query, "Interro exported");
        });
        hook.context = "query";
        {
            wxCommandEvent press(wxEVT_BUTTON, frameid::QueryButton);
            press.SetEventObject(f);
            f->ProcessWindowEvent(press);
        }
        // The folder chooser of "Open a different base", answered Cancel.
        hook.context = "open a different base";
        ChooseMenu(f, frameid::OpenDifferentBase);

        // The global report once every quote is read: each name whole beside its value.
        hook.FollowWith("GlobalReport", [&inspector](wxDialog* d) {
            auto* global = static_cast<GlobalReport*>(d);
            ASSERT_TRUE(WaitFor([global] { return !global->Waiting() && global->Grid->IsShown(); }))
                << "the global report did not complete";
            inspector.Inspect(global, "GlobalReport complete");
            for (const wxString& problem : CutGridColumns(global->Grid))
                ADD_FAILURE() << "GlobalReport: " << problem.utf8_string();
        });
        hook.context = "global report";
        ChooseMenu(f, frameid::GlobalReport);

        inspector.Report();
        for (const char* seen : {"Report", "Interro searched", "wxFileDialog", "wxDirDialog", "GlobalReport complete"})
            EXPECT_TRUE(inspector.Saw(seen)) << seen;
    }

    // Escape, pressed as a user presses it once a window reached from the menus has done its work,
    // closes it whatever that work did to the control that had the focus: the groups dialogs once
    // they have filled themselves, the QIF import once a file is imported (its Import button,
    // clicked, greyed), the portfolio once its quotes are read.
    void RunEscapeAfterWork(const char* locale, const wxString& language) {
        baseName = language == "fr" ? "QuendrixFR" : "Quendrix";
        MakeBase();
        AddShares();
        WindowInspector inspector(language + "-escape");
        InspectingHook hook(inspector);
        hook.context = "start";
        Accounts* f = Start(locale);
        std::vector<wxString> closedByEscape;
        auto escape = [&closedByEscape](wxDialog* d, const wxString& state) {
            ExpectEscapeCloses(d, state);
            if (!d->IsShown()) closedByEscape.push_back(state);
        };
        hook.FollowWith("Composites", [&escape](wxDialog* d) { escape(d, d->GetTitle()); });
        for (int id : {static_cast<int>(frameid::AccountGroups), static_cast<int>(frameid::ThirdPartyGroups),
                       static_cast<int>(frameid::ConsolidatedAccounts)}) {
            hook.context = f->MenuBar->FindItem(id)->GetItemLabelText();
            ChooseMenu(f, id);
        }

        hook.FollowWith("ImportQuickenFile", [this, &inspector, &escape](wxDialog* d) {
            auto* import = static_cast<ImportQuickenFile*>(d);
            const wxString qif = drives.Drive('C') + "/bank.qif";
            {
                wxFFile file(qif, "wb");
                file.Write(wxString("!Type:Bank\nD5/10/24\nT-1,234.56\nPGrocer\n^\n"));
            }
            import->LoadFile(qif);
            const int savings = import->AccountChoice->FindString(wxString::FromUTF8("Livret A de Marie-Hélène"));
            ASSERT_NE(savings, wxNOT_FOUND) << "the savings account is offered";
            import->ChooseAccount(savings);
            ASSERT_TRUE(import->ImportButton->IsEnabled());
            import->ImportButton->SetFocus(); // as the click that starts the import
            Click(import, wxID_OK);
            ASSERT_TRUE(import->PathText->GetValue().empty()) << "the file was not imported";
            inspector.Inspect(import, "ImportQuickenFile imported");
            escape(import, "ImportQuickenFile imported");
        });
        hook.context = "import";
        ChooseMenu(f, frameid::ImportQif);

        hook.FollowWith("RapportPortefeuille", [&inspector, &escape](wxDialog* d) {
            auto* portfolio = static_cast<RapportPortefeuille*>(d);
            ASSERT_TRUE(WaitFor([portfolio] { return portfolio->TotalsRow >= 0; })) << "no quote was read";
            inspector.Inspect(portfolio, "RapportPortefeuille complete");
            escape(portfolio, "RapportPortefeuille complete");
        });
        hook.context = "portfolio";
        ChooseMenu(f, frameid::SharesPortfolio);

        EXPECT_EQ(closedByEscape.size(), 5u);
        inspector.Report();
    }

    // A start on an account without a transaction this year: the header behind the message that
    // says so is already laid out, each of its texts whole.
    void RunStartOnEmptyAccount(const char* locale, const wxString& language) {
        MakeReadyBase(DataFolder(), baseName, "2024");
        {
            wxSQLite3Database year;
            year.Open(DataFolder() + baseName + "2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
            year.ExecuteUpdate("DELETE FROM Mouvements");
            for (const char* table : {"TousLesComptes", "ComptesCourants"}) {
                wxSQLite3Statement rename = year.PrepareStatement(wxString("UPDATE ") + table + " SET Compte = ?");
                rename.Bind(1, "Household");
                rename.ExecuteUpdate();
            }
        }
        WindowInspector inspector(language + "-empty-start");
        InspectingHook hook(inspector);
        int messagesSeen = 0;
        hook.whileMessageShown = [this, &inspector, &messagesSeen](const wxString& message) {
            if (!message.StartsWith(_("No transactions recorded for the period"))) return;
            ++messagesSeen;
            Accounts* f = frame.get();
            ASSERT_NE(f, nullptr);
            // What the box's own loop would paint behind it.
            PumpPending();
            inspector.Inspect(f, "Accounts behind the message");
            EXPECT_EQ(f->AccountNameText->GetLabel(), "Household");
        };
        hook.context = "start";
        Accounts* f = Start(locale);
        ASSERT_EQ(f->DisplayedAccount, "Household");
        EXPECT_EQ(messagesSeen, 1) << "the start did not say the account has no transaction";
        inspector.Report();
    }

    // The general ledger of a year of fees, once generated: longer and wider than a small screen.
    void RunLedgerAfterGenerate(const char* locale, const wxString& language) {
        MakeAssociationBase(language, 60);
        WindowInspector inspector(language + "-ledger");
        InspectingHook hook(inspector);
        hook.context = "start";
        Accounts* f = Start(locale);
        ASSERT_TRUE(f->AssociationExercise);
        hook.FollowWith("GrandLivre", [&inspector](wxDialog* d) {
            auto* ledger = static_cast<GrandLivre*>(d);
            Click(ledger, GrandLivre::ID_GENERATE);
            ASSERT_TRUE(ledger->Grid()->IsShown()) << "the ledger was not generated";
            EXPECT_GT(ledger->Grid()->GetNumberRows(), 40);
            inspector.Inspect(ledger, "GrandLivre generated");
        });
        hook.context = "general ledger";
        ChooseMenu(f, frameid::GeneralLedger);
        inspector.Report();
        EXPECT_TRUE(inspector.Saw("GrandLivre generated"));
    }
};

TEST_F(EveryWindowAfterWork, InEnglish) { RunAfterWork("C", "en"); }

TEST_F(EveryWindowAfterWork, InFrench) { RunAfterWork("fr_FR.UTF-8", "fr"); }

TEST_F(EveryWindowAfterWork, LedgerInEnglish) { RunLedgerAfterGenerate("C", "en"); }

TEST_F(EveryWindowAfterWork, StartOnEmptyAccountInEnglish) { RunStartOnEmptyAccount("C", "en"); }

TEST_F(EveryWindowAfterWork, EscapeInFrench) { RunEscapeAfterWork("fr_FR.UTF-8", "fr"); }

TEST_F(EveryWindowAfterWork, LedgerInFrench) { RunLedgerAfterGenerate("fr_FR.UTF-8", "fr"); }

} // namespace
