// The transaction dialog as a user opens it: the program started on a book, on the smallest screen
// it accepts, "New transaction" clicked through the display server. Every control follows the
// General size, the category tree's labels included, and the instrument field shows each label an
// account type may put in it whole, in English as in French.
#include "entry/gui/MouvementCC.h"

#include "common/gui/ScreenMetrics.h"
#include "common/gui/TransactionList.h"
#include "mainframe/gui/Accounts.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/DataFolderFrame.h"
#include "tests/support/gui/LayoutCheck.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ServerInput.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WhenShown.h"

#include <functional>
#include <optional>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/treectrl.h>
#include <wx/wxsqlite3.h>

namespace {

struct Language {
    const char* code; // "en" or "fr"
    const char* locale;
    const char* folder; // the program's own data folder name in that language
    bool French() const { return code == std::string("fr"); }
};
const Language kLanguages[] = {{"en", "C", "Quendrix"}, {"fr", "fr_FR.UTF-8", "QuendrixFR"}};

// Main categories and a sub-category whose names run long, as a household names them.
const char* const kLongCategories[] = {"Alimentation", "Alimentation:Épicerie fine et boulangerie",
                                       "Habitation et responsabilité civile", "Salaire et primes exceptionnelles"};

struct AccountOfType {
    const char* name;
    const char* type;
};
// Every type of account the transaction dialog is opened on.
const AccountOfType kEveryCashType[] = {{"Compte courant", "Checking"},
                                        {"Atelier", "Checking Pro"},
                                        {"Livret A", "Savings"},
                                        {"Assurance-vie", "Life Insurance"},
                                        {"Prêt maison", "Loan"}};

class TransactionDialogOnTheSmallestScreen : public DataFolderFrameTest {
protected:
    void SetUp() override {
        DataFolderFrameTest::SetUp();
        SetWorkAreaOverride(wxSize(1024, 600));
    }
    void TearDown() override {
        DataFolderFrameTest::TearDown();
        SetWorkAreaOverride(wxSize());
    }

    wxString Folder(const Language& language) const {
        return drives.Drive('D') + "/" + language.folder + "/";
    }

    // A book made in the language (its stored terms translated as the program translates them),
    // an account of every type with a row each, and long category names.
    void MakeBook(const Language& language) {
        {
            std::optional<FrenchCatalogScope> catalog;
            if (language.French()) catalog.emplace();
            MakeReadyBase(Folder(language), language.folder, "2024");
        }
        wxSQLite3Database year;
        year.Open(Folder(language) + language.folder + "2024.db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        long ordinal = 1;
        int rank = 1;
        for (const AccountOfType& account : kEveryCashType) {
            const wxString name = wxString::FromUTF8(account.name);
            if (name != "Compte courant") {
                DataFolderFixture::AddCashAccount(year, name, account.type, rank++);
                DataFolderFixture::AddMovement(year, "Mouvements", ++ordinal, name, "2024-03-04", "Boulangerie",
                                               "D");
            }
        }
        wxSQLite3Statement category = year.PrepareStatement("INSERT INTO Categories (Categorie) VALUES (?)");
        for (const char* name : kLongCategories) {
            category.Bind(1, wxString::FromUTF8(name));
            category.ExecuteUpdate();
            category.Reset();
        }
    }

    // The two font sizes stored as the font buttons store them.
    void StoreSizes(const Language& language, int generalSize, int transactionsSize) {
        wxSQLite3Database general;
        general.Open(Folder(language) + language.folder + ".db", wxEmptyString, WXSQLITE_OPEN_READWRITE);
        wxSQLite3Statement sizes =
            general.PrepareStatement("UPDATE Preferences SET ApplicationFontSize = ?, ListControlFontSize = ?");
        sizes.Bind(1, generalSize);
        sizes.Bind(2, transactionsSize);
        sizes.ExecuteUpdate();
    }

    // The program started in the language, as a user starts it, its first statement shown.
    Accounts* Start(const Language& language) {
        setenv("LC_ALL", language.locale, 1);
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
        Accounts* f = StartFrame();
        EXPECT_TRUE(PumpUntil([f] { return f->StatementList && IsMapped(f->StatementList); }));
        return f;
    }

    // "New transaction" clicked with the pointer; `look` runs on the dialog once it is drawn and
    // set up, then Abandon ends it.
    static void WithNewTransaction(Accounts* f, const std::function<void(MouvementCC&)>& look) {
        bool looked = false;
        WhenShown<MouvementCC> entry([&](MouvementCC& d) {
            ASSERT_TRUE(PumpUntil([&d] { return d.SetUpDone() && IsMapped(&d); }));
            PumpPending();
            look(d);
            looked = true;
            ClickButton(d.AbandonButton);
        });
        ASSERT_TRUE(PumpPending());
        const wxRect button = f->NewTransactionButton->GetScreenRect();
        const wxPoint middle = button.GetPosition() + button.GetSize() / 2;
        ASSERT_TRUE(MovePointerTo(middle));
        ASSERT_TRUE(ClickThroughServer(middle));
        EXPECT_TRUE(PumpUntil([&] { return looked && !TransactionDialogUp(); }))
            << "the click on New transaction showed no transaction dialog";
    }

    static bool TransactionDialogUp() {
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<MouvementCC*>(window)) return true;
        return false;
    }
};

// Every item of the tree, its sub-items opened, depth first.
std::vector<wxTreeItemId> EveryItem(wxTreeCtrl* tree) {
    std::vector<wxTreeItemId> items;
    std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& parent) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId it = tree->GetFirstChild(parent, cookie); it.IsOk(); it = tree->GetNextChild(parent, cookie)) {
            items.push_back(it);
            walk(it);
        }
    };
    walk(tree->GetRootItem());
    return items;
}

// General 6 and 9, each with Transactions 11 and 16: the tree's labels are measured and drawn in
// the General font as every other control of the dialog, whatever the Transactions size; at 6 the
// long names are whole inside the tree.
TEST_F(TransactionDialogOnTheSmallestScreen, TheCategoryTreeFollowsTheGeneralSize) {
    const struct {
        int general;
        int transactions;
    } sizes[] = {{6, 11}, {6, 16}, {9, 11}, {9, 16}};
    for (const Language& language : kLanguages) {
        MakeBook(language);
        for (const auto& size : sizes) {
            SCOPED_TRACE(wxString::Format("%s, General %d, Transactions %d", language.code, size.general,
                                          size.transactions));
            StoreSizes(language, size.general, size.transactions);
            Accounts* f = Start(language);
            ASSERT_EQ(f->ApplicationFont.GetPointSize(), size.general);
            WithNewTransaction(f, [&](MouvementCC& d) {
                wxTreeCtrl* tree = d.CategoryTree;
                EXPECT_EQ(d.AmountText->GetFont().GetPointSize(), size.general);
                EXPECT_EQ(tree->GetFont().GetPointSize(), size.general);
                tree->ExpandAll();
                const std::vector<wxTreeItemId> items = EveryItem(tree);
                ASSERT_GE(items.size(), 4u);
                const auto measured = [&] {
                    wxRect rect;
                    for (const wxTreeItemId& item : items)
                        if (!tree->GetBoundingRect(item, rect, true) || rect.width <= 0) return false;
                    return true;
                };
                ASSERT_TRUE(PumpUntil(measured)) << "the tree never laid its items out";
                PumpPending();
                // The labels as the General font draws them (the tree adds two pixels beside each).
                wxClientDC dc(tree);
                dc.SetFont(d.Data.Font);
                const int inside = tree->GetClientSize().x;
                for (const wxTreeItemId& item : items) {
                    const wxString label = tree->GetItemText(item);
                    wxRect rect;
                    tree->GetBoundingRect(item, rect, true);
                    EXPECT_NEAR(rect.width, dc.GetTextExtent(label).x + 2, 1) << label;
                    if (size.general == 6) {
                        EXPECT_LE(rect.GetRight(), inside) << label << " is cut at the tree's edge";
                    }
                }
                SaveScreenshotIfAsked(wxString::Format("transaction-tree-%s-general%d-transactions%d",
                                                       language.code, size.general, size.transactions));
            });
            CloseFrame();
        }
    }
}

// What an account type may put in the instrument field: the instruments of its type, offered in
// the list or not (a recorded row shows its own), and the card debit a card payment system is
// recorded as; translated as the program translates them.
wxArrayString InstrumentLabelsOfType(const wxString& yearFile, const char* type) {
    wxSQLite3Database year;
    year.Open(yearFile, wxEmptyString, WXSQLITE_OPEN_READONLY);
    // The type names a column of the table.
    wxSQLite3ResultSet rows =
        year.ExecuteQuery(wxString::Format("SELECT Instrument FROM Instruments WHERE \"%s\" = 'Y'", type));
    wxArrayString labels;
    while (rows.NextRow())
        labels.Add(wxGetTranslation(rows.GetString(0)));
    labels.Add(wxGetTranslation("Card debit"));
    return labels;
}

wxString ScreenshotName(const Language& language, const char* type) {
    wxString name = wxString::Format("transaction-instrument-%s-%s", language.code, type).Lower();
    name.Replace(" ", "-");
    return name;
}

// Every label an account type may show in the instrument field is read whole there, at 1,024 x 600
// in both languages: "Transfer received" on a salary row among them.
TEST_F(TransactionDialogOnTheSmallestScreen, TheInstrumentFieldShowsEachLabelWhole) {
    for (const Language& language : kLanguages) {
        MakeBook(language);
        StoreSizes(language, 11, 11);
        Accounts* f = Start(language);
        for (const AccountOfType& account : kEveryCashType) {
            const wxString name = wxString::FromUTF8(account.name);
            SCOPED_TRACE(language.code + wxString(" ") + name);
            ASSERT_TRUE(f->ShowChosenAccount(name));
            const wxArrayString labels =
                InstrumentLabelsOfType(Folder(language) + language.folder + "2024.db", account.type);
            ASSERT_GT(labels.size(), 2u);
            WithNewTransaction(f, [&](MouvementCC& d) {
                wxTextCtrl* field = d.InstrumentText;
                wxString longest;
                for (const wxString& label : labels) {
                    // As a recorded row's instrument or a choice in the list is shown.
                    field->ChangeValue(label);
                    const FieldTextRoom room = TextFieldRoom(field);
                    ASSERT_GT(room.area, 0) << "the field's text area is not known";
                    EXPECT_LE(room.text, room.area) << label << " is cut in a field " << field->GetSize().x
                                                    << " px wide";
                    if (field->GetTextExtent(label).x > field->GetTextExtent(longest).x) longest = label;
                }
                field->ChangeValue(longest);
                // Only beside the client checks' bank column does the third party's field give room.
                if (!d.BankList->IsShown()) {
                    EXPECT_GE(d.ThirdPartyText->GetSize().x, 160) << "the third-party field";
                }
                const wxRect outer = d.GetScreenRect();
                EXPECT_LT(outer.width, 1024);
                EXPECT_LE(outer.height, 600);
                SaveScreenshotIfAsked(
                    ScreenshotName(language, account.type));
            });
        }
        CloseFrame();
    }
}

}  // namespace
