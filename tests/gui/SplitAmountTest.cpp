/*
 * Drives a dialog that picks two names out of a list, using its real controls while it runs
 * modally. Each test gives the dialog a pointer to its own name array, ticks boxes through a
 * helper that also sends the event of a user's click, and presses a button from inside RunModal.
 * The outcome is read from the return code and from that same array: OK leaves the two ticked
 * names in it, Cancel leaves it as it was.
 */
#include "entry/gui/SplitAmount.h"

#include "tests/gui/AroundEntryDialogsSupport.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/WxTesting.h"

#include <wx/checklst.h>

namespace {

void Check(SplitAmount& dlg, unsigned index, bool ticked) {
    // Check() on the list box changes the tick without sending an event, so the event is sent by
    // hand for the dialog to react to the change.
    dlg.NameList->Check(index, ticked);
    wxCommandEvent event(wxEVT_CHECKLISTBOX, SplitAmount::ID_LIST);
    event.SetEventObject(dlg.NameList);
    event.SetInt(static_cast<int>(index));
    dlg.NameList->GetEventHandler()->ProcessEvent(event);
}

wxArrayString Names(std::initializer_list<const char*> names) {
    wxArrayString out;
    for (const char* n : names)
        out.Add(n);
    return out;
}

TEST(SplitAmount, ExactlyTwoTickedNamesInListOrder) {
    wxArrayString names = Names({"Martin Anne", "Martin Paul", "Martin Zoe"});
    SplitAmount dlg(nullptr, "SplitPersons");
    SplitAmountDTX data;
    data.Names = &names;
    dlg.Data.CopyFrom(data);
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.NameList->GetCount(), 3u);
        EXPECT_FALSE(dlg.OkButton->IsEnabled());
        // The last name is ticked first, yet the result expected below is Anne before Zoe: the
        // order is that of the list, not of the ticks.
        Check(dlg, 2, true);
        Check(dlg, 0, true);
        EXPECT_TRUE(dlg.OkButton->IsEnabled());
        Check(dlg, 1, true);
        EXPECT_FALSE(dlg.OkButton->IsEnabled());
        Check(dlg, 1, false);
        EXPECT_TRUE(dlg.OkButton->IsEnabled());
        SaveScreenshotIfAsked("split-amount");
        Press(dlg.OkButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()),
              (std::vector<wxString>{"Martin Anne", "Martin Zoe"}));
}

TEST(SplitAmount, CancelAndAnEmptyListLeaveTheNamesAsGiven) {
    for (wxArrayString names : {Names({"Martin Anne", "Martin Paul"}), Names({})}) {
        // A separate copy to compare with, since the dialog holds a pointer to names itself.
        const wxArrayString given = names;
        SplitAmount dlg(nullptr, "SplitPersons");
        SplitAmountDTX data;
        data.Names = &names;
        dlg.Data.CopyFrom(data);
        const int result = RunModal(dlg, [&] {
            for (unsigned i = 0; i < dlg.NameList->GetCount(); ++i)
                Check(dlg, i, true);
            EXPECT_EQ(dlg.OkButton->IsEnabled(), !given.empty());
            if (given.empty()) {
                Press(dlg.OkButton); // even if it came through, OK needs two names
                EXPECT_TRUE(dlg.IsModal());
            }
            Press(dlg.CancelButton);
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()),
                  std::vector<wxString>(given.begin(), given.end()));
    }
}

} // namespace
