// The QIF import dialog, the code translation dialog and Management/Import QIF file on real files.
#include "exchange/gui/ImportQuickenFile.h"
#include "exchange/gui/TranslateTransactionCodes.h"

#include "common/DatabaseOpening.h"
#include "common/gui/LongWork.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/OpeningData.h"
#include "mainframe/FrameIds.h"
#include "mainframe/gui/Accounts.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/FileChooserTyping.h"
#include "tests/support/gui/MenuWalk.h"
#include "tests/support/gui/ModalWindows.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/ServerInput.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WhenShown.h"

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/eventfilter.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/wxsqlite3.h>

namespace {

void WriteFile(const wxString& path, const std::string& bytes) {
    wxFFile f(path, "wb");
    f.Write(bytes.data(), bytes.size());
}

// The code question, answered with an instrument of the list (or the code kept when empty).
class AnswerCode : public wxExpectModalBase<TranslateTransactionCodes, AnswerCode> {
public:
    AnswerCode(const wxString& code, const wxString& instrument) : m_code(code), m_instrument(instrument) {}

protected:
    int OnInvoked(TranslateTransactionCodes* dlg) const override {
        EXPECT_EQ(dlg->CodeText->GetLabel(), m_code);
        EXPECT_FALSE(dlg->OkButton->IsEnabled());
        if (m_instrument.empty())
            dlg->KeepQuickenCode();
        else
            dlg->SelectCode(dlg->CodeList->FindString(m_instrument, true));
        EXPECT_TRUE(dlg->OkButton->IsEnabled());
        return wxID_OK;
    }
    wxString m_code, m_instrument;
};

class ImportDialogTest : public ::testing::Test {
protected:
    // A folder of the years `labels`, the last one open and newest, with two accounts in it.
    void MakeFolder(std::initializer_list<const char*> labels) {
        data.MakeGeneral();
        for (const char* label : labels) {
            data.MakeYear(label);
            openLabel = label;
        }
        general.Open(data.GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        year.Open(data.YearPath(openLabel), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        AddAccount(year, "Compte courant", "Checking", 0);
        AddAccount(year, "Livret", "Savings", 1);
    }
    void Fill(ImportQuickenFile& dlg) {
        ImportQuickenFileDTX d;
        d.YearDatabase = &year;
        d.GeneralDatabase = &general;
        d.DataFolder = data.folder;
        d.DatabaseNamePrefix = "Quendrix";
        d.OpenYearLabel = openLabel;
        d.NewestYearLabel = openLabel;
        d.DatabaseFiles = ListDatabaseFiles(data.folder);
        d.CurrentYear = 2023;
        d.ExerciseStartMonth = startMonth;
        dlg.Data.CopyFrom(d);
        dlg.TransferDataToWindow();
    }

    DataFolderFixture data;
    wxSQLite3Database general, year;
    wxString openLabel;
    int startMonth = 1; // of the book's fiscal years
};

TEST_F(ImportDialogTest, AFileReadOffersItsYearAndTheNewestAccountsThenImports) {
    MakeFolder({"2023", "2024"});
    const wxString qif = data.drives.Path("bank.qif");
    WriteFile(qif, "!Type:Bank\nD1/1/23\nPOpening balance\nT1,000.00\nL[Livret]\n^\n"
                   "D1/5/23\nT-1,234.56\nPGrocer\nNDEP\n^\nD1/6'23\nT1.484,56\nPEmployer\nNDEP\n^\n");
    ImportQuickenFile dlg(nullptr, "Import Quicken QIF file", wxDefaultPosition, wxSize(400, 300));
    Fill(dlg);
    wxTEST_DIALOG(dlg.LoadFile(qif), ExpectNoDialog()); // 2023 exists: no question
    EXPECT_EQ(dlg.PathText->GetValue(), qif);
    EXPECT_EQ(dlg.QuickenNameText->GetValue(), "bank");
    EXPECT_EQ(dlg.YearText->GetValue(), "2023");
    ASSERT_EQ(dlg.AccountChoice->GetCount(), 2u);
    EXPECT_EQ(dlg.AccountChoice->GetString(1), "Livret");
    EXPECT_TRUE(dlg.AccountChoice->IsEnabled());
    EXPECT_FALSE(dlg.ImportButton->IsEnabled());
    dlg.ChooseAccount(1);
    EXPECT_TRUE(dlg.ImportButton->IsEnabled());
    dlg.Show();
    SaveScreenshotIfAsked("ImportQuickenFile");

    wxTEST_DIALOG(
        dlg.RunImport(), AnswerCode("DEP", "Check deposit"),
        ExpectMessage(
            wxOK, "Processing terminated.\n\n2 transactions were recorded in account 'Livret' of year 2023",
            "Message"));
    // Ready for another file; the account was created, so no net reaches the opener.
    EXPECT_EQ(dlg.PathText->GetValue(), "");
    EXPECT_EQ(dlg.YearText->GetValue(), "");
    EXPECT_FALSE(dlg.ImportButton->IsEnabled());
    EXPECT_TRUE(dlg.BrowseButton->IsEnabled());
    ASSERT_EQ(dlg.Data.Imports.size(), 1u);
    EXPECT_FALSE(dlg.Data.Imports[0].accountExisted);
    EXPECT_EQ(dlg.Data.ImportNet, 0);
    wxSQLite3Database imported;
    imported.Open(data.YearPath("2023"), wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(ColumnTexts(imported, "SELECT Type || RANK || ':' || SoldeInitial FROM ComptesCourants"),
              std::vector<wxString>{"Savings1:100000"});
    EXPECT_EQ(ColumnTexts(imported, "SELECT DISTINCT Instrument FROM Mouvements"),
              std::vector<wxString>{"Check deposit"});
    EXPECT_EQ(ColumnTexts(year, "SELECT CodeQX FROM QuickenTransactionCodes WHERE CodeQuicken = 'DEP'"),
              std::vector<wxString>{"Check deposit"});
}

TEST_F(ImportDialogTest, AFullDiskSaysSoAtEveryAttemptWritesNothingAndEverythingIsImportedOnceFreed) {
    MakeFolder({"2023"});
    const wxString qif = data.drives.Path("bank.qif");
    WriteFile(qif, "!Type:Bank\nD1/5/23\nT-10.00\nPGrocer\n^\nD1/6/23\nT-20.00\nPBaker\nNDEP\n^\n"
                   "D1/7/23\nT-30.00\nPButcher\n^\n");
    // The connections go through the disk that fills, opened as the program opens them.
    general.Close();
    year.Close();
    auto disk = std::make_unique<FullDisk>();
    OpenDatabase(general, data.GeneralPath(), WXSQLITE_OPEN_READWRITE);
    OpenDatabase(year, data.YearPath("2023"), WXSQLITE_OPEN_READWRITE);
    auto counter = [this] { return general.ExecuteScalar("SELECT Ordinal FROM Ordinals"); };
    auto yearRows = [this] {
        return ColumnTexts(year, "SELECT 'M' || COUNT(*) FROM Mouvements UNION ALL SELECT 'T' || COUNT(*) FROM "
                                 "Tiers UNION ALL SELECT Compte || ':' || SoldeInitial FROM ComptesCourants "
                                 "UNION ALL SELECT 'Q' || COUNT(*) FROM QuickenTransactionCodes");
    };
    const std::vector<wxString> before = yearRows();
    const int counterBefore = counter();
    {
        ImportQuickenFile dlg(nullptr, "Import Quicken QIF file", wxDefaultPosition, wxSize(400, 300));
        Fill(dlg);
        dlg.LoadFile(qif);
        dlg.ChooseAccount(0);
        dlg.Show();
        disk->Fill();
        for (int attempt = 1; attempt <= 2; ++attempt) {
            SCOPED_TRACE(attempt);
            wxString said;
            wxTEST_DIALOG(dlg.RunImport(), AnswerCode("DEP", "Check deposit"),
                          ExpectMessage(wxOK, wxString(), "Message").Capture(&said));
            EXPECT_TRUE(
                said.StartsWith("Importing the QIF file: nothing was imported.\nUpdate Error in Ordinals"))
                << said;
            EXPECT_TRUE(said.EndsWith(DiskFullMessage(data.GeneralPath()))) << said;
            EXPECT_EQ(yearRows(), before);
            EXPECT_EQ(counter(), counterBefore);
            EXPECT_TRUE(year.GetAutoCommit());
            EXPECT_TRUE(general.GetAutoCommit());
            EXPECT_TRUE(dlg.ImportButton->IsEnabled()) << "the import cannot be tried again";
        }
        SaveScreenshotIfAsked("qif-import-on-a-full-disk");
        disk->Free();
        wxTEST_DIALOG(dlg.RunImport(), AnswerCode("DEP", "Check deposit"),
                      ExpectMessage(wxOK,
                                    "Processing terminated.\n\n3 transactions were recorded in account 'Compte "
                                    "courant' of year 2023",
                                    "Message"));
        dlg.Hide();
    }
    EXPECT_EQ(ColumnTexts(year, "SELECT Tier || ' ' || Montant || ' ' || Ordinal FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{"Grocer 1000 " + wxString::Format("%d", counterBefore + 1),
                                     "Baker 2000 " + wxString::Format("%d", counterBefore + 2),
                                     "Butcher 3000 " + wxString::Format("%d", counterBefore + 3)}));
    general.Close();
    year.Close();
    disk.reset();
}

// Browse opens the toolkit's chooser in the working folder; a full path typed into it (Ctrl+L) names
// a file of the same name in another folder: that file is the one read.
TEST_F(ImportDialogTest, APathTypedIntoTheChooserIsTheFileRead) {
    MakeFolder({"2023", "2024"});
    const wxString here = data.drives.Path("here"), there = data.drives.Path("there");
    ASSERT_TRUE(wxMkdir(here) && wxMkdir(there));
    WriteFile(here + "/bank.qif", "!Type:Bank\nD1/5/24\nT-10.00\nPGrocer\n^\n");
    WriteFile(there + "/bank.qif", "!Type:Bank\nD1/5/23\nT-20.00\nPBaker\n^\n");
    const wxString before = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(here));
    ImportQuickenFile dlg(nullptr, "Import Quicken QIF file", wxDefaultPosition, wxSize(400, 300));
    Fill(dlg);
    dlg.Show();
    wxTEST_DIALOG(ClickButton(dlg.BrowseButton), TypePathIntoChooser(there + "/bank.qif"));
    wxSetWorkingDirectory(before);
    EXPECT_EQ(dlg.PathText->GetValue(), there + "/bank.qif");
    EXPECT_EQ(dlg.YearText->GetValue(), "2023");
    dlg.Hide();
}

TEST_F(ImportDialogTest, AFileWithoutBankRecordsLeavesTheDialogAsItWas) {
    MakeFolder({"2024"});
    const wxString qif = data.drives.Path("card.qif");
    WriteFile(qif, "!Type:CCard\nD1/5/24\nT-5\nPShop\n^\n");
    ImportQuickenFile dlg(nullptr, "Import Quicken QIF file", wxDefaultPosition, wxSize(400, 300));
    Fill(dlg);
    wxTEST_DIALOG(dlg.LoadFile(qif), ExpectMessage(wxOK, "No transactions data to import", "Message"));
    EXPECT_EQ(dlg.PathText->GetValue(), "");
    EXPECT_EQ(dlg.YearText->GetValue(), "");
    EXPECT_FALSE(dlg.AccountChoice->IsEnabled());
}

// In a September-August book the field shows the year's label, and what the user types there means
// the same: the label, or its first calendar year alone. A year that does not hold the file's rows
// records nothing, and says so.
TEST_F(ImportDialogTest, ATypedYearCountsWhenWholeAndMeansTheYearTheFieldShows) {
    startMonth = 9;
    MakeFolder({"2022-2023", "2023-2024"});
    const wxString qif = data.drives.Path("bank.qif");
    WriteFile(qif, "!Type:Bank\nD12/30/22\nT-10\nPBaker\n^\n");
    ImportQuickenFile dlg(nullptr, "Import Quicken QIF file", wxDefaultPosition, wxSize(400, 300));
    Fill(dlg);
    dlg.LoadFile(qif);
    EXPECT_EQ(dlg.YearText->GetValue(), "2022-2023");
    dlg.Show();
    SaveScreenshotIfAsked("ImportQuickenFile-split-year");
    // The field shows the label whole.
    EXPECT_LE(dlg.YearText->GetTextExtent("2022-2023").x + 8, dlg.YearText->GetClientSize().x);
    dlg.Hide();
    // Typed digit by digit: no file and no question.
    auto typeDigitByDigit = [&dlg] {
        for (const char* typed : {"2", "20", "202", "2025"})
            dlg.YearText->SetValue(typed);
    };
    wxTEST_DIALOG(typeDigitByDigit(), ExpectNoDialog());
    EXPECT_EQ(dlg.AccountChoice->GetCount(), 0u);
    wxTEST_DIALOG(dlg.ConfirmYear(),
                  ExpectMessage(wxNO, "There is no base for the year 2025-2026.\n\nCreate it?", "Message"));
    EXPECT_FALSE(wxFileExists(data.folder + "Quendrix2025-2026.db"));
    EXPECT_FALSE(wxFileExists(data.folder + "Quendrix2025.db"));

    dlg.YearText->SetValue("2023");
    dlg.ConfirmYear();
    EXPECT_EQ(dlg.YearText->GetValue(), "2023-2024");
    dlg.ChooseAccount(0);
    wxTEST_DIALOG(dlg.RunImport(),
                  ExpectMessage(wxOK,
                                "Nothing was recorded: 1 transaction of the file is dated outside the year "
                                "2023-2024 (2022-12-30).\n\nGive the year that holds the file's dates, or "
                                "import a file of one year.",
                                "Message"));
    EXPECT_EQ(ColumnTexts(year, "SELECT COUNT(*) FROM Mouvements"), std::vector<wxString>{"0"});
    EXPECT_TRUE(dlg.ImportButton->IsEnabled());
    EXPECT_TRUE(dlg.Data.Imports.empty());

    dlg.YearText->SetValue("2022-2023");
    dlg.ConfirmYear();
    dlg.ChooseAccount(0);
    wxTEST_DIALOG(dlg.RunImport(),
                  ExpectMessage(wxOK, "Processing terminated.\n\n1 transactions were recorded "
                                      "in account 'Compte courant' of year 2022-2023"));
    EXPECT_FALSE(wxFileExists(data.folder + "Quendrix2022.db"));
    wxSQLite3Database earlier;
    earlier.Open(data.YearPath("2022-2023"), wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(ColumnTexts(earlier, "SELECT Tier FROM Mouvements"), std::vector<wxString>{"Baker"});
    ASSERT_EQ(dlg.Data.Imports.size(), 1u);
    EXPECT_EQ(dlg.Data.Imports[0].yearText, "2022-2023");
}

TEST_F(ImportDialogTest, CancelInACodeQuestionClosesTheDialogAndKeepsTheAnswersBefore) {
    MakeFolder({"2023"});
    const wxString qif = data.drives.Path("bank.qif");
    WriteFile(qif, "!Type:Bank\nD1/5/23\nT-1\nNDEP\n^\nD1/6/23\nT-1\nNATM\n^\n");
    ImportQuickenFile dlg(nullptr, "Import Quicken QIF file", wxDefaultPosition, wxSize(400, 300));
    Fill(dlg);
    dlg.LoadFile(qif);
    dlg.ChooseAccount(0);
    const int result = RunModal(dlg, [&] {
        wxTEST_DIALOG(dlg.RunImport(), AnswerCode("DEP", ""),
                      wxExpectDismissableModal<TranslateTransactionCodes>(wxID_CANCEL),
                      ExpectMessage(wxOK, "Aborting the import of the Quicken file", "Message"));
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(ColumnTexts(year, "SELECT COUNT(*) FROM Mouvements"), std::vector<wxString>{"0"});
    EXPECT_EQ(ColumnTexts(year, "SELECT CodeQuicken || CodeQX FROM QuickenTransactionCodes"),
              std::vector<wxString>{"DEPDEP"});
    EXPECT_TRUE(dlg.Data.Imports.empty());
}

// In French the question offers the instruments by the names the transaction dialog shows, from the
// open year's DBTerms, and the answer is stored under the instrument's stored name.
TEST_F(ImportDialogTest, InFrenchTheCodeQuestionOffersTheInstrumentsAsTheyAreShown) {
    FrenchCatalogScope french; // the yearly file is made in French: its DBTerms hold the French names
    MakeFolder({"2023"});
    wxArrayString english, translated;
    LoadTermLists(year, "fr", english, translated);
    ASSERT_NE(translated.Index(wxString::FromUTF8("Chèque")), wxNOT_FOUND);
    const wxString qif = data.drives.Path("bank.qif");
    WriteFile(qif, "!Type:Bank\nD1/5/23\nT-1\nPBaker\nNQQQ\n^\n");
    ImportQuickenFile dlg(nullptr, "Import Quicken QIF file", wxDefaultPosition, wxSize(400, 300));
    Fill(dlg);
    dlg.Data.EnglishTerms = &english;
    dlg.Data.TranslatedTerms = &translated;
    dlg.LoadFile(qif);
    dlg.ChooseAccount(0);
    wxArrayString offered;
    wxTEST_DIALOG(dlg.RunImport(),
                  ExpectScripted<TranslateTransactionCodes>([&](TranslateTransactionCodes* ask) {
                      offered = ask->CodeList->GetStrings();
                      ask->SelectCode(ask->CodeList->FindString(wxString::FromUTF8("Chèque"), true));
                      return wxID_OK;
                  }),
                  ExpectMessage(wxOK));
    EXPECT_NE(offered.Index(wxString::FromUTF8("Chèque")), wxNOT_FOUND);
    EXPECT_NE(offered.Index(wxString::FromUTF8("Débit carte")), wxNOT_FOUND);
    EXPECT_EQ(offered.Index("Check"), wxNOT_FOUND);
    EXPECT_EQ(offered.Index("Card debit"), wxNOT_FOUND);
    EXPECT_EQ(ColumnTexts(year, "SELECT Instrument FROM Mouvements"), std::vector<wxString>{"Check"});
    EXPECT_EQ(ColumnTexts(year, "SELECT CodeQuicken || '|' || CodeQX FROM QuickenTransactionCodes"),
              std::vector<wxString>{"QQQ|Check"});
}

// Shown for real, the list takes the keyboard focus, and the toolkit would select its first row:
// the question must stay unanswered until the user picks, and Return must not answer it.
TEST_F(ImportDialogTest, ShownForRealTheCodeQuestionChoosesNothingUntilTheUserDoes) {
    MakeFolder({"2023"});
    const wxString qif = data.drives.Path("bank.qif");
    WriteFile(qif, "!Type:Bank\nD1/5/23\nT-1\nPBaker\nNQQQ\n^\n");
    ImportQuickenFile dlg(nullptr, "Import Quicken QIF file", wxDefaultPosition, wxSize(400, 300));
    Fill(dlg);
    dlg.LoadFile(qif);
    dlg.ChooseAccount(0);
    MessagesAnswered messages;
    WhenShown<TranslateTransactionCodes> answer([&](TranslateTransactionCodes& ask) {
        ASSERT_TRUE(PumpUntil([&] { return ReadyForKeys(&ask) && ToolkitFocusWithin(ask.CodeList); }));
        EXPECT_TRUE(PumpPending());
        SaveScreenshotIfAsked("TranslateTransactionCodesFocused");
        EXPECT_GT(ask.CodeList->GetCount(), 0u);
        EXPECT_EQ(ask.CodeList->GetSelection(), wxNOT_FOUND);
        EXPECT_EQ(ask.Data.ChosenCode, "");
        EXPECT_FALSE(ask.OkButton->IsEnabled());
        wxUIActionSimulator().Char(WXK_RETURN);
        EXPECT_TRUE(PumpPending());
        if (!ask.IsModal()) return; // answered by Return: the checks below report what was stored
        EXPECT_EQ(ask.CodeList->GetSelection(), wxNOT_FOUND);
        EXPECT_FALSE(ask.OkButton->IsEnabled());
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    // An abandoned question closes the import dialog too.
    EXPECT_EQ(RunModal(dlg, [&] { dlg.RunImport(); }, 60000), wxID_CANCEL); // a screenshot may take seconds
    EXPECT_TRUE(answer.Shown());
    EXPECT_EQ(messages.messages, std::vector<wxString>{"Aborting the import of the Quicken file"});
    EXPECT_EQ(ColumnTexts(year, "SELECT COUNT(*) FROM Mouvements"), std::vector<wxString>{"0"});
    EXPECT_EQ(ColumnTexts(year, "SELECT CodeQuicken || '|' || CodeQX FROM QuickenTransactionCodes"),
              std::vector<wxString>{});
}

// Shown for real, an import is long work: the program's timers do not tick through the drawing of
// the count, which turns the toolkit.
TEST_F(ImportDialogTest, ShownForRealTheProgramsTimersWaitForTheImport) {
    MakeFolder({"2023"});
    const wxString qif = data.drives.Path("bank.qif");
    std::string records = "!Type:Bank\n";
    for (int i = 0; i < 5000; ++i)
        records += "D1/5/23\nT-1\nPBaker\n^\n";
    WriteFile(qif, records);
    ImportQuickenFile dlg(nullptr, "Import Quicken QIF file", wxDefaultPosition, wxSize(400, 300));
    Fill(dlg);
    dlg.LoadFile(qif);
    dlg.ChooseAccount(0);
    ProgramTimer timer;
    int ticksInImport = 0, ticksAfter = 0;
    timer.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&) { ++(dlg.QuitButton->IsEnabled() ? ticksAfter : ticksInImport); });
    MessagesAnswered messages;
    const int ended = RunModal(dlg, [&] {
        ASSERT_TRUE(PumpUntil([&] { return ReadyForKeys(&dlg); }));
        timer.Start(1);
        dlg.RunImport();
        EXPECT_TRUE(PumpUntil([&] { return ticksAfter > 0; })) << "the timer never ticked again";
        timer.Stop();
        dlg.EndModal(wxID_OK);
    });
    EXPECT_EQ(ended, wxID_OK);
    EXPECT_EQ(ticksInImport, 0);
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(ColumnTexts(year, "SELECT COUNT(*) FROM Mouvements"), std::vector<wxString>{"5000"});
}

TEST(TranslateTransactionCodesDialog, OffersTheInstrumentsOrTheCodeItself) {
    const wxArrayString names = [] {
        wxArrayString n;
        for (const char* s : {"Check", "Debit card", "Check deposit", "Direct debit", "Transfer received",
                              "Transfer sent", "Withdrawal"})
            n.Add(s);
        return n;
    }();
    TranslateTransactionCodes dlg(nullptr, "Translate Transaction Codes", wxDefaultPosition,
                                  wxSize(250, 300));
    dlg.Data.QuickenCode = "DEP";
    dlg.Data.CodeChoices = &names;
    dlg.TransferDataToWindow();
    EXPECT_EQ(dlg.CodeList->GetCount(), names.size());
    EXPECT_FALSE(dlg.OkButton->IsEnabled());
    dlg.Show();
    SaveScreenshotIfAsked("TranslateTransactionCodes");
    dlg.SelectCode(dlg.CodeList->FindString("Check deposit", true));
    EXPECT_EQ(dlg.Data.ChosenCode, "Check deposit");
    dlg.KeepQuickenCode();
    EXPECT_EQ(dlg.Data.ChosenCode, "DEP");
    dlg.Hide();

    // A double click answers at once.
    const int result = RunModal(dlg, [&] {
        wxCommandEvent click(wxEVT_LISTBOX_DCLICK, TranslateTransactionCodes::ID_LIST);
        click.SetInt(6);
        click.SetEventObject(dlg.CodeList);
        dlg.CodeList->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dlg.Data.ChosenCode, "Withdrawal");

    // Without instruments only the code can be kept.
    TranslateTransactionCodes bare(nullptr, "Translate Transaction Codes", wxDefaultPosition,
                                   wxSize(250, 300));
    const wxArrayString none;
    bare.Data.QuickenCode = "ATM";
    bare.Data.CodeChoices = &none;
    bare.TransferDataToWindow();
    EXPECT_EQ(bare.CodeList->GetCount(), 0u);
    bare.KeepQuickenCode();
    EXPECT_TRUE(bare.OkButton->IsEnabled());
    EXPECT_EQ(bare.Data.ChosenCode, "ATM");
}

// The command on a whole base: the import into the open year, the earlier years corrected.
class ImportCommand : public DataFolderFrameTest {
protected:
    wxString Folder() const { return drives.Drive('D') + "/Quendrix/"; }
};

// Scripts the import dialog: a file read, the account chosen, Import.
class ScriptImport : public wxExpectModalBase<ImportQuickenFile, ScriptImport> {
public:
    explicit ScriptImport(const wxString& path) : m_path(path) {}

protected:
    int OnInvoked(ImportQuickenFile* dlg) const override {
        dlg->Data.CurrentYear = 2024;
        EXPECT_EQ(dlg->Data.OpenYearLabel, "2024");
        EXPECT_EQ(dlg->Data.NewestYearLabel, "2024");
        dlg->LoadFile(m_path);
        dlg->ChooseAccount(dlg->AccountChoice->FindString("Compte courant"));
        dlg->RunImport();
        return wxID_CANCEL;
    }
    wxString m_path;
};

TEST_F(ImportCommand, LowersTheEarlierYearsAndKeepsTheOpenYearAndItsMenu) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    for (const char* label : {"2022", "2023"}) {
        MakeYearFile(Folder() + "Quendrix" + label + ".db", "Quendrix");
        wxSQLite3Database y;
        y.Open(Folder() + "Quendrix" + label + ".db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddCashAccount(y, "Compte courant", "Checking", 0);
    }
    const wxString qif = drives.Path("bank.qif");
    WriteFile(qif, "!Type:Bank\nD3/1/24\nT300\nPEmployer\n^\nD3/2/24\nT-100\nPBaker\n^\n");

    Accounts* f = StartFrame();
    ASSERT_EQ(f->YearLabel, "2024");
    EXPECT_EQ(f->StatementOpeningBalance, 10000);

    wxCommandEvent command(wxEVT_MENU, frameid::ImportQif);
    wxTEST_DIALOG(f->ProcessWindowEvent(command), ScriptImport(qif),
                  ExpectMessage(wxYES,
                                "The account already contains transactions.\n\nSure you want to add the "
                                "transactions in this file?",
                                ""),
                  ExpectMessage(wxOK, "Processing terminated.\n\n2 transactions were recorded in account "
                                      "'Compte courant' of year 2024"));
    for (const auto& [label, expected] : std::vector<std::pair<const char*, const char*>>{
             {"2022", "-10000"}, {"2023", "-10000"}, {"2024", "-10000"}}) {
        wxSQLite3Database y;
        y.Open(Folder() + "Quendrix" + label + ".db", wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(ColumnTexts(y, "SELECT SoldeInitial FROM ComptesCourants WHERE Compte = 'Compte courant'"),
                  std::vector<wxString>{expected})
            << label;
    }
    EXPECT_TRUE(f->YearDatabase->IsOpen());
    EXPECT_EQ(f->YearLabel, "2024");
    EXPECT_EQ(f->YearLabels.size(), 3u);
    EXPECT_NE(f->MenuBar->FindItem(frameid::YearChoice), nullptr);
    // The statement was shown again with the account's new opening balance.
    EXPECT_EQ(f->StatementOpeningBalance, -10000);
}

// Shown for real, keys typed while the import works are dropped: Alt+C typed right after the click
// on Import does not press Cancel in the question about a code that the import asks later; the
// question waits for the user, and the import ends whole.
TEST_F(ImportCommand, ShownForRealAKeyTypedDuringTheImportAnswersNoLaterQuestion) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    {
        wxSQLite3Database y;
        y.Open(Folder() + "Quendrix2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddCashAccount(y, "Livret", "Savings", 1);
    }
    const wxString qif = drives.Path("bank.qif");
    std::string records = "!Type:Bank\n";
    for (int i = 0; i < 200; ++i)
        records += "D3/1/24\nT-1\nPBaker\n^\n";
    records += "D3/2/24\nT-2\nPGrocer\nNQQQ\n^\n";
    WriteFile(qif, records);
    Accounts* f = StartFrame();

    MessagesAnswered messages;
    bool askedAfterTheKey = false;
    WhenShown<TranslateTransactionCodes> question([&](TranslateTransactionCodes& ask) {
        // Given the keyboard, as a window manager gives it: a key still waiting would reach it now.
        ask.Raise();
        EXPECT_TRUE(PumpUntil([&] { return !ask.IsModal() || ReadyForKeys(&ask); }));
        EXPECT_TRUE(PumpPending());
        askedAfterTheKey = ask.IsModal();
        if (!askedAfterTheKey) return;
        ask.KeepQuickenCode();
        ask.EndModal(wxID_OK);
    });
    bool importEnded = false, closedByTheKey = false;
    WhenShown<ImportQuickenFile> import([&](ImportQuickenFile& dlg) {
        dlg.Data.CurrentYear = 2024;
        dlg.LoadFile(qif);
        dlg.ChooseAccount(dlg.AccountChoice->FindString("Livret"));
        ASSERT_TRUE(dlg.ImportButton->IsEnabled());
        // In front with the keyboard, as a window manager leaves a dialog that opens.
        dlg.Raise();
        ASSERT_TRUE(PumpUntil([&] { return ReadyForKeys(&dlg); }));
        const wxRect button = dlg.ImportButton->GetScreenRect();
        const wxPoint middle = button.GetPosition() + button.GetSize() / 2;
        ASSERT_TRUE(MovePointerTo(middle));
        // Both reach the display server before the program reads either: the key comes to the
        // program while the import works.
        ASSERT_TRUE(ClickThroughServer(middle));
        ASSERT_TRUE(TypeKeyThroughServer("Alt_L", "c"));
        importEnded = PumpUntil([&] { return !messages.messages.empty(); });
        EXPECT_TRUE(PumpPending());
        closedByTheKey = !dlg.IsModal();
        if (!closedByTheKey) dlg.EndModal(wxID_CANCEL);
    });
    ChooseMenuCommand(f, frameid::ImportQif);
    ASSERT_TRUE(import.Shown());
    EXPECT_TRUE(importEnded) << "the import never ended";
    EXPECT_TRUE(question.Shown());
    EXPECT_TRUE(askedAfterTheKey) << "the key typed during the import answered the question";
    EXPECT_FALSE(closedByTheKey);
    EXPECT_EQ(messages.messages, std::vector<wxString>{"Processing terminated.\n\n201 transactions were "
                                                       "recorded in account 'Livret' of year 2024"});
    wxSQLite3Database y;
    y.Open(Folder() + "Quendrix2024.db", wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(ColumnTexts(y, "SELECT COUNT(*) FROM Mouvements WHERE Compte = 'Livret'"),
              std::vector<wxString>{"201"});
}

// Keys that reach the display server while a question of the import comes up, before it is on the
// screen, answer nothing, whichever window of the program they were typed at: Alt+C, Escape and x
// typed as the question about the first record comes up right after Import, and x and Escape typed
// as the next question comes up two records later, right after the OK of the first. Each question
// waits for the user, and the import ends whole.
TEST_F(ImportCommand, ShownForRealKeysTypedAsAQuestionComesUpAnswerNothing) {
    MakeReadyBase(Folder(), "Quendrix", "2024");
    {
        wxSQLite3Database y;
        y.Open(Folder() + "Quendrix2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        DataFolderFixture::AddCashAccount(y, "Livret", "Savings", 1);
    }
    const wxString qif = drives.Path("bank.qif");
    std::string records = "!Type:Bank\nD3/1/24\nT-2\nPGrocer\nNQQQ\n^\nD3/1/24\nT-1\nPBaker\n^\n"
                          "D3/2/24\nT-3\nPGarage\nNRRR\n^\n";
    for (int i = 0; i < 5; ++i)
        records += "D3/3/24\nT-1\nPBaker\n^\n";
    WriteFile(qif, records);
    Accounts* f = StartFrame();

    // The keys of each question, typed through the server from inside its showing: the toolkit has
    // not yet put it on the screen, and reads them once it has.
    const std::map<wxString, std::vector<std::pair<const char*, const char*>>> typedAsItComes = {
        {"QQQ", {{"Alt_L", "c"}, {nullptr, "Escape"}, {nullptr, "x"}}},
        {"RRR", {{nullptr, "x"}, {nullptr, "Escape"}}}};
    class TypeAsQuestionComes : public wxEventFilter {
    public:
        explicit TypeAsQuestionComes(const decltype(typedAsItComes)& keys) : m_keys(keys) {
            wxEvtHandler::AddFilter(this);
        }
        ~TypeAsQuestionComes() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override {
            auto* ask = dynamic_cast<TranslateTransactionCodes*>(event.GetEventObject());
            if (event.GetEventType() != wxEVT_SHOW || !ask || !static_cast<wxShowEvent&>(event).IsShown())
                return Event_Skip;
            const auto keys = m_keys.find(ask->CodeText->GetLabel());
            if (keys == m_keys.end() || !m_done.insert(keys->first).second) return Event_Skip;
            for (const auto& [modifier, key] : keys->second)
                typed += TypeKeyThroughServer(modifier, key) ? 1 : 0;
            return Event_Skip;
        }
        int typed = 0;

    private:
        const decltype(typedAsItComes)& m_keys;
        std::set<wxString> m_done;
    } typing(typedAsItComes);

    MessagesAnswered messages;
    std::vector<wxString> waited; // the questions still waiting for the user once they had the keys
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* ask = dynamic_cast<TranslateTransactionCodes*>(window);
            if (!ask || !ask->IsModal() || ask->GetClientData()) continue;
            ask->SetClientData(ask); // handled
            // Quiet while it answers, so that the program can be seen quiet; on for the next one.
            watch.Stop();
            struct Again {
                wxTimer& timer;
                ~Again() { timer.Start(20); }
            } again{watch};
            const StepsRunning running;
            ask->Raise();
            EXPECT_TRUE(PumpUntil([&] { return !ask->IsModal() || ReadyForKeys(ask); }));
            EXPECT_TRUE(PumpPending());
            if (!ask->IsModal()) return;
            waited.push_back(ask->CodeText->GetLabel());
            // Answered by the user: the code kept, then a real click on OK.
            ask->KeepQuickenCode();
            const wxRect ok = ask->OkButton->GetScreenRect();
            const wxPoint middle = ok.GetPosition() + ok.GetSize() / 2;
            EXPECT_TRUE(MovePointerTo(middle));
            EXPECT_TRUE(ClickThroughServer(middle));
            EXPECT_TRUE(PumpUntil([&] { return !ask->IsModal(); }));
            return;
        }
    });
    watch.Start(20);
    bool importEnded = false, closedByTheKeys = false;
    WhenShown<ImportQuickenFile> import([&](ImportQuickenFile& dlg) {
        dlg.Data.CurrentYear = 2024;
        dlg.LoadFile(qif);
        dlg.ChooseAccount(dlg.AccountChoice->FindString("Livret"));
        ASSERT_TRUE(dlg.ImportButton->IsEnabled());
        dlg.Raise();
        ASSERT_TRUE(PumpUntil([&] { return ReadyForKeys(&dlg); }));
        const wxRect button = dlg.ImportButton->GetScreenRect();
        const wxPoint middle = button.GetPosition() + button.GetSize() / 2;
        ASSERT_TRUE(MovePointerTo(middle));
        ASSERT_TRUE(ClickThroughServer(middle));
        importEnded = PumpUntil([&] { return !messages.messages.empty(); });
        watch.Stop(); // its ticks would keep the program from ever being quiet
        EXPECT_TRUE(PumpPending());
        closedByTheKeys = !dlg.IsModal();
        if (!closedByTheKeys) dlg.EndModal(wxID_CANCEL);
    });
    ChooseMenuCommand(f, frameid::ImportQif);
    watch.Stop();
    ASSERT_TRUE(import.Shown());
    EXPECT_TRUE(importEnded) << "the import never ended";
    EXPECT_EQ(typing.typed, 5);
    EXPECT_EQ(waited, (std::vector<wxString>{"QQQ", "RRR"}))
        << "a key typed before a question showed answered it";
    EXPECT_FALSE(closedByTheKeys);
    EXPECT_EQ(messages.messages, std::vector<wxString>{"Processing terminated.\n\n8 transactions were "
                                                       "recorded in account 'Livret' of year 2024"});
    wxSQLite3Database y;
    y.Open(Folder() + "Quendrix2024.db", wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(ColumnTexts(y, "SELECT COUNT(*) FROM Mouvements WHERE Compte = 'Livret'"),
              std::vector<wxString>{"8"});
}

} // namespace
