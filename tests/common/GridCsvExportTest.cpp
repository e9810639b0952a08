/*
 * Exports small grids to CSV files in a temporary folder and compares what was written, character
 * by character, with the expected text. The fixture prepares the folder, a sample grid and a fixed
 * clock, because the file name and the first line both carry the time of export. Each export
 * returns a result whose ok flag is checked before its path is read back. The time goes down to
 * the minute only, which is why two exports can meet in one file.
 */
#include "common/GridCsvExport.h"

#include "platform/Drives.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filefn.h>

namespace {

// Decodes the whole file as UTF-8 and keeps its line ends, so the tests can tell "\r\n" from "\n".
// EXPECT is used because ASSERT cannot stand in a function that returns a value.
wxString ReadBytes(const wxString& path) {
    wxFile file(path, wxFile::read);
    wxString text;
    EXPECT_TRUE(file.ReadAll(&text, wxConvUTF8)) << path;
    return text;
}

class GridCsvExportTest : public ::testing::Test {
protected:
    GridCsvExportTest() : folder(GridExportFolder(temp.Path("Quendrix"))) {
        // The export does not create a missing folder, so it has to exist before the first test
        // body runs.
        platform::MakePrivateFolder(folder);
        // Accented texts go through FromUTF8, as a plain literal would be read in the current
        // locale's encoding.
        members.labels = {"Name", "Card", wxString::FromUTF8("Cotisation réglée")};
        members.rows = {{"Paul", "12", "Oui"}, {wxString::FromUTF8("Anaïs"), "", "Non"}};
    }
    ExportClock At(int hour, int minute, int second = 0) {
        // Captures by value, since the clock is called after At has returned.
        return [=] { return wxDateTime(15, wxDateTime::Jan, 2024, hour, minute, second); };
    }

    // Must stay declared before folder, whose initializer calls temp.Path.
    TempDataFolder temp;
    wxString folder;
    GridTexts members;
};

TEST_F(GridCsvExportTest, TheFileIsNamedAfterTheMomentAndRepeatsItsName) {
    // The final separator matters: the expected paths are made by joining the folder and the file
    // name directly.
    EXPECT_TRUE(folder.EndsWith("/Quendrix/ExcelDir/"));
    GridExportResult result = ExportGridToCsv(members, folder, "Members", At(9, 5, 59));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.path, folder + "Members  Document produit le 2024-01-15 09h05.csv");
    EXPECT_EQ(ReadBytes(result.path), wxString::FromUTF8("Members  Document produit le 2024-01-15 09h05\r\n"
                                                         "Name;Card;Cotisation réglée;\r\n"
                                                         "Paul;12;Oui;\r\n"
                                                         "Anaïs;;Non;\r\n"));
    // UTF-8 without a byte-order mark.
    wxFile raw(result.path);
    // A byte-order mark would put the byte EF ahead of the title's first letter.
    char first = 0;
    raw.Read(&first, 1);
    EXPECT_EQ(first, 'M');
}

TEST_F(GridCsvExportTest, TheLedgerNameCarriesItsPeriod) {
    // Full dates lose their day, so the bounds 00 and 32 never reach the name: "2023-09-00"
    // becomes "2023-09". Shorter bounds such as "24-8" are kept whole.
    const struct {
        const char* start;
        const char* end;
        const char* name;
    } cases[] = {
        {"2023-09-00", "2024-08-32", "GL 2023-09 - 2024-08  Document produit le 2024-01-15 10h30.csv"},
        {"2023", "24-8", "GL 2023 - 24-8  Document produit le 2024-01-15 10h30.csv"},
    };
    for (const auto& c : cases) {
        GridExportResult result = ExportGridToCsvWithSubtitle({}, folder, "GL", c.start, c.end, At(10, 30));
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.path, folder + c.name);
        // A grid without rows: the name line and the (empty) labels line.
        EXPECT_EQ(ReadBytes(result.path), wxString(c.name).BeforeLast('.') + "\r\n\r\n");
    }
}

TEST_F(GridCsvExportTest, ASecondExportInTheSameMinuteIsAppended) {
    // Seconds 1 and 40 of 09:05 give the same file name.
    ASSERT_TRUE(ExportGridToCsv(members, folder, "Members", At(9, 5, 1)).ok);
    // One row fewer makes the two blocks differ, so the expected text shows the first one kept and
    // the second one complete with its own name and labels lines.
    members.rows.pop_back();
    GridExportResult second = ExportGridToCsv(members, folder, "Members", At(9, 5, 40));
    ASSERT_TRUE(second.ok);
    const wxString stem = "Members  Document produit le 2024-01-15 09h05\r\n";
    const wxString labels = wxString::FromUTF8("Name;Card;Cotisation réglée;\r\n");
    EXPECT_EQ(ReadBytes(second.path), stem + labels + "Paul;12;Oui;\r\n" +
                                          wxString::FromUTF8("Anaïs;;Non;\r\n") + stem + labels +
                                          "Paul;12;Oui;\r\n");
}

// A semicolon, a quote or a line break puts the cell in quotes, and inner quotes are doubled. A
// comma does not separate cells here, so 1,00 stays bare.
TEST_F(GridCsvExportTest, CellsThatWouldShiftTheColumnsAreQuoted) {
    GridTexts grid;
    grid.labels = {"Note", "Amount"};
    grid.rows = {{"rent; March", "1,00"}, {"the \"big\" one", "2"}, {"two\nlines", "3"}};
    GridExportResult result = ExportGridToCsv(grid, folder, "Notes", At(8, 0));
    ASSERT_TRUE(result.ok);
    // Skips the name line, which other tests cover.
    EXPECT_EQ(ReadBytes(result.path).AfterFirst('\n'), "Note;Amount;\r\n"
                                                       "\"rent; March\";1,00;\r\n"
                                                       "\"the \"\"big\"\" one\";2;\r\n"
                                                       "\"two\nlines\";3;\r\n");
}

TEST_F(GridCsvExportTest, AFileThatCannotBeWrittenIsAFailure) {
    // The folder is missing, or the title holds a character a file name cannot hold.
    for (const auto& [where, title] : std::vector<std::pair<wxString, wxString>>{
             {temp.Path("NoSuchFolder"), "Members"}, {folder, "Members 1/2"}}) {
        GridExportResult result = ExportGridToCsv(members, where, title, At(9, 0));
        EXPECT_FALSE(result.ok) << result.path;
        EXPECT_FALSE(result.error.empty());
        // A failed export must leave no file at the path it reports.
        EXPECT_FALSE(wxFileExists(result.path));
    }
}

} // namespace
