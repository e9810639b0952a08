/*
 * Checks the on-screen list of transactions: how its columns are laid out, which lines, colours
 * and totals a query yields, and how the list takes later edits. Each test gets a real window with
 * the list 1000 pixels wide inside and a new year database in a temporary folder. The usual path
 * is to set up the columns, insert rows, fill the list from a query, then read cells, widths and
 * the written-back sums. Setting up columns empties the lines, so it comes before the fill unless
 * that emptying is what is tested.
 */
#include "common/gui/TransactionList.h"
#include "common/gui/TransactionListColumns.h"

#include "common/MovementInsert.h"
#include "datastore/YearSchema.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WxTesting.h"
#include "tests/support/WxStringPrinter.h"

#include <algorithm>
#include <memory>
#include <wx/wxsqlite3.h>

namespace {

// Holds the window, the list and the database for one test. The frame owns the panel and the panel
// owns the list, so those two stay plain pointers and are not deleted here.
class ListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        frame.reset(new wxFrame(nullptr, wxID_ANY, "lists", wxPoint(0, 0), wxSize(1200, 600)));
        panel = new wxPanel(frame.get());
        list = new TransactionListCtrl(panel, wxID_ANY, wxPoint(0, 0));
        // The layouts are computed from the client width, so that is fixed here rather than the
        // outer size, which would include borders.
        list->SetClientSize(1000, 400);
        // A fatal failure in SetUp makes googletest skip the test body, so widths are not measured
        // on a window that did not appear.
        ASSERT_TRUE(ShowAndWait(frame.get()));
        const wxString path = folder.Path("Quendrix2024.db");
        ASSERT_TRUE(CreateYearDatabase(path).ok);
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    }
    void TearDown() override {
        // Destroy schedules the deletion of a top-level window and wxWidgets carries it out later.
        // The unique_ptr must therefore let go of the frame, or it would be deleted twice.
        frame->Destroy();
        frame.release();
    }

    // Inserts one posted row. The amount is given in cents without a sign, and "D" or "C" tells
    // the direction; both dates of the row are the same.
    void Add(const wxString& date, const wxString& dc, int cents, const wxString& mark = "",
             const wxString& category = "Food") {
        MovementRow r;
        // Counted up before use, so the first row of a test has ordinal 1 and the default query of
        // Fill returns the rows in the order they were added.
        r.ordinal = wxString::Format("%d", ++ordinal);
        r.compte = "Main";
        r.dateComptabilisation = date;
        r.dateOperation = date;
        r.instrument = "Check";
        r.tier = "Grocer";
        r.debitCredit = dc;
        r.montant = wxString::Format("%d", cents);
        r.categorie = category;
        r.rapprochement = mark;
        r.numGrandLivre = "0";
        InsertMovement(db, MovementTable::Posted, r);
    }

    // What a fill writes back. The counters start at -1 so that one left unwritten shows. The
    // toDay sum is added to, not replaced, and toDate goes in as a date and comes back as a line
    // index.
    struct Out {
        int32_t ticked = -1, other = -1, open = -1;
        wxArrayString dates;
        int64_t toDay = 0, projected = 0, reconciled = 0;
        wxString toDate;
    };
    // Passes the fixed colours and the out-parameters on. The result is the index of the last
    // line, not the number of lines: three rows with "Totals" and "Net" make five lines and return
    // 4.
    int32_t Fill(Out& o, bool toDateLine = false, const char* sql = "SELECT * FROM Mouvements ORDER BY Ordinal") {
        wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
        return FillTransactionList(list, rs, 0, 1, true, wxColour(220, 255, 255), wxColour(145, 215, 250),
                                   wxColour(220, 255, 220), wxColour(140, 240, 140), toDateLine, &o.ticked, &o.other, &o.open, &o.dates, &o.toDay, &o.projected,
                                   &o.reconciled, true, &o.toDate);
    }

    std::unique_ptr<wxFrame> frame;
    wxPanel* panel = nullptr;
    TransactionListCtrl* list = nullptr;
    // Declared before the database: members are destroyed in reverse order, so the database is
    // closed before its folder goes.
    TempDataFolder folder;
    wxSQLite3Database db;
    int ordinal = 0;
};

// Hidden columns are included with width 0, so the result can be indexed by the kCol constants.
std::vector<int> ColumnWidths(wxListCtrl* l) {
    std::vector<int> w;
    for (int i = 0; i < l->GetColumnCount(); ++i)
        w.push_back(l->GetColumnWidth(i));
    return w;
}

// The widths the layout function gives for the present client width, without touching the columns.
// Tests compare them with what the control really shows.
std::vector<int> LayoutWidths(wxListCtrl* l, bool showAccount) {
    std::vector<int> w;
    for (const ListColumn& c :
         ComputeCheckingListLayout(l->GetClientSize().GetWidth(), showAccount, false, ListHeaderWidth(l)).columns)
        w.push_back(c.width);
    return w;
}

TEST_F(ListFixture, CheckingColumnsAtWidth1000) {
    ASSERT_EQ(list->GetClientSize().GetWidth(), 1000);
    int32_t dl = -1, dr = -1, cl = -1, cr = -1, rl = -1, rr = -1, tl = -1, tr = -1;
    SetupCheckingListColumns(list, false, false, &dl, &dr, &cl, &cr, &rl, &rr, &tl, &tr);
    // The date's share of 1000 px (109) is narrower than its header: the column takes what the
    // header needs, the columns that fit keep their share and the note gives up the difference.
    const ColumnHeaderWidth needs = ListHeaderWidth(list);
    ASSERT_GT(needs("Transaction date"), 109);
    const std::vector<int> w = ColumnWidths(list);
    EXPECT_EQ(w[kColTransactionDate], needs("Transaction date"));
    EXPECT_EQ(w[kColRec], std::max(36, needs("Rec")));
    // Operation, Debit and Credit also hold the Totals line's count and totals whole.
    const int operation = std::max(109, needs("Transactions: 000000"));
    // The column is as wide as the greater of its share and this longest text, so a large total is
    // not cut.
    const int amount = std::max(109, needs("-0000000000,00"));
    ASSERT_GT(operation, 109);
    // Columns 1, 8 and 10 are left out: the first two are checked just above, and the note only
    // takes what remains, which the sum below covers.
    EXPECT_EQ((std::vector<int>{w[0], w[2], w[3], w[4], w[5], w[6], w[7], w[9]}),
              (std::vector<int>{0, 0, 0, operation, 145, amount, amount, 181}));
    int shown = 0;
    for (int width : w)
        shown += width;
    // The layout hands out 980 of the 1000 pixels and keeps 20 free.
    EXPECT_EQ(shown, 1000 - 20);
    for (int i = 0; i < list->GetColumnCount(); ++i) {
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(i, header);
        if (w[i] > 0) {
            EXPECT_GE(w[i], needs(header.GetText())) << header.GetText();
        }
    }
    // The spans of clicks follow the widths shown.
    const int date = w[kColTransactionDate], rec = w[kColRec];
    // Spans count pixels from the left edge of the first shown column, and one ends where the next
    // begins. The pair for Rec starts after date, operation, the 145 pixel column and both
    // amounts; the pair after it is 181 wide.
    EXPECT_EQ((std::vector<int32_t>{dl, dr, tl, tr, rl, rr, cl, cr}),
              (std::vector<int32_t>{0, date, date + operation, date + operation + 145,
                                    date + operation + 145 + 2 * amount, date + operation + 145 + 2 * amount + rec,
                                    date + operation + 145 + 2 * amount + rec,
                                    date + operation + 145 + 2 * amount + rec + 181}));
    wxListItem col;
    col.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
    const struct {
        int position;
        const char* header;
        wxListColumnFormat format;
    } expected[] = {{0, "Ordinal", wxLIST_FORMAT_LEFT}, {3, "Account", wxLIST_FORMAT_LEFT},
                    {6, "Debit", wxLIST_FORMAT_RIGHT},  {7, "Credit", wxLIST_FORMAT_RIGHT},
                    {8, "Rec", wxLIST_FORMAT_CENTRE},   {10, "Note", wxLIST_FORMAT_LEFT}};
    for (const auto& e : expected) {
        ASSERT_TRUE(list->GetColumn(e.position, col));
        EXPECT_EQ(col.GetText(), e.header);
        EXPECT_EQ(col.GetAlign(), e.format) << e.header;
    }
}

// A left edge is written only when its right edge is asked for too, and the other way round. Here
// dl and cr lack their partner and keep -1, while rl and rr are filled.
TEST_F(ListFixture, SpansAreWrittenOnlyInWholePairs) {
    int32_t dl = -1, cr = -1, rl = -1, rr = -1;
    SetupCheckingListColumns(list, true, false, &dl, nullptr, nullptr, &cr, &rl, &rr);
    EXPECT_EQ(dl, -1);
    EXPECT_EQ(cr, -1);
    int beforeRec = 0; // date, account, operation, third party, debit, credit
    for (int c = kColTransactionDate; c < kColRec; ++c)
        beforeRec += list->GetColumnWidth(c);
    EXPECT_EQ(rl, beforeRec);
    EXPECT_EQ(rr, rl + list->GetColumnWidth(kColRec));
    // With the account shown, column 3 gets a width instead of the 0 it has in the layout without
    // it.
    EXPECT_EQ(list->GetColumnWidth(3), 96);
}

TEST_F(ListFixture, OtherLayoutsAndRelayout) {
    Add("2020-01-02", "D", 100);
    Out o;
    Fill(o);
    ASSERT_GT(list->GetItemCount(), 0);
    SetupConsolidatedListColumns(list);
    // The count the control shows and the count of lines it stores must both drop to zero; if they
    // differed, the control could ask for a line that is gone.
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetLineCount(), 0);
    ASSERT_EQ(list->GetColumnCount(), 12);
    EXPECT_EQ(list->GetColumnWidth(11), std::max(30, ListHeaderWidth(list)("Card")));

    auto* plain = new wxListCtrl(panel, wxID_ANY, wxPoint(0, 420), wxDefaultSize, wxLC_REPORT);
    plain->SetClientSize(800, 100);
    SetupSharesListColumns(plain, false);
    EXPECT_EQ(plain->GetColumnCount(), 12);
    // The second setup replaces the columns rather than adding to them, hence 13 and not 25.
    SetupSharesListColumns(plain, true);
    EXPECT_EQ(plain->GetColumnCount(), 13);
    wxListItem col;
    col.SetMask(wxLIST_MASK_TEXT);
    plain->GetColumn(3, col);
    EXPECT_EQ(col.GetText(), "Share name");

    const wxSize before = plain->GetClientSize();
    const wxPoint where = plain->GetPosition();
    // This setup also resizes the control: its new outer width is half the former client width, so
    // 800 becomes 400, with the height and position kept. Size and position must be read before
    // the call, and the column widths follow from the new client width.
    SetupPortfolioListColumns(plain);
    EXPECT_EQ(plain->GetColumnCount(), 4);
    EXPECT_EQ(plain->GetPosition(), where);
    EXPECT_EQ(plain->GetSize(), wxSize(before.GetWidth() / 2, before.GetHeight()));
    EXPECT_EQ(plain->GetColumnWidth(0),
              ComputePortfolioListLayout(plain->GetClientSize().GetWidth()).columns[0].width);
}

// Follows three rows into lines, colours, counts and sums. The debits of 1500 and 200 cents total
// "17,00"; against the credit of 1000 that leaves "-7,00", written in red.
TEST_F(ListFixture, FillShowsLinesTotalsAndNet) {
    SetupCheckingListColumns(list, false, false);
    Add("2020-01-02", "D", 1500, "r", "Grouped debits");
    Add("2020-01-03", "C", 1000, "R");
    // A date far ahead: the row counts in the projected sum but not in the sum up to today.
    Add("2999-01-04", "D", 200);
    Out o;
    // Starts at 5 to show that the fill adds to the given balance: 5 - 1500 + 1000 gives -495.
    o.toDay = 5;
    EXPECT_EQ(Fill(o), 4);
    ASSERT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(list->GetItemText(0, 1), "02-01-2020");
    EXPECT_EQ(list->GetItemText(0, 6), "15,00");
    EXPECT_EQ(list->GetItemText(0, 9), "Grouped debits");
    // The hidden number is kept for the code, not handed to the paint to measure.
    ASSERT_EQ(list->GetColumnWidth(kColOrdinal), 0);
    EXPECT_FALSE(list->GetCell(0, kColOrdinal).empty());
    EXPECT_EQ(list->GetItemText(0, kColOrdinal), "");
    // A composite's group line is listed and counted as any other (its items are not listed).
    EXPECT_FALSE(list->GetLine(0).hasTextColour);
    EXPECT_EQ(list->GetLine(1).data, 100);
    // The two marked rows take the second pair of colours passed by Fill, one for "r" and the
    // other for "R"; the unmarked row takes a colour of the first pair.
    EXPECT_EQ(list->GetLineBackground(0), wxColour(220, 255, 220));
    EXPECT_EQ(list->GetLineBackground(1), wxColour(140, 240, 140));
    EXPECT_EQ(list->GetLineBackground(2), wxColour(145, 215, 250));
    EXPECT_EQ(list->GetItemText(3, 1), "Totals");
    EXPECT_EQ(list->GetItemText(3, 4), "Transactions: 3");
    EXPECT_EQ(list->GetItemText(3, 6), "17,00");
    EXPECT_EQ(list->GetItemText(4, 1), "Net");
    EXPECT_EQ(list->GetItemText(4, 6), "-7,00");
    EXPECT_EQ(list->GetLineTextColour(4), wxColour(255, 0, 0));
    // The rows carry "r", "R" and no mark, so each of the three counters ends at 1.
    EXPECT_EQ(o.ticked, 1);
    EXPECT_EQ(o.other, 1);
    EXPECT_EQ(o.open, 1);
    EXPECT_EQ(o.dates.size(), 3u);
    EXPECT_EQ(o.toDay, 5 - 1500 + 1000);
    EXPECT_EQ(o.projected, -1500 + 1000 - 200);
    // Only the two marked rows count here: 1000 - 1500.
    EXPECT_EQ(o.reconciled, -500);
    SaveScreenshotIfAsked("transaction-list");
}

// A list with debits alone ends with "Totals". Only when credits are present too does "Net" follow
// it.
TEST_F(ListFixture, TotalsAndNetOfTheStatement) {
    SetupCheckingListColumns(list, false, false);
    Add("2020-01-02", "D", 1000);
    Add("2020-01-03", "D", 500);
    Out o;
    EXPECT_EQ(Fill(o), 2);
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(2, 1), "Totals");
    EXPECT_EQ(list->GetItemText(2, 4), "Transactions: 2");
    EXPECT_EQ(list->GetItemText(2, 6), "15,00");

    // The sums in o go on from the first fill, so the checks below read only the lines.
    db.ExecuteUpdate("DELETE FROM Mouvements");
    Add("2020-01-02", "D", 1500);
    Add("2020-01-03", "C", 1000);
    EXPECT_EQ(Fill(o), 3);
    ASSERT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(list->GetItemText(3, 1), "Net");
    EXPECT_EQ(list->GetItemText(3, 6), "-5,00");
    EXPECT_EQ(list->GetLineTextColour(3), wxColour(255, 0, 0));
    // The control shows what the line holds.
    EXPECT_EQ(list->GetItemTextColour(3), wxColour(255, 0, 0));
}

TEST_F(ListFixture, ToDateLineIndexComesBack) {
    SetupCheckingListColumns(list, false, false);
    Add("2020-03-02", "D", 1000);
    Add("2020-04-03", "D", 500);
    Out o;
    // Not a real day, but as text it sorts after every day of March and before April, so the extra
    // line falls between the two rows, at index 1. With "Totals" that makes four lines, the last
    // at index 3.
    o.toDate = "2020-03-32";
    EXPECT_EQ(Fill(o, true), 3);
    EXPECT_EQ(o.toDate, "1");
    EXPECT_EQ(list->GetItemText(1, 1), "Totals to-date");
    EXPECT_EQ(list->GetLineBackground(1), wxColour(254, 193, 76));
}

TEST_F(ListFixture, ErrorsReachTheCallerWithTheListEmpty) {
    Add("2020-01-02", "D", 1000);
    Out o;
    Fill(o);
    ASSERT_GT(list->GetItemCount(), 0);
    // The query lacks columns the fill reads, so wxSQLite3 throws. The lines of the earlier fill
    // must be gone by then, or the list would show data of another query.
    EXPECT_THROW(Fill(o, false, "SELECT Ordinal FROM Mouvements"), wxSQLite3Exception);
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(ListFixture, ASecondSetupEmptiesTheLinesAndLeavesTheColumnsAsTheLayoutSays) {
    SetupCheckingListColumns(list, false, false);
    const std::vector<int> laidOut = ColumnWidths(list);
    Add("2020-01-02", "D", 100);
    Out o;
    Fill(o);
    ASSERT_GT(list->GetItemCount(), 0);
    // The same layout again: the lines go, the columns stay as they were laid out.
    SetupCheckingListColumns(list, false, false);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(ColumnWidths(list), laidOut);
    // A column the user widened, or another width of the list, gets the layout back.
    list->SetColumnWidth(kColDebit, laidOut[kColDebit] + 40);
    SetupCheckingListColumns(list, false, false);
    EXPECT_EQ(ColumnWidths(list), laidOut);
    list->SetClientSize(700, 400);
    SetupCheckingListColumns(list, false, false);
    // At another width the first measurement no longer applies, so the expected widths are
    // computed anew.
    EXPECT_EQ(ColumnWidths(list), LayoutWidths(list, false));
    // Another layout over the same count of columns takes its own widths.
    SetupCheckingListColumns(list, true, false);
    EXPECT_EQ(ColumnWidths(list), LayoutWidths(list, true));
}

TEST_F(ListFixture, KeptColumnsLeaveTheLinesAndWriteTheSpans) {
    SetupCheckingListColumns(list, false, false);
    Add("2020-01-02", "D", 100);
    Out o;
    Fill(o);
    const long shown = list->GetItemCount();
    ASSERT_GT(shown, 0);
    int32_t dl = -1, dr = -1, cl = -1, cr = -1, rl = -1, rr = -1, tl = -1, tr = -1;
    // Returns true when the columns already match the wanted layout and width. The spans are then
    // written as a setup would write them, but the lines stay.
    ASSERT_TRUE(KeepCheckingListColumns(list, false, false, &dl, &dr, &cl, &cr, &rl, &rr, &tl, &tr));
    EXPECT_EQ(list->GetItemCount(), shown);
    // These start at 0 and the others at -1, so a value left unwritten by both calls would not
    // compare equal. The setup runs only after the line count is checked, because it empties the
    // list.
    int32_t sdl = 0, sdr = 0, scl = 0, scr = 0, srl = 0, srr = 0, stl = 0, str = 0;
    SetupCheckingListColumns(list, false, false, &sdl, &sdr, &scl, &scr, &srl, &srr, &stl, &str);
    EXPECT_EQ((std::vector<int32_t>{dl, dr, cl, cr, rl, rr, tl, tr}),
              (std::vector<int32_t>{sdl, sdr, scl, scr, srl, srr, stl, str}));
    // Another layout, or the same at another width, is not kept and changes nothing.
    EXPECT_FALSE(KeepCheckingListColumns(list, true, false, &dl, &dr, &cl, &cr, &rl, &rr, &tl, &tr));
    list->SetClientSize(700, 400);
    EXPECT_FALSE(KeepCheckingListColumns(list, false, false, &dl, &dr, &cl, &cr, &rl, &rr, &tl, &tr));
    EXPECT_EQ(dl, sdl);
}

TEST_F(ListFixture, LinesChangedByTheCaller) {
    SetupCheckingListColumns(list, false, false);
    Add("2020-01-02", "D", 1000);
    Add("2020-01-03", "C", 500);
    Out o;
    Fill(o);
    ASSERT_EQ(list->GetItemCount(), 4);
    // What the statement does after a new transaction: drop "Net" and "Totals", append a line.
    list->DeleteLine(3);
    list->DeleteLine(2);
    TransactionLine line;
    line.cells[kColOrdinal] = "9";
    line.cells[kColDebit] = "1,00";
    list->AppendLine(line);
    list->SetCell(0, kColRec, "r");
    list->SetLineBackground(0, wxColour(1, 2, 3));
    // Four lines less two, plus the appended one, which lands at index 2.
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(2, kColDebit), "1,00");
    EXPECT_EQ(list->GetItemText(0, kColRec), "r");
    EXPECT_EQ(list->GetItemBackgroundColour(0), wxColour(1, 2, 3));
    list->InsertLine(0, TransactionLine());
    // The insertion at the top moved the first row from index 0 to 1. A cell beyond the last line
    // reads as empty text, as the next check shows, rather than failing.
    EXPECT_EQ(list->GetCell(1, kColOrdinal), "1");
    EXPECT_EQ(list->GetCell(99, kColOrdinal), "");
}

} // namespace
