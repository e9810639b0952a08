// What the user sees in the composite amount dialog: its modes, its items, its total and what goes
// back to the opener's item grid.
#include "entry/gui/CompositeAmount.h"
#include "entry/gui/CompositeAmountItem.h"
#include "entry/gui/CompositeItemGrid.h"

#include "tests/entry/EntryFixture.h"
#include "tests/gui/AroundEntryDialogsSupport.h"
#include "tests/support/Separators.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"
#include "tests/support/gui/Waits.h"

#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <vector>

namespace {

using Editor = CompositeAmountItem;

// Each test opens the dialog over a hidden opener: a frame holding the item grid that the dialog
// reads from and writes back to. The dialog reports through pointers to members of this fixture
// (Data sets them), so newRows, changedRows, deleted and newThirdParty can be read once Run
// returns, while plain values such as the total come back in the copy kept in back.
class CompositeAmountTest : public EntryFixture, public ::testing::Test {
protected:
    // CreateGrid comes before SetUpCompositeItemGrid because a wxGrid has no columns to set up
    // until then. It starts with no rows, so the first item a test adds, or the dialog hands back,
    // lands in row 0.
    CompositeAmountTest() {
        owner = new wxFrame(nullptr, wxID_ANY, "owner");
        opener = new wxGrid(owner, wxID_ANY);
        opener->CreateGrid(0, kCompositeGridColumns);
        SetUpCompositeItemGrid(opener);
        for (const char* t : {"Check", "Cash"})
            labels.Add(t);
        for (const char* t : {"Food", "Car", "Car:Fuel"})
            categories.Add(t);
    }
    // Destroying the frame also deletes the opener grid, its child, so the grid needs no deletion
    // of its own.
    ~CompositeAmountTest() override { owner->Destroy(); }

    // Adds one item as the opener holds it when it is already stored: column 8 carries its
    // ordinal. An item entered in the dialog comes back with that column blank, and this is how
    // the tests tell the two apart.
    void OpenerRow(const wxString& designation, const wxString& amount, const wxString& ordinal,
                   const wxString& nature = "Detail") {
        const int row = opener->GetNumberRows();
        opener->AppendRows(1);
        // The values follow the column order: 0 date, 1 designation, 2 instrument, 3 category, 4
        // amount, 5 nature, then the columns that are blank here. Amounts in this grid are text
        // with a comma.
        WriteCompositeGridRow(opener, row,
                              {"05-03-2024", designation, "Check", "Food", amount, nature, "", "", ""});
        opener->SetCellValue(row, 8, ordinal);
    }

    // Everything but the mode points at fixture members, so one CompositeAmountDTX can serve
    // several runs, and what the opener grid holds at the time of the run is what the dialog gets.
    // DecimalComma is left at its default, with which the tests expect figures such as "12,50".
    CompositeAmountDTX Data(const wxString& mode) {
        CompositeAmountDTX d;
        d.Database = &year;
        d.Mode = mode;
        d.ItemGrid = opener;
        d.NewItemRows = &newRows;
        d.ChangedItemRows = &changedRows;
        d.DeletedOrdinals = &deleted;
        d.NewThirdPartyName = &newThirdParty;
        d.ThirdParties = &thirdParties;
        d.InstrumentLabels = &labels;
        d.CategoryPaths = &categories;
        d.CardNumbers = &cards;
        d.UsedLedgerNumbers = &ledgers;
        d.Font = wxFont(wxFontInfo(10).FaceName("Arial"));
        return d;
    }

    // The data must be in the dialog before it is shown modally, and must be copied out before the
    // function returns, because the dialog lives on this stack frame. The steps run while the
    // modal loop is active, so they can press buttons that end it.
    int Run(const CompositeAmountDTX& data, const std::function<void(CompositeAmount&)>& steps) {
        CompositeAmount dlg(nullptr, "Composite amount");
        dlg.Data.CopyFrom(data);
        const int result = RunModal(dlg, [&] { steps(dlg); });
        back.CopyFrom(dlg.Data);
        return result;
    }

    // The editor answers as the user would after filling it: it writes a new item and ends with OK.
    static ExpectScripted<Editor> NewItem(const wxString& designation, const wxString& amount) {
        // Captured by value: the script runs later, when the editor opens, and by then the
        // arguments of NewItem may be gone.
        return ExpectScripted<Editor>([designation, amount](Editor* e) {
            // ChangeValue raises no text event but SetValue does. Setting the amount last, with
            // SetValue, makes the editor look at its fields once they are all filled, which is
            // what the check on OK below relies on.
            e->DateText->ChangeValue("06-03-2024");
            e->DesignationText->ChangeValue(designation);
            e->InstrumentText->ChangeValue("Check");
            e->CategoryText->ChangeValue("Food");
            e->AmountText->SetValue(amount);
            EXPECT_TRUE(e->OkButton->IsEnabled());
            // An item the editor refuses ends as Cancel, so the failure shows up in the calling
            // test as a missing row or an unchanged total.
            return e->CommitItem() ? wxID_OK : wxID_CANCEL;
        });
    }
    static ExpectScripted<Editor> EditAmount(const wxString& amount) {
        return ExpectScripted<Editor>([amount](Editor* e) {
            // The Delete button is expected here because the editor was opened from an existing
            // item.
            EXPECT_TRUE(e->DeleteButton->IsShown());
            e->AmountText->SetValue(amount);
            return e->CommitItem() ? wxID_OK : wxID_CANCEL;
        });
    }
    static ExpectScripted<Editor> DeleteItem() {
        // The dialog learns of a deletion from the editor's return code alone; no field is
        // touched.
        return ExpectScripted<Editor>([](Editor*) { return kCompositeDeleteResult; });
    }

    wxFrame* owner = nullptr;
    wxGrid* opener = nullptr;
    // New and changed items are reported as row numbers in the opener's grid, deleted ones as
    // ordinals, the key of their stored row.
    std::vector<int> newRows, changedRows;
    std::vector<wxString> deleted;
    wxString newThirdParty;
    wxArrayString labels, categories, cards, ledgers;
    CompositeAmountDTX back;
};

TEST_F(CompositeAmountTest, NewNeedsAFreeReferenceADirectionAndAnItem) {
    // Stored amounts are in cents, so this row is worth 1,00. It exists so that its note, set just
    // below, makes one reference already taken.
    Store(MovementTable::Posted, "1", "B", "2024-03-01", "Check", "X", "100", "Food");
    // The doubled quote is SQL's way of writing one apostrophe, so the note matches the reference
    // typed below. An apostrophe and an accented letter put the dialog's lookup to the test as
    // well.
    year.ExecuteUpdate(wxString::FromUTF8("UPDATE Mouvements SET Note = 'Remise d''août'"));
    const int result = Run(Data("New"), [&](CompositeAmount& d) {
        EXPECT_FALSE(d.OkButton->IsEnabled());
        EXPECT_FALSE(d.AddButton->IsEnabled());
        d.ReferenceText->SetValue(wxString::FromUTF8("Remise d'août"));
        EXPECT_FALSE(d.AddButton->IsEnabled()); // no direction yet
        Select(d.CreditButton);
        EXPECT_TRUE(d.AddButton->IsEnabled());
        // The reference is checked when the mouse leaves the field, so that event is made by hand
        // and given to the field's own handler.
        wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
        leave.SetEventObject(d.ReferenceText);
        wxTEST_DIALOG(d.ReferenceText->GetEventHandler()->ProcessEvent(leave),
                      ExpectMessage(wxOK, "Reference already in use, please change.", "Message"));
        // The direction is still chosen, so it is the refused reference that turns Add off again.
        EXPECT_FALSE(d.AddButton->IsEnabled());

        // A new text lifts the refusal at once: Add comes back without choosing the direction a
        // second time. OK stays off until there is an item.
        d.ReferenceText->SetValue("Remise 12");
        EXPECT_TRUE(d.AddButton->IsEnabled());
        EXPECT_FALSE(d.OkButton->IsEnabled());
        // "12,5" is typed and "12,50" is expected in both the item's cell and the total: amounts
        // are put in two-decimal form when the item is taken in.
        wxTEST_DIALOG(Press(d.AddButton), NewItem("Bernard", "12,5"));
        EXPECT_EQ(d.Grid->GetNumberRows(), 1);
        EXPECT_EQ(d.Grid->GetCellValue(0, 4), "12,50");
        EXPECT_EQ(d.Grid->GetCellValue(0, 5), "Detail");
        EXPECT_EQ(d.TotalText->GetValue(), "12,50");
        EXPECT_TRUE(d.OkButton->IsEnabled());
        Press(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(back.Reference, "Remise 12");
    EXPECT_TRUE(back.Credit);
    EXPECT_EQ(back.Total, "12,50");
    // The opener's grid was empty, so the one new item is its row 0.
    EXPECT_EQ(newRows, std::vector<int>{0});
    ASSERT_EQ(opener->GetNumberRows(), 1);
    EXPECT_EQ(opener->GetCellValue(0, 1), "Bernard");
    EXPECT_EQ(newThirdParty, "Bernard"); // not a third party yet: the opener creates it
}

// The running total is traced at each step: 40,00 less the deleted 10,00 gives 30,00; changing
// 12,50 to 8,00 gives 25,50; the new 2,00 gives 27,50. The direction "D" must preselect Debit and
// come back as Credit false.
TEST_F(CompositeAmountTest, ModifyHandsBackTheRowsOfTheItemsChanged) {
    OpenerRow("Martin", "10,00", "11");
    OpenerRow("Durand", "17,50", "12");
    OpenerRow("Petit", "12,50", "13");
    CompositeAmountDTX data = Data("Modify");
    data.Reference = "Remise 7";
    data.Total = "40,00";
    data.DebitCredit = "D";
    const int result = Run(data, [&](CompositeAmount& d) {
        EXPECT_TRUE(d.ReferenceLabel->IsShown());
        EXPECT_FALSE(d.ReferenceText->IsShown());
        EXPECT_TRUE(d.DebitButton->GetValue());
        EXPECT_EQ(d.Grid->GetNumberRows(), 3);
        SaveScreenshotIfAsked("composite-amount-modify");
        wxTEST_DIALOG(d.ClickCell(0, 1), DeleteItem());
        EXPECT_EQ(d.TotalText->GetValue(), "30,00");
        // The deletion moved the third item up to row 1 of the dialog's grid. The click below
        // depends on that, hence ASSERT.
        ASSERT_EQ(d.Grid->GetCellValue(1, 1), "Petit");
        wxTEST_DIALOG(d.ClickCell(1, 1), EditAmount("8,00"));
        EXPECT_EQ(d.TotalText->GetValue(), "25,50");
        wxTEST_DIALOG(Press(d.AddButton), NewItem("Bernard", "2,00"));
        EXPECT_EQ(d.TotalText->GetValue(), "27,50");
        Press(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(deleted, std::vector<wxString>{"11"});
    // Row 2 and not 1: the numbers refer to the opener's grid, where the deleted item keeps its
    // row and the others do not move. The same goes for the new item, which is added after the
    // three existing rows as row 3.
    ASSERT_EQ(changedRows, std::vector<int>{2});
    EXPECT_EQ(opener->GetCellValue(2, 8), "13");
    EXPECT_EQ(opener->GetCellValue(2, 4), "8,00");
    ASSERT_EQ(newRows, std::vector<int>{3});
    EXPECT_EQ(opener->GetCellValue(3, 1), "Bernard");
    // A blank ordinal marks an item that has no stored row yet.
    EXPECT_EQ(opener->GetCellValue(3, 8), "");
    // An item nobody touched keeps its amount and is not listed among the changed rows.
    EXPECT_EQ(opener->GetCellValue(1, 4), "17,50");
    EXPECT_EQ(back.Total, "27,50");
    EXPECT_FALSE(back.Credit);
}

// Every figure the dialog and its editor show, the total's zero and its message included, has the
// separator chosen; the items go back to the opener with ",", as it reads them, and "0.00" still
// tells it that the group is to be deleted.
TEST_F(CompositeAmountTest, TotalFollowsAnEditAndFallsToZeroWithTheLastItem) {
    for (const bool comma : {true, false}) {
        SCOPED_TRACE(comma);
        // Both turns share one fixture, so the rows and the reports of the comma turn are cleared
        // before the point turn starts. On the first turn the grid has no row to delete.
        opener->ClearGrid();
        if (opener->GetNumberRows() > 0) opener->DeleteRows(0, opener->GetNumberRows());
        changedRows.clear();
        deleted.clear();
        OpenerRow("Martin", "12,50", "11");
        OpenerRow("Durand", "17,50", "12");
        CompositeAmountDTX data = Data("Modify");
        data.DecimalComma = comma;
        data.Reference = "R";
        // The opener passes its total with a comma whatever separator is chosen; the dialog does
        // the conversion for display.
        data.Total = "30,00";
        Run(data, [&](CompositeAmount& d) {
            EXPECT_EQ(d.TotalText->GetValue(), WithSeparator(wxString("30,00"), comma));
            EXPECT_EQ(d.Grid->GetCellValue(0, 4), WithSeparator(wxString("12,50"), comma));
            wxTEST_DIALOG(d.ClickCell(0, 4), ExpectScripted<Editor>([comma](Editor* e) {
                              EXPECT_EQ(e->AmountText->GetValue(), WithSeparator(wxString("12,50"), comma));
                              e->AmountText->SetValue(WithSeparator(wxString("20,00"), comma));
                              return e->CommitItem() ? wxID_OK : wxID_CANCEL;
                          }));
            // The edit takes the first item from 12,50 to 20,00, and with the other item's 17,50
            // the total becomes 37,50.
            EXPECT_EQ(d.TotalText->GetValue(), WithSeparator(wxString("37,50"), comma));
            EXPECT_EQ(d.Grid->GetCellValue(0, 4), WithSeparator(wxString("20,00"), comma));
            SaveScreenshotIfAsked(comma ? "composite-amount-comma" : "composite-amount-point");
            Press(d.OkButton);
        });
        EXPECT_EQ(changedRows, std::vector<int>{0});
        EXPECT_EQ(opener->GetCellValue(0, 4), "20,00");

        // Drops the second item from the opener so that the next run starts with a single item of
        // 20,00. The total in data is set to match, since it was passed by hand and not added up
        // from the rows.
        opener->DeleteRows(1);
        data.Total = "20,00";
        const int result = Run(data, [&](CompositeAmount& d) {
            // Two dialogs are expected in this order: the editor, which answers with a deletion,
            // then the message about the zero total. The steps press no button, yet the run must
            // end with OK: deleting the last item closes the dialog by itself.
            wxTEST_DIALOG(d.ClickCell(0, 1), DeleteItem(),
                          ExpectMessage(wxOK,
                                        WithSeparator(wxString("The global amount of the transaction is now "
                                                               "0,00 - the transaction will be deleted"),
                                                      comma),
                                        "Message"));
            EXPECT_EQ(d.TotalText->GetValue(), WithSeparator(wxString("0,00"), comma));
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(back.Total, "0.00");
        EXPECT_EQ(deleted, std::vector<wxString>{"11"});
    }
}

TEST_F(CompositeAmountTest, ARightClickOnACardOrLedgerCellChecksItsDigits) {
    OpenerRow("Martin", "10,00", "11");
    OpenerRow("Durand", "17,50", "12");
    CompositeAmountDTX data = Data("Modify");
    data.Reference = "R";
    data.Total = "27,50";
    const int result = Run(data, [&](CompositeAmount& d) {
        // Builds the grid's right-click event for a given cell and hands it to the grid, so no
        // mouse position is involved.
        auto rightClick = [&](int row, int column) {
            wxGridEvent click(d.Grid->GetId(), wxEVT_GRID_CELL_RIGHT_CLICK, d.Grid, row, column);
            d.Grid->GetEventHandler()->ProcessEvent(click);
        };
        // OK starts enabled on a stored composite: off, it shows what the right click turns on.
        d.OkButton->Enable(false);
        // Written straight into the cell, so nothing has checked it before the right click. The
        // letter is then dropped and the digit kept: "7x" becomes "7".
        d.Grid->SetCellValue(0, 6, "7x");
        wxTEST_DIALOG(rightClick(0, 6), ExpectMessage(wxOK, "Digits only", "Message"));
        EXPECT_EQ(d.Grid->GetCellValue(0, 6), "7");
        EXPECT_FALSE(d.OkButton->IsEnabled()); // a refused number enables nothing
        // Closes a cell editor if one is open, so that it cannot write its own text over the cells
        // set next.
        d.Grid->DisableCellEditControl();

        // A valid number: no message, OK enabled.
        d.Grid->SetCellValue(1, 7, "-12");
        // A leading minus sign is accepted, although the message for a refused number speaks of
        // digits.
        wxTEST_DIALOG(rightClick(1, 7), ExpectNoDialog());
        EXPECT_EQ(d.Grid->GetCellValue(1, 7), "-12");
        EXPECT_TRUE(d.OkButton->IsEnabled());
        d.Grid->DisableCellEditControl();
        // Other columns are left alone.
        d.Grid->SetCellValue(1, 1, "Durand 2x");
        // Column 1 holds free text, so a digit followed by a letter must survive there.
        rightClick(1, 1);
        EXPECT_EQ(d.Grid->GetCellValue(1, 1), "Durand 2x");
        Press(d.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    // The number kept in the cell is the item's: it goes back to the opener's row.
    EXPECT_EQ(opener->GetCellValue(0, 6), "7");
}

TEST_F(CompositeAmountTest, ADatabaseErrorIsShownAndNothingIsHandedBack) {
    const int result = Run(Data("New"), [&](CompositeAmount& d) {
        d.ReferenceText->SetValue("Remise 12");
        Select(d.DebitButton);
        // With the table renamed, a query on it fails. The fields are filled first, so Add is
        // already enabled and the failure happens on the press itself.
        year.ExecuteUpdate("ALTER TABLE Mouvements RENAME TO Gone");
        wxString shown;
        // No text is given to ExpectMessage, so the whole message is captured and just its
        // beginning is compared; the rest depends on the database's own wording.
        wxTEST_DIALOG(Press(d.AddButton), ExpectMessage(wxOK).Capture(&shown));
        EXPECT_TRUE(shown.StartsWith("Database error, nothing was changed:")) << shown.utf8_string();
        EXPECT_TRUE(d.IsModal());
        EXPECT_EQ(d.Grid->GetNumberRows(), 0);
        EXPECT_FALSE(d.OkButton->IsEnabled());
        // Renaming the table back shows that the dialog recovers: the same button now opens the
        // editor without any field being typed again.
        year.ExecuteUpdate("ALTER TABLE Gone RENAME TO Mouvements");
        wxTEST_DIALOG(Press(d.AddButton), NewItem("Bernard", "1,00"));
        EXPECT_EQ(d.Grid->GetNumberRows(), 1);
        // The dialog holds an item at this point, so Cancel must be what keeps it out of the
        // opener's grid and out of newRows.
        Press(d.CancelButton);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(opener->GetNumberRows(), 0);
    EXPECT_TRUE(newRows.empty());
}

TEST_F(CompositeAmountTest, DisplayOnlyShowsTheStoredItemsAndChangesNothing) {
    // These two third parties are the ones the parts of the split item, ordinals 4 and 5, refer
    // to.
    for (const char* name : {"Dupont Jean", "Dupont Marie"})
        year.ExecuteUpdate(wxString::Format("INSERT INTO Tiers (Tier) VALUES ('%s')", name));
    // The amounts add up in cents on both levels: 2000 + 1001 = 3001 for the whole, and 501 + 500
    // = 1001 for the item split between two third parties.
    Store(MovementTable::Posted, "1", "A", "2024-03-05", "Check", "Remise", "3001", "Grouped debits");
    Store(MovementTable::Posted, "2", "A", "2024-03-05", "Check", "Martin", "2000", "Food");
    Store(MovementTable::Posted, "3", "A", "2024-03-05", "Check", "Dupont", "1001", "Food");
    Store(MovementTable::Posted, "4", "A", "2024-03-05", "Check", "Dupont Jean", "501", "Food");
    Store(MovementTable::Posted, "5", "A", "2024-03-05", "Check", "Dupont Marie", "500", "Food");
    // All five rows share the note R'1, which ties them to one composite. Ordinal 1 becomes the
    // global row, 2 a plain item, 3 the split item, and 4 and 5 its parts.
    year.ExecuteUpdate("UPDATE Mouvements SET Note = 'R''1', Nature = CASE Ordinal WHEN 1 THEN 'Global' "
                       "WHEN 3 THEN 'Multi' WHEN 2 THEN 'Detail' ELSE 'Split' END");
    // A full copy of the table, compared at the end, catches any write and not just a change to
    // the rows on view.
    const std::vector<wxString> before = Dump("Mouvements");

    CompositeAmountDTX data = Data("DisplayOnly");
    // With no item grid to read, the items have to come from the database, found by account and
    // reference.
    data.ItemGrid = nullptr;
    data.Table = ""; // an opener that names no table means the posted rows
    data.Account = "A";
    data.Reference = "R'1";
    data.Total = "30,01";
    data.Category = "Grouped debits";
    const int result = Run(data, [&](CompositeAmount& d) {
        EXPECT_FALSE(d.OkButton->IsShown());
        EXPECT_EQ(d.CancelButton->GetLabel(), "Finished");
        EXPECT_FALSE(d.AddButton->IsEnabled());
        EXPECT_EQ(d.ReferenceLabel->GetLabel(), "R'1");
        EXPECT_EQ(d.TotalText->GetValue(), "30,01");
        // The global row is not listed as an item, so ordinals 2 to 5 fill rows 0 to 3 and the
        // split item is row 1.
        ASSERT_EQ(d.Grid->GetNumberRows(), 4);
        EXPECT_EQ(d.Grid->GetCellValue(1, 5), "Multi");
        // A click on the nature of a split item names its third parties, one per line.
        wxTEST_DIALOG(d.ClickCell(1, 5), ExpectMessage(wxOK, "Dupont Jean\nDupont Marie\n", "Message"));
        // Optional lets the script go unused, which is the expected outcome; it fails the test if
        // an editor does open.
        wxTEST_DIALOG(d.ClickCell(0, 1), ExpectScripted<Editor>([](Editor*) {
                                             ADD_FAILURE() << "an editor opened in a read-only view";
                                             return wxID_CANCEL;
                                         }).Optional());
        Press(d.CancelButton);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(Dump("Mouvements"), before);
}

// The dialog shown for real with its item grid holding the keys: Tab walks the cells row after row
// and, from the last shown cell, goes on to the next control instead of staying in the grid.
TEST_F(CompositeAmountTest, TabWalksTheItemGridAndLeavesItFromTheLastCell) {
    OpenerRow("Martin", "10,00", "11");
    OpenerRow("Durand", "17,50", "12");
    CompositeAmountDTX data = Data("Modify");
    data.Reference = "Remise 7";
    data.Total = "27,50";
    data.DebitCredit = "D";
    Run(data, [&](CompositeAmount& d) {
        wxGrid* grid = d.Grid;
        ASSERT_EQ(grid->GetNumberRows(), 2);
        // Hidden columns are not Tab stops, so the expected walk is counted from the shown ones.
        int lastShown = -1, shown = 0;
        for (int c = 0; c < grid->GetNumberCols(); ++c)
            if (grid->IsColShown(c)) {
                lastShown = c;
                ++shown;
            }
        ASSERT_GT(lastShown, 0);
        d.Raise();
        grid->SetFocus();
        grid->SetGridCursor(0, 0);
        // Focus and window activation arrive through the event loop. A key simulated before the
        // dialog is ready would go elsewhere.
        ASSERT_TRUE(PumpUntil([&] { return ReadyForKeys(&d) && ToolkitFocusWithin(grid); }));
        std::vector<wxString> walked;
        // Two rows need 2 * shown presses; the two extra ones give a bound, so a grid that never
        // lets go ends the loop and fails below instead of hanging.
        for (int i = 0; i < 2 * shown + 2 && ToolkitFocusWithin(grid); ++i) {
            walked.push_back(wxString::Format("%d,%d", grid->GetGridCursorRow(), grid->GetGridCursorCol()));
            const wxString before = walked.back();
            wxUIActionSimulator().Char(WXK_TAB);
            // The simulated key is handled later by the event loop, so this waits for one of two
            // outcomes: the focus has left the grid, or the cursor is on another cell.
            ASSERT_TRUE(PumpUntil([&] {
                return !ToolkitFocusWithin(grid) || wxString::Format("%d,%d", grid->GetGridCursorRow(),
                                                                     grid->GetGridCursorCol()) != before;
            })) << "Tab stayed on cell "
                << before;
        }
        EXPECT_FALSE(ToolkitFocusWithin(grid)) << "Tab never left the grid";
        ASSERT_FALSE(walked.empty());
        // The last entry is the cell the cursor was on when Tab left the grid. Together with the
        // exact count below, it rules out both an early exit and skipped cells.
        EXPECT_EQ(walked.back(), wxString::Format("1,%d", lastShown))
            << "the grid was left before its last cell";
        EXPECT_EQ(walked.size(), static_cast<size_t>(2 * shown)) << "Tab skipped cells or rows";
        Press(d.CancelButton);
    });
}

// A new composite amount's grid holds no row yet: Tab and Shift+Tab, typed there for real, take the
// keys on to the next or the previous control instead of keeping them in the empty grid.
TEST_F(CompositeAmountTest, TabAndShiftTabLeaveTheEmptyItemGrid) {
    for (const int modifiers : {wxMOD_NONE, wxMOD_SHIFT}) {
        SCOPED_TRACE(modifiers == wxMOD_SHIFT ? "Shift+Tab" : "Tab");
        // Each key gets a fresh dialog, so the second starts with the focus in the grid again.
        Run(Data("New"), [&](CompositeAmount& d) {
            d.ReferenceText->SetValue("Remise 3");
            Select(d.CreditButton);
            wxGrid* grid = d.Grid;
            ASSERT_EQ(grid->GetNumberRows(), 0);
            d.Raise();
            grid->SetFocus();
            ASSERT_TRUE(PumpUntil([&] { return ReadyForKeys(&d) && ToolkitFocusWithin(grid); }));
            wxUIActionSimulator().Char(WXK_TAB, modifiers);
            // Leaving the grid is not enough: the focus must also still be inside the dialog.
            EXPECT_TRUE(PumpUntil([&] { return !ToolkitFocusWithin(grid) && ToolkitFocusWithin(&d); }))
                << "the keys stayed in the empty grid";
            Press(d.CancelButton);
        });
    }
}

} // namespace
