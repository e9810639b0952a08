#include "exchange/gui/Interro.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"
#include "tests/support/gui/MessageExpectation.h"
#include "reference/gui/SimilarThirdParties.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/WxTesting.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/ffile.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

namespace {

MovementRow Row(long long ordinal, const wxString& date, const wxString& tier, long long cents,
                const wxString& mark, const wxString& note = wxString()) {
    MovementRow row = Movement(ordinal, "Checking", date, cents, "D", note);
    row.tier = tier;
    row.rapprochement = mark;
    return row;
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

    template <class T> T* Get(Interro& dlg, int id) { return dynamic_cast<T*>(dlg.FindWindow(id)); }
    std::vector<wxString> Column(Interro& dlg, int column) {
        std::vector<wxString> cells;
        for (long i = 0; i < dlg.Results()->Count(); ++i)
            cells.push_back(dlg.Results()->Cell(i, column));
        return cells;
    }
};

TEST_F(InterroTest, QueriesSortsAndExportsWhatTheUserChose) {
    Interro dlg(nullptr, data);
    EXPECT_FALSE(dlg.RunQuery()); // nothing runs before the lists are loaded
    dlg.SetUpLists();
    EXPECT_EQ(dlg.ThirdPartyNames(), (std::vector<wxString>{"Bakery", "Garage"}));

    // Bakery, reconciled, in March of the open year.
    auto* tiers = Get<wxCheckListBox>(dlg, Interro::ID_THIRD_PARTIES);
    tiers->Check(0);
    Get<wxRadioButton>(dlg, Interro::ID_REC_YES)->SetValue(true);
    Get<wxChoice>(dlg, Interro::ID_PERIOD_LIST)->SetSelection(3); // All, January, February, March
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0), (std::vector<wxString>{
                                  "20231",
                                  "",
                              }));
    EXPECT_EQ(Column(dlg, 1)[1], "Totals");

    // All years, every mark: rows of both files in date order, one "Totals" line.
    tiers->Check(0, false);
    Get<wxRadioButton>(dlg, Interro::ID_REC_ALL)->SetValue(true);
    Get<wxRadioButton>(dlg, Interro::ID_ALL_YEARS)->SetValue(true);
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
    PumpEvents(300);
    SaveScreenshotIfAsked("Interro");
    dlg.Hide();

    // An amount that is not one runs nothing.
    Get<wxTextCtrl>(dlg, Interro::ID_AMOUNT)->ChangeValue("1' OR '1'='1");
    wxTEST_DIALOG(EXPECT_FALSE(dlg.RunQuery()), ExpectMessage(wxOK, "", "Message"));
    EXPECT_EQ(dlg.Results()->Count(), 7);

    wxString shown;
    wxTEST_DIALOG(EXPECT_TRUE(dlg.ExportTo(temp.Path("report"))),
                  ExpectMessage(wxOK, "", "Message").Capture(&shown));
    EXPECT_EQ(shown, "Fichier Excel cree : '" + temp.Path("report.XLS") + "'");
    wxFFile in(temp.Path("report.XLS"), "rb");
    wxString content;
    ASSERT_TRUE(in.ReadAll(&content, wxConvUTF8));
    EXPECT_TRUE(
        content.StartsWith("Ordinal;Transaction date;Accounting date;Account;Operation;Third party;Debit;"
                           "Credit;Rec;Category;Note\r\n"));
    EXPECT_NE(content.Find("\"tyres; winter\""), wxNOT_FOUND);
    EXPECT_TRUE(content.EndsWith(";Totals;;;Transactions: 6;;256,00;;;;\r\n")) << content.utf8_string();
}

TEST_F(InterroTest, ALaterFromDateThanToSwapsAndTheRangeReadsBothYears) {
    Interro dlg(nullptr, data);
    dlg.SetUpLists();
    dlg.AcceptStartDate("2023-03-05");
    dlg.AcceptEndDate("2022-03-10");
    EXPECT_EQ(Get<wxTextCtrl>(dlg, Interro::ID_FROM_TEXT)->GetValue(), "10-03-2022");
    EXPECT_EQ(Get<wxTextCtrl>(dlg, Interro::ID_TO_TEXT)->GetValue(), "05-03-2023");
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0), (std::vector<wxString>{"20222", "20231", "20233", ""}));
}

TEST_F(InterroTest, GroupsSimilarNamesAndTheAccountsInstruments) {
    {
        wxSQLite3Database db;
        db.Open(data.yearFile);
        AddAccount(db, "Checking", "Checking", 0);
        db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Bakery Central')");
        db.ExecuteUpdate("INSERT INTO CompositeTiers (CompositeTier) VALUES ('Cars'), ('Cars:Garage')");
    }
    data.englishTerms = wxArrayString(1, wxString("Check"));
    data.translatedTerms = wxArrayString(1, wxString::FromUTF8("Chèque"));
    Interro dlg(nullptr, data);
    dlg.SetUpLists();
    auto tick = [&dlg](wxCheckListBox* list, const wxString& name) {
        const int at = list->FindString(name, true);
        list->Check(at);
        wxCommandEvent event(wxEVT_CHECKLISTBOX, list->GetId());
        event.SetInt(at);
        list->GetEventHandler()->ProcessEvent(event);
    };

    // A group of third parties stands for its members.
    ASSERT_EQ(dlg.Groups(Interro::ThirdPartyGroups).size(), 1u);
    TickCheckBox(Get<wxCheckBox>(dlg, Interro::ID_TIER_GROUPED), true);
    Get<wxChoice>(dlg, Interro::ID_TIER_GROUP)->SetSelection(0);
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 0), (std::vector<wxString>{"20232", ""}));
    TickCheckBox(Get<wxCheckBox>(dlg, Interro::ID_TIER_GROUPED), false);

    // Ticking Bakery offers Bakery Central beside it, Bakery ticked; Cancel unticks it.
    auto* tiers = Get<wxCheckListBox>(dlg, Interro::ID_THIRD_PARTIES);
    wxTEST_DIALOG(tick(tiers, "Bakery"), ExpectScripted<SimilarThirdParties>([](SimilarThirdParties* d) {
                      EXPECT_EQ(d->Boxes().size(), 2u);
                      EXPECT_TRUE(!d->Boxes().empty() && d->Boxes()[0]->GetValue());
                      return wxID_CANCEL;
                  }));
    EXPECT_FALSE(tiers->IsChecked(tiers->FindString("Bakery")));
    // A name without a similar one opens nothing; the names the picker keeps are ticked.
    tick(tiers, "Garage");
    EXPECT_TRUE(tiers->IsChecked(tiers->FindString("Garage")));
    dlg.SetSimilarNames([](const wxString&) { return std::vector<wxString>{"Bakery", "Bakery Central"}; });
    tick(tiers, "Bakery");
    EXPECT_TRUE(tiers->IsChecked(tiers->FindString("Bakery Central")));

    // The account's type narrows the instruments, shown in the user's language, queried as stored.
    auto* account = Get<wxChoice>(dlg, Interro::ID_ACCOUNT);
    account->SetSelection(account->FindString("Checking"));
    wxCommandEvent chosen(wxEVT_CHOICE, Interro::ID_ACCOUNT);
    account->GetEventHandler()->ProcessEvent(chosen);
    auto* instrument = Get<wxChoice>(dlg, Interro::ID_INSTRUMENT);
    EXPECT_EQ(instrument->FindString("Buy"), wxNOT_FOUND);
    const int check = instrument->FindString(wxString::FromUTF8("Chèque"));
    ASSERT_NE(check, wxNOT_FOUND);
    instrument->SetSelection(check);
    for (const char* name : {"Bakery", "Bakery Central", "Garage"})
        tiers->Check(tiers->FindString(name), false);
    ASSERT_TRUE(dlg.RunQuery());
    EXPECT_EQ(Column(dlg, 4).front(), "Check");
    EXPECT_EQ(dlg.Results()->Count(), 4); // the three rows of 2023 and the totals
}

} // namespace
