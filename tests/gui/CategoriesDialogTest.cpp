// The category manager as a user sees it: the tree, the name field and the buttons, the questions
// and messages of each command, and what its three openers receive.
#include "common/gui/EllipsizedText.h"
#include "reference/gui/Categories.h"
#include "reference/gui/SelectCategory.h"

#include "datastore/OpeningData.h"
#include "entry/PrototypeList.h"
#include "datastore/SharedLists.h"
#include "entry/gui/Prototype.h"
#include "mainframe/FrameIds.h"
#include "mainframe/gui/Accounts.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/KeyboardCheck.h"
#include "tests/support/gui/LayoutCheck.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

namespace {

// Types the text at the end of the field, one character at a time, as the keyboard would.
void Type(wxTextCtrl* field, const wxString& text) {
    // Each WriteText raises a text event, so the dialog sees every partial text and can rewrite
    // it, as it does to capitalise the first letter. A rewrite can move the insertion point, so it
    // is put back at the end before each character.
    for (wxUniChar c : text) {
        field->SetInsertionPointEnd();
        field->WriteText(wxString(c));
    }
}

// Presses the closing button of a hooked dialog, which is never shown modally: its handler runs as
// for the user, and its EndModal only records the result.
int PressClosing(wxDialog* dialog, wxWindow* button) {
    // EndModal asserts when the dialog is not running modally. Without a handler that assertion is
    // ignored, and the previous handler is put back at once so that later assertions are reported
    // again.
    wxAssertHandler_t handler = wxSetAssertHandler(nullptr);
    ClickButton(button);
    wxSetAssertHandler(handler);
    return dialog->GetReturnCode();
}

// The labels under an item, in tree order.
wxString Children(wxTreeCtrl* tree, wxTreeItemId parent) {
    // Joins the labels with a bar, as in "Car|Food". Only direct children are read, so
    // sub-categories do not appear when the root is given, and an item without children gives an
    // empty text.
    wxString out;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
         item = tree->GetNextChild(parent, cookie))
        out += (out.empty() ? "" : "|") + tree->GetItemText(item);
    return out;
}

// Looks one level deep for the exact label and returns the first match, or an invalid item when
// there is none. Sub-categories are reached by calling it again on the item found.
wxTreeItemId Child(wxTreeCtrl* tree, wxTreeItemId parent, const wxString& label) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
         item = tree->GetNextChild(parent, cookie))
        if (tree->GetItemText(item) == label) return item;
    return wxTreeItemId();
}

// The size of an item as a plain tree given the font draws it: a tree with no font from its
// parent, given its own.
wxSize TreeItemSizeInFont(const wxFont& font, const wxString& label) {
    // The frame is never shown, and it deletes the tree along with itself when the function
    // returns.
    wxFrame frame(nullptr, wxID_ANY, "plain");
    auto* tree = new wxTreeCtrl(&frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200),
                                wxTR_HAS_BUTTONS | wxTR_SINGLE | wxTR_LINES_AT_ROOT);
    tree->SetFont(font);
    const wxTreeItemId item = tree->AppendItem(tree->AddRoot("Categories"), label);
    // An item under a collapsed parent has no rectangle, so the tree is opened before it is
    // measured.
    tree->ExpandAll();
    wxRect rect;
    // The last argument asks for the text alone, without indent or button, so the size depends on
    // the font and the label only.
    tree->GetBoundingRect(item, rect, true);
    return rect.GetSize();
}

// Sets up a data folder with a general file and two yearly files, 2023 and 2024, that hold the
// same rows, so that a command meant for every year can be checked in more than one. The members
// general and year stay connected to the general file and to 2024, and lists is read from 2024.
// Fill hands the addresses of all of them to a manager; the tests then work its controls and
// compare the tree, the shared lists and the tables.
class CategoriesDialog : public ::testing::Test {
protected:
    void SetUp() override {
        data.MakeGeneral(1, 12);
        // The general file is listed beside the yearly ones, so commands that go through the list
        // meet a file that is not a year. One test leaves it there alone.
        files.Add(data.GeneralPath());
        for (const char* label : {"2023", "2024"}) {
            data.MakeYear(label);
            files.Add(data.YearPath(label));
            wxSQLite3Database db;
            // Without the create flag a missing file is an error instead of a new empty database.
            // This connection closes at the end of each pass, before year opens the 2024 file.
            db.Open(data.YearPath(label), wxEmptyString, WXSQLITE_OPEN_READWRITE);
            // The categories differ in what depends on them. Car has a movement and a budget row
            // with C but no sub-category. Food has a movement, a sub-category and two prototypes
            // of its own. Leisure has a sub-category, but no movement, prototype or budget row
            // names it.
            for (const char* sql : {
                     "INSERT INTO Categories (Categorie) VALUES ('Account to account transfer'), ('Car'), "
                     "('Food'), "
                     "('Food:Restaurant'), ('Leisure'), ('Leisure:Cinema')",
                     "INSERT INTO Budget (Categorie, Montant, DebitCredit) VALUES ('Car', 100, 'C')",
                     "INSERT INTO Mouvements (Ordinal, Tier, Categorie) VALUES (1, 'Garage', 'Car'), "
                     "(2, 'Bakery', 'Food'), (3, 'Bistro', 'Food:Restaurant')",
                     "INSERT INTO MouvementsType (Tier, Instrument, Categorie, Banque) VALUES "
                     "('Grocer', 'Check', 'Food', ''), ('Bakery', 'Card debit', 'Food', ''), "
                     "('Bistro', 'Check', 'Food:Restaurant', '')",
                 })
                db.ExecuteUpdate(sql);
        }
        general.Open(data.GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        year.Open(data.YearPath("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        LoadSharedLists(year, lists);
        // The prototypes are kept as four parallel lists, one per column, where the same index in
        // each makes up one prototype.
        LoadPrototypeLists(year, lists.prototypeThirdParties, lists.prototypeInstruments,
                           lists.prototypeCategories, lists.prototypeBanks);
    }

    // The font the main window gives the manager.
    static wxFont Font() { return wxFont(wxFontInfo(10).FaceName("Arial")); }

    // The manager as the main window opens it.
    void Fill(Categories& dialog) {
        // The dialog works on the fixture's own connections and lists, not on copies, so a test
        // sees its changes directly in year and lists.
        CategoriesDTX& dtx = dialog.DTX;
        dtx.YearDatabase = &year;
        dtx.GeneralDatabase = &general;
        dtx.CategoryList = &lists.categories;
        dtx.Lists = &lists;
        dtx.DatabaseFileList = &files;
        dtx.YearFile = data.YearPath("2024");
        dtx.Font = Font();
        // The DTX must be complete by this call, which fills the controls from it. The dialog is
        // then shown without a modal loop, so the test stays in control between clicks.
        dialog.TransferDataToWindow();
        dialog.Show();
    }
    wxArrayString Rows(const char* sql) { return QueryRows(year, sql); }

    // Declared first and therefore destroyed last, after both connections into its folder are
    // closed.
    DataFolderFixture data;
    wxArrayString files;
    wxSQLite3Database general, year;
    SharedLists lists;
};

// A stored name with "&" is shown as stored, never with the "&" taken for a mnemonic: in the
// manager's attachment caption and in the account name above the statement.
TEST_F(CategoriesDialog, LabelsShowAnAmpersandAsStored) {
    // Added to the list only, not to the table, and before Fill, because the tree is built from
    // this list.
    lists.categories.Add("Loisirs & sorties");
    Categories dialog(nullptr, "Categories", Font());
    Fill(dialog);
    ASSERT_TRUE(dialog.SelectPath("Loisirs & sorties"));
    // GetLabelText drops mnemonic marks, so a bare "&" in the label would be missing here. Getting
    // it back shows that it was escaped when the label was set.
    EXPECT_EQ(dialog.AttachmentLabel()->GetLabelText(), "Attachment: Loisirs & sorties");

    // A child window belongs to its parent, so the dialog deletes it.
    auto* name = new EllipsizedText(&dialog, wxID_ANY);
    name->SetLabel("Dupont & Fils");
    EXPECT_EQ(name->GetLabelText(), "Dupont & Fils");
    EXPECT_EQ(name->GetToolTipText(), "Dupont & Fils");
}

TEST_F(CategoriesDialog, TheManagerAddsCapitalisedNamesSuggestsASubCategoryAndRefusesADuplicate) {
    Categories dialog(nullptr, "Categories", Font());
    Fill(dialog);
    wxTreeCtrl* tree = dialog.Tree();
    EXPECT_EQ(Children(tree, tree->GetRootItem()), "Account to account transfer|Car|Food|Leisure");
    EXPECT_EQ(dialog.AttachmentLabel()->GetLabel(), "Attachment: Categories");
    for (wxButton* b : {dialog.AddButton(), dialog.ModifyButton(), dialog.MoveButton(),
                        dialog.ReplaceButton(), dialog.DeleteButton()})
        EXPECT_FALSE(b->IsEnabled()) << b->GetLabel();

    Type(dialog.NameField(), "food");
    EXPECT_EQ(dialog.NameField()->GetValue(), "Food");
    EXPECT_TRUE(dialog.AddButton()->IsEnabled());
    // Type only appends, so the field is emptied before another name is typed.
    dialog.NameField()->SetValue(wxString());
    // Capitals are handled in two steps. While typing, only the first letter is raised, so "eDF
    // bills" reads "EDF bills"; adding it then lowers the rest, and "Edf bills" is what gets
    // stored.
    Type(dialog.NameField(), "eDF bills");
    EXPECT_EQ(dialog.NameField()->GetValue(), "EDF bills");
    ClickButton(dialog.AddButton());
    // A new main category comes with a budget row of amount 0 and letter D.
    EXPECT_EQ(Rows("SELECT Categorie, Montant, DebitCredit FROM Budget WHERE Categorie = 'Edf bills'"),
              TextList({"Edf bills|0|D"}));
    EXPECT_EQ(Children(tree, tree->GetRootItem()), "Account to account transfer|Car|Edf bills|Food|Leisure");
    EXPECT_NE(lists.categories.Index("Edf bills"), wxNOT_FOUND);
    EXPECT_TRUE(dialog.NameField()->GetValue().empty());
    // Adding a main category touches no existing movement, so Changed stays false. It turns true
    // below, when the first sub-category of Car moves a movement.
    EXPECT_FALSE(dialog.DTX.Changed);

    // Car has no sub-category yet: what was filed under it moves to Car:Car, and Car stays selected.
    Type(dialog.NameField(), "Car fuel");
    wxTEST_DIALOG(ClickButton(dialog.AddButton()),
                  ExpectMessage(wxYES, "Shouldn't it rather be 'Fuel' attached to 'Car'?", ""));
    EXPECT_EQ(Children(tree, Child(tree, tree->GetRootItem(), "Car")), "Car|Fuel");
    EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Car");
    EXPECT_EQ(dialog.AttachmentLabel()->GetLabel(), "Attachment: Car");
    EXPECT_EQ(Rows("SELECT Categorie FROM Mouvements WHERE Tier = 'Garage'"), TextList({"Car:Car"}));
    // Both Car:Car and Car:Fuel take over the C of Car's own budget row, not the D that a new main
    // category gets.
    EXPECT_EQ(Rows("SELECT DebitCredit FROM Budget WHERE Categorie LIKE 'Car:%'"), TextList({"C", "C"}));
    EXPECT_TRUE(dialog.DTX.Changed);
    EXPECT_EQ(dialog.DTX.ChosenCategory, "Car:Fuel");

    // Car is still selected after the last command. Leaving it means that the next name is meant
    // as a main category.
    ASSERT_TRUE(dialog.SelectPath(""));
    // The suggestion looks only at how the name begins, not at whole words: "Carpet" starts with
    // "Car", so the rest is offered as "Pet". Answering No keeps the name as typed.
    Type(dialog.NameField(), "Carpet");
    wxTEST_DIALOG(ClickButton(dialog.AddButton()),
                  ExpectMessage(wxNO, "Shouldn't it rather be 'Pet' attached to 'Car'?", ""));
    EXPECT_NE(lists.categories.Index("Carpet"), wxNOT_FOUND);

    // Comparing a dump of the whole database shows that the refusal wrote nothing in any table,
    // not just in Categories.
    const wxString before = DumpDatabase(year);
    // Names are compared as they would be stored, so "FOOD" counts as the existing "Food".
    Type(dialog.NameField(), "FOOD");
    wxTEST_DIALOG(ClickButton(dialog.AddButton()),
                  ExpectMessage(wxOK, "Category 'Food' already exists", "Message"));
    EXPECT_EQ(DumpDatabase(year), before);
    EXPECT_EQ(Children(tree, tree->GetRootItem()),
              "Account to account transfer|Car|Carpet|Edf bills|Food|Leisure");
    dialog.NameField()->SetValue(wxString());

    ASSERT_TRUE(dialog.SelectPath("Food"));
    Type(dialog.NameField(), "market");
    EXPECT_EQ(dialog.AttachmentLabel()->GetLabel(), "Attachment: Food");
    EXPECT_TRUE(dialog.AddButton()->IsEnabled());
    SaveScreenshotIfAsked("categories-manager");
}

TEST_F(CategoriesDialog, ModifyRenamesInEveryYearAndMoveOffersTheOtherMainCategories) {
    Categories dialog(nullptr, "Categories", Font());
    Fill(dialog);

    // A double click on a main category offers its name for Modify.
    ASSERT_TRUE(dialog.SelectPath("Food"));
    EXPECT_TRUE(dialog.DeleteButton()->IsEnabled());
    dialog.ActivateSelection();
    EXPECT_EQ(dialog.NameField()->GetValue(), "Food");
    EXPECT_TRUE(dialog.ModifyButton()->IsEnabled());
    EXPECT_FALSE(dialog.AddButton()->IsEnabled());
    EXPECT_FALSE(dialog.DeleteButton()->IsEnabled());
    dialog.NameField()->SetValue("Meals");
    ClickButton(dialog.ModifyButton());
    // The rename also reaches the file that year is connected to. The connection must be usable
    // afterwards, as the rest of the test queries through it.
    ASSERT_TRUE(year.IsOpen());
    EXPECT_TRUE(dialog.DTX.Changed);
    for (const char* label : {"2023", "2024"}) {
        wxSQLite3Database db;
        // A separate connection reads what was really written to each file.
        db.Open(data.YearPath(label), wxEmptyString, WXSQLITE_OPEN_READONLY);
        // Only the exact name is renamed. Food:Restaurant keeps its old main category, which is
        // why the tree below still has Food beside Meals.
        EXPECT_EQ(QueryRows(db, "SELECT Categorie FROM Mouvements ORDER BY Ordinal"),
                  TextList({"Car", "Meals", "Food:Restaurant"}))
            << label;
    }
    wxTreeCtrl* tree = dialog.Tree();
    EXPECT_EQ(Children(tree, tree->GetRootItem()), "Account to account transfer|Car|Food|Leisure|Meals");

    // A sub-category goes to another main category: never to its own, nor to the transfers.
    ASSERT_TRUE(dialog.SelectPath("Food:Restaurant"));
    EXPECT_TRUE(dialog.MoveButton()->IsEnabled());
    // The command opens the picker and then reports the move. The picker's OK is pressed through
    // PressClosing because the hooked dialog is not running modally.
    wxTEST_DIALOG(
        ClickButton(dialog.MoveButton()), ExpectScripted<SelectCategory>([](SelectCategory* picker) {
            EXPECT_EQ(picker->GetTitle(), "Select category");
            wxTreeCtrl* targets = picker->Tree();
            EXPECT_EQ(Children(targets, targets->GetRootItem()), "Car|Leisure|Meals");
            // Its items are drawn in the manager's font.
            wxRect leisure;
            EXPECT_TRUE(targets->GetBoundingRect(Child(targets, targets->GetRootItem(), "Leisure"), leisure, true));
            EXPECT_EQ(leisure.GetSize(), TreeItemSizeInFont(Font(), "Leisure"));
            EXPECT_FALSE(picker->OkButton()->IsEnabled());
            targets->SelectItem(Child(targets, targets->GetRootItem(), "Leisure"));
            EXPECT_TRUE(picker->OkButton()->IsEnabled());
            return PressClosing(picker, picker->OkButton());
        }),
        ExpectMessage(wxOK, "'Restaurant' was detached from 'Food' and attached to 'Leisure'", "Message"));
    // The move rewrites the movement's category as well, so Bistro follows its sub-category to the
    // new main category.
    EXPECT_EQ(Rows("SELECT Categorie FROM Mouvements WHERE Tier = 'Bistro'"),
              TextList({"Leisure:Restaurant"}));
    EXPECT_EQ(Children(tree, Child(tree, tree->GetRootItem(), "Leisure")), "Cinema|Restaurant");
    EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Restaurant");
}

TEST_F(CategoriesDialog, ARenameThatFindsNoYearlyFileSaysSoAndChangesNothing) {
    // With only the general file listed the rename has no year to work on, although year itself is
    // open on 2024. The files come from the list, not from the open connection.
    files.Clear();
    files.Add(data.GeneralPath());
    Categories dialog(nullptr, "Categories", Font());
    Fill(dialog);
    ASSERT_TRUE(dialog.SelectPath("Food"));
    dialog.ActivateSelection();
    dialog.NameField()->SetValue("Meals");
    wxTEST_DIALOG(ClickButton(dialog.ModifyButton()),
                  ExpectMessage(wxOK, "No yearly file of the data folder was found: nothing was renamed."));
    EXPECT_FALSE(dialog.DTX.Changed);
    EXPECT_EQ(Rows("SELECT Categorie FROM Mouvements WHERE Tier = 'Bakery'"), TextList({"Food"}));
    wxTreeCtrl* tree = dialog.Tree();
    EXPECT_EQ(Children(tree, tree->GetRootItem()), "Account to account transfer|Car|Food|Leisure");
}

// Replacing differs from renaming in that both categories already exist: what is filed under the
// original goes to the new one, and the original is removed only if the user agrees.
TEST_F(CategoriesDialog, ReplaceModeRefilesTheOriginalCategoryAndRemovesItWhenAsked) {
    Categories dialog(nullptr, "Categories", Font());
    Fill(dialog);
    ASSERT_TRUE(dialog.SelectPath("Food"));
    ClickButton(dialog.ReplaceButton());
    // Replace mode puts a second tree in place of the name field. The arrow that carries out the
    // replacement stays hidden until a new category is chosen as well.
    EXPECT_TRUE(dialog.SecondTree()->IsShown());
    EXPECT_FALSE(dialog.NameField()->IsShown());
    EXPECT_FALSE(dialog.ArrowButton()->IsShown());
    EXPECT_EQ(dialog.OriginalField()->GetValue(), "Food");
    for (wxButton* b :
         {dialog.AddButton(), dialog.ModifyButton(), dialog.MoveButton(), dialog.DeleteButton()})
        EXPECT_FALSE(b->IsEnabled()) << b->GetLabel();

    ASSERT_TRUE(dialog.SelectSecondPath("Leisure:Cinema"));
    EXPECT_EQ(dialog.NewField()->GetValue(), "Leisure:Cinema");
    EXPECT_TRUE(dialog.ArrowButton()->IsShown());
    EXPECT_FALSE(dialog.ReplaceButton()->IsEnabled());
    SaveScreenshotIfAsked("categories-replace");

    // The first answer refiles the rows and the second deletes the original category, so the two
    // steps are confirmed separately.
    wxTEST_DIALOG(ClickButton(dialog.ArrowButton()),
                  ExpectMessage(wxYES, "Replace the original category by the new category?", ""),
                  ExpectMessage(wxYES, "Replacement done. Remove the original category (recommended)?", ""));
    // Only rows filed under exactly Food are moved; the one under Food:Restaurant stays.
    EXPECT_EQ(Rows("SELECT Categorie FROM Mouvements ORDER BY Ordinal"),
              TextList({"Car", "Leisure:Cinema", "Food:Restaurant"}));
    // The prototypes are refiled along with the movements. Sorting by rowid gives the order they
    // were inserted in, with Grocer first.
    EXPECT_EQ(Rows("SELECT Tier FROM MouvementsType WHERE Categorie = 'Leisure:Cinema' ORDER BY rowid"),
              TextList({"Grocer", "Bakery"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Categories WHERE Categorie = 'Food'"), TextList({"0"}));
    EXPECT_TRUE(dialog.DTX.Changed);
    // Its sub-category still names Food, so the tree shows it, as the list does.
    wxTreeCtrl* tree = dialog.Tree();
    EXPECT_EQ(Children(tree, Child(tree, tree->GetRootItem(), "Food")), "Restaurant");
    // The list has no entry for Food itself any more. The tree shows Food only as the parent that
    // Food:Restaurant needs.
    EXPECT_EQ(lists.categories.Index("Food"), wxNOT_FOUND);
    EXPECT_FALSE(dialog.ArrowButton()->IsShown());
}

// Replace mode's controls are made when it is first entered: they must stand where, read what and
// come in the keyboard order they always did, in the dialog's font, whether the opener gave the font
// when it made the dialog (the controls are born in it) or only when it filled it.
TEST_F(CategoriesDialog, ReplaceModeControlsMadeOnDemandStandInPlaceInTabOrderAndFont) {
    // The first pass gives the font to the constructor, the second only through Fill. The controls
    // must come out the same both ways.
    for (const bool fontAtBirth : {true, false}) {
        SCOPED_TRACE(fontAtBirth ? "font given when made" : "font given when filled");
        Categories dialog(nullptr, "Categories", fontAtBirth ? Font() : wxNullFont);
        Fill(dialog);
        // Null until replace mode is entered for the first time, so code that uses these controls
        // has to allow for that.
        EXPECT_EQ(dialog.NewField(), nullptr);
        ASSERT_TRUE(dialog.SelectPath("Leisure"));
        ClickButton(dialog.ReplaceButton());
        ASSERT_NE(dialog.NewField(), nullptr);
        ASSERT_TRUE(dialog.SelectSecondPath("Car"));
        // Lets pending size and layout events run, so that the rectangles read below are final.
        PumpPending();

        const wxRect tree = dialog.Tree()->GetRect();
        const wxRect second = dialog.SecondTree()->GetRect();
        const wxRect original = dialog.OriginalField()->GetRect();
        const wxRect replacement = dialog.NewField()->GetRect();
        const wxRect arrow = dialog.ArrowButton()->GetRect();
        // The expected picture is tree, arrow and second tree from left to right, with both trees
        // level and of equal size, and under each tree a field that starts at its left edge.
        EXPECT_EQ(second.y, tree.y);
        EXPECT_EQ(second.GetSize(), tree.GetSize()) << "the arrow took room from the second tree";
        // GetRight is the last column inside the rectangle, so a strict comparison is enough to
        // show that the two do not overlap.
        EXPECT_GT(arrow.x, tree.GetRight());
        EXPECT_LT(arrow.GetRight(), second.x);
        EXPECT_EQ(original.x, tree.x);
        EXPECT_GT(original.y, tree.GetBottom());
        EXPECT_EQ(replacement.x, second.x);
        EXPECT_EQ(replacement.y, original.y);
        EXPECT_EQ(dialog.OriginalField()->GetValue(), "Leisure");
        EXPECT_EQ(dialog.NewField()->GetValue(), "Car");
        EXPECT_EQ(dialog.ArrowButton()->GetToolTipText(), "Replace");
        // Both trees draw their items in the dialog's font: the size a plain tree given that font
        // measures.
        wxRect first, inSecond;
        ASSERT_TRUE(dialog.Tree()->GetBoundingRect(Child(dialog.Tree(), dialog.Tree()->GetRootItem(), "Car"),
                                                   first, true));
        ASSERT_TRUE(dialog.SecondTree()->GetBoundingRect(
            Child(dialog.SecondTree(), dialog.SecondTree()->GetRootItem(), "Car"), inSecond, true));
        // Measured on the same label in a plain tree, so that no pixel size has to be written into
        // the test.
        const wxSize inFont = TreeItemSizeInFont(Font(), "Car");
        EXPECT_EQ(first.GetSize(), inFont);
        EXPECT_EQ(inSecond.GetSize(), inFont);

        // The labels above the two fields, in the order of the dialog's controls.
        wxArrayString labels;
        // The order of a window's children is also its keyboard order. Controls made late are
        // appended at the end, so they follow the name field and precede Add only if they have
        // been moved there.
        std::vector<wxWindow*> order;
        for (wxWindow* child : dialog.GetChildren()) {
            order.push_back(child);
            // Hidden labels are passed over: only those the user sees in replace mode are
            // collected.
            if (auto* label = dynamic_cast<wxStaticText*>(child); label && label->IsShown())
                labels.Add(label->GetLabel());
        }
        EXPECT_EQ(labels, TextList({"Original", "New"}));
        // Gives the position among the dialog's direct children; a window that is not one of them
        // gets the number of children, which is past the last position.
        const auto at = [&](wxWindow* w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
        EXPECT_LT(at(dialog.NameField()), at(dialog.OriginalField()));
        EXPECT_LT(at(dialog.OriginalField()), at(dialog.ArrowButton()));
        EXPECT_LT(at(dialog.ArrowButton()), at(dialog.SecondTree()));
        EXPECT_LT(at(dialog.SecondTree()), at(dialog.NewField()));
        EXPECT_LT(at(dialog.NewField()), at(dialog.AddButton()));

        const wxFont font = dialog.DTX.Font;
        for (wxWindow* w : order)
            EXPECT_EQ(w->GetFont(), font) << DescribeWindow(w).utf8_string();
        SaveScreenshotIfAsked(fontAtBirth ? "categories-replace-made" : "categories-replace-made-font-late");
        // The suffix matters: 0u selects the constructor that takes a display number, while a
        // plain 0 could also be read as a null window pointer.
        for (const wxString& problem : LayoutProblems(&dialog, wxDisplay(0u).GetClientArea()))
            ADD_FAILURE() << problem.utf8_string();
        for (const wxString& problem : KeyboardProblems(&dialog))
            ADD_FAILURE() << problem.utf8_string();
    }
}

TEST_F(CategoriesDialog, DeletingAMainCategoryAsksThenHasItsPrototypesGivenANewCategory) {
    Categories dialog(nullptr, "Categories", Font());
    Fill(dialog);
    ASSERT_TRUE(dialog.SelectPath("Food"));
    const wxString before = DumpDatabase(year);
    // Answering No must leave both the database and the shared list untouched, so both are looked
    // at.
    wxTEST_DIALOG(ClickButton(dialog.DeleteButton()),
                  ExpectMessage(wxNO, "Sure you want to delete category 'Food' and all its children?", ""));
    EXPECT_EQ(DumpDatabase(year), before);
    EXPECT_NE(lists.categories.Index("Food:Restaurant"), wxNOT_FOUND);

    wxArrayString offered;
    // Serves both prototype dialogs. It notes what each one shows before choosing Car, so offered
    // records which prototypes were presented and in what order.
    auto giveCar = [&](Prototype* d) {
        // The deleted category is shown until another is chosen.
        offered.Add(d->ThirdPartyText->GetValue() + " " + d->CategoryText->GetValue());
        d->CategoryTree->SelectItem(Child(d->CategoryTree, d->CategoryTree->GetRootItem(), "Car"));
        return PressClosing(d, d->OkButton);
    };
    wxTEST_DIALOG(
        ClickButton(dialog.DeleteButton()),
        ExpectMessage(wxYES, "Sure you want to delete category 'Food' and all its children?", ""),
        ExpectMessage(wxOK, "A new category must be attributed to transaction prototypes which use 'Food'",
                      "Message"),
        ExpectScripted<Prototype>(giveCar), ExpectScripted<Prototype>(giveCar));
    // The prototypes come in the order of the table, Grocer before Bakery, not by name.
    EXPECT_EQ(offered, TextList({"Grocer Food", "Bakery Food"}));
    EXPECT_EQ(Rows("SELECT Categorie FROM Categories ORDER BY 1"),
              TextList({"Account to account transfer", "Car", "Leisure", "Leisure:Cinema"}));
    wxTreeCtrl* tree = dialog.Tree();
    EXPECT_EQ(Children(tree, tree->GetRootItem()), "Account to account transfer|Car|Leisure");

    // The four prototype lists are read again together: row by row, they are the table.
    wxArrayString fromLists;
    // One index is read across all four lists. If one of them had been reloaded alone or in
    // another order, values of different prototypes would be joined here and the comparison would
    // fail.
    for (size_t i = 0; i < lists.prototypeThirdParties.size(); ++i)
        fromLists.Add(lists.prototypeThirdParties[i] + "|" + lists.prototypeInstruments[i] + "|" +
                      lists.prototypeCategories[i] + "|" + lists.prototypeBanks[i]);
    EXPECT_EQ(fromLists,
              Rows("SELECT Tier, Instrument, Categorie, Banque FROM MouvementsType ORDER BY Tier"));
    EXPECT_EQ(Rows("SELECT Categorie FROM MouvementsType WHERE Tier IN ('Bakery', 'Grocer')"),
              TextList({"Car", "Car"}));
}

TEST_F(CategoriesDialog, ThePickersAddButNeverModifyOrDeleteAndHandBackTheirCategory) {
    // The transaction dialogs: Finished hands back the category added.
    CategoryPickerResult picked;
    // PickCategory makes the dialog itself, so the test reaches it only through the hook. The
    // wxID_OK returned there stands for Finished.
    wxTEST_DIALOG(picked = PickCategory(nullptr, year, lists.categories, wxFont(), "/data/"),
                  ExpectScripted<Categories>([](Categories* d) {
                      EXPECT_EQ(d->GetTitle(), "Categories");
                      // The hint is off in a picker, where a double click does nothing; the
                      // manager opened from the menu has it on.
                      EXPECT_FALSE(d->Hint()->IsEnabled());
                      d->SelectPath("Food");
                      d->ActivateSelection();
                      EXPECT_TRUE(d->NameField()->GetValue().empty()) << "a double click does nothing";
                      d->SelectPath("Food:Restaurant");
                      // Names are added under a main category, so the field is off while a
                      // sub-category is selected. Moving and replacing stay possible.
                      EXPECT_FALSE(d->NameField()->IsEnabled());
                      EXPECT_TRUE(d->MoveButton()->IsEnabled());
                      EXPECT_TRUE(d->ReplaceButton()->IsEnabled());
                      EXPECT_FALSE(d->DeleteButton()->IsEnabled());
                      d->SelectPath("Car");
                      Type(d->NameField(), "fuel");
                      EXPECT_FALSE(d->ModifyButton()->IsEnabled());
                      ClickButton(d->AddButton());
                      return wxID_OK;
                  }));
    EXPECT_TRUE(picked.finished);
    EXPECT_EQ(picked.category, "Car:Fuel");
    // Fuel is the first sub-category of Car, so Car's movement is refiled as it is in the manager,
    // and the caller is told that existing data changed.
    EXPECT_TRUE(picked.changed);
    EXPECT_NE(lists.categories.Index("Car:Fuel"), wxNOT_FOUND);

    // The budget editor: Finished with nothing added hands back the selected category, if any.
    struct Case {
        const char* selected;
        const char* chosen;
    };
    // In the first case the selected sub-category comes back as the choice; in the second nothing
    // is selected and nothing is chosen.
    for (const Case& c : {Case{"Food:Restaurant", "Food:Restaurant"}, Case{"", ""}}) {
        wxArrayString added;
        Categories dialog(nullptr, "Categories");
        dialog.DTX.YearDatabase = &year;
        dialog.DTX.CategoryList = &lists.categories;
        dialog.DTX.PickerMode = dialog.DTX.BudgetMode = true;
        dialog.DTX.AddedCategories = &added;
        // The steps run while the dialog is open. An ASSERT that fails inside the lambda leaves
        // the lambda only, not the test.
        const int result = RunModal(dialog, [&] {
            ASSERT_TRUE(dialog.SelectPath(c.selected));
            // Finished is found by its standard id, wxID_OK, which is also the result expected
            // from the dialog.
            ClickButton(dialog.FindWindow(wxID_OK));
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(dialog.DTX.ChosenCategory, c.chosen);
        // Each dialog made carries the program's icon, the second one too.
        EXPECT_TRUE(dialog.GetIcon().IsOk());
    }
}

TEST_F(CategoriesDialog, ManagementCategoriesOpensTheManagerOnTheFramesYearAndLists) {
    // The frame opens connections of its own on the same files, so the fixture's are closed first.
    year.Close();
    general.Close();
    // A frame is deleted by wxWidgets after Destroy, not by the test. The weak reference turns
    // null when that has happened, so it can be waited for at the end.
    wxWeakRef<Accounts> frame(new Accounts(wxString(), wxSize(800, 500)));
    // The timer must not fire while events are handled, as the test prepares the frame's databases
    // and lists by hand.
    frame->StartupTimer.Stop();
    frame->YearDatabase->Open(data.YearPath("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    frame->GeneralDatabase->Open(data.GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    frame->OpenYearFile = data.YearPath("2024");
    LoadSharedLists(*frame->YearDatabase, frame->SharedLists);
    wxCommandEvent command(wxEVT_MENU, frameid::Categories);
    wxTEST_DIALOG(frame->ProcessWindowEvent(command), ExpectScripted<Categories>([&](Categories* d) {
                      EXPECT_EQ(d->GetTitle(), "Categories");
                      // Addresses are compared, not contents: the manager has to work on the
                      // frame's own databases and lists, so that what it changes is changed for
                      // the frame too.
                      EXPECT_EQ(d->DTX.YearDatabase, frame->YearDatabase.get());
                      EXPECT_EQ(d->DTX.GeneralDatabase, frame->GeneralDatabase.get());
                      EXPECT_EQ(d->DTX.CategoryList, &frame->SharedLists.categories);
                      EXPECT_EQ(d->DTX.Lists, &frame->SharedLists);
                      EXPECT_EQ(d->DTX.DatabaseFileList, &frame->General.databaseFileList);
                      EXPECT_EQ(d->DTX.YearFile, data.YearPath("2024"));
                      EXPECT_FALSE(d->DTX.PickerMode);
                      EXPECT_TRUE(d->Hint()->IsEnabled());
                      wxTreeCtrl* tree = d->Tree();
                      EXPECT_EQ(Children(tree, tree->GetRootItem()),
                                "Account to account transfer|Car|Food|Leisure");
                      return wxID_CANCEL;
                  }));
    frame->Destroy();
    // Destroy only schedules the deletion of a frame, so events are pumped until it has taken
    // place.
    EXPECT_TRUE(PumpUntil([&] { return !frame; })) << "the frame was not deleted";
}

} // namespace
