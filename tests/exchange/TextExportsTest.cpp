/*
 * Checks the exact text that statement and movement exports produce, separators and line ends
 * included. Statement tests build rows in memory, pass them through ChooseStatementRows and then
 * StatementExportText, and compare the lines; one of them also writes the text to a file and reads
 * it back. The movement test fills a yearly database, exports it to a folder and reads the
 * resulting file. Row and Texts supply the input, while Bytes and Lines turn the output into lines
 * that can be compared one by one.
 */
#include "exchange/TextExports.h"

#include "tests/support/Separators.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace {

// Only four cells are filled; the rest stay empty and appear in the expected lines as runs of
// semicolons. Summary lines pass their label as the date, so "Totals to-date" sits in the second
// column.
TransactionLine Row(const wxString& number, const wxString& date, const wxString& debit,
                    const wxString& credit, LineKind kind = LineKind::Transaction) {
    TransactionLine line;
    line.kind = kind;
    line.cells[kColOrdinal] = number;
    line.cells[kColTransactionDate] = date;
    line.cells[kColDebit] = debit;
    line.cells[kColCredit] = credit;
    return line;
}

// Reads in binary mode so that CR LF reaches the checks unchanged. A file that cannot be opened
// gives an empty string, just as an empty file does, so callers must check the size or the line
// count.
std::string Bytes(const wxString& path) {
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened()) return bytes;
    char buffer[4096];
    size_t n;
    while ((n = file.Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    return bytes;
}

// After the loop, start is just past the last CR LF, so it equals the size only when nothing
// trails. "a\r\nb\r\n" gives two lines and ends at 6 of 6; "a\r\nb" stops at 3 of 4 and fails the
// check. An empty input gives no lines and passes.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(bytes.size(), start) << "every line ends with CR LF";
    return lines;
}

// The first of the twelve headings is empty, which is why the expected heading line starts with a
// semicolon. The title is left unset; a test that sets it gets it after the caption, parted by a
// space.
StatementExportTexts Texts() {
    StatementExportTexts texts;
    texts.caption = "Compte courant";
    texts.headings = {"",       "Date", "Accounting date", "Account", "Operation", "Third party", "Debit",
                      "Credit", "Rec",  "Category",        "Note",    "Card"};
    texts.openingLabel = "Opening balance";
    texts.totalsLabel = "Totals";
    texts.closingLabel = "Closing balance";
    return texts;
}

} // namespace

// One separator in the whole file, the user's: the rows as the list shows them and the opening,
// totals, net and closing lines alike, so that a spreadsheet reads every figure as a number.
TEST(TextExports, WholeStatementWritesEveryFigureWithTheUsersSeparator) {
    for (bool comma : {true, false}) {
        SCOPED_TRACE(comma ? "comma" : "point");
        auto sep = [comma](const std::string& text) { return WithSeparator(text, comma); };
        std::vector<TransactionLine> lines = {
            Row("1", "2024-01-05", sep("50,00"), ""),
            Row("2", "2024-01-09", sep("30,00"), ""),
            Row("", "Totals to-date", sep("80,00"), "", LineKind::TotalsToDate),
            Row("3", "2024-02-01", "", sep("200,00")),
            Row("", "Totals", sep("80,00"), sep("200,00"), LineKind::Totals),
            Row("", "Net", "", sep("120,00"), LineKind::Net),
        };
        // A semicolon inside a cell forces the quoting expected in the first row's line.
        lines[0].cells[kColNote] = "a;b";
        StatementRowRequest request;
        // In cents: 1000,00 opening, less 80,00 of debits, plus 200,00 of credits, gives the
        // closing 1120,00.
        request.openingBalance = 100000;
        request.comma = comma;
        const StatementRowChoice choice = ChooseStatementRows(lines, request);

        TempDataFolder folder;
        const wxString path = StatementExportPath(folder.Path("statement"));
        ASSERT_EQ("", WriteStatementExport(path, StatementExportText(lines, choice, Texts(), false, comma)));
        const std::string bytes = Bytes(path);
        ASSERT_FALSE(bytes.empty());
        EXPECT_NE('\xEF', bytes[0]) << "no byte-order mark";
        const std::vector<std::string> out = Lines(bytes);
        // Caption, opening balance, headings, the six rows and the closing balance.
        ASSERT_EQ(10u, out.size());
        EXPECT_EQ("Compte courant", out[0]);
        EXPECT_EQ(sep("Opening balance;;;;;;;1000,00"), out[1]);
        EXPECT_EQ(";Date;Accounting date;Account;Operation;Third party;Debit;Credit;Rec;Category;Note;Card",
                  out[2]);
        EXPECT_EQ(sep("1;2024-01-05;;;;;50,00;;;;") + "\"a;b\";", out[3]);
        EXPECT_EQ(sep(";Totals to-date;;;;;80,00;;;;;"), out[5]);
        // Totals and Net carry their label in the first column and stop after their last amount,
        // whereas the to-date line above keeps all twelve cells.
        EXPECT_EQ(sep("Totals;;;;;;80,00;200,00"), out[7]);
        EXPECT_EQ(sep("Net;;;;;;;120,00"), out[8]);
        EXPECT_EQ(sep("Closing balance;;;;;;;1120,00"), out[9]);
        // Not one figure with the other mark.
        for (const std::string& line : out)
            EXPECT_EQ(line.find(static_cast<char>(OtherSeparator(comma))), std::string::npos) << line;
    }
}

TEST(TextExports, NegativeAndZeroBalancesAndStocks) {
    const std::vector<TransactionLine> lines = {Row("1", "2024-03-02", "50,00", "")};
    StatementRowRequest request;
    request.month = 3;
    StatementExportTexts texts = Texts();
    texts.title = "March 2024";
    std::vector<std::string> out = Lines(
        StatementExportText(lines, ChooseStatementRows(lines, request), texts, false, true).ToStdString());
    // The input holds one row and no summary lines, yet Totals and Net are expected: the export
    // supplies them itself.
    ASSERT_EQ(7u, out.size());
    EXPECT_EQ("Compte courant March 2024", out[0]);
    // A zero balance and a zero total are numbers too.
    EXPECT_EQ("Opening balance;;;;;;;0,00", out[1]);
    EXPECT_EQ("Totals;;;;;;50,00;0,00", out[4]);
    // A negative balance goes under the debit heading with its sign, hence one semicolon fewer
    // than for a positive one.
    EXPECT_EQ("Net;;;;;;-50,00", out[5]);
    EXPECT_EQ("Closing balance;;;;;;-50,00", out[6]);

    // A statement that nets to zero writes its Net as a number (under the credit heading, as every
    // balance that is not negative).
    const std::vector<TransactionLine> even = {Row("1", "2024-03-02", "50.00", ""),
                                               Row("2", "2024-03-05", "", "50.00")};
    // The separator is given twice, here and as the last argument of StatementExportText; the
    // rows' own text uses the same mark.
    request.comma = false;
    out = Lines(
        StatementExportText(even, ChooseStatementRows(even, request), texts, false, false).ToStdString());
    ASSERT_EQ(8u, out.size());
    EXPECT_EQ("Totals;;;;;;50.00;50.00", out[5]);
    EXPECT_EQ("Net;;;;;;;0.00", out[6]);
    EXPECT_EQ("Closing balance;;;;;;;0.00", out[7]);

    request.stocks = true;
    out = Lines(
        StatementExportText(lines, ChooseStatementRows(lines, request), texts, true, true).ToStdString());
    ASSERT_EQ(3u, out.size()); // caption, headings, the row: a share statement has no money lines
    EXPECT_EQ("1;2024-03-02;;;;;50,00;;;;;", out[2]);
}

// Only the very end of the path counts, and case matters: ".xls" still gains ".XLS", and a folder
// named "x.XLS" does not stand in for the file's extension.
TEST(TextExports, ExtensionAddedUnlessTheFileHasIt) {
    const struct {
        const char* chosen;
        const char* path;
    } cases[] = {
        {"/d/report", "/d/report.XLS"},
        {"/d/report.XLS", "/d/report.XLS"},
        {"/d/report.xls", "/d/report.xls.XLS"},
        {"/d/x.XLS/report", "/d/x.XLS/report.XLS"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.path, StatementExportPath(c.chosen)) << c.chosen;
}

TEST(TextExports, AWriteThatCannotCreateItsFileIsReported) {
    TempDataFolder folder;
    // An empty string means success, so any text is an error. The parent folders don't exist, and
    // the writer must not create them.
    EXPECT_NE("", WriteStatementExport(folder.Path("missing/sub/x.XLS"), "text\r\n"));
    EXPECT_FALSE(wxFileExists(folder.Path("missing/sub/x.XLS")));
}

TEST(TextExports, MovementsExportWritesTitlesThenEveryRow) {
    TempDataFolder folder;
    const wxString yearPath = folder.Path("year.db");
    MakeYearDatabase(yearPath);
    wxSQLite3Database year;
    year.Open(yearPath);
    AddMovement(year, MovementTable::Posted, Movement(1, "Compte courant", "2024-01-05", 5000, "D", "a;b"));
    AddMovement(year, MovementTable::Posted, Movement(2, "Compte courant", "2024-01-06", -12345, "C"));
    AddMovement(year, MovementTable::Posted,
                Movement(3, "Compte courant", "2024-01-07", 100, "D", wxString::FromUTF8("Café \"x\"")));

    // Three titles are enough: the titles line follows this list, not the table's columns.
    const std::vector<wxString> titles = {"Accounting date", "Transaction date", "Account"};
    const GridExportResult result = ExportMovements(year, folder.Root(), titles);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(folder.Root() + "/MouvementsRevizizIrodazu.txt", result.path);
    const std::vector<std::string> out = Lines(Bytes(result.path));
    ASSERT_EQ(4u, out.size());
    EXPECT_EQ("Accounting date;Transaction date;Account;", out[0]);
    // Written as stored: UTF-8, the quotes doubled inside a quoted field.
    EXPECT_NE(std::string::npos, out[3].find(";\"Caf\xC3\xA9 \"\"x\"\"\";")) << out[3];
    // Counted from the table itself, so the check follows a change of columns. Every field here is
    // followed by a semicolon, the last one too, so the separators equal the columns.
    const int columns = year.ExecuteQuery("SELECT * FROM Mouvements").GetColumnCount();
    for (size_t i = 1; i < 3; ++i) {
        std::string line = out[i];
        // The quoted note holds one ";" that is not a separator.
        const size_t quoted = line.find("\"a;b\"");
        if (quoted != std::string::npos) line.replace(quoted, 5, "N");
        EXPECT_EQ(columns, std::count(line.begin(), line.end(), ';')) << out[i];
    }
    // The semicolons on both sides make this match a whole cell: 5000 cents become 50,00.
    EXPECT_NE(std::string::npos, out[1].find(";50,00;"));
    EXPECT_NE(std::string::npos, out[1].find("\"a;b\""));
    EXPECT_NE(std::string::npos, out[2].find(";-123,45;"));
    // Searching backwards from position 0 can match only at the start, so this tests that the line
    // begins with the ordinal.
    EXPECT_EQ(0, out[1].rfind("1;", 0));
}
