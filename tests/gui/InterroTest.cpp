#include "exchange/gui/Interro.h"

#include "accounts/gui/Composites.h"
#include "common/gui/Date.h"
#include "common/gui/Lettres.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/EventCounter.h"
#include "tests/support/gui/HeapPeak.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/ModalWindows.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/RunModal.h"
#include "reference/gui/SimilarThirdParties.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ServerInput.h"
#include "tests/support/gui/Waits.h"
#include "common/gui/ScreenMetrics.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/WxTesting.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/wxsqlite3.h>

namespace {

MovementRow Row(long long ordinal, const wxString& date, const wxString& tier, long long cents,
                const wxString& mark, const wxString& note = wxString(),
                const wxString& category = wxString()) {
    MovementRow row = Movement(ordinal, "Checking", date, cents, "D", note);
    row.tier = tier;
    row.rapprochement = mark;
    row.categorie = category;
    return row;
}

std::vector<wxString> Items(wxListBox* list) {
    const wxArrayString items = list->GetStrings();
    return std::vector<wxString>(items.begin(), items.end());
}

// A right click on a list: what takes its choice back.
void RightClick(wxWindow* control) {
    wxMouseEvent event(wxEVT_RIGHT_DOWN);
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

class InterroTest : public ::testing::Test {
protected:
    TempDataFolder temp;
    InterroDTX data;

    void SetUp() override {
        for (int y : {2022, 2023}) {
            const wxString path = temp.Path(wxString::Format("Qx%d.db", y));
            MakeYearDatabase(path);
            wxSQLite3Database db;
            db.Open(path);
            for (const char* tier : {"Bakery", "Garage"})
                db.ExecuteUpdate(wxString::Format("INSERT INTO Tiers (Tier) VALUES ('%s')", tier));
            AddMovement(db, MovementTable::Posted,
                        Row(y * 10 + 1, wxString::Format("%d-03-01", y), "Bakery", 500, "r"));
            AddMovement(
                db, MovementTable::Posted,
                Row(y * 10 + 2, wxString::Format("%d-03-20", y), "Garage", 12000, "R", "tyres; winter"));
            AddMovement(db, MovementTable::Posted,
                        Row(y * 10 + 3, wxString::Format("%d-03-05", y), "Bakery", 300, ""));
            data.databaseFiles.push_back(path);
        }
        data.databaseFiles.push_back(temp.Path("Qx.db"));
        data.dataFolderName = "Qx";
        data.yearLabel = "2023";
        data.yearFile = temp.Path("Qx2023.db");
        data.firstYear = data.lastYear = 2023;
        data.latestMonth = 3;
    }

    // A group row of the open year beside its one item, both for `tier` (added to the list when new):
    // a result holding them shows the group row grey, with the note on grey rows.
    void AddGroupWithItem(const wxString& tier) {
        wxSQLite3Database db;
        db.Open(data.yearFile);
        wxSQLite3Statement add = db.PrepareStatement(
            "INSERT INTO Tiers (Tier) SELECT ?1 WHERE NOT EXISTS (SELECT 1 FROM Tiers WHERE Tier = ?1)");
        add.Bind(1, tier);
        add.ExecuteUpdate();
        MovementRow group = Row(40, "2023-03-12", tier, 3000, "", "ID7", "Grouped debits");
        group.nature = "Global";
        AddMovement(db, MovementTable::Posted, group);
        MovementRow item = Row(41, "2023-03-12", tier, 3000, "", "ID7", "Food");
        item.nature = "Detail";
        AddMovement(db, MovementTable::Posted, item);
    }
    template <class T> T* Get(Interro& dlg, int id) { return dynamic_cast<T*>(dlg.FindWindow(id)); }
    // A click on OK, as the button sends it, and the window asked to draw what it changed.
    void PressOk(Interro& dlg) {
        wxButton* ok = Get<wxButton>(dlg, wxID_OK);
        ASSERT_TRUE(ok);
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(click);
        dlg.Update();
    }
    std::vector<wxString> Column(Interro& dlg, int column) {
        std::vector<wxString> cells;
        for (long i = 0; i < dlg.Results()->Count(); ++i)
            cells.push_back(dlg.Results()->Cell(i, column));
        return cells;
    }
    void Select(wxTreeCtrl* tree, const wxString& text) {
        const wxTreeItemId item = FindTreeItem(tree, tree->GetRootItem(), text);
        ASSERT_TRUE(item.IsOk()) << text.utf8_string();
        tree->SelectItem(item);
    }
};

TEST_F(InterroTest, QueriesSortsAndExportsWhatTheUserChose) {
    Interro dlg(nullptr, data);
    EXPECT_FALSE(dlg.RunQuery()); // nothing runs before the lists are loaded
    dlg.SetUpLists();
    EXPECT_EQ(dlg.ThirdPartyNames(), (std::vector<wxString>{"Bakery", "Garage"}));
    auto* months = Get<wxListBox>(dlg, Interro::ID_PERIOD_LIST);
    EXPECT_EQ(Items(months), (std::vector<wxString>{"All", "January", "February", "March"}));
    EXPECT_EQ(dlg.PeriodCaption()->GetLabel(), "Month");
    bool periodTitled = false;
    std::function<void(wxWindow*)> lookIn = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* box = dynamic_cast<wxStaticBox*>(child))
                periodTitled |= box->GetLabel() == "Year (Current: 2023)";
            lookIn(child);
        }
    };
    lookIn(&dlg);
    EXPECT_TRUE(periodTitled);

    // Bakery (no similar name: no picker), reconciled, in March of the open year.
    auto* tiers = Get<wxListBox>(dlg, Interro::ID_THIRD_PARTIES);
    wxTEST_DIALOG(ChooseInList(tiers, "Bakery"), ExpectNoDialog());
    EXPECT_EQ(dlg.ChosenThirdParties(), std::vector<wxString>{"Bakery"});
    Get<wxRadioButton>(dlg, Interro::ID_REC_YES)->SetValue(true);
    ChooseInList(months, "March");
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0), (std::vector<wxString>{"20231", ""}));
    EXPECT_EQ(Column(dlg, 1)[1], "Totals");
    // The list is given no text for its hidden columns (the number, the accounting date), which
    // it would measure on every paint; the shown ones it gets as they are.
    EXPECT_EQ(dlg.Results()->GetItemText(0, 0), "");
    EXPECT_EQ(dlg.Results()->GetItemText(0, 2), "");
    EXPECT_EQ(dlg.Results()->GetItemText(0, 5), "Bakery");

    // A right click takes the third party back and the results go, as they no longer match.
    RightClick(tiers);
    EXPECT_EQ(tiers->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(dlg.ChosenThirdParties().empty());
    EXPECT_EQ(dlg.Results()->Count(), 0);

    // All years, every mark: rows of both files in date order, one "Totals" line.
    Get<wxRadioButton>(dlg, Interro::ID_REC_ALL)->SetValue(true);
    ChooseRadio(Get<wxRadioButton>(dlg, Interro::ID_ALL_YEARS));
    EXPECT_FALSE(months->IsEnabled());
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0),
              (std::vector<wxString>{"20221", "20223", "20222", "20231", "20233", "20232", ""}));

    // Third party ascending, then descending; the totals stay last.
    dlg.SortByColumn(5);
    EXPECT_EQ(Column(dlg, 5),
              (std::vector<wxString>{"Bakery", "Bakery", "Bakery", "Bakery", "Garage", "Garage", ""}));
    dlg.SortByColumn(5);
    EXPECT_EQ(Column(dlg, 5).front(), "Garage");
    EXPECT_EQ(Column(dlg, 1).back(), "Totals");
    dlg.Show();
    SaveScreenshotIfAsked("Interro");
    dlg.Hide();

    // An amount that is not one runs nothing.
    Get<wxTextCtrl>(dlg, Interro::ID_AMOUNT)->ChangeValue("1' OR '1'='1");
    wxTEST_DIALOG(EXPECT_FALSE(dlg.RunQuery()), ExpectMessage(wxOK, "", "Message"));
    EXPECT_EQ(dlg.Results()->Count(), 7);

    wxString shown;
    wxTEST_DIALOG(EXPECT_TRUE(dlg.ExportTo(temp.Path("report"))),
                  ExpectMessage(wxOK, "", "Message").Capture(&shown));
    EXPECT_EQ(shown, "Excel file created: '" + temp.Path("report.XLS") + "'");
    wxFFile in(temp.Path("report.XLS"), "rb");
    wxString content;
    ASSERT_TRUE(in.ReadAll(&content, wxConvUTF8));
    EXPECT_TRUE(
        content.StartsWith("Ordinal;Transaction date;Accounting date;Account;Operation;Third party;Debit;"
                           "Credit;Rec;Category;Note\r\n"));
    EXPECT_NE(content.Find("\"tyres; winter\""), wxNOT_FOUND);
    EXPECT_TRUE(content.EndsWith(";Totals;;;Transactions: 6;;256,00;;;;\r\n")) << content.utf8_string();

    // A chosen year: the list offers the labels; with none chosen nothing runs.
    ChooseRadio(Get<wxRadioButton>(dlg, Interro::ID_CHOSEN));
    EXPECT_EQ(dlg.PeriodCaption()->GetLabel(), "Year");
    EXPECT_EQ(Items(months), (std::vector<wxString>{"2022", "2023"}));
    ChooseInList(months, "2022");
    Get<wxTextCtrl>(dlg, Interro::ID_AMOUNT)->ChangeValue("5");
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0), (std::vector<wxString>{"20221", ""}));
    RightClick(months);
    wxTEST_DIALOG(EXPECT_FALSE(dlg.RunQuery()), ExpectMessage(wxOK, "Choose a year in the list.", "Message"));
}

// A second OK lets the rows shown go before it reads its own: its peak stays at the first one's,
// instead of holding two results (a whole book's result is hundreds of megabytes), and no OK keeps
// the memory of the result it replaced.
TEST_F(InterroTest, AnotherQueryLetsTheShownRowsGoBeforeReadingItsOwn) {
    {
        wxSQLite3Database db;
        db.Open(data.yearFile);
        // 30,000 rows, each with a note of its own, copied from the year's first one.
        db.ExecuteUpdate("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                         "INSERT INTO Mouvements (Ordinal, Compte, DateComptabilisation, DateOperation, "
                         "Instrument, Tier, DebitCredit, Montant, Categorie, Rapprochement, Note, Nature) "
                         "SELECT 100000 + i, Compte, DateComptabilisation, DateOperation, Instrument, Tier, "
                         "DebitCredit, Montant, Categorie, Rapprochement, 'note ' || i, Nature "
                         "FROM Mouvements, n WHERE Ordinal = 20231");
    }
    Interro dlg(nullptr, data);
    dlg.SetUpLists();
    ChooseInList(Get<wxListBox>(dlg, Interro::ID_PERIOD_LIST), "All");
    const size_t before = HeapBytesInUse();
    ResetHeapPeak();
    ASSERT_TRUE(dlg.RunQuery());
    ASSERT_EQ(dlg.Results()->Rows().size(), 30003u);
    const size_t firstPeak = HeapPeakBytes() - before;
    const size_t held = HeapBytesInUse() - before; // one result, as the list keeps it
    ASSERT_GT(held, 30000u * 32) << "the result is what this measures";
    for (int again = 1; again <= 2; ++again) {
        ResetHeapPeak();
        ASSERT_TRUE(dlg.RunQuery());
        EXPECT_EQ(dlg.Results()->Rows().size(), 30003u);
        EXPECT_LE(HeapPeakBytes() - before, firstPeak + held / 4)
            << "OK number " << again + 1 << ": first peak " << firstPeak << ", one result " << held;
        EXPECT_LE(HeapBytesInUse() - before, held + held / 4)
            << "OK number " << again + 1 << " keeps " << HeapBytesInUse() - before << ", one result " << held;
    }
}

// Another OK repaints the result's lines and not its column header, whose columns it leaves as
// they were: the header draws each of its columns anew at every repaint, which an OK over one
// year then paid for on top of the rows.
TEST_F(InterroTest, AnotherOkRepaintsTheLinesAndNotTheHeader) {
    Interro dlg(nullptr, data);
    dlg.Show();
    dlg.SetUpLists();
    ChooseInList(Get<wxListBox>(dlg, Interro::ID_PERIOD_LIST), "All");
    const auto pressOk = [&] {
        PressOk(dlg);
        PumpPending();
    };
    pressOk();
    ASSERT_EQ(dlg.Results()->Rows().size(), 3u);
    wxWindow* lines = dlg.Results()->GetTargetWindow();
    wxWindow* header = nullptr;
    for (wxWindow* child : dlg.Results()->GetChildren())
        if (child != lines) header = child;
    ASSERT_TRUE(lines && header);
    for (int again = 1; again <= 2; ++again) {
        EventCounter linePaints(lines, wxEVT_PAINT), headerPaints(header, wxEVT_PAINT);
        pressOk();
        EXPECT_EQ(dlg.Results()->Rows().size(), 3u);
        EXPECT_GE(linePaints.count, 1) << "OK number " << again + 1 << ": the new lines are drawn";
        EXPECT_EQ(headerPaints.count, 0) << "OK number " << again + 1;
    }
}

// A composite is listed with its items and counted once: its group row grey and out of the
// totals, with the note that says what grey rows are. A query that finds nothing says so.
// Shown for real, each list the keyboard reaches takes the focus, and the toolkit would select the
// first row of a list with nothing chosen: a criterion the user never chose.
TEST_F(InterroTest, TabbingThroughEveryCriterionChoosesNoneOfThem) {
    std::vector<wxString> unnarrowed;
    {
        Interro reference(nullptr, data);
        reference.SetUpLists();
        ASSERT_TRUE(reference.RunQuery());
        unnarrowed = Column(reference, 0);
    }
    Interro dlg(nullptr, data);
    MessagesAnswered messages;
    std::vector<wxString> listsReached;
    std::vector<wxString> queried;
    const int result = RunModal(
        dlg,
        [&] {
            // The dialog's own timer loads the lists; the keys start from the first criterion, where
            // a click on "Current year" would put them.
            dlg.Raise();
            ASSERT_TRUE(PumpUntil([&] { return dlg.IsSetUp() && HasKeyboardFocus(&dlg); }))
                << "set up " << dlg.IsSetUp() << ", keyboard focus " << HasKeyboardFocus(&dlg);
            dlg.FindWindow(Interro::ID_CURRENT)->SetFocus();
            ASSERT_TRUE(PumpUntil([&] { return ReadyForKeys(&dlg); }));
            // What each list holds before the keys: "All" in the month and account lists, nothing
            // in the others.
            std::map<wxWindow*, int> initial;
            for (int id : {Interro::ID_PERIOD_LIST, Interro::ID_ACCOUNT, Interro::ID_THIRD_PARTIES, Interro::ID_INSTRUMENT})
                initial[dlg.FindWindow(id)] = Get<wxListBox>(dlg, id)->GetSelection();
            EXPECT_EQ(initial[dlg.FindWindow(Interro::ID_INSTRUMENT)], wxNOT_FOUND);
            std::vector<wxWindow*> seen;
            for (int press = 0; press < 60; ++press) {
                wxWindow* before = wxWindow::FindFocus();
                if (auto* list = dynamic_cast<wxListBox*>(before))
                    if (std::find(seen.begin(), seen.end(), before) == seen.end()) {
                        // Settled: the toolkit's first-focus selection has come by now, if any.
                        EXPECT_TRUE(PumpPending());
                        listsReached.push_back(wxString::Format("%d", list->GetId()));
                        EXPECT_EQ(list->GetSelection(), initial[list])
                            << "a row was chosen by the focus alone in list " << listsReached.back();
                    }
                if (before) seen.push_back(before);
                wxUIActionSimulator().Char(WXK_TAB);
                ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() != before; }))
                    << "Tab did not move the focus from " << (before ? before->GetClassInfo()->GetClassName() : L"nothing");
            }
            SaveScreenshotIfAsked("InterroAfterTabs");
            ClickButton(dlg.FindWindow(wxID_OK));
            queried = Column(dlg, 0);
            dlg.EndModal(wxID_CANCEL);
        },
        120000);
    EXPECT_EQ(result, wxID_CANCEL);
    // The period list and the account, third-party and operation lists.
    EXPECT_EQ(listsReached.size(), 4u);
    EXPECT_EQ(messages.messages, std::vector<wxString>{});
    EXPECT_EQ(queried, unnarrowed);
    EXPECT_GT(unnarrowed.size(), 1u);
}

TEST_F(InterroTest, ACompositeCountsOnceAndAnEmptyQuerySaysSo) {
    {
        wxSQLite3Database db;
        db.Open(data.yearFile);
        db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Shop')");
        const struct {
            long long ordinal;
            const char* category;
            long long cents;
            const char* nature;
        } rows[] = {{40, "Grouped debits", 3000, "Global"},
                    {41, "Food", 1000, "Detail"},
                    {42, "Home", 2000, "Detail"},
                    // An expense note of an older format, whose items the upgrade could not keep.
                    {43, "Grouped debits", 4500, ""}};
        for (const auto& r : rows) {
            MovementRow row = Row(r.ordinal, "2023-03-12", "Shop", r.cents, "", "ID7", r.category);
            row.nature = r.nature;
            AddMovement(db, MovementTable::Posted, row);
        }
    }
    Interro dlg(nullptr, data);
    dlg.SetUpLists();
    EXPECT_TRUE(dlg.GreyedNote()->GetLabel().empty());
    wxTEST_DIALOG(ChooseInList(Get<wxListBox>(dlg, Interro::ID_THIRD_PARTIES), "Shop"), ExpectNoDialog());
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0), (std::vector<wxString>{"40", "41", "42", "43", ""}));
    EXPECT_EQ(Column(dlg, 4).back(), "Transactions: 3");
    EXPECT_EQ(Column(dlg, 6).back(), "75,00");
    const wxItemAttr* grey = dlg.Results()->OnGetItemAttr(0);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->GetTextColour(), wxColour(192, 192, 192));
    EXPECT_EQ(dlg.Results()->OnGetItemAttr(1), nullptr);
    EXPECT_EQ(dlg.Results()->OnGetItemAttr(3), nullptr) << "a group row without items counts as itself";
    EXPECT_TRUE(dlg.GreyedNote()->IsShown());
    EXPECT_TRUE(dlg.GreyedNote()->GetLabel().StartsWith("Greyed items are"));
    dlg.Show();
    SaveScreenshotIfAsked("interro-composite");
    dlg.Hide();

    Get<wxTextCtrl>(dlg, Interro::ID_AMOUNT)->ChangeValue("999");
    wxTEST_DIALOG(EXPECT_FALSE(dlg.RunQuery()),
                  ExpectMessage(wxOK, "No data corresponding to this query", "Message"));
    EXPECT_EQ(dlg.Results()->Count(), 0);
    EXPECT_TRUE(dlg.GreyedNote()->GetLabel().empty());
}

// The first OK's totals widen columns of the empty list: the header's buttons move with the
// lines, so the header is drawn anew with them, once, as the user sees it after the OK. Drawn
// only line by line, the header stayed at its old widths over the widened columns.
TEST_F(InterroTest, TheFirstOkDrawsTheWidenedHeaderWithTheLines) {
    AddGroupWithItem("Bakery");
    // Every row of the open year holds grey rows (the note shows); the one noted "tyres" does not.
    for (const bool grey : {true, false}) {
        SCOPED_TRACE(grey ? "with grey rows" : "without grey rows");
        Interro dlg(nullptr, data);
        dlg.Show();
        dlg.SetUpLists();
        if (!grey) Get<wxTextCtrl>(dlg, Interro::ID_NOTE)->ChangeValue("tyres");
        wxWindow* lines = dlg.Results()->GetTargetWindow();
        wxWindow* header = nullptr;
        for (wxWindow* child : dlg.Results()->GetChildren())
            if (child != lines) header = child;
        ASSERT_TRUE(lines && header);
        ASSERT_TRUE(PumpUntil([&] { return lines->IsShownOnScreen() && header->IsShownOnScreen(); }));
        PumpPending();
        const int widthBefore = dlg.Results()->GetColumnWidth(4);
        EventCounter headerPaints(header, wxEVT_PAINT), linePaints(lines, wxEVT_PAINT);

        PressOk(dlg);
        ASSERT_TRUE(PumpUntil([&] { return linePaints.count >= 1; }));
        PumpPending();
        ASSERT_EQ(!dlg.GreyedNote()->GetLabel().empty(), grey);
        ASSERT_GT(dlg.Results()->GetColumnWidth(4), widthBefore) << "the totals widen the column";
        EXPECT_GE(headerPaints.count, 1) << "the header drawn at its new widths";
        // The grey rows make the result longer than the list: the scroll bar that comes with them
        // narrows the header, drawn once more.
        EXPECT_LE(headerPaints.count, grey ? 2 : 1);
        SaveScreenshotIfAsked(grey ? "interro-first-ok-grey" : "interro-first-ok");
    }
}

// The pixels the screen shows in `window`'s client area.
wxImage ScreenPixels(wxWindow* window) {
    return ScreenPixels(wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize()));
}

// The toolkit's own list over the result list's cells, columns and font: what the result list,
// which draws its lines itself, must show pixel for pixel.
class ToolkitDrawnLines : public wxListCtrl {
public:
    ToolkitDrawnLines(wxWindow* parent, QueryResultList& shown)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, shown.GetSize(),
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
          m_shown(shown) {
        SetFont(shown.GetFont());
        for (int c = 0; c < shown.GetColumnCount(); ++c) {
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
            shown.GetColumn(c, column);
            AppendColumn(column.GetText(), column.GetAlign(), shown.GetColumnWidth(c));
        }
        SetItemCount(shown.GetItemCount());
    }
    wxString OnGetItemText(long item, long column) const override {
        return m_shown.GetColumnWidth(static_cast<int>(column)) > 0 ? m_shown.Cell(item, static_cast<int>(column))
                                                                     : wxString();
    }
    wxItemAttr* OnGetItemAttr(long item) const override { return m_shown.OnGetItemAttr(item); }

private:
    QueryResultList& m_shown;
};

// The result list draws its lines itself, measuring only what it must: what it shows is what the
// toolkit's list draws of the same cells, grey rows, the Net line in its colour, a text too long for
// its column cut with an ellipsis, amounts aligned right, the lines scrolled to the end, and a
// selected line, which the toolkit's list draws for it.
TEST_F(InterroTest, TheResultListDrawsItsLinesAsTheToolkitsListDoes) {
    QueryResult result;
    QueryRows& rows = result.rows;
    for (int i = 0; i < 40; ++i) {
        QueryRow row;
        row.ordinal = 100 + i;
        row.operationDate = rows.Store(std::string_view(i < 20 ? "2023-03-01" : "2023-04-15"));
        row.bookingDate = row.operationDate;
        row.account = rows.Store(std::string_view("Checking"));
        row.thirdParty = rows.Store(wxString(i % 3 ? "Bakery" : "Garage Dupont et Fils, pneus et vidange"));
        row.category = rows.Store(std::string_view(i % 5 ? "Food" : "Grouped debits"));
        row.note = rows.Store(wxString::Format(
            wxString::FromUTF8("Note %d: tyres; winter \u00e9t\u00e9 \u2014 receipt kept in the blue folder"), i));
        row.mark = rows.Store(std::string_view(i % 4 ? "" : "R"));
        row.cents = 12345 * (i + 1);
        row.credit = i % 7 == 0;
        row.groupAside = i % 5 == 0;
        rows.Add(row);
        if (row.groupAside)
            ++result.groupRowsAside;
        else
            (row.credit ? result.creditCents : result.debitCents) += row.cents;
    }
    result.ok = true;
    // One above the other in one window: the theme marks lines of an active window only.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "lines", wxPoint(0, 0), wxSize(1000, 580));
    auto* list = new QueryResultList(frame, wxID_ANY);
    list->Show(std::move(result), 1, true);
    auto* reference = new ToolkitDrawnLines(frame, *list);
    // The keys stay in a field of the window's: neither list has the focus or a line it moves from.
    auto* field = new wxTextCtrl(frame, wxID_ANY);
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    frame->GetSizer()->Add(field, 0, wxEXPAND);
    for (wxListCtrl* l : {static_cast<wxListCtrl*>(list), static_cast<wxListCtrl*>(reference)}) {
        l->SetMinSize(wxSize(990, 250));
        frame->GetSizer()->Add(l, 0);
    }
    frame->Layout();
    frame->Show();
    field->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return field->HasFocus(); }));
    ASSERT_TRUE(PumpUntil([&] { return list->GetTargetWindow()->IsShownOnScreen() &&
                                       reference->GetTargetWindow()->IsShownOnScreen(); }));
    ASSERT_EQ(list->GetTargetWindow()->GetClientSize(), reference->GetTargetWindow()->GetClientSize());
    list->EnsureVisible(0); // the result opens on its end
    // As a result the list takes: no line the keys move from.
    reference->SetItemCount(0);
    reference->SetItemCount(list->GetItemCount());
    const auto compare = [&](const char* what) {
        SCOPED_TRACE(what);
        for (wxListCtrl* l : {static_cast<wxListCtrl*>(list), static_cast<wxListCtrl*>(reference)}) {
            l->GetTargetWindow()->Refresh();
            l->GetTargetWindow()->Update();
        }
        PumpPending();
        const wxImage drawn = ScreenPixels(list->GetTargetWindow());
        const wxImage expected = ScreenPixels(reference->GetTargetWindow());
        ASSERT_TRUE(drawn.IsOk() && expected.IsOk());
        ASSERT_EQ(drawn.GetSize(), expected.GetSize());
        // A glyph's faint edge that the toolkit's list clips at a column's start may show a
        // shade lighter: a difference that counts is one a reader sees.
        int differing = 0, darkPixels = 0;
        const auto apart = [](unsigned char a, unsigned char b) { return std::abs(a - b) > 16; };
        // Left of the scroll bar, which the toolkit draws over the lines a moment after a scroll.
        const int width = drawn.GetWidth() - std::max(16, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X));
        for (int y = 0; y < drawn.GetHeight(); ++y)
            for (int x = 0; x < width; ++x) {
                if (apart(drawn.GetRed(x, y), expected.GetRed(x, y)) ||
                    apart(drawn.GetGreen(x, y), expected.GetGreen(x, y)) ||
                    apart(drawn.GetBlue(x, y), expected.GetBlue(x, y)))
                    ++differing;
                if (drawn.GetRed(x, y) < 100) ++darkPixels;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(darkPixels, 500) << "lines of text are drawn";
    };
    compare("the first lines");
    for (wxListCtrl* l : {static_cast<wxListCtrl*>(list), static_cast<wxListCtrl*>(reference)})
        l->EnsureVisible(l->GetItemCount() - 1);
    compare("scrolled to the totals");
    // A selected line, and the one the keys move from, keep the theme's marks.
    for (wxListCtrl* l : {static_cast<wxListCtrl*>(list), static_cast<wxListCtrl*>(reference)})
        l->SetItemState(38, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    compare("a line selected");
    SaveScreenshotIfAsked("interro-lines-drawn");
    frame->Destroy();
    PumpPending();
}

// What the toolkit was asked to draw, window by window, while it exists.
class PaintRecorder : public wxEventFilter {
public:
    PaintRecorder() { wxEvtHandler::AddFilter(this); }
    ~PaintRecorder() override { wxEvtHandler::RemoveFilter(this); }
    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT)
            if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
                painted.emplace_back(window, window->GetUpdateRegion());
        return Event_Skip;
    }
    std::vector<std::pair<wxWindow*, wxRegion>> painted;
};

// A user's first OK draws the result, the note when it has grey rows, and the Export button it
// enables: not the criteria again. The note's room is kept from the opening, so the list stays
// where it was; laid out anew around the note (or around the panel's scrollbar that a control
// changing inside made the toolkit weigh), the whole window was drawn again, lists and trees
// included, which cost a first OK over one year a third of its drawing.
TEST_F(InterroTest, TheFirstOkDrawsTheResultAndNotTheCriteria) {
    AddGroupWithItem("Bakery");
    // The window opens over the main window, with its size, as the Query button opens it.
    std::unique_ptr<wxFrame> main(new wxFrame(nullptr, wxID_ANY, "Accounts", wxPoint(0, 0), DisplayWorkArea()));
    main->Show();
    for (const bool grey : {true, false}) {
        SCOPED_TRACE(grey ? "with grey rows" : "without grey rows");
        Interro dlg(main.get(), data);
        dlg.Show();
        dlg.SetUpLists();
        if (!grey) Get<wxTextCtrl>(dlg, Interro::ID_NOTE)->ChangeValue("tyres");
        wxWindow* lines = dlg.Results()->GetTargetWindow();
        ASSERT_TRUE(PumpUntil([&] { return lines->IsShownOnScreen(); }));
        PumpPending();
        wxWindow* criteria = Get<wxListBox>(dlg, Interro::ID_THIRD_PARTIES)->GetParent();
        std::vector<wxWindow*> choices; // the lists and trees the user chooses in
        for (wxWindow* child : criteria->GetChildren())
            if (child->IsShown() && (dynamic_cast<wxListBox*>(child) || dynamic_cast<wxTreeCtrl*>(child)))
                choices.push_back(child);
        ASSERT_GE(choices.size(), 5u);
        const wxRect listBefore = dlg.Results()->GetRect();
        EXPECT_TRUE(dlg.GreyedNote()->GetLabel().empty());

        PaintRecorder recorder;
        EventCounter linePaints(lines, wxEVT_PAINT);
        PressOk(dlg);
        ASSERT_TRUE(PumpUntil([&] { return linePaints.count >= 1; }));
        PumpPending();

        ASSERT_GT(dlg.Results()->Count(), 0);
        EXPECT_EQ(dlg.GreyedNote()->IsShown() && !dlg.GreyedNote()->GetLabel().empty(), grey);
        EXPECT_EQ(dlg.Results()->GetRect(), listBefore) << "the list stays where it was";
        EXPECT_TRUE(Get<wxButton>(dlg, Interro::ID_EXPORT)->IsEnabled());
        // Criteria wider than the screen scroll sideways, and the toolkit then draws their panel
        // whole when a control inside changes: the lists are looked at where the criteria fit.
        if (criteria->GetVirtualSize().x > criteria->GetClientSize().x) continue;
        for (const auto& [window, region] : recorder.painted)
            for (wxWindow* choice : choices) {
                EXPECT_NE(window, choice) << "a criterion list drawn again";
                // The panel's area, or the window's under it, drawn again over a whole list. (The
                // toolkit may join the Export button's area and the list's new scroll bar, drawn
                // in one go, into one rectangle, which then crosses lists.)
                wxRect where = choice->GetRect();
                if (window == &dlg)
                    where.Offset(criteria->GetPosition());
                else if (window != criteria)
                    continue;
                EXPECT_NE(region.Contains(where), wxInRegion)
                    << window->GetName() << " drawn again over the list at " << where.x << "," << where.y;
            }
        SaveScreenshotIfAsked(grey ? "interro-first-ok-grey-kept" : "interro-first-ok-kept");
    }
}

// The note's room follows the window's width: a window the user makes narrower than the note's
// lines wraps it again, to the new width, every line inside the window.
TEST_F(InterroTest, TheGreyedNoteFollowsTheWindowsWidth) {
    FrenchCatalogScope french;
    AddGroupWithItem("Shop");
    SetWorkAreaOverride(wxSize(1024, 600));
    std::unique_ptr<wxFrame> main(new wxFrame(nullptr, wxID_ANY, "Accounts", wxPoint(0, 0), wxSize(1024, 600)));
    main->Show();
    {
        Interro dlg(main.get(), data);
        dlg.Show();
        dlg.SetUpLists();
        ASSERT_TRUE(PumpUntil([&] { return dlg.IsShownOnScreen(); }));
        PumpPending();
        const wxSize wide = dlg.GreyedNote()->GetSize();
        // As narrow as the window lets the user make it: narrower than the note's lines were.
        dlg.SetSize(wxSize(std::max(dlg.GetMinSize().x, 1), dlg.GetSize().y));
        ASSERT_TRUE(PumpUntil([&] { return dlg.GetSize().x < 1024; }));
        PumpPending();
        ASSERT_LT(dlg.GetClientSize().x, wide.x + 8) << "a narrower window than the note's first lines";
        wxTEST_DIALOG(ChooseInList(Get<wxListBox>(dlg, Interro::ID_THIRD_PARTIES), "Shop"), ExpectNoDialog());
        ASSERT_TRUE(dlg.RunQuery());
        PumpPending();
        const wxRect note = dlg.GreyedNote()->GetRect();
        ASSERT_FALSE(dlg.GreyedNote()->GetLabel().empty());
        EXPECT_LE(dlg.GreyedNote()->GetBestSize().x, note.width) << dlg.GreyedNote()->GetLabel();
        EXPECT_LE(note.GetRight(), dlg.GetClientSize().x);
        EXPECT_GE(note.height, dlg.GreyedNote()->GetBestSize().y) << "every line in the room kept";
        SaveScreenshotIfAsked("interro-greyed-note-narrower");
    }
    SetWorkAreaOverride(wxSize());
}

// In French the note about greyed rows is longer than the smallest screen is wide: shown, it is
// wrapped inside the window, which stays inside the screen, whatever the screen.
TEST_F(InterroTest, TheGreyedNoteFitsTheWindowInFrench) {
    FrenchCatalogScope french;
    AddGroupWithItem("Shop");
    for (const wxSize screen : {wxSize(1024, 600), wxSize(1280, 1024)}) {
        SCOPED_TRACE(screen.x);
        SetWorkAreaOverride(screen);
        Interro dlg(nullptr, data);
        dlg.SetUpLists();
        wxTEST_DIALOG(ChooseInList(Get<wxListBox>(dlg, Interro::ID_THIRD_PARTIES), "Shop"), ExpectNoDialog());
        ASSERT_TRUE(dlg.RunQuery());
        ASSERT_FALSE(dlg.GreyedNote()->GetLabel().empty());
        dlg.Show();
        dlg.Layout();
        const wxRect note = dlg.GreyedNote()->GetRect();
        EXPECT_TRUE(dlg.GreyedNote()->GetLabel().StartsWith(wxString::FromUTF8("Les éléments grisés")));
        // Its lines as wide as the room it was given, inside the window.
        EXPECT_LE(dlg.GreyedNote()->GetBestSize().x, note.width) << dlg.GreyedNote()->GetLabel();
        EXPECT_LE(note.GetRight(), dlg.GetClientSize().x);
        EXPECT_LE(dlg.GetSize().x, screen.x);
        // Wrapped, not cut: the whole text is in its lines.
        wxString joined = dlg.GreyedNote()->GetLabel();
        joined.Replace("\n", " ");
        EXPECT_EQ(
            joined.Freq(' '),
            wxGetTranslation(wxString("Greyed items are global values of individual items with the same "
                                      "identifier in 'Note'. Click header 'Note' to gather by identifier if "
                                      "needed."))
                .Freq(' '));
        SaveScreenshotIfAsked("interro-greyed-note-fr");
        dlg.Hide();
    }
    SetWorkAreaOverride(wxSize());
}

TEST_F(InterroTest, ALaterFromDateThanToSwapsAndTheRangeReadsBothYears) {
    Interro dlg(nullptr, data);
    dlg.SetUpLists();
    dlg.AcceptStartDate("2023-03-05");
    dlg.AcceptEndDate("2023-01-10");
    EXPECT_EQ(Get<wxTextCtrl>(dlg, Interro::ID_FROM_TEXT)->GetValue(), "10-01-2023");
    EXPECT_EQ(Get<wxTextCtrl>(dlg, Interro::ID_TO_TEXT)->GetValue(), "05-03-2023");
    EXPECT_EQ(dlg.StartIso(), "2023-01-10");
    EXPECT_EQ(dlg.EndIso(), "2023-03-05");
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0), (std::vector<wxString>{"20231", "20233", ""}));
    // A range across calendar years reads both files.
    dlg.AcceptStartDate("2022-03-10");
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0), (std::vector<wxString>{"20222", "20231", "20233", ""}));
}

TEST_F(InterroTest, GroupTreesSimilarNamesTheCountAndTheAccountsInstruments) {
    {
        wxSQLite3Database db;
        db.Open(data.yearFile);
        AddAccount(db, "Checking", "Checking", 0);
        db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Bakery Central')");
        db.ExecuteUpdate(
            "INSERT INTO CompositeTiers (CompositeTier) VALUES ('Cars'), ('Cars:Garage'), ('Empty')");
    }
    data.englishTerms = wxArrayString(1, wxString("Check"));
    data.translatedTerms = wxArrayString(1, wxString::FromUTF8("Chèque"));
    Interro dlg(nullptr, data);
    dlg.SetUpLists();

    // A group of third parties, chosen in its tree, stands for its members; a member alone or a
    // group without members is taken back.
    TickCheckBox(Get<wxCheckBox>(dlg, Interro::ID_TIER_GROUPED), true);
    auto* groups = Get<wxTreeCtrl>(dlg, Interro::ID_TIER_GROUP);
    EXPECT_TRUE(groups->IsShown());
    EXPECT_FALSE(Get<wxListBox>(dlg, Interro::ID_THIRD_PARTIES)->IsShown());
    EXPECT_FALSE(Get<wxWindow>(dlg, Interro::ID_TIER_LETTER)->IsEnabled());
    Select(groups, "Cars");
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0), (std::vector<wxString>{"20232", ""}));
    for (const char* notAGroup : {"Garage", "Empty"}) {
        Select(groups, notAGroup);
        EXPECT_FALSE(groups->GetSelection().IsOk() &&
                     groups->GetItemText(groups->GetSelection()) == notAGroup)
            << notAGroup;
    }
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(dlg.Results()->Count(), 4); // every row of 2023
    TickCheckBox(Get<wxCheckBox>(dlg, Interro::ID_TIER_GROUPED), false);

    // Clicking Bakery offers Bakery Central beside it, Bakery ticked; Cancel takes the click back.
    auto* tiers = Get<wxListBox>(dlg, Interro::ID_THIRD_PARTIES);
    EXPECT_EQ(dlg.CountText()->GetLabel(), "");
    wxTEST_DIALOG(ChooseInList(tiers, "Bakery"),
                  ExpectScripted<SimilarThirdParties>([](SimilarThirdParties* d) {
                      EXPECT_EQ(d->Boxes().size(), 2u);
                      EXPECT_TRUE(!d->Boxes().empty() && d->Boxes()[0]->GetValue());
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(tiers->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(dlg.ChosenThirdParties().empty());
    // A name without a similar one opens nothing; the names the picker keeps are counted.
    wxTEST_DIALOG(ChooseInList(tiers, "Garage"), ExpectNoDialog());
    EXPECT_EQ(dlg.ChosenThirdParties(), std::vector<wxString>{"Garage"});
    EXPECT_EQ(dlg.CountText()->GetLabel(), "");
    dlg.SetSimilarNames([](const wxString&) { return std::vector<wxString>{"Bakery", "Bakery Central"}; });
    ChooseInList(tiers, "Bakery");
    EXPECT_EQ(dlg.CountText()->GetLabel(), "2 items");
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0), (std::vector<wxString>{"20231", "20233", ""}));
    RightClick(tiers);
    EXPECT_EQ(dlg.CountText()->GetLabel(), "");

    // The account's type narrows the instruments, shown in the user's language, queried as stored.
    auto* instrument = Get<wxListBox>(dlg, Interro::ID_INSTRUMENT);
    const unsigned allInstruments = instrument->GetCount();
    ChooseInList(Get<wxListBox>(dlg, Interro::ID_ACCOUNT), "Checking");
    EXPECT_EQ(instrument->FindString("Buy"), wxNOT_FOUND);
    EXPECT_LT(instrument->GetCount(), allInstruments);
    ChooseInList(instrument, wxString::FromUTF8("Chèque"));
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 4).front(), "Check");
    EXPECT_EQ(dlg.Results()->Count(), 4); // the three rows of 2023 and the totals
    // A right click on the account brings every instrument back.
    RightClick(Get<wxListBox>(dlg, Interro::ID_ACCOUNT));
    EXPECT_EQ(instrument->GetCount(), allInstruments);
}

TEST_F(InterroTest, CategoryTreesAndLetterJumps) {
    {
        wxSQLite3Database db;
        db.Open(data.yearFile);
        db.ExecuteUpdate("DELETE FROM Categories");
        db.ExecuteUpdate("DELETE FROM Tiers");
        // Enough names that a letter has to scroll the lists.
        for (char c = 'A'; c <= 'Z'; ++c) {
            db.ExecuteUpdate(wxString::Format("INSERT INTO Tiers (Tier) VALUES ('%c shop')", c));
            for (const char* sub : {"", ":One", ":Two"})
                db.ExecuteUpdate(
                    wxString::Format("INSERT INTO Categories (Categorie) VALUES ('%cmain%s')", c, sub));
        }
        for (const char* c : {"Car", "Car:Fuel", "Car:Repairs"})
            db.ExecuteUpdate(wxString::Format("INSERT INTO Categories (Categorie) VALUES ('%s')", c));
        db.ExecuteUpdate("INSERT INTO CompositeCategories (CompositeCategorie) VALUES ('Transport'), "
                         "('Transport:Car.Fuel')");
        AddMovement(db, MovementTable::Posted, Row(1001, "2023-02-01", "A shop", 100, "", "", "Car"));
        AddMovement(db, MovementTable::Posted, Row(1002, "2023-02-02", "A shop", 200, "", "", "Car:Fuel"));
        AddMovement(db, MovementTable::Posted, Row(1003, "2023-02-03", "A shop", 300, "", "", "Amain:One"));
    }
    Interro dlg(nullptr, data);
    EXPECT_EQ(dlg.CountText()->GetLabel(), "n items"); // until a third party is clicked
    dlg.SetUpLists();
    EXPECT_TRUE(ShowAndWait(&dlg));

    // The letter brings the first name starting with it to the top of the list.
    auto* tiers = Get<wxListBox>(dlg, Interro::ID_THIRD_PARTIES);
    wxTEST_DIALOG(ClickButton(dlg.FindWindow(Interro::ID_TIER_LETTER)),
                  ExpectScripted<Lettres>([](Lettres*) { return int('F'); }));
    // GTK moves the list over a few frames.
    PumpUntil([tiers] { return tiers->GetTopItem() == tiers->FindString("F shop"); });
    EXPECT_EQ(tiers->GetTopItem(), tiers->FindString("F shop"));
    // It only scrolls: no third party is chosen by it.
    EXPECT_EQ(tiers->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(dlg.ChosenThirdParties().empty());
    // In the category tree the main category comes to the top, its sub-categories below it.
    auto* categories = Get<wxTreeCtrl>(dlg, Interro::ID_CATEGORY);
    wxTEST_DIALOG(ClickButton(dlg.FindWindow(Interro::ID_CATEGORY_LETTER)),
                  ExpectScripted<Lettres>([](Lettres*) { return int('P'); }));
    PumpUntil([categories] {
        return categories->GetFirstVisibleItem().IsOk() &&
               categories->GetItemText(categories->GetFirstVisibleItem()) == "Pmain";
    });
    ASSERT_TRUE(categories->GetFirstVisibleItem().IsOk());
    EXPECT_EQ(categories->GetItemText(categories->GetFirstVisibleItem()), "Pmain");
    // A closed picker (code 0) leaves the list where it was.
    wxTEST_DIALOG(ClickButton(dlg.FindWindow(Interro::ID_CATEGORY_LETTER)),
                  ExpectScripted<Lettres>([](Lettres*) { return 0; }));
    EXPECT_EQ(categories->GetItemText(categories->GetFirstVisibleItem()), "Pmain");

    // A main category takes its sub-categories; a sub-category stands alone.
    Select(categories, "Car");
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0), (std::vector<wxString>{"1001", "1002", ""}));
    SaveScreenshotIfAsked("InterroCategoryTree");
    Select(categories, "Fuel");
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0), (std::vector<wxString>{"1002", ""}));
    categories->Unselect();
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(dlg.Results()->Count(), 7); // the six rows of 2023 and the totals

    // A category group: its member stored as "Car.Fuel" shows and queries as the category Car:Fuel.
    TickCheckBox(Get<wxCheckBox>(dlg, Interro::ID_CATEGORY_GROUPED), true);
    EXPECT_FALSE(dlg.FindWindow(Interro::ID_CATEGORY_LETTER)->IsEnabled());
    auto* groups = Get<wxTreeCtrl>(dlg, Interro::ID_CATEGORY_GROUP);
    ASSERT_TRUE(FindTreeItem(groups, groups->GetRootItem(), "Car:Fuel").IsOk());
    Select(groups, "Transport");
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0), (std::vector<wxString>{"1002", ""}));
    dlg.Hide();
}

TEST_F(InterroTest, AllYearsGroupEditorEditsTheOpenYearAndSaysSo) {
    wxSQLite3Database year;
    year.Open(data.yearFile);
    AddAccount(year, "Checking", "Checking", 0);
    data.yearDatabase = &year;
    for (const char* word :
         {"Grouped categories", "Grouped third parties", "Grouped accounts", "Consolidated accounts"})
        data.groupKindWords.Add(word);
    Interro dlg(nullptr, data);
    dlg.SetUpLists();
    ChooseRadio(Get<wxRadioButton>(dlg, Interro::ID_ALL_YEARS));
    TickCheckBox(Get<wxCheckBox>(dlg, Interro::ID_ACCOUNT_GROUPED), true);
    ASSERT_TRUE(dlg.FindWindow(Interro::ID_ACCOUNT_GROUP_EDIT)->IsEnabled());

    wxTEST_DIALOG(ClickButton(dlg.FindWindow(Interro::ID_ACCOUNT_GROUP_EDIT)),
                  ExpectScripted<Composites>([&year](Composites* d) {
                      EXPECT_EQ(d->GetData().YearDb, &year);
                      EXPECT_EQ(d->GetData().GroupCaption, "Grouped accounts (open year 2023)");
                      dynamic_cast<wxTextCtrl*>(d->FindWindow(Composites::ID_GROUP_NAME))->SetValue("Savers");
                      ClickButton(d->FindWindow(Composites::ID_NEW_GROUP));
                      ChooseInList(d->SourceList(), "Checking");
                      ClickButton(d->FindWindow(Composites::ID_ADD_MEMBER));
                      return wxID_OK;
                  }));
    // Stored in the open year only, and offered at once by the query over all years.
    EXPECT_EQ(ColumnTexts(year, "SELECT CompositeAccount FROM CompositeAccounts ORDER BY 1"),
              (std::vector<wxString>{"Savers", "Savers:Checking"}));
    wxSQLite3Database other;
    other.Open(temp.Path("Qx2022.db"));
    EXPECT_TRUE(ColumnTexts(other, "SELECT CompositeAccount FROM CompositeAccounts").empty());
    auto* groups = Get<wxTreeCtrl>(dlg, Interro::ID_ACCOUNT_GROUP);
    ASSERT_TRUE(FindTreeItem(groups, groups->GetRootItem(), "Checking").IsOk());
    Select(groups, "Savers");
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(dlg.Results()->Count(), 7); // every Checking row of both years and the totals

    // On the open year alone the caption is the plain one.
    ChooseRadio(Get<wxRadioButton>(dlg, Interro::ID_CURRENT));
    wxTEST_DIALOG(ClickButton(dlg.FindWindow(Interro::ID_ACCOUNT_GROUP_EDIT)),
                  ExpectScripted<Composites>([](Composites* d) {
                      EXPECT_EQ(d->GetData().GroupCaption, "Grouped accounts");
                      return wxID_CANCEL;
                  }));
}

// Once a From and a To date stand, the range is what the search reads: the month list gives up its
// line and, with the year's buttons, stays out of use until the dates are cleared. A cancelled
// picker leaves the period as it was.
TEST_F(InterroTest, ChosenDatesTakeThePlaceOfThePeriodUntilCleared) {
    Interro dlg(nullptr, data);
    dlg.SetUpLists();
    auto* months = Get<wxListBox>(dlg, Interro::ID_PERIOD_LIST);
    std::vector<wxWindow*> period = {months};
    for (int id : {Interro::ID_CURRENT, Interro::ID_CHOSEN, Interro::ID_ALL_YEARS})
        period.push_back(dlg.FindWindow(id));
    auto usable = [&period] {
        std::vector<bool> states;
        for (wxWindow* w : period)
            states.push_back(w->IsEnabled());
        return states;
    };
    auto press = [&dlg](int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dlg.FindWindow(id));
        dlg.ProcessWindowEvent(event);
    };
    auto pick = [](const char* iso) {
        return ExpectScripted<Date>([iso](Date* d) {
            d->Data().chosenDate.ParseISODate(iso);
            return static_cast<int>(wxID_OK);
        });
    };
    const std::vector<bool> all(4, true), none(4, false);
    months->SetSelection(2);

    wxTEST_DIALOG(press(Interro::ID_FROM), ExpectScripted<Date>([](Date*) { return static_cast<int>(wxID_CANCEL); }));
    EXPECT_EQ(usable(), all);
    EXPECT_EQ(months->GetSelection(), 2);

    wxTEST_DIALOG(press(Interro::ID_FROM), pick("2023-01-10"));
    EXPECT_EQ(usable(), none) << "a From date puts the period aside";
    wxTEST_DIALOG(press(Interro::ID_TO), pick("2023-03-05"));
    EXPECT_EQ(usable(), none);
    EXPECT_EQ(months->GetSelection(), wxNOT_FOUND);
    // A To picker cancelled while the range stands keeps the range in charge.
    wxTEST_DIALOG(press(Interro::ID_TO), ExpectScripted<Date>([](Date*) { return static_cast<int>(wxID_CANCEL); }));
    EXPECT_EQ(usable(), none);
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0), (std::vector<wxString>{"20231", "20233", ""}));

    press(Interro::ID_CLEAR_DATES);
    EXPECT_EQ(usable(), all);
    EXPECT_EQ(months->GetSelection(), 2) << "the month chosen before the dates";
}

// A click of the pointer on the "Transaction date" heading of a result longer than the list: the
// rows in ascending dates, and the list scrolled to the first of them (it opened on its totals).
TEST_F(InterroTest, AClickOnTheDateHeadingSortsAndShowsTheFirstRow) {
    {
        wxSQLite3Database db;
        db.Open(data.yearFile);
        for (int i = 0; i < 60; ++i)
            AddMovement(db, MovementTable::Posted,
                        Row(1000 + i, wxString::Format("2023-02-%02d", 1 + i % 28), "Garage", 100 + i, ""));
    }
    Interro dlg(nullptr, data);
    dlg.SetUpLists();
    dlg.Show();
    ChooseRadio(Get<wxRadioButton>(dlg, Interro::ID_ALL_YEARS));
    ASSERT_TRUE(dlg.RunQuery());
    QueryResultList* list = dlg.Results();
    ASSERT_TRUE(PumpUntil([&] { return list->IsShownOnScreen() && list->GetTopItem() > 0; }))
        << "the result does not open on its end";
    // The heading's window is the list's own child, above its lines.
    wxWindow* headings = nullptr;
    for (wxWindow* child : list->GetChildren())
        if (child->IsShown() && child->GetPosition().y <= 0 && child->GetSize().y < list->GetSize().y / 3)
            headings = child;
    ASSERT_TRUE(headings) << "no heading window in the result list";
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(list->GetColumn(1, heading));
    ASSERT_EQ(heading.GetText(), "Transaction date");
    int left = 0;
    for (int column = 0; column < 1; ++column)
        left += list->GetColumnWidth(column);
    const wxRect area = headings->GetScreenRect();
    const wxPoint middle(area.x + left + list->GetColumnWidth(1) / 2, area.y + area.height / 2);
    // The rows are in ascending dates already, as the first click sorts them: the heading's event
    // tells that the click came.
    int clickedColumn = -1;
    list->Bind(wxEVT_LIST_COL_CLICK, [&clickedColumn](wxListEvent& event) {
        clickedColumn = event.GetColumn();
        event.Skip();
    });
    ASSERT_TRUE(ClickThroughServer(middle));
    ASSERT_TRUE(PumpUntil([&] { return clickedColumn != -1; })) << "the click did not reach the heading";
    ASSERT_EQ(clickedColumn, 1);
    EXPECT_EQ(list->Cell(0, 0), "20221") << "the earliest row is not first";
    EXPECT_TRUE(PumpUntil([&] { return list->GetTopItem() == 0; }))
        << "the list stays scrolled to row " << list->GetTopItem();
    SaveScreenshotIfAsked("interro-sorted-by-date");
}

} // namespace
