/*
 * Runs the general ledger dialog on small year databases with known movements, and checks the grid
 * it generates, the exported file and the refusals. A test first creates its databases, then lists
 * them in the dialog's data, and only then copies that data into the dialog and transfers it to
 * the window. The period comes either from the current exercise or from four choices, and may span
 * several year files. A fixed clock makes the name and title of the export predictable.
 */
#include "reports/gui/GrandLivre.h"

#include "tests/support/DataFolderFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/WxTesting.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dir.h>
#include <wx/radiobut.h>
#include <wx/filename.h>
#include <wx/ffile.h>
#include <wx/wxsqlite3.h>

namespace {

// The note is made from the ordinal, so Row(1, ...) gives the "note 1" found in the exported file.
// Amounts are in cents: 1000 is shown as 10,00.
MovementRow Row(long long ordinal, const wxString& account, const wxString& date, long long cents,
                const wxString& dc) {
    return Movement(ordinal, account, date, cents, dc, wxString::Format("note %lld", ordinal));
}

// The connection closes on return, so the rows are in the file before the dialog reads it.
void AddRows(const wxString& path, const std::vector<MovementRow>& rows) {
    wxSQLite3Database db;
    db.Open(path);
    for (const MovementRow& r : rows)
        AddMovement(db, MovementTable::Posted, r);
}

// Picks an item as a user would. SetSelection sends no event, so one is built and processed here,
// and any message the dialog raises appears before this returns. A failed assertion leaves only
// this helper, not the test.
void Choose(GrandLivre& dialog, int id, const wxString& item) {
    auto* choice = dynamic_cast<wxChoice*>(dialog.FindWindow(id));
    ASSERT_NE(choice, nullptr);
    const int at = choice->FindString(item);
    ASSERT_NE(at, wxNOT_FOUND) << item;
    choice->SetSelection(at);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(choice);
    event.SetInt(at);
    choice->GetEventHandler()->ProcessEvent(event);
}

// The result includes the last row of the grid, which holds the totals and has an empty movement
// number.
std::vector<wxString> GridColumn(GrandLivre& dialog, int col) {
    std::vector<wxString> cells;
    for (int r = 0; r < dialog.Grid()->GetNumberRows(); ++r)
        cells.push_back(dialog.Grid()->GetCellValue(r, col));
    return cells;
}

class GrandLivreTest : public ::testing::Test {
protected:
    TempDataFolder temp;
    // Initialised from temp, so it must stay declared after it. The final slash lets file names be
    // appended directly.
    wxString folder = temp.Path("Qx/");
    GrandLivreDTX data;

    void SetUp() override {
        // Creates the data folder and the export folder in one call, so it has to precede the
        // database file placed there.
        wxFileName::Mkdir(folder + "ExcelDir", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        MakeGeneralDatabaseFile(folder + "Qx.db");
        data.DataFolder = folder;
        data.DataFolderName = "Qx";
        data.LedgerExportFolder = folder + "ExcelDir/";
        // The export takes its date from this clock, hence "2024-01-15 10h30" in the expected file
        // name.
        data.Clock = [] { return wxDateTime(15, wxDateTime::Jan, 2024, 10, 30); };
    }
    // Takes a snapshot of the folder, so it is called once the databases exist. The old list is
    // dropped first, which keeps a second call from doubling the entries.
    void ListFiles() {
        const std::vector<wxString> files = FilesInFolder(folder);
        data.DatabaseFiles = wxArrayString();
        for (const wxString& f : files)
            data.DatabaseFiles.Add(f);
    }
};

TEST_F(GrandLivreTest, OpenExerciseGeneratedAsIsThenWrittenToExcelDir) {
    const wxString file = folder + "Qx2023-2024.db";
    MakeYearDatabase(file);
    MovementRow numbered = Row(2, "Bank", "2023-09-05", 250, "C");
    numbered.numGrandLivre = "12";
    // The movements test both ends of the period: 3 falls on the day before it starts and must be
    // left out, while 4 falls on its last day and must be kept.
    AddRows(file, {Row(1, "Bank", "2023-09-01", 1000, "D"), numbered, Row(3, "Bank", "2023-08-31", 7, "D"),
                   Row(4, "Cash", "2024-08-31", 0, "C")});
    ListFiles();
    data.LedgerStartMonth = 9;
    data.LedgerEndMonth = 8;
    data.LedgerStartYear = "2023";
    data.LedgerEndYear = "2024";
    data.CurrentExerciseText = "September 2023 - August 2024";
    data.LedgerDatabasePath = file;

    GrandLivre dialog(nullptr, "Grand Livre");
    dialog.Data().CopyFrom(data);
    dialog.TransferDataToWindow();
    EXPECT_EQ(dialog.FindWindow(GrandLivre::ID_CURRENT)->GetLabel(),
              "Current exercise (September 2023 - August 2024)");
    EXPECT_FALSE(dialog.Grid()->IsShown());
    EXPECT_FALSE(dialog.FindWindow(GrandLivre::ID_EXCEL)->IsEnabled());
    ASSERT_TRUE(dialog.FindWindow(GrandLivre::ID_GENERATE)->IsEnabled());
    ASSERT_TRUE(dialog.Generate());

    EXPECT_EQ(GridColumn(dialog, 1), (std::vector<wxString>{"1", "2", "4", ""}));
    EXPECT_EQ(GridColumn(dialog, 3), (std::vector<wxString>{"2023-09-01", "2023-09-05", "2024-08-31", ""}));
    EXPECT_EQ(GridColumn(dialog, 5), (std::vector<wxString>{"", "12", "", ""}));
    EXPECT_EQ(GridColumn(dialog, 8), (std::vector<wxString>{"10,00", "", "", "10,00"}));
    // A movement of zero cents still shows 0,00 on its own side; only the opposite side stays
    // blank.
    EXPECT_EQ(GridColumn(dialog, 9), (std::vector<wxString>{"", "2,50", "0,00", "2,50"}));
    // Debits lower the balance and credits raise it: 0 - 10,00 = -10,00, then + 2,50 = -7,50, and
    // the zero credit changes nothing. The totals row repeats the final balance.
    EXPECT_EQ(GridColumn(dialog, 10), (std::vector<wxString>{"-10,00", "-7,50", "-7,50", "-7,50"}));
    EXPECT_EQ(dialog.Grid()->GetColLabelValue(2), "Journal");
    EXPECT_TRUE(dialog.Grid()->IsShown());
    // The grid already shows this period, so there is nothing to generate until the choice
    // changes.
    EXPECT_FALSE(dialog.FindWindow(GrandLivre::ID_GENERATE)->IsEnabled());
    dialog.Show();
    SaveScreenshotIfAsked("GrandLivre");
    dialog.Hide();

    // "Excel file" writes the grid and ends the dialog.
    const int result = RunModal(dialog, [&] {
        wxTEST_DIALOG(ClickButton(dialog.FindWindow(GrandLivre::ID_EXCEL)), ExpectMessage(wxOK));
    });
    EXPECT_EQ(result, wxID_OK);
    const wxString written =
        folder + "ExcelDir/GL 2023-09 - 2024-08  Document produit le 2024-01-15 10h30.csv";
    // Binary mode keeps the line ends as written, since the comparison below expects \r\n.
    wxFFile in(written, "rb");
    wxString content;
    ASSERT_TRUE(in.IsOpened() && in.ReadAll(&content, wxConvUTF8));
    EXPECT_TRUE(content.StartsWith("GL 2023-09 - 2024-08  Document produit le 2024-01-15 10h30\r\n"
                                   "Account;Mvt #;Journal;Date;Note;Piece #;Category;Label;Debit amount;"
                                   "Credit amount;Cumulated balance;\r\n"
                                   "Bank;1;;2023-09-01;note 1;;Food;Grocer;10,00;;-10,00;\r\n"))
        << content.utf8_string();
}

TEST_F(GrandLivreTest, PeriodFromTheChoicesOverTwoFilesAndFailuresLeaveTheGrid) {
    for (const char* label : {"2022", "2023"})
        MakeYearDatabase(folder + "Qx" + label + ".db");
    // Movement 22 is dated one day before the period of November 2022 to February 2023 chosen
    // later, so it must not appear.
    AddRows(folder + "Qx2022.db",
            {Row(21, "Bank", "2022-11-03", 100, "D"), Row(22, "Bank", "2022-10-31", 5, "D")});
    AddRows(folder + "Qx2023.db",
            {Row(31, "Bank", "2023-02-01", 300, "C"), Row(32, "Annex", "2023-02-28", 20, "C")});
    ListFiles();
    data.LedgerStartYear = data.LedgerEndYear = "2023";
    data.CurrentExerciseText = "2023";
    data.LedgerDatabasePath = folder + "Qx2023.db";
    const std::vector<wxString> before = FilesInFolder(folder);

    GrandLivre dialog(nullptr, "Grand Livre");
    dialog.Data().CopyFrom(data);
    dialog.TransferDataToWindow();
    // One choice is enough to leave the current exercise: nothing can be generated until the
    // period is complete.
    Choose(dialog, GrandLivre::ID_START_YEAR, "2022");
    EXPECT_FALSE(dialog.FindWindow(GrandLivre::ID_GENERATE)->IsEnabled());
    Choose(dialog, GrandLivre::ID_START_MONTH, "03");
    Choose(dialog, GrandLivre::ID_END_YEAR, "2022");
    // The start is March 2022. An end in the same month is refused just like one in February, the
    // month before.
    for (const char* month : {"03", "02"}) {
        wxTEST_DIALOG(Choose(dialog, GrandLivre::ID_END_MONTH, month),
                      ExpectMessage(wxOK, "The end must be after the beginning", "Message"));
        EXPECT_FALSE(dialog.FindWindow(GrandLivre::ID_GENERATE)->IsEnabled());
    }
    Choose(dialog, GrandLivre::ID_START_YEAR, "2022");
    Choose(dialog, GrandLivre::ID_START_MONTH, "11");
    Choose(dialog, GrandLivre::ID_END_YEAR, "2023");
    Choose(dialog, GrandLivre::ID_END_MONTH, "02");
    ASSERT_TRUE(dialog.FindWindow(GrandLivre::ID_GENERATE)->IsEnabled());
    ASSERT_TRUE(dialog.Generate());
    EXPECT_EQ(GridColumn(dialog, 1), (std::vector<wxString>{"32", "21", "31", ""}));
    // Rows are sorted by account and then by date, and the balance runs on across accounts and
    // files: 0,20 for Annex, then - 1,00 = -0,80 and + 3,00 = 2,20 for Bank.
    EXPECT_EQ(GridColumn(dialog, 10), (std::vector<wxString>{"0,20", "-0,80", "2,20", "2,20"}));

    // The open year again: its own file, January to December.
    auto* current = dynamic_cast<wxRadioButton*>(dialog.FindWindow(GrandLivre::ID_CURRENT));
    // SetValue sends no event, so the dialog learns of the change only from the one processed
    // below.
    current->SetValue(true);
    wxCommandEvent back(wxEVT_RADIOBUTTON, GrandLivre::ID_CURRENT);
    current->GetEventHandler()->ProcessEvent(back);
    EXPECT_EQ(dialog.PeriodFiles(), std::vector<wxString>{folder + "Qx2023.db"});
    ASSERT_TRUE(dialog.Generate());
    EXPECT_EQ(GridColumn(dialog, 1), (std::vector<wxString>{"32", "31", ""}));

    // A file that cannot be read: said, and the grid keeps what it showed.
    wxFFile(folder + "Qx2023.db", "wb").Write(wxString("not a database"));
    wxString message;
    wxTEST_DIALOG(EXPECT_FALSE(dialog.Generate()), ExpectMessage(wxOK).Capture(&message));
    EXPECT_NE(message.Find(folder + "Qx2023.db"), wxNOT_FOUND) << message;
    EXPECT_EQ(GridColumn(dialog, 1), (std::vector<wxString>{"32", "31", ""}));
    // The same listing as before the dialog was opened: neither the successful runs nor the failed
    // one left a file behind.
    EXPECT_EQ(FilesInFolder(folder), before);
}

} // namespace
