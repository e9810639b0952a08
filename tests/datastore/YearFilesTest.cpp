/*
 * Checks how the files of a data folder are named after fiscal years and recognised again by those
 * names. A period and a day give the current year's label, from which the file names of the year
 * and its neighbours are built; the other direction takes a path and returns its label, or an
 * empty text. Most expectations concern names that merely resemble a yearly file. The cutoff of
 * pending rows and the grid of years are checked here too. The functions get paths as plain text,
 * and no file is created.
 */
#include "datastore/YearFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(YearFiles, PathsOfTheFolderForCalendarAndSplitYears) {
    ExercisePeriod calendar;
    calendar.startMonth = 1;
    calendar.endMonth = 12;
    const DataFolderFiles files =
        DataFolderFilesFor("/d/Quendrix/", "Quendrix", ComputeCurrentFiscalYear(calendar, "2024-03-15"));
    EXPECT_EQ(files.generalFile, "/d/Quendrix/Quendrix.db");
    EXPECT_EQ(files.currentFile, "/d/Quendrix/Quendrix2024.db");
    EXPECT_EQ(files.previousFile, "/d/Quendrix/Quendrix2023.db");
    EXPECT_EQ(files.nextFile, "/d/Quendrix/Quendrix2025.db");
    EXPECT_EQ(files.excelFolder, "/d/Quendrix/ExcelDir/");

    // A year from September to August: 15 March 2024 falls in the one begun in 2023, hence
    // "2023-2024", and the neighbours shift both halves by one. The folder is given without its
    // final slash here, and the paths come out the same.
    ExercisePeriod september;
    september.startMonth = 9;
    september.endMonth = 8;
    const DataFolderFiles split =
        DataFolderFilesFor("/d/Quendrix", "Quendrix", ComputeCurrentFiscalYear(september, "2024-03-15"));
    EXPECT_EQ(split.currentFile, "/d/Quendrix/Quendrix2023-2024.db");
    EXPECT_EQ(split.previousFile, "/d/Quendrix/Quendrix2022-2023.db");
    EXPECT_EQ(split.nextFile, "/d/Quendrix/Quendrix2024-2025.db");
}

TEST(YearFiles, PreviousFileIsBuiltFromTheLabelNotFromDigitsOfThePath) {
    // The folder's own digits are no year: only the label changes.
    ExercisePeriod calendar;
    calendar.startMonth = 1;
    calendar.endMonth = 12;
    const DataFolderFiles files = DataFolderFilesFor("/media/2024/Quendrix/", "Quendrix",
                                                     ComputeCurrentFiscalYear(calendar, "2024-06-01"));
    EXPECT_EQ(files.previousFile, "/media/2024/Quendrix/Quendrix2023.db");
    EXPECT_EQ(PreviousYearLabel("2024"), "2023");
    EXPECT_EQ(PreviousYearLabel("2023-2024"), "2022-2023");
    EXPECT_EQ(PreviousYearLabel(""), "");
    // A label that is not made of years gives an empty text, not a guess.
    EXPECT_EQ(PreviousYearLabel("20x4"), "");
}

TEST(YearFiles, FollowingYearLabel) {
    // The step is arithmetic, so 1999 carries over to 2000. A half-written split label such as
    // "2024-" is refused whole instead of being read as 2024.
    const struct {
        const char* label;
        const char* next;
    } cases[] = {{"2024", "2025"}, {"2023-2024", "2024-2025"}, {"1999", "2000"}, {"", ""}, {"20x4", ""},
                 {"2024-", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(FollowingYearLabel(c.label), c.next) << c.label;
}

TEST(YearFiles, LabelsOfTheYearlyFilesOnly) {
    wxArrayString files;
    // Just two of these names are QuendrixFR followed by a label and ".db". Quendrix2021.db shares
    // only the beginning of the name and belongs to another base; the general file has no label
    // and so adds no entry.
    for (const char* f :
         {"/d/QuendrixFR/QuendrixFR.db", "/d/QuendrixFR/QuendrixFR2022.db",
          "/d/QuendrixFR/QuendrixFR2023-2024.db", "/d/QuendrixFR/Quendrix2021.db",
          "/d/QuendrixFR/QuendrixFRcopy.db", "/d/QuendrixFR/notes.db", "/d/QuendrixFR/QuendrixFR2024.txt"})
        files.Add(f);
    const wxArrayString labels = YearLabelsOfFiles(files, "QuendrixFR");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], "2022");
    EXPECT_EQ(labels[1], "2023-2024");
    EXPECT_EQ(YearLabelOfFile("/d/Quendrix/Quendrix2024.db", "Quendrix"), "2024");
    EXPECT_EQ(YearLabelOfFile("/d/Quendrix/Quendrix.db", "Quendrix"), "");
}

TEST(YearFiles, CutoffOfTheOpenYear) {
    // For a year other than the current one, past or future, the cutoff sorts as text after every
    // real ISO date, so comparing with it excludes none.
    EXPECT_EQ(PendingCutoffForYear("2023", "2024", "2024-05-15", 10), "9999-99-99");
    EXPECT_EQ(PendingCutoffForYear("2025", "2024", "2024-05-15", 10), "9999-99-99");
    EXPECT_EQ(PendingCutoffForYear("2024", "2024", "2024-05-15", 10), "2024-05-25");
    EXPECT_EQ(PendingCutoffForYear("2024", "2024", "2024-05-15", 0), "2024-05-15");
    // Minus one means the whole current month. Day 32 is no date, but as text it sorts after
    // 2024-05-31 and before 2024-06-01.
    EXPECT_EQ(PendingCutoffForYear("2024", "2024", "2024-05-15", -1), "2024-05-32");
    // The days are added on the calendar: 28 December plus 5 crosses into the next year.
    EXPECT_EQ(PendingCutoffForYear("2023-2024", "2023-2024", "2024-12-28", 5), "2025-01-02");
}

TEST(YearsGrid, TenLabelsToARow) {
    struct Case {
        size_t labels;
        int rows;
    } cases[] = {{0, 1}, {3, 1}, {10, 1}, {11, 2}, {12, 2}, {20, 3}, {21, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(YearsGridRowCount(c.labels), c.rows) << c.labels;

    // Twelve labels fill row 0 and two cells of row 1. Row 1, column 1 is index 11, hence 2024;
    // the cell after it is past the end and stays empty.
    wxArrayString labels;
    for (int y = 2013; y <= 2024; ++y)
        labels.Add(wxString::Format("%d", y));
    EXPECT_EQ(YearsGridLabel(labels, 0, 0), "2013");
    EXPECT_EQ(YearsGridLabel(labels, 1, 1), "2024");
    EXPECT_EQ(YearsGridLabel(labels, 1, 2), "") << "an empty cell";
    EXPECT_EQ(YearsGridLabel(labels, 2, 0), "");
    // Column 10 does not exist. Without a check of the column, 0 * 10 + 10 would show 2023, which
    // belongs to row 1.
    EXPECT_EQ(YearsGridLabel(labels, 0, 10), "");
}

TEST(YearFiles, AYearlyFileIsKnownByTheLabelItsNameEndsWith) {
    // Any name may stand before the label, as Donnees shows, but there must be one: 2024.db alone
    // is refused. The label needs four-digit years and must be followed by exactly ".db" in lower
    // case, which leaves out copies, journals and files still being created.
    const std::pair<const char*, bool> cases[] = {
        {"/d/Quendrix/Quendrix2024.db", true},
        {"/d/Quendrix/Quendrix2023-2024.db", true},
        {"/d/Quendrix/Quendrix.db", false},
        {"/d/Quendrix/Quendrix2024.DB", false},
        {"/d/Quendrix/2024.db", false},
        {"/d/Quendrix/Quendrix2024 copy.db", false},
        {"/d/Quendrix/Quendrix24.db", false},
        {"/d/Quendrix/Quendrix2024.db-journal", false},
        {"/d/Quendrix/Quendrix2023-2024.db", true},
        {"/d/Quendrix/Quendrix2024.db.creating", false},
        {"/d/Donnees/Donnees2024.db", true},
    };
    for (const auto& [path, yearly] : cases)
        EXPECT_EQ(IsYearDatabaseFile(path), yearly) << path;
}

// The book's years are the general database's name followed by a label as the program writes it:
// four digits, or two consecutive years in a book whose years start after January (month 0: not
// known yet, either form).
TEST(BookFiles, TheBooksYearsAreItsNameAndALabelTheProgramWrites) {
    // With month 1 a split label is refused, with 9 or 0 it is accepted, and a single year passes
    // with either 1 or 9. The two years must follow each other upwards, so 2023-2025 and 2024-2023
    // give no label. An empty label stands for a file that is not one of the book's years.
    struct Case {
        const char* path;
        int startMonth;
        const char* label;
    } cases[] = {
        {"/d/Quendrix/Quendrix2024.db", 1, "2024"},
        {"/d/Quendrix/Quendrix2024.db", 9, "2024"},
        {"/d/Quendrix/Quendrix2023-2024.db", 9, "2023-2024"},
        {"/d/Quendrix/Quendrix2023-2024.db", 0, "2023-2024"},
        {"/d/Quendrix/Quendrix2023-2024.db", 1, ""},
        {"/d/Quendrix/Quendrix2023-2025.db", 9, ""},
        {"/d/Quendrix/Quendrix2024-2023.db", 9, ""},
        {"/d/Quendrix/Quendrix.db", 1, ""},
        {"/d/Quendrix/Quendrix2025 - Copie.db", 1, ""},
        {"/d/Quendrix/Copie de Quendrix2025.db", 1, ""},
        {"/d/Quendrix/Carnet2025.db", 1, ""},
        {"/d/Quendrix/Carnet.db", 1, ""},
        {"/d/Quendrix/QuendrixX2025.db", 1, ""},
        {"/d/Quendrix/Quendrix2025.DB", 1, ""},
        {"/d/Quendrix/Quendrix2025.db.creating", 1, ""},
        {"/d/Quendrix/Quendrix202.db", 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BookYearLabel(c.path, "Quendrix", c.startMonth), c.label) << c.path << " " << c.startMonth;
        // The yes-or-no form must agree with the label in each case: true exactly when the label
        // is not empty.
        EXPECT_EQ(IsBookYearFile(c.path, "Quendrix", c.startMonth), *c.label != '\0') << c.path;
    }
    wxArrayString files;
    for (const char* f : {"/d/Quendrix/Quendrix2025.db", "/d/Quendrix/Carnet.db", "/d/Quendrix/Quendrix.db",
                          "/d/Quendrix/Quendrix2025 - Copie.db", "/d/Quendrix/Quendrix2024.db"})
        files.Add(f);
    // The list goes in unsorted, with a foreign file and a copy. The general file and the years
    // come back in ascending order, not in the order given.
    const wxArrayString book = BookFiles(files, "Quendrix", 1);
    ASSERT_EQ(book.size(), 3u);
    EXPECT_EQ(book[0], "/d/Quendrix/Quendrix.db");
    EXPECT_EQ(book[1], "/d/Quendrix/Quendrix2024.db");
    EXPECT_EQ(book[2], "/d/Quendrix/Quendrix2025.db");
}

} // namespace
