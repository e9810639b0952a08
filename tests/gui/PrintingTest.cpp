// The print button, the grid printout and the month choice as the user meets them: the printed
// pages are rendered into PDF files and read back with poppler's tools.
#include "mainframe/gui/Accounts.h"

#include "common/gui/TransactionList.h"
#include "datastore/GeneralDatabase.h"
#include "exchange/gui/SelectMonthToPrint.h"
#include "mainframe/FrameIds.h"
#include "common/gui/ScreenMetrics.h"
#include "reports/gui/PrintGrid.h"
#include "reports/gui/PrintRunner.h"
#include "tests/support/StatementBook.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/FileChooserTyping.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/PdfPrintRunner.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/StatementFrame.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <cstdlib>
#include <regex>
#include <sstream>
#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/utils.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

namespace {

// Splits at line feeds and keeps empty lines. A last line without a line feed counts too, and an
// empty text gives no line at all.
std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The printed line that starts (after blanks) with `label`, or "".
std::string LineStarting(const std::string& text, const std::string& label) {
    for (const std::string& line : TextLines(text)) {
        // pdftotext puts a form feed between pages, so the first line of a later page starts with
        // one. It is skipped like a blank.
        const size_t first = line.find_first_not_of(" \f");
        // A blank line has no first character and is passed over before the comparison. The
        // comparison is a plain prefix test: "Totals" alone would also match "Totals to-date",
        // which is why callers ask for "Totals" with two blanks after it.
        if (first != std::string::npos && line.compare(first, label.size(), label) == 0) return line;
    }
    return std::string();
}

// Counts matches that do not overlap. The word must not be empty: the search would then find the
// same place again and again and not end.
int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++n;
    return n;
}

// Whether the first page of a PDF carries a dashed rule: a pixel row with many dark runs across
// most of the page, all of one length and evenly spaced (text never is).
bool HasDashedRule(const wxString& pdf) {
    const wxString base = pdf + "-picture";
    // At 72 dots per inch one pixel is one point. pdftoppm adds the page number and the extension
    // to the base name itself, which gives "-1.pgm" for a PDF with fewer than ten pages.
    const wxString command = "pdftoppm -r 72 -gray -f 1 -l 1 '" + pdf + "' '" + base + "'";
    // A tool that is missing or fails gives the same answer as a page without a rule, so a test
    // expecting false should be paired with one expecting true.
    if (system(command.utf8_str()) != 0) return false;
    wxFFile file(base + "-1.pgm", "rb");
    if (!file.IsOpened()) return false;
    std::string bytes;
    char buffer[65536];
    for (size_t n; (n = file.Read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    int width = 0, height = 0, maxValue = 0, offset = 0;
    // The header is "P5", the width, the height and the largest grey value. %n stores how many
    // characters were read and is not counted in the result, so a complete header gives 3.
    if (sscanf(bytes.c_str(), "P5 %d %d %d%n", &width, &height, &maxValue, &offset) != 3) return false;
    // One whitespace byte separates the header from the pixels, hence the + 1. After it comes one
    // byte per pixel, row by row.
    const unsigned char* pixels = reinterpret_cast<const unsigned char*>(bytes.data()) + offset + 1;
    for (int y = 0; y < height; ++y) {
        std::vector<std::pair<int, int>> runs; // start, length
        for (int x = 0; x < width; ++x) {
            if (pixels[y * width + x] >= 128) continue;
            // A dark pixel directly after the last run lengthens it, any other starts a new one.
            // Dark pixels at 10, 11, 12 and 20 give the runs (10, 3) and (20, 1).
            if (!runs.empty() && runs.back().first + runs.back().second == x)
                ++runs.back().second;
            else
                runs.push_back({x, 1});
        }
        // Fewer than 30 runs, or runs that span less than half the width, cannot be the rule that
        // is looked for.
        if (runs.size() < 30 || runs.back().first - runs.front().first < width / 2) continue;
        bool even = true;
        // Run 1 is the model for the length, and the step from run 1 to run 2 for the spacing. A
        // difference of one pixel is allowed because drawing rounds to whole pixels. The first run
        // and the last two are not compared, so a dash cut short at either end does not spoil the
        // result.
        for (size_t i = 2; i + 2 < runs.size() && even; ++i)
            even = std::abs(runs[i].second - runs[1].second) <= 1 &&
                   std::abs((runs[i].first - runs[i - 1].first) - (runs[2].first - runs[1].first)) <= 1;
        if (even) return true;
    }
    return false;
}

using Strings = std::vector<wxString>;
// A vector can be compared with a braced list in one expectation, and a failure then prints all
// the entries.
Strings Entries(const wxListBox* list) {
    const wxArrayString all = list->GetStrings();
    return Strings(all.begin(), all.end());
}

// The statement list's month choice: picks an entry and says OK, or checks what it offers.
ExpectScripted<SelectMonthToPrint> ChooseMonth(const wxString& entry) {
    // The entry is captured by value, because the script runs after ChooseMonth has returned.
    return ExpectScripted<SelectMonthToPrint>([entry](SelectMonthToPrint* d) {
        EXPECT_FALSE(d->OkButton->IsEnabled()) << "OK waits for a choice";
        ChooseInList(d->MonthList, entry);
        EXPECT_TRUE(d->OkButton->IsEnabled());
        return wxID_OK;
    });
}

// Opens the statement frame on a year book of 2026 with one account. A test adds its rows to the
// database first, then calls Show, and drives the commands through Press.
class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        // The second date lies 15 days after the first, 2026-12-30 + 15 = 2027-01-14, which agrees
        // with the DaysInAdvance stored below.
        StatementFrameSetup setup(book.path, "2026", "2026-12-30", "2027-01-14");
        setup.loadGeneral = [this](Accounts& f) {
            ASSERT_TRUE(CreateGeneralDatabase(*f.GeneralDatabase, book.folder.Path("Quendrix.db")));
            // 'N' keeps the page setup question away, so a press of Print leads straight to the
            // month list. The comma as separator is why the tests look for amounts such as
            // "1000,00".
            f.GeneralDatabase->ExecuteUpdate("UPDATE Preferences SET DaysInAdvance = 15, "
                                             "DisplayPageSetupDialog = 'N', SeparatorComma = 'Y'");
            // Must come after the update, since it reads the preferences into the state that the
            // frame works with.
            LoadGeneralDatabaseState(*f.GeneralDatabase, f.General, "2026-12-30");
        };
        Accounts* f = OpenStatementFrame(setup);
        frame = f;
        f->CurrentYearLabel = "2026";
        // Amounts are whole hundredths: 100000 is an opening balance of 1000,00.
        book.AddAccount({"Compte courant", "Checking", 100000, "Y", "Y", 0, "EUR", "15"});
        // The frame was opened before the account was inserted, so its shared lists do not know
        // the account yet.
        f->SharedLists.accountNames.Add("Compte courant");
        f->SharedLists.accountTypes.Add("Checking");
        PumpPending();
    }

    // The frame is held by a weak reference, which turns null when the window is destroyed, so no
    // dangling pointer is left here.
    void TearDown() override { CloseStatementFrame(frame); }

    // Reads the shared lists again and fills the statement from the database. Rows added after
    // this call are not in the list until it is filled again.
    void Show() {
        LoadSharedLists(book.db, frame->SharedLists);
        ASSERT_TRUE(frame->ShowChosenAccount("Compte courant"));
    }

    // Sends the command of a button by its id, without the button itself. The event is handled
    // before this returns, so every dialog it raises falls within the surrounding wxTEST_DIALOG.
    void Press(int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        frame->ProcessWindowEvent(event);
    }

    StatementBook book{"2026"};
    wxWeakRef<Accounts> frame;
};

} // namespace

// The figures follow from three rows: debits 50,00 + 30,00 = 80,00, credits 200,00, result 200,00
// - 80,00 = 120,00, and closing balance 1000,00 + 120,00 = 1120,00.
TEST_F(Printing, WholeStatementPrintsOpeningTotalsResultAndClosingBalance) {
    book.AddRow({1, "Compte courant", "2026-01-05", 5000, "D", "Check", "Boulangerie"});
    book.AddRow({2, "Compte courant", "2026-01-20", 3000, "D", "Check", "Garage"});
    book.AddRow({3, "Compte courant", "2026-02-03", 20000, "C", "Transfer", "Salaire", "Income"});
    Show();
    // The date lies between the second and the third row, so the refilled list gets a totals
    // to-date line.
    frame->TotalsToDateDate = "2026-01-31";
    frame->RefillStatement("Compte courant", wxString(), true);
    // Without that line in the list, the check that it is printed would fail for the wrong reason.
    ASSERT_GE(frame->Statement().TotalsToDateLine(), 0);

    // While this object lives, printing goes into the PDF file named here, and state records what
    // the print command did.
    ScopedPdfPrinting printer(book.folder.Path("statement.pdf"));
    wxTEST_DIALOG(Press(frameid::PrintButton), ChooseMonth("All"));
    ASSERT_EQ(1, PdfPageCount(printer.state.path));
    const std::string text = PdfText(printer.state.path);
    SavePdfPicturesIfAsked(printer.state.path, "printed-statement");

    EXPECT_NE(std::string::npos, text.find("Account Compte courant")) << text;
    EXPECT_NE(std::string::npos, text.find("Page 1/1"));
    EXPECT_NE(std::string::npos,
              text.find("Printed on " + wxDateTime::Today().Format("%d-%m-%Y").ToStdString()));
    for (const char* row : {"Boulangerie", "Garage", "Salaire", "Totals to-date"})
        EXPECT_NE(std::string::npos, text.find(row)) << row;
    EXPECT_EQ(std::string::npos, text.find("Net")) << "the list's trailing lines are not printed";
    // The two blanks keep "Totals to-date" out of the count.
    EXPECT_EQ(1, Count(text, "Totals  ")) << "only the closing totals line, not the list's";

    EXPECT_NE(std::string::npos, LineStarting(text, "Opening balance").find("1000,00"));
    // Asks for both amounts on one line and in this order, the debits before the credits.
    const std::regex totals("Totals +.*80,00 +200,00");
    EXPECT_TRUE(std::regex_search(LineStarting(text, "Totals  "), totals)) << LineStarting(text, "Totals  ");
    EXPECT_NE(std::string::npos, LineStarting(text, "Results").find("120,00"));
    EXPECT_NE(std::string::npos, LineStarting(text, "Closing balance").find("1120,00"));
    // The result stands under the credits, in line with the credit total.
    EXPECT_EQ(LineStarting(text, "Totals  ").rfind("200,00") + 6,
              LineStarting(text, "Results").rfind("120,00") + 6);
}

TEST_F(Printing, ZeroOpeningBalancePrintsItsLabelAlone) {
    // Done before Show, so that the statement is filled with the zero balance.
    book.db.ExecuteUpdate("UPDATE ComptesCourants SET SoldeInitial = 0");
    book.AddRow({1, "Compte courant", "2026-01-05", 5000});
    Show();
    ScopedPdfPrinting printer(book.folder.Path("zero.pdf"));
    wxTEST_DIALOG(Press(frameid::PrintButton), ChooseMonth("January"));
    const std::string text = PdfText(printer.state.path);
    const std::string opening = LineStarting(text, "Opening balance");
    ASSERT_FALSE(opening.empty()) << text;
    // Looks for any digit at all, so a printed "0,00" would fail as well.
    EXPECT_EQ(std::string::npos, opening.find_first_of("0123456789")) << opening;
    EXPECT_NE(std::string::npos, text.find("January 2026")) << "the month and the exercise in the title";
}

TEST_F(Printing, LongStatementPagesAPageAloneAndSelectedRows) {
    // Gives 28 days to each month, so every date is valid and the dates rise with the numbers. Row
    // 28 falls on 2026-01-28, row 29 on 2026-02-01, and row 150 on 2026-06-10, since 149 / 28 = 5
    // and 149 % 28 = 9.
    for (int i = 1; i <= 150; ++i)
        book.AddRow({i, "Compte courant",
                     wxString::Format("2026-%02d-%02d", 1 + (i - 1) / 28, 1 + (i - 1) % 28), 100, "D",
                     "Check", wxString::Format("Tiers%03d", i)});
    Show();

    wxString whole = book.folder.Path("whole.pdf");
    // Declared outside the block because the printer and its state end with it, while the page
    // count is needed further down.
    int pages = 0;
    {
        ScopedPdfPrinting printer(whole);
        wxTEST_DIALOG(Press(frameid::PrintButton), ChooseMonth("All"));
        pages = printer.state.pagesPrinted;
    }
    SavePdfPicturesIfAsked(whole, "printed-long-statement");
    ASSERT_GE(pages, 2);
    EXPECT_EQ(pages, PdfPageCount(whole));
    for (int page = 1; page <= pages; ++page) {
        const std::string text = PdfText(whole, page, page);
        EXPECT_NE(std::string::npos, text.find(wxString::Format("Page %d/%d", page, pages).ToStdString()))
            << page;
        // Compares two truth values: the closing balance must be on the last page and must be
        // missing from each page before it.
        EXPECT_EQ(page == pages, text.find("Closing balance") != std::string::npos) << page;
    }
    EXPECT_NE(std::string::npos, PdfText(whole, pages, pages).find("Tiers150"));

    {
        ScopedPdfPrinting printer(book.folder.Path("page2.pdf"));
        // Plays a user who asks the print dialog for page 2 alone.
        printer.state.fromPage = printer.state.toPage = 2;
        wxTEST_DIALOG(Press(frameid::PrintButton), ChooseMonth("All"));
        EXPECT_EQ(1, PdfPageCount(printer.state.path));
        // The same text as page 2 of the full printout, its "Page 2" numbering included: a range
        // must not change where the pages break.
        EXPECT_EQ(PdfText(whole, 2, 2), PdfText(printer.state.path));
    }

    // Rows 3, 7 and 9 of the list (ordinals 4, 8 and 10) selected: exactly those are printed.
    for (long row : {3L, 7L, 9L})
        frame->StatementList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ScopedPdfPrinting printer(book.folder.Path("selected.pdf"));
    Press(frameid::PrintButton); // no month is asked
    const std::string text = PdfText(printer.state.path);
    EXPECT_EQ(3, Count(text, "Tiers")) << text;
    for (const char* party : {"Tiers004", "Tiers008", "Tiers010"})
        EXPECT_NE(std::string::npos, text.find(party)) << party;
    // The balance before the first selected row: 1000,00 less three debits of 1,00.
    EXPECT_NE(std::string::npos, LineStarting(text, "Opening balance").find("997,00"));
    // From 997,00 the three printed debits are taken off. Rows 5, 6, 7 and 9 lie between the
    // selected ones but are not printed, and they do not count.
    EXPECT_NE(std::string::npos, LineStarting(text, "Closing balance").find("994,00"));
}

TEST_F(Printing, PageSetupQuestionThenMonthListAndCancelledPrint) {
    // The later date is added first, so a month list that went by the order of insertion would end
    // at January.
    book.AddRow({1, "Compte courant", "2026-03-05", 5000});
    book.AddRow({2, "Compte courant", "2026-01-05", 5000});
    // Changes the preference in memory, where SetUp had loaded it as off.
    frame->General.preferences.displayPageSetupDialog = true;
    Show();

    ScopedPdfPrinting printer(book.folder.Path("setup.pdf"));
    // Runs in place of the page setup dialog and changes the margins as a user would.
    printer.state.changePageSetup = [](wxPageSetupDialogData& data) {
        data.SetMarginTopLeft(wxPoint(30, 30));
    };
    // Answering yes gives up the page setup button. The month list that follows in the same press
    // must already show it disabled, with the note that tells how to get it back.
    wxTEST_DIALOG(Press(frameid::PrintButton),
                  ExpectMessage(wxYES, "Deactivate Page Setup button?", "Page Setup Dialog option"),
                  ExpectScripted<SelectMonthToPrint>([](SelectMonthToPrint* d) {
                      EXPECT_TRUE(d->PageSetupButton->IsShown());
                      EXPECT_FALSE(d->PageSetupButton->IsEnabled());
                      EXPECT_TRUE(d->PageSetupNote->IsShown());
                      EXPECT_EQ("Page Setup button can be activated\nthrough Management/Preferences",
                                d->PageSetupNote->GetLabel());
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(1, printer.state.pageSetupCalls);
    EXPECT_EQ(0, printer.state.printCalls) << "cancelled month choice prints nothing";
    // The answer is kept in memory and in the row although the printing itself was then cancelled.
    EXPECT_FALSE(frame->General.preferences.displayPageSetupDialog);
    EXPECT_EQ("N", frame->GeneralDatabase->ExecuteQuery("SELECT DisplayPageSetupDialog FROM Preferences")
                       .GetAsString(0));

    // The next press goes straight to the month list, which ends at the latest transaction's month.
    printer.state.cancelPrint = true;
    wxTEST_DIALOG(Press(frameid::PrintButton), ExpectScripted<SelectMonthToPrint>([](SelectMonthToPrint* d) {
                      // February is offered although it has no transaction: the list runs without
                      // gaps up to the latest month.
                      EXPECT_EQ((Strings{"All", "January", "February", "March"}), Entries(d->MonthList));
                      ChooseInList(d->MonthList, "March");
                      return wxID_OK;
                  }),
                  ExpectMessage(wxOK, "Printing abandoned", "Message"));
    // Still 1 from the first press, so the page setup did not open again.
    EXPECT_EQ(1, printer.state.pageSetupCalls);
    // The print dialog was reached this time, and the call counts even though it was cancelled.
    EXPECT_EQ(1, printer.state.printCalls);
}

TEST_F(Printing, ADatabaseErrorIsShownAndNothingIsPrinted) {
    book.AddRow({1, "Compte courant", "2026-01-05", 5000});
    Show();
    // Takes away the table after the frame has loaded, so the print command meets the error when
    // it reads the database.
    frame->GeneralDatabase->ExecuteUpdate("DROP TABLE Preferences");
    ScopedPdfPrinting printer(book.folder.Path("error.pdf"));
    wxString shown;
    wxTEST_DIALOG(Press(frameid::PrintButton), ExpectMessage(wxOK).Capture(&shown));
    EXPECT_TRUE(shown.StartsWith("Database Error")) << shown;
    EXPECT_EQ(0, printer.state.printCalls);
    EXPECT_FALSE(wxFileExists(printer.state.path));
}

// Uses the dialog directly, without a modal loop. An exercise that starts in October separates the
// position of an entry from its month number.
TEST_F(Printing, MonthListOfAnOctoberExerciseAndItsPageSetupButton) {
    const wxArrayString names = frame->MonthNames;
    SelectMonthToPrint dialog(frame.get(), "Select month to print");
    dialog.Data.PageSetupAllowed = true;
    dialog.Data.Font = frame->ApplicationFont;
    // The list keeps this order below "All". January is therefore the entry at position 4 but must
    // be reported as month 1, and "All" as 0.
    dialog.Months = {10, 11, 12, 1, 2, 3};
    // The dialog gets a pointer, so names must outlive it. It is declared first and thus destroyed
    // last.
    dialog.MonthNames = &names;
    int setups = 0;
    dialog.RunPageSetup = [&setups]() { ++setups; };
    // Fills the controls from the members set above, so those have to be set before this call.
    dialog.TransferDataToWindow();
    EXPECT_EQ((Strings{"All", "October", "November", "December", "January", "February", "March"}),
              Entries(dialog.MonthList));
    EXPECT_FALSE(dialog.PageSetupNote->IsShown());
    ClickButton(dialog.PageSetupButton);
    EXPECT_EQ(1, setups);
    EXPECT_TRUE(dialog.IsShown() || !dialog.IsModal()) << "the list stays open";
    ChooseInList(dialog.MonthList, "January");
    EXPECT_EQ(1, dialog.ChosenMonth()) << "an entry keeps its calendar month";
    ChooseInList(dialog.MonthList, "All");
    EXPECT_EQ(0, dialog.ChosenMonth());
    dialog.Show();
    SaveScreenshotIfAsked("select-month-to-print");
    dialog.Hide();
}

TEST_F(Printing, GridPrintsItsTwoTitleLinesAndSkipsZeroWidthColumns) {
    // The frame is the parent and deletes the grid along with itself.
    auto* grid = new wxGrid(frame.get(), wxID_ANY);
    grid->CreateGrid(4, 10);
    // Fills three of the four rows and leaves the last one empty. Column 9 holds amounts, from
    // "0,50" to "2000,50".
    for (int c = 0; c < 10; ++c) {
        grid->SetColLabelValue(c, wxString::Format("Col%d", c));
        for (int r = 0; r < 3; ++r)
            grid->SetCellValue(
                r, c, c == 9 ? wxString::Format("%d,50", 1000 * r) : wxString::Format("r%dc%d", r, c));
    }
    // The text that is expected to bring out the dashed line above its row.
    grid->SetCellValue(2, 3, "Totals");
    grid->SetCellValue(1, 4, "hidden-text");
    // Hides column 4, so neither its label nor the text set just above may be printed.
    grid->SetColSize(4, 0);

    ScopedPdfPrinting printer(book.folder.Path("grid.pdf"));
    // The '?' in the title separates the two title lines and is not printed itself.
    PrintGridNow(grid, "Portfolio?31-12-2024", false, DefaultPageSetup(), DefaultPageSetup().GetPrintData(),
                 frame->ApplicationFont, 10);
    ASSERT_EQ(1, PdfPageCount(printer.state.path));
    const std::string text = PdfText(printer.state.path);
    SavePdfPicturesIfAsked(printer.state.path, "printed-grid");
    const std::vector<std::string> lines = TextLines(text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_FALSE(LineStarting(text, "Portfolio").empty()) << text;
    EXPECT_FALSE(LineStarting(text, "31-12-2024").empty()) << text;
    EXPECT_EQ(std::string::npos, text.find("Portfolio?"));
    EXPECT_EQ(std::string::npos, text.find("hidden-text")) << "a zero-width column is not printed";
    EXPECT_EQ(std::string::npos, text.find("Col4"));
    EXPECT_NE(std::string::npos, text.find("Col9"));
    EXPECT_NE(std::string::npos, text.find("2000,50"));
    EXPECT_TRUE(HasDashedRule(printer.state.path)) << "a dashed line sets off the row holding Totals";

    // This scope takes over from the one above, which is still alive, so the text is read from its
    // own path.
    ScopedPdfPrinting again(book.folder.Path("grid2.pdf"));
    PrintGridNow(grid, "Valuation", false, DefaultPageSetup(), DefaultPageSetup().GetPrintData(),
                 frame->ApplicationFont, 10);
    EXPECT_EQ(2, Count(PdfText(again.state.path), "Valuation")) << "a title without '?' on both lines";

    // One letter less than before, and the dashed line must be gone: only the exact text "Totals"
    // may bring it out.
    grid->SetCellValue(2, 3, "Total");
    ScopedPdfPrinting plain(book.folder.Path("grid3.pdf"));
    PrintGridNow(grid, "Valuation", false, DefaultPageSetup(), DefaultPageSetup().GetPrintData(),
                 frame->ApplicationFont, 10);
    EXPECT_FALSE(HasDashedRule(plain.state.path)) << "no dashed line without a Totals cell";
}

namespace {

// Splits at CR LF alone, so a lone line feed stays inside its line. For "a\r\nb" the result is the
// single line "a", and the check at the end fails because 3 of 4 bytes were used. A file that
// cannot be opened gives no lines and no failure here, so callers check the number of lines.
std::vector<std::string> FileLines(const wxString& path) {
    std::vector<std::string> lines;
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened()) return lines;
    char buffer[4096];
    for (size_t n; (n = file.Read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(bytes.size(), start) << "every line ends with CR LF";
    return lines;
}

// The same fixture under another name, so the export tests form a suite of their own.
class TextExportCommands : public Printing {};

} // namespace

TEST_F(TextExportCommands, MonthExportOfTheWholeStatementWithThePointPreference) {
    book.AddRow({1, "Compte courant", "2026-01-05", 5000, "D", "Check", "Boulangerie"});
    book.AddRow({2, "Compte courant", "2026-01-20", 3000, "D", "Check", "Garage"});
    book.AddRow({3, "Compte courant", "2026-02-03", 20000, "C", "Transfer", "Salaire", "Income"});
    // Overrides in memory the comma that SetUp stored, and is set before Show so that the list is
    // filled with it too.
    frame->General.preferences.separatorComma = false;
    Show();

    const wxString chosen = book.folder.Path("export");
    // The name typed has no extension, and the program is expected to add this one.
    const wxString written = chosen + ".XLS";
    // Three dialogs are expected in this order: the month choice, the file chooser and the message
    // that names the file.
    wxTEST_DIALOG(Press(frameid::ExcelButton), ExpectScripted<SelectMonthToPrint>([](SelectMonthToPrint* d) {
                      EXPECT_FALSE(d->PageSetupButton->IsShown()) << "no page setup in an export";
                      EXPECT_FALSE(d->PageSetupNote->IsShown());
                      ChooseInList(d->MonthList, "All");
                      return wxID_OK;
                  }),
                  TypePathIntoChooser(chosen),
                  ExpectMessage(wxOK, "Excel file created: '" + written + "'", "Message"));
    const std::vector<std::string> lines = FileLines(written);
    // The title, the opening balance, one line that is not checked here, three rows, then totals,
    // net and closing balance: 1 + 1 + 1 + 3 + 3 = 9.
    ASSERT_EQ(9u, lines.size());
    EXPECT_EQ("Compte courant", lines[0]);
    // One separator in the whole file, the user's: the rows and the balance lines alike.
    EXPECT_EQ("Opening balance;;;;;;;1000.00", lines[1]);
    EXPECT_NE(std::string::npos, lines[3].find(";50.00;")) << lines[3];
    EXPECT_EQ("Totals;;;;;;80.00;200.00", lines[6]);
    EXPECT_EQ("Net;;;;;;;120.00", lines[7]);
    EXPECT_EQ("Closing balance;;;;;;;1120.00", lines[8]);
    for (const std::string& line : lines)
        EXPECT_EQ(std::string::npos, line.find(',')) << line;

    // "export" again: the chooser asked about "export", so the program asks about "export.XLS".
    wxTEST_DIALOG(Press(frameid::ExcelButton), ChooseMonth("January"), TypePathIntoChooser(chosen),
                  ExpectMessage(wxNO, "The file '" + written + "' already exists.\nReplace it?"));
    // An export of January would have left out the row of February, so nine lines show that the
    // answer no was respected.
    EXPECT_EQ(9u, FileLines(written).size()) << "the file is kept as it was";
}

// The chooser opens in the working folder; a full path typed into it (Ctrl+L) names another folder:
// the export is written there, and nothing in the working folder.
TEST_F(TextExportCommands, MonthExportIsWrittenWhereTheTypedPathSays) {
    book.AddRow({1, "Compte courant", "2026-01-05", 5000, "D", "Check", "Boulangerie"});
    Show();
    const wxString here = book.folder.Path("here"), there = book.folder.Path("there");
    ASSERT_TRUE(wxMkdir(here) && wxMkdir(there));
    // The working folder belongs to the whole process, so it is remembered here and set back
    // before the checks, or later tests would run in this one.
    const wxString before = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(here));
    const wxString written = there + "/export.XLS";
    wxTEST_DIALOG(Press(frameid::ExcelButton), ChooseMonth("January"), TypePathIntoChooser(there + "/export"),
                  ExpectMessage(wxOK, "Excel file created: '" + written + "'", "Message"));
    wxSetWorkingDirectory(before);
    // at throws when there is no line, so a missing file fails the test cleanly instead of reading
    // beyond the vector.
    EXPECT_EQ("Compte courant January 2026", FileLines(written).at(0));
    EXPECT_FALSE(wxFileExists(here + "/export.XLS"));
    EXPECT_FALSE(wxFileExists(here + "/export"));
}

TEST_F(TextExportCommands, TransactionExportWritesTitlesAndOneLinePerRow) {
    book.AddRow(
        {1, "Compte courant", "2026-01-05", 5000, "D", "Check", "Boulangerie", "Food", "", "", "a;b"});
    book.AddRow({2, "Compte courant", "2026-01-20", 3000, "D", "Check", "Garage"});
    Show();
    const wxString folder = book.folder.Path("out");
    ASSERT_TRUE(wxMkdir(folder));
    // Replaces the folder dialog, which is why the message is the one dialog expected below. The
    // folder is captured by value, so the function does not depend on this test's local.
    frame->FolderChooser = [folder]() { return folder; };
    wxCommandEvent event(wxEVT_MENU, frameid::ExportMovements);
    wxTEST_DIALOG(frame->ProcessWindowEvent(event),
                  ExpectMessage(wxOK,
                                "'MouvementsRevizizIrodazu.txt' is saved in '" + folder +
                                    "' with the semicolon as separator",
                                "Message"));
    const std::vector<std::string> lines = FileLines(folder + "/MouvementsRevizizIrodazu.txt");
    ASSERT_EQ(3u, lines.size());
    // rfind with position 0 can match at the very start or nowhere, which makes this a test of how
    // the line begins.
    EXPECT_EQ(0u, lines[0].rfind(
                      "Accounting date;Transaction date;Account;Operation;Third party;Debit;Credit;", 0));
    // Every title is followed by a separator, the last one too, so 20 separators stand for 20
    // titles.
    EXPECT_EQ(20, std::count(lines[0].begin(), lines[0].end(), ';')) << lines[0];
    EXPECT_EQ(';', lines[0].back());
    // The number of columns is taken from the table itself and then compared with the separators
    // of a row.
    const int columns = book.db.ExecuteQuery("SELECT * FROM Mouvements").GetColumnCount();
    EXPECT_EQ(15, columns);
    std::string first = lines[1];
    // The semicolon inside the note would split the field, so the field must be written in quotes.
    ASSERT_NE(std::string::npos, first.find("\"a;b\"")) << "the note stays one field";
    // Replaces the five characters of the quoted note by one letter. Its inner semicolon would
    // otherwise be counted as a separator.
    first.replace(first.find("\"a;b\""), 5, "N");
    EXPECT_EQ(columns, std::count(first.begin(), first.end(), ';')) << lines[1];
    EXPECT_NE(std::string::npos, lines[1].find(";50,00;"));
}

// A printout normally gets its device context from wxPrinter. Here its methods are called
// directly, so there is none to lay out pages on.
TEST_F(Printing, APrintoutWithoutADeviceHasNoPageAndSaysSo) {
    auto* grid = new wxGrid(frame.get(), wxID_ANY);
    grid->CreateGrid(2, 2);
    PrintGrid printout(grid, "Portfolio", false, DefaultPageSetup(), frame->ApplicationFont, 10);
    // The values start at -1, so the 0 expected below must have been set by GetPageInfo.
    int minPage = -1, maxPage = -1, from = -1, to = -1;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(0, maxPage);
    EXPECT_FALSE(printout.HasPage(1));
    // The message comes when printing begins, and the page count was already 0 before that.
    wxTEST_DIALOG(printout.OnBeginPrinting(), ExpectMessage(wxOK, "Printer error", "Message"));
}
