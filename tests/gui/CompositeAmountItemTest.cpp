// What the user sees in the editor of one composite item, and in the life-insurance credit choice.
#include "entry/gui/CAVCreditTransaction.h"
#include "entry/gui/CompositeAmountItem.h"
#include "entry/gui/SplitAmount.h"

#include "tests/entry/EntryFixture.h"
#include "tests/gui/AroundEntryDialogsSupport.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Waits.h"

#include <wx/checklst.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

namespace {

// Holds the lists and the composite's items that the editor works on. The dialog data points to
// these members, so a test can read what the editor added to them once the dialog is gone.
// EntryFixture comes first among the bases so that its database is ready when this constructor
// runs.
class CompositeAmountItemTest : public EntryFixture, public ::testing::Test {
protected:
    CompositeAmountItemTest() {
        // Clears the table first, so that the instruments offered depend on these three rows
        // alone. 'D' marks an instrument for debits and 'C' one for credits.
        year.ExecuteUpdate("DELETE FROM Instruments");
        year.ExecuteUpdate(
            "INSERT INTO Instruments (Instrument, Sens) VALUES ('Check', 'D'), ('Deposit', 'C'), "
            "('Cash', 'D')");
        // Labels of both directions; the editor has to filter them by the direction of the
        // composite.
        for (const char* t : {"Cash", "Check", "Deposit"})
            labels.Add(t);
        for (const char* t : {"Alpha Beta", "Dupont Jean", "Dupont Marie", "Gamma"})
            names.Add(t);
        for (const char* t : {"Food", "Car", "Car:Fuel"})
            categories.Add(t);
        // A ledger number already in use, for the test that asks for "12" again.
        ledgers.Add("12");
        cards.Add("041");
    }

    // Data for a new item: with the default row of -1, an accepted editor adds to the items. Tests
    // change single fields of the returned copy, but its pointers still lead to the fixture's
    // members.
    CompositeAmountItemDTX Data(int row = -1) {
        CompositeAmountItemDTX d;
        d.Database = &year;
        d.Items = &items;
        d.ThirdParties = &names;
        d.InstrumentLabels = &labels;
        d.CategoryPaths = &categories;
        d.UsedLedgerNumbers = &ledgers;
        d.CardNumbers = &cards;
        d.NewThirdPartyName = &newThirdParty;
        d.Title = "An element of a composite amount";
        d.Row = row;
        d.Font = wxFont(wxFontInfo(10).FaceName("Arial"));
        return d;
    }

    // The data must be copied in before the dialog runs. The steps have to end the dialog
    // themselves, by OK or Abandon, and the modal result is returned.
    int Run(const CompositeAmountItemDTX& data, const std::function<void(CompositeAmountItem&)>& steps) {
        CompositeAmountItem dlg(nullptr, "Composite Amount Item");
        dlg.Data.CopyFrom(data);
        return RunModal(dlg, [&] { steps(dlg); });
    }

    // ChangeValue sends no text event while SetValue does. The amount therefore goes last: its
    // event reaches the editor when the other fields are already filled, and OK can be enabled.
    static void Fill(CompositeAmountItem& e, const wxString& designation, const wxString& amount) {
        e.DateText->ChangeValue("05-03-2024");
        e.DesignationText->ChangeValue(designation);
        ChooseInList(e.InstrumentList, "Check");
        e.CategoryText->ChangeValue("Food");
        e.AmountText->SetValue(amount);
    }

    CompositeItems items;
    wxArrayString labels, names, categories, ledgers, cards;
    wxString newThirdParty;
};

TEST_F(CompositeAmountItemTest, DesignationIsCompletedAsTyped) {
    Run(Data(), [&](CompositeAmountItem& e) {
        // The first argument is the character typed and the second the key code, which is upper
        // case for letters; a key without a character passes 0.
        e.TypeInDesignation('a', 'A');
        e.TypeInDesignation('l', 'L');
        EXPECT_EQ(e.DesignationText->GetValue(), "Alpha Beta");
        // The name is completed in full but the caret stays after the two letters typed, so the
        // next letter continues them.
        EXPECT_EQ(e.DesignationText->GetInsertionPoint(), 2);
        // Right accepts the "p" already shown and moves the caret from 2 to 3; typing "h" then
        // agrees with the completion and moves it to 4.
        e.TypeInDesignation(0, WXK_RIGHT);
        e.TypeInDesignation('h', 'H');
        EXPECT_EQ(e.DesignationText->GetValue(), "Alpha Beta");
        EXPECT_EQ(e.DesignationText->GetInsertionPoint(), 4);
        // Four backspaces for the four characters before the caret. The two "z" then start a new
        // text that matches no name, so nothing is completed and the first letter is made a
        // capital.
        for (int i = 0; i < 4; ++i)
            e.TypeInDesignation(8, 8);
        e.TypeInDesignation('z', 'Z');
        e.TypeInDesignation('z', 'Z');
        EXPECT_EQ(e.DesignationText->GetValue(), "Zz");
        Press(e.AbandonButton);
    });
}

TEST_F(CompositeAmountItemTest, OnlyInstrumentsOfTheDirectionAreOffered) {
    for (const bool credit : {false, true}) {
        CompositeAmountItemDTX data = Data();
        // Credit leaves "Deposit", the one row with 'C'; debit leaves "Cash" and "Check".
        data.Credit = credit;
        Run(data, [&](CompositeAmountItem& e) {
            std::vector<wxString> shown;
            for (unsigned i = 0; i < e.InstrumentList->GetCount(); ++i)
                shown.push_back(e.InstrumentList->GetString(i));
            const std::vector<wxString> expected =
                credit ? std::vector<wxString>{"Deposit"} : std::vector<wxString>{"Cash", "Check"};
            EXPECT_EQ(shown, expected);
            Press(e.AbandonButton);
        });
    }
}

TEST_F(CompositeAmountItemTest, NumbersAreDigitsAndAUsedLedgerNumberNeedsAYes) {
    const int result = Run(Data(), [&](CompositeAmountItem& e) {
        Fill(e, "Gamma", "3,00");
        e.LedgerText->SetValue("12");
        // The letter brings up the message and the field goes back to its last valid text, "12".
        wxTEST_DIALOG(e.LedgerText->SetValue("12a"), ExpectMessage(wxOK, "Digits only", "Message"));
        EXPECT_EQ(e.LedgerText->GetValue(), "12");
        EXPECT_TRUE(e.OkButton->IsEnabled());
        SaveScreenshotIfAsked("composite-amount-item");
        // Answering No keeps the editor open, stores nothing and disables OK until the number is
        // changed.
        wxTEST_DIALOG(
            Press(e.OkButton),
            ExpectMessage(wxNO, "The General ledger reference '12' is already taken.\nConfirm its use?", ""));
        EXPECT_TRUE(e.IsModal());
        EXPECT_FALSE(e.OkButton->IsEnabled());
        EXPECT_EQ(items.Count(), 0u);
        e.LedgerText->SetValue("13");
        ASSERT_TRUE(e.OkButton->IsEnabled());
        Press(e.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    ASSERT_EQ(items.Count(), 1u);
    EXPECT_EQ(items.At(0).ledgerNumber, "13");
    EXPECT_EQ(items.At(0).cardNumber, ""); // card numbering is off
    // The accepted number joins the list of used ones, so asking for it again would need a
    // confirmation.
    EXPECT_EQ(ledgers.Last(), "13");
}

TEST_F(CompositeAmountItemTest, SplitBetweenTwoPersonsKeepsEveryCent) {
    CompositeAmountItemDTX data = Data();
    // Card numbering is on, so the empty cards expected below come from the category, "Food", and
    // not from the setting.
    data.CardNumbering = true;
    // "Durand" is added to be left out: the split must propose the two people named "Dupont" and
    // nobody else.
    for (const char* name : {"Dupont Jean", "Dupont Marie", "Durand"})
        year.ExecuteUpdate(wxString::Format("INSERT INTO Tiers (Tier) VALUES ('%s')", name));
    const int result = Run(data, [&](CompositeAmountItem& e) {
        Fill(e, "Dupont Jean", "10,01");
        ASSERT_TRUE(e.SplitButton->IsEnabled());
        // The script plays the user in the nested dialog: it replaces the names with the two
        // sharers and answers OK.
        wxTEST_DIALOG(Press(e.SplitButton), ExpectScripted<SplitAmount>([](SplitAmount* s) {
                          EXPECT_EQ(s->NameList->GetCount(), 2u); // the candidates of "Dupont"
                          s->Data.Names->Clear();
                          s->Data.Names->Add("Dupont Jean");
                          s->Data.Names->Add("Dupont Marie");
                          return wxID_OK;
                      }));
        // A split can be made once; the entry now stands for several people and its nature says
        // "Multi".
        EXPECT_FALSE(e.SplitButton->IsEnabled());
        EXPECT_EQ(e.NatureText->GetValue(), "Multi");
        Press(e.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    ASSERT_EQ(items.Count(), 3u);
    // 10,01 is 1001 cents, which does not halve evenly: the first person gets 501 and the second
    // 500, so no cent is lost. The third item carries the common name and the whole amount.
    const struct {
        const char *designation, *amount, *nature, *card;
    } expected[] = {{"Dupont Jean", "5,01", "Split", ""}, // no fee: no member card
                    {"Dupont Marie", "5,00", "Split", ""},
                    {"Dupont", "10,01", "Multi", ""}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(items.At(i).designation, expected[i].designation);
        EXPECT_EQ(items.At(i).amount, expected[i].amount);
        EXPECT_EQ(items.At(i).nature, expected[i].nature);
        EXPECT_EQ(items.At(i).cardNumber, expected[i].card);
    }
    // The total is 10,01 and not 20,02, so the parts and the whole are not both counted.
    EXPECT_EQ(items.TotalText(true), "10,01");
}

// A member card goes to a member: only a fee item offers one, its member's own card of the year or
// the number after the highest, counting the cards the composite's earlier items were offered. The
// suppliers of a debit, a fee paid back and a gift get none.
TEST_F(CompositeAmountItemTest, OnlyAFeeItemIsOfferedAMemberCard) {
    categories.Add("Membership Fee");
    year.ExecuteUpdate(
        "INSERT INTO Tiers (Tier, NCarte) VALUES ('Martin', '2024-041'), ('Petit', '2023-090')");
    // Order matters, because the items of one direction pile up. The highest card of 2024 is 041,
    // so Durand gets 042 and Leroy 043; Martin already holds 041; Durand's second fee gets his 042
    // again. The card 2023-090 belongs to another year, or Durand would get 091. "membership fee"
    // shows that case is ignored.
    const struct {
        bool credit;
        const char *designation, *category, *card;
    } cases[] = {
        {false, "Paper", "Fees", ""},
        {false, "Ink", "Fees", ""},
        {false, "Stamps", "Fees", ""},
        {false, "Durand", "Membership Fee", ""},
        {true, "Durand", "Membership Fee", "042"},
        {true, "Leroy", "membership fee", "043"},
        {true, "Martin", "Membership Fee", "041"},
        {true, "Durand", "Membership Fee", "042"},
        {true, "Gamma", "Food", ""},
    };
    for (const bool credit : {false, true}) {
        // Starts each direction with an empty composite, so that items of the debit pass cannot
        // influence the cards of the credit pass.
        items.Load({}, false);
        for (const auto& c : cases) {
            if (c.credit != credit) continue;
            SCOPED_TRACE(wxString(c.designation) + " " + c.category);
            CompositeAmountItemDTX data = Data();
            data.CardNumbering = true;
            data.FirstYear = 2024;
            data.Credit = credit;
            const int result = Run(data, [&](CompositeAmountItem& e) {
                e.DateText->ChangeValue("05-03-2024");
                e.DesignationText->ChangeValue(c.designation);
                ChooseInList(e.InstrumentList, credit ? "Deposit" : "Check");
                e.CategoryText->ChangeValue(c.category);
                e.AmountText->SetValue("30,00");
                Press(e.OkButton);
            });
            // Stops here if the editor was not accepted, since the lines below read the last item
            // as the one just added.
            ASSERT_EQ(result, wxID_OK);
            EXPECT_EQ(items.At(items.Count() - 1).nature, "Detail");
            EXPECT_EQ(items.At(items.Count() - 1).cardNumber, c.card);
        }
    }
}

TEST_F(CompositeAmountItemTest, AnotherMonthEmptiesTheDateUntilADayIsPicked) {
    Run(Data(), [&](CompositeAmountItem& e) {
        Fill(e, "Gamma", "3,00");
        EXPECT_TRUE(e.OkButton->IsEnabled());
        const wxDateTime day(15, wxDateTime::Apr, 2024);
        // SetDate moves the calendar without sending an event, so the page change a user would
        // cause is sent by hand.
        e.Calendar->SetDate(day);
        wxCalendarEvent page(e.Calendar, day, wxEVT_CALENDAR_PAGE_CHANGED);
        e.Calendar->GetEventHandler()->ProcessEvent(page);
        // Turning the page drops the day taken before: the field is emptied, turns red and blocks
        // OK, so a date of the old month cannot be stored by mistake.
        EXPECT_EQ(e.DateText->GetValue(), "");
        EXPECT_EQ(e.DateText->GetBackgroundColour(), wxColour(255, 0, 0));
        EXPECT_FALSE(e.OkButton->IsEnabled());
        // Picking a day is a separate event; it fills the field as day-month-year and enables OK
        // again.
        wxCalendarEvent picked(e.Calendar, day, wxEVT_CALENDAR_SEL_CHANGED);
        e.Calendar->GetEventHandler()->ProcessEvent(picked);
        EXPECT_EQ(e.DateText->GetValue(), "15-04-2024");
        EXPECT_TRUE(e.OkButton->IsEnabled());
        Press(e.AbandonButton);
    });
}

TEST_F(CompositeAmountItemTest, CategoryIsALeafOrAMainWithoutSubs) {
    categories.Add("Membership Fee");
    year.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('Martin', '2024-041'), ('Petit', '2023-007')");
    Run(Data(), [&](CompositeAmountItem& e) {
        // Finds the main category by its text. A non-empty child means its first sub-category,
        // whatever name is given, which is enough here because "Car" has just "Fuel".
        auto select = [&](const wxString& parent, const wxString& child) {
            wxTreeItemIdValue cookie;
            wxTreeItemId item = e.CategoryTree->GetFirstChild(e.CategoryTree->GetRootItem(), cookie);
            while (item.IsOk() && e.CategoryTree->GetItemText(item) != parent)
                item = e.CategoryTree->GetNextChild(e.CategoryTree->GetRootItem(), cookie);
            // ASSERT in a lambda leaves the lambda and not the test, so the checks after the call
            // still run.
            ASSERT_TRUE(item.IsOk()) << parent.utf8_string();
            if (!child.empty()) {
                wxTreeItemIdValue inner;
                item = e.CategoryTree->GetFirstChild(item, inner);
                ASSERT_TRUE(item.IsOk());
            }
            e.CategoryTree->SelectItem(item);
        };
        // "Car" has a sub-category, so selecting it chooses nothing; "Membership Fee" has none and
        // is chosen itself.
        select("Car", "");
        EXPECT_EQ(e.CategoryText->GetValue(), "");
        select("Car", "Fuel");
        EXPECT_EQ(e.CategoryText->GetValue(), "Car:Fuel");
        EXPECT_EQ(e.CardText->GetValue(), "");
        select("Membership Fee", "");
        EXPECT_EQ(e.CategoryText->GetValue(), "Membership Fee");
        EXPECT_TRUE(e.CardText->IsEnabled());
        EXPECT_EQ(e.CardText->GetValue(), "42"); // the member card after the highest one
        Press(e.AbandonButton);
    });
}

// The editor shown for real and its category tree reached by the keys alone: the arrows move over
// every item, main categories with sub-categories included, choosing none; Space or Return choose
// the item reached, and Return does not end the editor.
TEST_F(CompositeAmountItemTest, CategoryTreeIsWalkedByArrowsAndChosenByReturnOrSpace) {
    // Added after "Food" and "Car", but the walk below meets them in alphabetical order, so the
    // tree does not follow the order of the list.
    for (const char* c : {"Bills", "Bills:Water", "Leisure"})
        categories.Add(c);
    Run(Data(), [&](CompositeAmountItem& e) {
        wxTreeCtrl* tree = e.CategoryTree;
        e.Raise();
        tree->SetFocus();
        // Simulated keys go to the window that really holds the keyboard focus, so the test waits
        // for it before sending the first one.
        ASSERT_TRUE(PumpUntil([&] { return ReadyForKeys(&e) && ToolkitFocusWithin(tree); }));
        // Text of the current item, or an empty string while there is none or it is the root.
        const auto reached = [tree] {
            const wxTreeItemId item = tree->GetSelection();
            return item.IsOk() && item != tree->GetRootItem() ? tree->GetItemText(item) : wxString();
        };
        // What must hold after each key: the item reached and the category field. For example,
        // Space on "Fuel" chooses "Car:Fuel", which stays while Down goes on to "Food" and
        // "Leisure", until Return chooses "Leisure".
        struct Step {
            int key;
            const char* reached;
            const char* chosen;
        } steps[] = {{WXK_DOWN, "Bills", ""},
                     {WXK_DOWN, "Water", ""},
                     {WXK_DOWN, "Car", ""},
                     {WXK_DOWN, "Fuel", ""},
                     {WXK_SPACE, "Fuel", "Car:Fuel"},
                     {WXK_DOWN, "Food", "Car:Fuel"},
                     {WXK_DOWN, "Leisure", "Car:Fuel"},
                     {WXK_RETURN, "Leisure", "Leisure"},
                     {WXK_UP, "Food", "Leisure"},
                     {WXK_HOME, "Bills", "Leisure"}};
        for (const Step& step : steps) {
            // Taken before the key is sent, so that a failure message can tell where the step
            // began.
            const wxString before = reached();
            wxUIActionSimulator().Char(step.key);
            // The key arrives through the event loop, so its effect is polled for. A failed step
            // stops the walk, because the next steps start from where this one should have ended.
            ASSERT_TRUE(PumpUntil([&] {
                return reached() == step.reached && e.CategoryText->GetValue() == step.chosen;
            })) << "after key "
                << step.key << " from '" << before.utf8_string() << "': reached '" << reached().utf8_string()
                << "', chosen '" << e.CategoryText->GetValue().utf8_string() << "', not '" << step.reached
                << "' and '" << step.chosen << "'";
        }
        EXPECT_TRUE(e.IsShown()) << "Return in the tree ended the editor";
        Press(e.AbandonButton);
    });
}

// The editor shown for real and its calendar reached by the keys alone: the arrows and the page keys
// move the cursor, over days and months, and take no day; Return takes the day reached without
// ending the editor, and Space another.
TEST_F(CompositeAmountItemTest, CalendarCursorMovesByKeysAndReturnOrSpaceTakeTheDay) {
    CompositeAmountItemDTX data = Data();
    // Opens the calendar on 5 March 2024, the day from which the cursor steps below are counted.
    data.TransactionYear = PlanYearCalendar(1, 12, 2024, 2024, "2024-03-05");
    Run(data, [&](CompositeAmountItem& e) {
        wxGenericCalendarCtrl* calendar = e.Calendar;
        ASSERT_EQ(calendar->GetDate().FormatISODate(), "2024-03-05");
        e.Raise();
        calendar->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return ReadyForKeys(&e) && ToolkitFocusWithin(calendar); }));
        // Right adds a day and Down a week: 5, 6, then 13 March; Page Down goes to 13 April. Once
        // Return has taken 12 April, Up stays in the month and keeps the date, but Page Up changes
        // the month and so empties the field until Space takes 5 March.
        struct Step {
            int key;
            const char* cursor;
            const char* taken; // the date field
        } steps[] = {{WXK_RIGHT, "2024-03-06", ""},
                     {WXK_DOWN, "2024-03-13", ""},
                     {WXK_PAGEDOWN, "2024-04-13", ""},
                     {WXK_LEFT, "2024-04-12", ""},
                     {WXK_RETURN, "2024-04-12", "12-04-2024"},
                     {WXK_UP, "2024-04-05", "12-04-2024"},
                     {WXK_PAGEUP, "2024-03-05", ""},
                     {WXK_SPACE, "2024-03-05", "05-03-2024"}};
        for (const Step& step : steps) {
            wxUIActionSimulator().Char(step.key);
            ASSERT_TRUE(PumpUntil([&] {
                return calendar->GetDate().FormatISODate() == step.cursor &&
                       e.DateText->GetValue() == step.taken;
            })) << "after key "
                << step.key << ": cursor on " << calendar->GetDate().FormatISODate().utf8_string()
                << ", date field '" << e.DateText->GetValue().utf8_string() << "', not " << step.cursor
                << " and '" << step.taken << "'";
        }
        // Lets events still waiting run first, so that a late one which changed the date or closed
        // the editor would be noticed.
        PumpPending();
        EXPECT_EQ(e.DateText->GetValue(), "05-03-2024");
        EXPECT_TRUE(e.IsShown()) << "a key on the calendar ended the editor";
        Press(e.AbandonButton);
    });
}

// A fee item for a member holding a card of the year proposes that card: a second fee keeps it.
TEST_F(CompositeAmountItemTest, AFeeItemOfAMemberProposesHisOwnCard) {
    categories.Add("Membership Fee");
    // Gamma's own card is 007 while the highest is 041. Offering a new card would give 42, so
    // "007" can only come from the member's own record.
    year.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('Martin', '2024-041'), ('Gamma', '2024-007')");
    CompositeAmountItemDTX data = Data();
    data.FirstYear = 2024;
    Run(data, [&](CompositeAmountItem& e) {
        // The name must be in place before the category is selected: ChangeValue sends no event,
        // and the card is worked out from the name when the selection event arrives.
        e.DesignationText->ChangeValue("Gamma");
        wxTreeItemIdValue cookie;
        wxTreeItemId item = e.CategoryTree->GetFirstChild(e.CategoryTree->GetRootItem(), cookie);
        while (item.IsOk() && e.CategoryTree->GetItemText(item) != "Membership Fee")
            item = e.CategoryTree->GetNextChild(e.CategoryTree->GetRootItem(), cookie);
        ASSERT_TRUE(item.IsOk());
        e.CategoryTree->SelectItem(item);
        EXPECT_TRUE(e.CardText->IsEnabled());
        EXPECT_EQ(e.CardText->GetValue(), "007");
        Press(e.AbandonButton);
    });
}

TEST(CAVCreditTransaction, TheChoiceIsTheLabelShown) {
    // OK with neither button chosen counts as a reimbursement. Abandon leaves the choice empty
    // even though new funds had been selected.
    const struct {
        int pick; // 0 none, 1 new funds, 2 reimbursement
        bool ok;
        const char* choice;
        int result;
    } cases[] = {{0, true, "Reimbursement of advanced funds", wxID_OK},
                 {1, true, "New funds deposited", wxID_OK},
                 {1, false, "", wxID_CANCEL}};
    for (const auto& c : cases) {
        CAVCreditTransaction dlg(nullptr, "Transaction object");
        const int result = RunModal(dlg, [&] {
            // Neither button is set when the dialog opens, so the first case really tests OK
            // without a choice.
            EXPECT_FALSE(dlg.NewFundsButton->GetValue());
            EXPECT_FALSE(dlg.ReimbursementButton->GetValue());
            if (c.pick == 1) Select(dlg.NewFundsButton);
            if (c.pick == 2) Select(dlg.ReimbursementButton);
            Press(c.ok ? dlg.OkButton : dlg.AbandonButton);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dlg.Data.Choice, c.choice);
    }
}

} // namespace
