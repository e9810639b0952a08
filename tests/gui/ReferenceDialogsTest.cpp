// The reference-list managers as a user sees them: what the fields and buttons show after a
// right-click, what each button stores and says, and how the lists look.
#include "reference/gui/Bank.h"
#include "reference/gui/GestionTiers.h"
#include "reference/gui/Instruments.h"
#include "reference/gui/Membership.h"
#include "reference/gui/MostFrequentThirdParties.h"
#include "reference/gui/ReferenceList.h"
#include "reference/gui/SimilarThirdParties.h"

#include "common/GridCsvExport.h"
#include "common/MembershipFee.h"
#include "common/WriteTransaction.h"
#include "entry/TransactionRecorder.h"
#include "mainframe/FrameIds.h"
#include "mainframe/gui/Accounts.h"
#include "platform/Drives.h"
#include "reference/MostUsedTiers.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/LayoutCheck.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/ffile.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

namespace {

// Hands a button event to the control's handler directly, with no mouse or focus involved.
// ProcessEvent does not look at whether the button is enabled, so the tests check IsEnabled
// themselves before a click that depends on it. The handler has finished when this returns, which
// is why a message it shows has to be expected around the call.
void Click(wxWindow* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// Types the text at the end of the field, one character at a time, as the keyboard would.
void Type(wxTextCtrl* field, const wxString& text) {
    for (wxUniChar c : text) {
        // A dialog that rewrites its field on each change, as when "cash$" becomes "Cash$", may
        // leave the insertion point elsewhere. Moving it back to the end before each character
        // keeps the typed letters in order.
        field->SetInsertionPointEnd();
        field->WriteText(wxString(c));
    }
}

// Compares the first column exactly, case included, so "BNP" and "Bnp" are two different rows. The
// first match wins, and an absent text gives -1, which is no valid row for a right-click.
long RowOf(ReferenceList* list, const wxString& text) {
    for (long row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row) == text) return row;
    return -1;
}

// Gives each test its own data folder with a general file and the years 2023 and 2024, plus open
// connections to the general file and to 2024. The year 2023 has no open connection here: the
// dialogs reach it through the path list alone.
class ReferenceDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        data.MakeGeneral(1, 12);
        for (const char* label : {"2023", "2024"})
            data.MakeYear(label);
        // Opened without the create flag, so the files must already have been made by the lines
        // above; a missing file would make Open throw.
        general.Open(data.GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        year.Open(data.YearPath("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        files = TextList({});
        files.Add(data.GeneralPath());
        files.Add(data.YearPath("2023"));
        files.Add(data.YearPath("2024"));
    }
    // The translations object is global to the process. Clearing it here deletes the one
    // UseFrenchCatalog installed, so the next test compares its labels in English again.
    void TearDown() override { wxTranslations::Set(nullptr); }
    void UseFrenchCatalog() {
        // The prefix has to be known before AddCatalog searches for the file.
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
        auto* translations = new wxTranslations;
        // Set takes ownership of the object, so nothing here deletes it. The local pointer stays
        // usable for the two calls that follow.
        wxTranslations::Set(translations);
        translations->SetLanguage("fr");
        ASSERT_TRUE(translations->AddCatalog("fr_FR"));
    }
    // The third party in Tiers, in a transaction and in a prototype of the yearly file.
    void AddUsedThirdParty(const wxString& path, const wxString& name) {
        // Uses a connection of its own because the path may be a year the fixture has not opened.
        // It closes at the end of the function, with each insert already committed and visible to
        // the other connections.
        wxSQLite3Database db;
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        wxSQLite3Statement st = db.PrepareStatement("INSERT INTO Tiers (Tier) VALUES (?)");
        st.Bind(1, name);
        st.ExecuteUpdate();
        // The counter is shared by all the years and tables of a test, so sorting on Ordinal gives
        // back the order in which the rows were added.
        DataFolderFixture::AddMovement(db, "Mouvements", ++ordinal, "Compte", "2024-02-01", name, "D");
        wxSQLite3Statement proto = db.PrepareStatement("INSERT INTO MouvementsType (Tier) VALUES (?)");
        proto.Bind(1, name);
        proto.ExecuteUpdate();
    }

    // The Members dialog of the year 2023-2024 on `db`, numbered, filled and shown as it opens.
    // Returns its export folder, made private as the program makes it.
    wxString ShowMembership(Membership& dialog, wxSQLite3Database& db) {
        // The dialog reads its connection, year and folder from DTX, so they are set before
        // TransferDataToWindow fills the grid. It keeps a pointer to the database, which must
        // therefore outlive it.
        dialog.DTX.YearDatabase = &db;
        dialog.DTX.YearText = "2023";
        const wxString folder = GridExportFolder(data.folder);
        platform::MakePrivateFolder(folder);
        dialog.DTX.ExportFolder = folder;
        dialog.TransferDataToWindow();
        dialog.Show();
        return folder;
    }

    // Members are destroyed in reverse order: the two connections below close before the data
    // folder object goes away.
    DataFolderFixture data;
    wxSQLite3Database general, year;
    wxArrayString files;
    // Incremented before use, so the first movement gets 1.
    long ordinal = 0;
};

// The font the manager is given, when it is made (its controls are created in it) or later in
// DTX.Font (applied when it is filled), is the font of every control, and the controls fit.
TEST_F(ReferenceDialogs, TheThirdPartiesManagerShowsItsFontInEveryControl) {
    // The two fonts differ in size and in family, so a control that kept the first one fails the
    // second pass.
    const wxFont given(wxFontInfo(13).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
    const wxFont later(wxFontInfo(9).Family(wxFONTFAMILY_ROMAN));
    AddUsedThirdParty(data.YearPath("2024"), "Durand");
    wxArrayString thirdParties;
    GestionTiers dialog(nullptr, "Third parties", given);
    dialog.DTX.YearDatabase = &year;
    dialog.DTX.GeneralDatabase = &general;
    dialog.DTX.ThirdParties = &thirdParties;
    dialog.DTX.DatabaseFileList = &files;
    dialog.DTX.YearFile = data.YearPath("2024");
    EXPECT_EQ(dialog.DTX.Font, given);
    dialog.Show(); // filled as it is shown
    // The first pass checks the font given to the constructor. The second one puts the other font
    // in DTX and fills the dialog again, which has to reach controls that already exist.
    for (const wxFont& font : {given, later}) {
        if (font == later) {
            dialog.DTX.Font = later;
            dialog.TransferDataToWindow();
        }
        EXPECT_EQ(dialog.CountText()->GetLabel(), "1 items");
        // Walks the whole window tree starting from the dialog. The vector grows while it is read,
        // hence the index: push_back could invalidate an iterator. Children added at the end are
        // visited in their turn, until no window adds another.
        std::vector<wxWindow*> windows{&dialog};
        for (size_t i = 0; i < windows.size(); ++i) {
            EXPECT_EQ(windows[i]->GetFont(), font) << DescribeWindow(windows[i]).utf8_string();
            for (wxWindow* child : windows[i]->GetChildren())
                windows.push_back(child);
        }
        // Guards against a walk that found next to nothing and so had nothing to fail on. The
        // dialog itself counts as one of the sixteen.
        EXPECT_GE(windows.size(), 16u);
        // The suffix in 0u matters: a plain 0 could also be read as a null window pointer, and the
        // call to the wxDisplay constructor would be ambiguous.
        for (const wxString& problem : LayoutProblems(&dialog, wxDisplay(0u).GetClientArea()))
            ADD_FAILURE() << problem.utf8_string();
    }
}

// One list goes through a whole series of changes, each step starting from what the former one
// left: a rename that only changes capitals, a rename onto an existing name, an addition, a
// duplicate and a refused removal.
TEST_F(ReferenceDialogs, ThirdPartiesAreCapitalisedRenamedInEveryYearAddedAndRefused) {
    // The same three names, in the same order, in both years. The movements get the ordinals 1 to
    // 3 in 2023 and 4 to 6 in 2024, so one expected list, sorted by Ordinal, fits both files.
    for (const char* label : {"2023", "2024"}) {
        AddUsedThirdParty(data.YearPath(label), "jean martin");
        AddUsedThirdParty(data.YearPath(label), "Dupont");
        AddUsedThirdParty(data.YearPath(label), "Durand");
    }
    wxArrayString thirdParties;
    GestionTiers dialog(nullptr, "Third parties");
    dialog.DTX.YearDatabase = &year;
    dialog.DTX.GeneralDatabase = &general;
    dialog.DTX.ThirdParties = &thirdParties;
    dialog.DTX.DatabaseFileList = &files;
    dialog.DTX.YearFile = data.YearPath("2024");
    dialog.TransferDataToWindow();
    dialog.Show();
    EXPECT_EQ(dialog.CountText()->GetLabel(), "3 items");
    ReferenceList* list = dialog.List();
    ASSERT_EQ(list->GetItemCount(), 3);
    // Two neighbouring rows have different background colours.
    EXPECT_EQ(list->RowColour(0), wxColour(255, 220, 220));
    EXPECT_EQ(list->RowColour(1), wxColour(220, 255, 255));

    // The field receives the capitalised name and not the stored one. It therefore already differs
    // from the selected row: Modify is on at once and Delete is off. "Dupont" below needs no
    // capital, so its Delete button is on.
    dialog.RightClickRow(RowOf(list, "jean martin"));
    EXPECT_EQ(dialog.NameField()->GetValue(), "Jean Martin");
    EXPECT_TRUE(dialog.ModifyButton()->IsEnabled());
    EXPECT_FALSE(dialog.DeleteButton()->IsEnabled());
    Click(dialog.ModifyButton());
    EXPECT_TRUE(dialog.DTX.Changed);

    dialog.RightClickRow(RowOf(list, "Dupont"));
    EXPECT_TRUE(dialog.DeleteButton()->IsEnabled());
    // The user edits the selected name into another one ("Du" kept, "rand" typed).
    dialog.NameField()->Remove(2, 6);
    // Remove(2, 6) left "Du", and these four letters make "Durand", a name already in the list.
    // Modify then merges the two entries instead of renaming one.
    Type(dialog.NameField(), "rand");
    EXPECT_EQ(dialog.NameField()->GetValue(), "Durand");
    ASSERT_TRUE(dialog.ModifyButton()->IsEnabled());
    Click(dialog.ModifyButton());
    // Three names become two: "Dupont" is gone and "jean martin" has its capitals. The caller's
    // array is checked because the dialog works on it through a pointer.
    EXPECT_EQ(thirdParties, TextList({"Durand", "Jean Martin"}));
    EXPECT_EQ(list->GetItemCount(), 2);
    for (const char* label : {"2023", "2024"}) {
        wxSQLite3Database db;
        // A separate read-only connection sees what was committed to the file, not what the
        // dialog's own connection may still hold open.
        db.Open(data.YearPath(label), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(QueryRows(db, "SELECT Tier FROM Tiers ORDER BY Tier"), TextList({"Durand", "Jean Martin"}));
        // No transaction is lost in the merge: all three rows remain, and the one that named
        // Dupont now names Durand, hence Durand twice.
        EXPECT_EQ(QueryRows(db, "SELECT Tier FROM Mouvements ORDER BY Ordinal"),
                  TextList({"Jean Martin", "Durand", "Durand"}))
            << label;
        // Prototypes behave differently from transactions. Dupont's would have become a second one
        // for Durand, and a single one is left, so three rows become two.
        EXPECT_EQ(QueryRows(db, "SELECT Tier FROM MouvementsType ORDER BY rowid"),
                  TextList({"Jean Martin", "Durand"}));
    }

    // A new third party with two lines of information.
    Type(dialog.NameField(), "cash$");
    // The field was emptied by the previous Modify; otherwise the typed text would have been added
    // after the old name.
    EXPECT_EQ(dialog.NameField()->GetValue(), "Cash$");
    dialog.InfoField()->SetValue("Loyer 50%\nAppt 2");
    ASSERT_TRUE(dialog.AddButton()->IsEnabled());
    Click(dialog.AddButton());
    // The line break is stored as typed. The list below shows the same information on one line,
    // with a space in its place.
    EXPECT_EQ(QueryRows(year, "SELECT InfoDivers FROM Tiers WHERE Tier = 'Cash$'"),
              TextList({"Loyer 50%\nAppt 2"}));
    const long cash = RowOf(list, "Cash$");
    // The new entry is placed in sorted order, not appended: "Cash$" comes before "Durand" and
    // "Jean Martin", so it is row 0.
    ASSERT_EQ(cash, 0);
    EXPECT_EQ(list->GetItemText(cash, 1), "Loyer 50% Appt 2");
    EXPECT_EQ(dialog.NameField()->GetValue(), "");
    SaveScreenshotIfAsked("third-parties-manager");

    Type(dialog.NameField(), "Cash$");
    // The duplicate is found when Add is clicked, not while the name is typed. After the message
    // the button is off.
    wxTEST_DIALOG(Click(dialog.AddButton()),
                  ExpectMessage(wxOK, "Third party already in the list", "Message"));
    EXPECT_FALSE(dialog.AddButton()->IsEnabled());
    dialog.NameField()->Clear();

    dialog.RightClickRow(RowOf(list, "Durand"));
    // Delete is on even for a name in use. Whether transactions use it is checked on the click,
    // and the refusal leaves the list as it was.
    ASSERT_TRUE(dialog.DeleteButton()->IsEnabled());
    wxTEST_DIALOG(
        Click(dialog.DeleteButton()),
        ExpectMessage(wxOK, "'Durand' cannot be removed since it is used in transactions", "Message"));
    EXPECT_EQ(thirdParties, TextList({"Cash$", "Durand", "Jean Martin"}));
    dialog.Destroy();
}

// Follows a rename through the tables that hold the name, then shows the two treatments of a name
// the program relies on: its settings can be changed, its name cannot.
TEST_F(ReferenceDialogs, InstrumentsRenameOrdinaryOnesAndKeepTheNamesTheProgramKnows) {
    year.ExecuteUpdate(
        "INSERT INTO Instruments (Instrument, Sens, Display, Checking, \"Checking Pro\", "
        "\"Life Insurance\", Savings, Stocks, Loan) VALUES ('Paypal', 'D', 'Y', 'Y', 'Y', 'N', 'N', "
        "'N', 'N')");
    // Movements, pending movements and a prototype all carry the same operation, so that a table
    // forgotten by the rename would show.
    for (const char* table : {"Mouvements", "MouvementsEnAttente"})
        DataFolderFixture::AddMovement(year, table, ++ordinal, "Compte", "2024-02-01", "Shop", "D");
    // AddMovement takes no operation name, so it is set afterwards. There is no WHERE clause: the
    // whole table gets it.
    year.ExecuteUpdate("UPDATE Mouvements SET Instrument = 'Paypal'");
    year.ExecuteUpdate("UPDATE MouvementsEnAttente SET Instrument = 'Paypal'");
    year.ExecuteUpdate("INSERT INTO MouvementsType (Tier, Instrument) VALUES ('Shop', 'Paypal')");
    wxArrayString english, translated;
    {
        // Both arrays take column 0, the English term, so each term translates to itself and the
        // expectations below can use English names. The inner block also closes the query before
        // the dialog starts to use the connection.
        wxSQLite3ResultSet rs = year.ExecuteQuery("SELECT en, fr FROM DBTerms");
        while (rs.NextRow()) {
            english.Add(rs.GetString(0));
            translated.Add(rs.GetString(0));
        }
    }
    Instruments dialog(nullptr, "Operations");
    dialog.DTX.YearDatabase = &year;
    dialog.DTX.TermsEnglish = &english;
    dialog.DTX.TermsTranslated = &translated;
    dialog.TransferDataToWindow();
    dialog.Show();

    ASSERT_TRUE(dialog.SelectEntry("Paypal"));
    // The boxes mirror the Y and N flags of the inserted row: 'Y' for Checking Pro, 'N' for Loan.
    EXPECT_TRUE(dialog.TypeBox("Checking Pro")->GetValue());
    EXPECT_FALSE(dialog.TypeBox("Loan")->GetValue());
    // SetValue on a text field sends a text event, unlike SetValue on the boxes further down, so
    // Modify follows without an event made by hand.
    dialog.NameField()->SetValue("PayPal Europe");
    ASSERT_TRUE(dialog.ModifyButton()->IsEnabled());
    wxTEST_DIALOG(Click(dialog.ModifyButton()), ExpectMessage(wxOK, "Data base updated", "Message"));
    EXPECT_TRUE(dialog.DTX.Refresh);
    // DISTINCT reduces each table to the names it holds. A single row with the new name proves
    // that none kept 'Paypal'.
    for (const char* table : {"Mouvements", "MouvementsEnAttente", "MouvementsType"})
        EXPECT_EQ(QueryRows(year, wxString("SELECT DISTINCT Instrument FROM ") + table),
                  TextList({"PayPal Europe"}));
    // The second argument asks for a case-sensitive search. The neighbours checked next show that
    // the renamed entry went to its sorted place, between N and R.
    const int at = dialog.List()->FindString("PayPal Europe", true);
    ASSERT_NE(at, wxNOT_FOUND);
    EXPECT_EQ(dialog.List()->GetString(at - 1), "No-cost shares withdrawal");
    EXPECT_EQ(dialog.List()->GetString(at + 1), "Reimbursement of advance");

    ASSERT_TRUE(dialog.SelectEntry("Direct debit"));
    // Setting a check box or a radio button from code sends no event, so the dialog would not
    // notice either change. One checkbox event, built by hand below, is enough for Modify to take
    // both into account.
    dialog.TypeBox("Loan")->SetValue(true);
    dialog.NoRadio()->SetValue(true);
    wxCommandEvent ticked(wxEVT_CHECKBOX, dialog.TypeBox("Loan")->GetId());
    ticked.SetEventObject(dialog.TypeBox("Loan"));
    dialog.TypeBox("Loan")->GetEventHandler()->ProcessEvent(ticked);
    ASSERT_TRUE(dialog.ModifyButton()->IsEnabled());
    Click(dialog.ModifyButton());
    // "Y|N" is Loan then Display: the ticked box and the No radio button were both stored. The
    // entry is one whose name is fixed, so its flags can be edited even though the rename that
    // follows is refused.
    EXPECT_EQ(QueryRows(year, "SELECT Loan, Display FROM Instruments WHERE Instrument = 'Direct debit'"),
              TextList({"Y|N"}));

    ASSERT_TRUE(dialog.SelectEntry("Direct debit"));
    dialog.NameField()->SetValue("Prelevement");
    wxTEST_DIALOG(
        Click(dialog.ModifyButton()),
        ExpectMessage(wxOK, "'Direct debit' is used by the program under this name: it cannot be renamed.",
                      "Message"));
    // Both names are counted together: a refused rename leaves one row, whereas a copy written
    // beside the original would give 2.
    EXPECT_EQ(
        QueryRows(year,
                  "SELECT COUNT(*) FROM Instruments WHERE Instrument IN ('Direct debit', 'Prelevement')"),
        TextList({"1"}));
    dialog.NameField()->Clear();
    ASSERT_TRUE(dialog.SelectEntry("Check"));
    SaveScreenshotIfAsked("instruments-editor");
    dialog.Destroy();
}

TEST_F(ReferenceDialogs, MembersAreNumberedFromTheirFeesUnderTheFrenchCatalogAndExported) {
    // Must come before the dialog is made, since its headings are translated as they are created.
    // It also decides the category that counts as a fee, '0 Cotisation' here.
    UseFrenchCatalog();
    wxSQLite3Database fiscal;
    data.MakeYear("2023-2024");
    const wxString path = data.YearPath("2023-2024");
    fiscal.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    // Three starting states: A has a card from an earlier year, B has '0', which is no card, and C
    // has a card of this year without any fee to justify it.
    fiscal.ExecuteUpdate(
        "INSERT INTO Tiers (Tier, NCarte) VALUES ('A', '2022-015'), ('B', '0'), ('C', '2023-004')");
    // Numbers follow the date of the first fee. B pays on 10 September and gets 001, A pays on 1
    // October and gets 002, and B's second payment in November gives no further number, hence two
    // rows for three fees.
    const std::pair<const char*, const char*> fees[] = {
        {"B", "2023-09-10"}, {"A", "2023-10-01"}, {"B", "2023-11-05"}};
    for (const auto& [tier, date] : fees) {
        DataFolderFixture::AddMovement(fiscal, "Mouvements", ++ordinal, "Club", date, tier, "C");
    }
    fiscal.ExecuteUpdate("UPDATE Mouvements SET Categorie = '0 Cotisation'");

    Membership dialog(nullptr, "Membership");
    const wxString folder = ShowMembership(dialog, fiscal);
    wxGrid* grid = dialog.Grid();
    ASSERT_EQ(grid->GetNumberRows(), 2);
    EXPECT_EQ(grid->GetCellValue(0, 0), "B");
    EXPECT_EQ(grid->GetCellValue(0, 1), "001");
    EXPECT_EQ(grid->GetCellValue(1, 0), "A");
    EXPECT_EQ(grid->GetCellValue(1, 1), "002");
    EXPECT_EQ(grid->GetColLabelValue(1), wxString::FromUTF8("N° de carte"));
    // The file stores the year with the number, "2023-001", where the grid shows "001". A's card
    // of 2022 is replaced. C's 004 is untouched and does not push the numbering up, which still
    // starts at 001.
    EXPECT_EQ(QueryRows(fiscal, "SELECT Tier, NCarte FROM Tiers ORDER BY Tier"),
              TextList({"A|2023-002", "B|2023-001", "C|2023-004"}));
    SaveScreenshotIfAsked("member-list");

    // The members only: C keeps the card of a payment since deleted, but is no member this year.
    dialog.SortByColumn(0);
    ASSERT_EQ(grid->GetNumberRows(), 2);
    EXPECT_EQ(grid->GetCellValue(0, 0), "A");
    EXPECT_EQ(grid->GetCellValue(1, 0), "B");
    dialog.SortByColumn(2);
    EXPECT_EQ(grid->GetCellValue(0, 0), "A");
    EXPECT_FALSE(dialog.EmptyListHint()->IsShown());

    wxString told;
    // ShowMembership has already shown the dialog without a modal loop; it is hidden first so that
    // RunModal can show it afresh.
    dialog.Hide();
    const int result = RunModal(dialog, [&] {
        // The export names its file itself, so the text of the message is kept and compared once
        // the file has been found in the folder.
        wxTEST_DIALOG(Click(dialog.FindWindow(Membership::ID_EXCEL)), ExpectMessage(wxOK).Capture(&told));
    });
    EXPECT_EQ(result, wxID_OK);
    wxArrayString written;
    wxDir::GetAllFiles(folder, &written, "*.csv");
    ASSERT_EQ(written.size(), 1u);
    // The name goes on after this prefix with a part that changes from run to run, so the start
    // alone is compared.
    EXPECT_TRUE(
        wxFileName(written[0]).GetName().StartsWith(wxString::FromUTF8("Adhérents  Document produit le ")))
        << wxFileName(written[0]).GetName();
    EXPECT_NE(told.Find(wxFileName(written[0]).GetFullName()), wxNOT_FOUND);
    wxString text;
    wxFFile(written[0]).ReadAll(&text);
    // The closing semicolon is part of the search, so a longer value such as "0021" would not
    // match.
    EXPECT_NE(text.Find("A;002;"), wxNOT_FOUND);
    EXPECT_NE(text.Find("B;001;"), wxNOT_FOUND);
    dialog.Destroy();
}

// An association's year recorded as the transaction dialog records it: fee payers, and new third
// parties whose first transaction is no fee (the bank, the city hall's grant, the insurer). Members
// lists the payers, numbered in the order of their first fees, and the same rows after a click on
// either heading; the export writes those rows.
TEST_F(ReferenceDialogs, MembersAreTheFeePayersInEveryOrderAndInTheExport) {
    data.MakeYear("2023-2024");
    wxSQLite3Database club;
    club.Open(data.YearPath("2023-2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    DataFolderFixture::AddCashAccount(club, "Club", "Checking Pro", 0);
    // An association year runs across two calendar years, here September 2023 to August 2024. All
    // the entries below fall in its first months.
    EntryContext context;
    context.account = "Club";
    context.accountType = "Checking Pro";
    context.associationYear = true;
    context.firstYear = 2023;
    context.firstMonth = 9;
    context.lastYear = 2024;
    context.lastMonth = 8;
    // The category is a wxString because the fee's name is obtained at run time; the other fields
    // are literals.
    struct Entry {
        const char* date;
        const char* thirdParty;
        const char* instrument;
        wxString category;
    };
    // Asked from the program rather than written out, so that the recorded fees carry the very
    // name Members counts in the current language.
    const wxString fee = MembershipFeeCategory();
    // Payers and others are mixed on purpose. Banque Azur comes first by date, so if any third
    // party were numbered, Bernard would not get 001. Bernard also pays twice, and Zoe after him
    // must still get 003, not 004.
    const Entry entries[] = {
        {"2023-09-04", "Banque Azur", "Check", "Bank charges"}, {"2023-09-10", "Bernard", "Cash deposit", fee},
        {"2023-09-15", "Mairie", "Cash deposit", "Grants"},     {"2023-10-01", "Alice", "Cash deposit", fee},
        {"2023-10-20", "Assureur", "Check", "Insurance"},       {"2023-11-05", "Bernard", "Cash deposit", fee},
        {"2023-11-10", "Zoe", "Cash deposit", fee},
    };
    for (const Entry& e : entries) {
        // A new input for each entry, so the card number set for a fee does not stay on the next
        // entry, which may be no fee.
        EntryInput in;
        in.dateOperation = e.date;
        in.thirdParty = e.thirdParty;
        in.amountText = "25,00";
        in.instrument = e.instrument;
        in.category = e.category;
        // A fee carries the card the dialog proposes, as the user leaves it.
        if (e.category == fee) in.cardNumber = ProposedMemberCardNumber(club, e.thirdParty, 2023);
        // Each entry is committed before the next one is prepared, because the card proposed for a
        // payer depends on the cards already stored: Bernard 001, Alice 002, Bernard 001 again,
        // Zoe 003.
        WriteTransaction recording(club);
        ASSERT_EQ(RecordNew(club, general, context, in, std::nullopt, {}).status, RecordOutcome::Status::Recorded);
        recording.Commit();
    }
    // The second fee kept Bernard's card; the others hold none.
    EXPECT_EQ(QueryRows(club, "SELECT Tier, NCarte FROM Tiers ORDER BY Tier"),
              TextList({"Alice|2023-002", "Assureur|", "Banque Azur|", "Bernard|2023-001", "Mairie|", "Zoe|2023-003"}));

    Membership dialog(nullptr, "Membership");
    const wxString folder = ShowMembership(dialog, club);
    wxGrid* grid = dialog.Grid();
    // Reads the grid anew at each call, as "name|card" rows from top to bottom, so the same lambda
    // serves before and after each sort.
    const auto shown = [grid] {
        wxArrayString rows;
        for (int row = 0; row < grid->GetNumberRows(); ++row)
            rows.Add(grid->GetCellValue(row, 0) + "|" + grid->GetCellValue(row, 1));
        return rows;
    };
    const auto clickHeading = [grid](int column) {
        // A click on a heading has no row, hence -1. The event goes through the grid's handler, so
        // it takes the same path as a real click, unlike the direct SortByColumn calls of the
        // previous test.
        wxGridEvent click(grid->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, grid, -1, column);
        grid->GetEventHandler()->ProcessEvent(click);
    };
    EXPECT_EQ(shown(), TextList({"Bernard|001", "Alice|002", "Zoe|003"}));
    // Name order and card order differ in the first two rows, since Alice paid after Bernard. Each
    // click therefore has a visible effect, and a heading that did nothing would fail.
    clickHeading(0);
    EXPECT_EQ(shown(), TextList({"Alice|002", "Bernard|001", "Zoe|003"}));
    clickHeading(1);
    EXPECT_EQ(shown(), TextList({"Bernard|001", "Alice|002", "Zoe|003"}));
    SaveScreenshotIfAsked("members-by-card");

    // Shown as the command shows it: the numbering runs again, then a heading is clicked.
    dialog.Hide();
    wxArrayString exported;
    RunModal(dialog, [&] {
        clickHeading(0);
        // Taken after the sort and before the export, because the click on the export button ends
        // the dialog. The file is then compared with the rows as they stood at that moment.
        exported = shown();
        wxTEST_DIALOG(Click(dialog.FindWindow(Membership::ID_EXCEL)), ExpectMessage(wxOK));
    });
    EXPECT_EQ(exported, TextList({"Alice|002", "Bernard|001", "Zoe|003"}));
    wxArrayString written;
    wxDir::GetAllFiles(folder, &written, "*.csv");
    ASSERT_EQ(written.size(), 1u);
    wxString text;
    wxFFile(written[0]).ReadAll(&text);
    // Line ends may be written as "\r\n"; without the "\r" the split gives the same lines on each
    // platform.
    text.Replace("\r", "");
    // Trim removes the final line break, which would otherwise add an empty sixth element to the
    // split.
    wxArrayString lines = wxSplit(text.Trim(), '\n');
    ASSERT_EQ(lines.size(), 5u) << text; // the title, the headings, the three members
    lines.RemoveAt(0, 2);
    EXPECT_EQ(lines, TextList({"Alice;002;    ;", "Bernard;001;    ;", "Zoe;003;    ;"}));
    dialog.Destroy();
}

// Nobody paid under the category Members counts (a fee typed under another language's name):
// the empty list says which category it counts.
TEST_F(ReferenceDialogs, AnEmptyMembersListSaysWhichCategoryItCounts) {
    data.MakeYear("2023-2024");
    wxSQLite3Database club;
    club.Open(data.YearPath("2023-2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    DataFolderFixture::AddMovement(club, "Mouvements", 1, "Club", "2023-09-10", "Bernard", "C");
    // No French catalogue is installed in this test, so the category counted is 'Membership Fee'.
    // Bernard's credit is within the year but under another name, and he is not listed.
    club.ExecuteUpdate("UPDATE Mouvements SET Categorie = '0 cotisation'");
    Membership dialog(nullptr, "Membership");
    ShowMembership(dialog, club);
    EXPECT_EQ(dialog.Grid()->GetNumberRows(), 0);
    ASSERT_TRUE(dialog.EmptyListHint()->IsShown());
    EXPECT_EQ(dialog.EmptyListHint()->GetLabel(),
              "No member: the members are the third parties with a credit in the category 'Membership Fee' "
              "this year.");
    // Lets the waiting events run, so that sizes are settled before the layout is measured. The
    // hint is a long sentence and has to fit in the dialog.
    PumpPending();
    for (const wxString& problem : LayoutProblems(&dialog, wxDisplay(0u).GetClientArea()))
        ADD_FAILURE() << problem.utf8_string();
    SaveScreenshotIfAsked("members-empty");
    dialog.Destroy();
}

TEST_F(ReferenceDialogs, BanksAreAddedMergedRenamedAndColoured) {
    // FromUTF8 keeps the accented letter whatever the locale, and the doubled quote is SQL's way
    // of writing the single one in O'Neil. The names cover both cases for the statements the
    // dialog runs.
    year.ExecuteUpdate(
        wxString::FromUTF8("INSERT INTO Banks (Name) VALUES ('BNP'), ('Crédit Agricole'), ('O''Neil Bank')"));
    year.ExecuteUpdate(
        wxString::FromUTF8("INSERT INTO MouvementsType (Tier, Banque) VALUES ('EDF', 'Crédit Agricole')"));
    wxArrayString banks;
    Bank dialog(nullptr, "Banks", wxSize(400, 300));
    dialog.DTX.YearDatabase = &year;
    dialog.DTX.Banks = &banks;
    dialog.TransferDataToWindow();
    dialog.Show();
    ReferenceList* list = dialog.List();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->RowColour(0), wxColour(239, 210, 247));
    EXPECT_EQ(list->RowColour(1), wxColour(182, 205, 255));

    Type(dialog.NameField(), "BNP");
    wxTEST_DIALOG(Click(dialog.AddButton()), ExpectMessage(wxOK, "Bank already in the list", "Message"));
    dialog.NameField()->Clear();
    // "Bnp" differs from "BNP" by its case alone and is accepted as a new bank: duplicates are
    // looked for with case taken into account. Four banks result.
    Type(dialog.NameField(), "bnp");
    EXPECT_EQ(dialog.NameField()->GetValue(), "Bnp");
    Click(dialog.AddButton());
    EXPECT_EQ(banks, TextList({"BNP", "Bnp", "Crédit Agricole", "O'Neil Bank"}));

    dialog.RightClickRow(RowOf(list, wxString::FromUTF8("Crédit Agricole")));
    // Renaming onto an existing bank merges the two, as for third parties, so the list goes from
    // four rows to three.
    dialog.NameField()->SetValue("BNP");
    ASSERT_TRUE(dialog.ModifyButton()->IsEnabled());
    Click(dialog.ModifyButton());
    // The position right-clicked last is remembered: the first right-click there unselects.
    dialog.RightClickRow(RowOf(list, "O'Neil Bank"));
    // Before the merge the rows were BNP, Bnp, Crédit Agricole, O'Neil Bank, and the right-click
    // was on row 2. With Crédit Agricole gone, O'Neil Bank has moved up to row 2, the remembered
    // position, so this click counts as a second one on the same row.
    EXPECT_EQ(dialog.NameField()->GetValue(), "");
    dialog.RightClickRow(RowOf(list, "O'Neil Bank"));
    EXPECT_EQ(dialog.NameField()->GetValue(), "O'Neil Bank");
    dialog.NameField()->SetValue("O'Neil Banque");
    Click(dialog.ModifyButton());
    EXPECT_EQ(banks, TextList({"BNP", "Bnp", "O'Neil Banque"}));
    EXPECT_EQ(QueryRows(year, "SELECT Name FROM Banks ORDER BY Name"), banks);
    EXPECT_EQ(list->GetItemCount(), 3);
    // The prototype that named Crédit Agricole followed the merge to BNP.
    EXPECT_EQ(QueryRows(year, "SELECT Banque FROM MouvementsType"), TextList({"BNP"}));
    EXPECT_FALSE(dialog.ModifyButton()->IsEnabled());
    EXPECT_FALSE(dialog.DeleteButton()->IsEnabled());
    dialog.Destroy();
}

TEST_F(ReferenceDialogs, TheShortlistLosesAnEntryAndIsRegenerated) {
    for (int i = 0; i < 12; ++i) {
        DataFolderFixture::AddMovement(year, "Mouvements", ++ordinal, "Compte", "2024-02-01", "Boulangerie",
                                       "D");
        DataFolderFixture::AddMovement(year, "Mouvements", ++ordinal, "Compte", "2024-02-01", "Garage", "D");
    }
    wxArrayString shortlist;
    // The shortlist has to exist before the dialog opens, since the dialog shows the caller's
    // array. The month and year given here are the same as those in DTX, which the regeneration
    // uses later.
    RebuildMostUsedTiers(year, general, data.YearPath("2024"), shortlist, 2, 2024);
    MostFrequentThirdParties dialog(nullptr, "Most frequent third parties", wxDefaultPosition,
                                    wxSize(280, 300));
    dialog.DTX.YearDatabase = &year;
    dialog.DTX.GeneralDatabase = &general;
    dialog.DTX.YearFile = data.YearPath("2024");
    dialog.DTX.Month = 2;
    dialog.DTX.Year = 2024;
    dialog.DTX.Shortlist = &shortlist;
    dialog.TransferDataToWindow();
    ASSERT_EQ(dialog.List()->GetCount(), 2u);
    EXPECT_FALSE(dialog.DeleteButton()->IsEnabled());
    // SetSelection sends no event, so the list box event is made by hand, with the index a real
    // choice would carry. Without it Delete would stay off.
    dialog.List()->SetSelection(1);
    wxCommandEvent chosen(wxEVT_LISTBOX, MostFrequentThirdParties::ID_LIST);
    chosen.SetInt(1);
    dialog.List()->GetEventHandler()->ProcessEvent(chosen);
    ASSERT_TRUE(dialog.DeleteButton()->IsEnabled());
    Click(dialog.DeleteButton());
    // Index 1 was Garage. It disappears from the shared array, from the table and from the list
    // box, and Delete goes off with the selection.
    EXPECT_EQ(shortlist, TextList({"Boulangerie"}));
    EXPECT_EQ(QueryRows(year, "SELECT Tier FROM MostUsedTiers"), TextList({"Boulangerie"}));
    EXPECT_EQ(dialog.List()->GetCount(), 1u);
    EXPECT_FALSE(dialog.DeleteButton()->IsEnabled());

    wxTEST_DIALOG(Click(dialog.FindWindow(MostFrequentThirdParties::ID_REGENERATE)),
                  ExpectMessage(wxOK, "The list of most used third party was regenerated", "Message"));
    // Garage comes back because the deletion touched the shortlist alone: its twelve transactions
    // are still in the year, and the list is rebuilt from them.
    EXPECT_EQ(shortlist, TextList({"Boulangerie", "Garage"}));
    EXPECT_EQ(dialog.List()->GetCount(), 2u);
}

TEST_F(ReferenceDialogs, SimilarNamesAreTakenAllSelectedOrNoneAndManyScroll) {
    struct Case {
        int button;
        int result;
        const char* taken;
    };
    // All takes the three names whatever is ticked, Selected takes the one preselected box, and
    // Cancel takes nothing. The '&' matters: in a control's label it marks a shortcut key, and the
    // name has to come back with it intact.
    for (const Case& c : {Case{SimilarThirdParties::ID_ALL, wxID_OK, "Dupont|Dupont & Fils|Dupontel"},
                          Case{SimilarThirdParties::ID_SELECTED, wxID_OK, "Dupont & Fils"},
                          Case{SimilarThirdParties::ID_CANCEL, wxID_CANCEL, ""}}) {
        // The array goes in as the candidates and comes out as the names taken, so each case needs
        // a new one.
        wxArrayString names = TextList({"Dupont", "Dupont & Fils", "Dupontel"});
        SimilarThirdParties dialog(nullptr, "Similar Third Parties", wxDefaultPosition, wxSize(400, 300));
        dialog.Names = &names;
        dialog.Preselected = 1;
        const int result = RunModal(dialog, [&] {
            ASSERT_EQ(dialog.Boxes().size(), 3u);
            EXPECT_TRUE(dialog.Boxes()[1]->GetValue());
            EXPECT_FALSE(dialog.Boxes()[0]->GetValue());
            Click(dialog.FindWindow(c.button));
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(wxJoin(names, '|'), c.taken);
    }

    // None ticked: Selected ends with OK and takes nothing.
    wxArrayString names;
    for (int i = 0; i < 200; ++i)
        names.Add(wxString::Format("Martin %03d", i));
    SimilarThirdParties dialog(nullptr, "Similar Third Parties", wxDefaultPosition, wxSize(400, 300));
    dialog.Names = &names;
    // An index below zero ticks no box, where 1 above ticked the second.
    dialog.Preselected = -1;
    const int result = RunModal(dialog, [&] {
        // The boxes scroll inside their area; the buttons stay on the screen.
        wxWindow* selected = dialog.FindWindow(SimilarThirdParties::ID_SELECTED);
        // A virtual height larger than the visible one means that the area scrolls: 200 boxes
        // cannot fit in a dialog 300 pixels high.
        EXPECT_LT(dialog.BoxArea()->GetClientSize().y, dialog.BoxArea()->GetVirtualSize().y);
        EXPECT_LE(selected->GetScreenRect().GetBottom(), 1080);
        Click(selected);
    });
    EXPECT_EQ(result, wxID_OK);
    // Empty as after Cancel, but the result is wxID_OK: a caller has to look at both to tell the
    // two apart.
    EXPECT_TRUE(names.empty());
}

// Checks, without showing it, that a command opened the dialog with the frame's connections and
// lists, as its opener fills them.
template <class Dialog> class ExpectOpened : public wxExpectModalBase<Dialog, ExpectOpened<Dialog>> {
public:
    ExpectOpened(const wxString& title, std::function<void(Dialog*)> check)
        : m_title(title), m_check(check) {}

protected:
    // Called in place of showing the dialog. The value returned becomes the result of ShowModal,
    // so the code that opened the dialog goes on as if the user had pressed OK.
    int OnInvoked(Dialog* dlg) const override {
        EXPECT_EQ(dlg->GetTitle(), m_title);
        m_check(dlg);
        return wxID_OK;
    }

private:
    wxString m_title;
    std::function<void(Dialog*)> m_check;
};

TEST_F(ReferenceDialogs, TheManagementAndAssociationCommandsOpenTheirDialogs) {
    // The frame opens its own connections to the same two files, so the fixture's are closed
    // first.
    year.Close();
    general.Close();
    // The weak reference becomes null by itself when the frame is deleted, which the end of the
    // test relies on.
    wxWeakRef<Accounts> frame(new Accounts(wxString(), wxSize(800, 500)));
    // Stopped so that its handler does not run in the middle of the test and change the state set
    // by hand below.
    frame->StartupTimer.Stop();
    frame->YearDatabase->Open(data.YearPath("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    frame->GeneralDatabase->Open(data.GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    frame->OpenYearFile = data.YearPath("2024");
    frame->YearLabel = "2024";
    // Sends the menu command to the frame as a menu choice would, so the link between the id and
    // its handler is tested too.
    auto run = [&](int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        frame->ProcessWindowEvent(command);
    };
    wxSQLite3Database* yearDb = frame->YearDatabase.get();
    wxTEST_DIALOG(run(frameid::ThirdParties),
                  ExpectOpened<GestionTiers>("Third parties", [&](GestionTiers* d) {
                      EXPECT_EQ(d->DTX.YearDatabase, yearDb);
                      // Addresses are compared, not contents: the dialog must work on the frame's
                      // own list, or its changes would stay in a copy and the rest of the program
                      // would not see them.
                      EXPECT_EQ(d->DTX.ThirdParties,
                                &frame->SharedLists.thirdParties.Of(*frame->YearDatabase));
                      EXPECT_EQ(d->DTX.DatabaseFileList, &frame->General.databaseFileList);
                      EXPECT_EQ(d->DTX.YearFile, data.YearPath("2024"));
                  }));
    wxTEST_DIALOG(run(frameid::MostFrequentThirdParties),
                  ExpectOpened<MostFrequentThirdParties>(
                      "Most frequent third parties", [&](MostFrequentThirdParties* d) {
                          EXPECT_EQ(d->DTX.Shortlist, &frame->SharedLists.mostUsedThirdParties);
                      }));
    wxTEST_DIALOG(run(frameid::Instruments), ExpectOpened<Instruments>("Operations", [&](Instruments* d) {
                      EXPECT_EQ(d->DTX.TermsEnglish, &frame->SharedLists.termsEnglish);
                  }));
    wxTEST_DIALOG(run(frameid::Banks), ExpectOpened<Bank>("Banks", [&](Bank* d) {
                      EXPECT_EQ(d->DTX.Banks, &frame->SharedLists.banks);
                  }));
    wxTEST_DIALOG(run(frameid::Members), ExpectOpened<Membership>("Membership", [&](Membership* d) {
                      EXPECT_EQ(d->DTX.YearText, "2024");
                      EXPECT_EQ(d->DTX.YearDatabase, yearDb);
                  }));
    // A top-level window is not deleted at once by Destroy, only queued for deletion. Events are
    // therefore pumped until the weak reference turns null.
    frame->Destroy();
    EXPECT_TRUE(PumpUntil([&] { return !frame; })) << "the frame was not deleted";
}

} // namespace
