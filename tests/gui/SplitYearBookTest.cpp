// An association's book whose fiscal year runs from September to August, started as the program
// starts: a QIF import goes into the year that holds the file's dates, and the report and the
// account picker say which fiscal year they show.
#include "mainframe/gui/Accounts.h"

#include "datastore/YearSchema.h"
#include "exchange/gui/ImportQuickenFile.h"
#include "mainframe/FrameIds.h"
#include "reports/gui/Report.h"
#include "reports/gui/ReportParameters.h"
#include "statement/StatementModel.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/LayoutCheck.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Waits.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

namespace {

// 2024-2025, 2025-2026 (today's, open) and 2026-2027 (made ahead), the account "Club" in each with
// two rows of its own year; 2025-2026 also holds "Caisse".
class SplitYearBook : public DataFolderFrameTest {
protected:
    SplitYearBook() : DataFolderFrameTest("CD") {}
    void SetUp() override {
        DataFolderFrameTest::SetUp();
        folder = drives.Drive('D') + "/Quendrix/";
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
        MakeGeneralDatabaseFile(folder + "Quendrix.db", 9, 8);
        {
            wxSQLite3Database general;
            general.Open(folder + "Quendrix.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
            general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 100");
        }
        long ordinal = 0;
        for (const char* label : {"2024-2025", "2025-2026", "2026-2027"}) {
            MakeYearFile(YearPath(label), "Quendrix");
            wxSQLite3Database year;
            year.Open(YearPath(label), wxEmptyString, WXSQLITE_OPEN_READWRITE);
            DataFolderFixture::AddCashAccount(year, "Club", "Checking", 0);
            const wxString first = wxString(label).Left(4), last = wxString(label).Right(4);
            DataFolderFixture::AddMovement(year, "Mouvements", ++ordinal, "Club", first + "-10-05", "Mairie",
                                           "C");
            DataFolderFixture::AddMovement(year, "Mouvements", ++ordinal, "Club", last + "-03-10",
                                           "Imprimerie", "D");
            if (wxString(label) == "2025-2026")
                DataFolderFixture::AddCashAccount(year, "Caisse", "Checking", 1);
        }
    }

    wxString YearPath(const wxString& label) const { return folder + "Quendrix" + label + ".db"; }
    // What an import may change in a year: its rows and the account's opening balance.
    std::vector<wxString> YearState(const wxString& label) const {
        wxSQLite3Database year;
        year.Open(YearPath(label), wxEmptyString, WXSQLITE_OPEN_READONLY);
        std::vector<wxString> state =
            ColumnTexts(year, "SELECT DateOperation || ' ' || Tier || ' ' || DebitCredit || Montant FROM "
                              "Mouvements ORDER BY DateOperation");
        for (const wxString& balance : ColumnTexts(
                 year, "SELECT 'opening ' || SoldeInitial FROM ComptesCourants WHERE Compte = 'Club'"))
            state.push_back(balance);
        return state;
    }

    wxString folder;
};

void WriteFile(const wxString& path, const std::string& bytes) {
    wxFFile f(path, "wb");
    f.Write(bytes.data(), bytes.size());
}

// The import dialog as the treasurer uses it: the file read, the year it proposes kept, the account
// chosen, Import.
class ImportKeepingTheProposedYear
    : public wxExpectModalBase<ImportQuickenFile, ImportKeepingTheProposedYear> {
public:
    ImportKeepingTheProposedYear(const wxString& path, wxString* proposed)
        : m_path(path), m_proposed(proposed) {}

protected:
    int OnInvoked(ImportQuickenFile* dlg) const override {
        dlg->LoadFile(m_path);
        *m_proposed = dlg->YearText->GetValue();
        dlg->ChooseAccount(dlg->AccountChoice->FindString("Club"));
        dlg->RunImport();
        return wxID_CANCEL;
    }
    wxString m_path;
    wxString* m_proposed;
};

TEST_F(SplitYearBook, AQifFileOfJuneAndJulyIsRecordedInTheYearThatHoldsThem) {
    const std::vector<wxString> nextYear = YearState("2026-2027");
    const wxString qif = drives.Path("june-july.qif");
    WriteFile(qif, "!Type:Bank\nD6/12/2026\nT-45.00\nPPapeterie\nLFournitures\n^\n"
                   "D7/3/2026\nT120.00\nPConseil\nLSubvention\n^\n");

    Accounts* f = StartFrame("2026-07-20");
    ASSERT_EQ(f->YearLabel, "2025-2026");
    ASSERT_EQ(f->DisplayedAccount, "Club");
    EXPECT_EQ(f->StatementOpeningBalance, 10000);

    wxString proposed;
    wxCommandEvent command(wxEVT_MENU, frameid::ImportQif);
    wxTEST_DIALOG(f->ProcessWindowEvent(command), ImportKeepingTheProposedYear(qif, &proposed),
                  ExpectMessage(wxYES,
                                "The account already contains transactions.\n\nSure you want to add the "
                                "transactions in this file?",
                                ""),
                  ExpectMessage(wxOK, "Processing terminated.\n\n2 transactions were recorded in account "
                                      "'Club' of year 2025-2026"));
    EXPECT_EQ(proposed, "2025-2026");

    // The rows are in their year, whose balance after them stays what it was: its opening balance
    // moves by their net (+75.00), and so does the year before's.
    EXPECT_EQ(
        YearState("2025-2026"),
        (std::vector<wxString>{"2025-10-05 Mairie C1000", "2026-03-10 Imprimerie D1000",
                               "2026-06-12 Papeterie D4500", "2026-07-03 Conseil C12000", "opening 2500"}));
    EXPECT_EQ(YearState("2024-2025"), (std::vector<wxString>{"2024-10-05 Mairie C1000",
                                                             "2025-03-10 Imprimerie D1000", "opening 2500"}));
    EXPECT_EQ(YearState("2026-2027"), nextYear);
    EXPECT_FALSE(wxFileName::FileExists(YearPath("2026")));

    // The open year's statement shows them, from its new opening balance.
    EXPECT_EQ(f->YearLabel, "2025-2026");
    EXPECT_EQ(f->StatementOpeningBalance, 2500);
    EXPECT_EQ(f->Statement().TransactionLineCount(), 4u);
}

TEST_F(SplitYearBook, TheCategoryReportAndTheAccountPickerSayTheFiscalYear) {
    Accounts* f = StartFrame("2026-07-20");
    ASSERT_EQ(f->YearLabel, "2025-2026");

    const std::optional<wxString> title = AccountPickerTitle(*f);
    EXPECT_TRUE(title.has_value());
    EXPECT_EQ(title.value_or(wxString()), "Selection of account (2025-2026)");

    wxCommandEvent command(wxEVT_MENU, frameid::ReportByCategory);
    wxTEST_DIALOG(f->ProcessWindowEvent(command), ExpectScripted<ReportParameters>([](ReportParameters* d) {
                      ClickButton(d->OkButton());
                      return d->GetReturnCode();
                  }));
    ASSERT_NE(ActiveReportFrame, nullptr);
    // Built by its own timer, then painted.
    ASSERT_TRUE(PumpUntil([] { return ActiveReportFrame && ActiveReportFrame->Grid(); }));
    SubScrolledWindow* grid = ActiveReportFrame->Grid();
    ASSERT_TRUE(PumpUntil([grid] {
        return !grid->Corner()->LastPaintedTexts().empty() && !grid->ColLabels()->LastPaintedTexts().empty();
    }));
    SaveScreenshotIfAsked("report-categories-split-year");
    // The longer headings are measured: none runs into another or out of its box.
    for (const wxString& problem : PaintedTextProblems(ActiveReportFrame))
        ADD_FAILURE() << problem.utf8_string();

    auto headings = [](const PaintedTexts* pane) {
        std::vector<wxString> texts;
        for (const PaintedText& t : pane->LastPaintedTexts())
            if (t.role == PaintedText::Heading) texts.push_back(t.text);
        return texts;
    };
    const std::vector<wxString> corner = headings(grid->Corner());
    EXPECT_NE(std::find(corner.begin(), corner.end(), "2025-2026"), corner.end());
    EXPECT_EQ(std::find(corner.begin(), corner.end(), "Jan-Dec"), corner.end());
    // The months of the year from its first, each with its calendar year, as many as are in view.
    const std::vector<wxString> months = headings(grid->ColLabels());
    const std::vector<wxString> expected = {
        "September 2025", "October 2025", "November 2025", "December 2025", "January 2026", "February 2026",
        "March 2026",     "April 2026",   "May 2026",      "June 2026",     "July 2026",    "August 2026"};
    ASSERT_GE(months.size(), 4u);
    ASSERT_LE(months.size(), expected.size());
    EXPECT_EQ(months, std::vector<wxString>(expected.begin(), expected.begin() + months.size()));
    // October 2025's receipt is totalled under its own heading.
    const PaintedText* october = nullptr;
    const PaintedText* receipt = nullptr;
    for (const PaintedText& t : grid->ColLabels()->LastPaintedTexts()) {
        if (t.text == "October 2025") october = &t;
        if (t.role == PaintedText::Figure && t.text == "10,00") receipt = &t;
    }
    ASSERT_TRUE(october && receipt);
    EXPECT_EQ(receipt->cell.x, october->cell.x);
}

} // namespace
