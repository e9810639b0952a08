/*
 * Checks how the evolution of a share portfolio's value is drawn and when its window opens. The
 * drawing test paints a chart into a bitmap and reads single pixels back, guided by the
 * coordinates in the plan that DrawValueChart returns. The window tests put rows into StatBourse
 * in a temporary database, then reach ValeurBourse either through the choice in
 * RapportPortefeuille or by calling ShowChart. Modal windows and messages are answered by the
 * expectation given to wxTEST_DIALOG, so each expectation must match what the enclosed call opens.
 */
#include "shares/gui/RapportPortefeuille.h"
#include "shares/gui/ValeurBourse.h"

#include "datastore/GeneralDatabase.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/wxsqlite3.h>

namespace {

// About twenty snapshots spread over the months of `year`, as the query gives them (by value).
std::vector<ChartSnapshot> YearOfSnapshots(int year) {
    std::vector<ChartSnapshot> out;
    for (int i = 0; i < 20; ++i) {
        // The first twelve fall on the 5th of each month, the other eight on the 20th of January
        // to August: i = 14 gives 20 March.
        const int month = i % 12 + 1, day = i < 12 ? 5 : 20;
        // The remainder by 11 makes the values jump up and down while i * 40 keeps them distinct:
        // i = 0 gives 18000, the lowest, and i = 14 gives 18000 + 10 * 260 + 560 = 21160, the
        // highest.
        out.push_back(
            {wxString::Format("%04d-%02d-%02d", year, month, day), 18000 + (i * 7 % 11) * 260 + i * 40});
    }
    std::sort(out.begin(), out.end(),
              [](const ChartSnapshot& a, const ChartSnapshot& b) { return a.value < b.value; });
    return out;
}

// A pixel of that colour's kind within a pixel of (x, y): drawn lines may be smoothed.
bool ColourNear(const wxImage& image, int x, int y, bool blue) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // Coordinates are read without a bounds check, so (x, y) must lie at least one pixel
            // inside the image.
            const int r = image.GetRed(x + dx, y + dy), g = image.GetGreen(x + dx, y + dy),
                      b = image.GetBlue(x + dx, y + dy);
            if (blue ? (b >= 200 && r <= 110 && g <= 110) : (r >= 200 && g <= 110 && b <= 110)) return true;
        }
    return false;
}

TEST(ValueChartDrawing, BlueValueLinesAndRedSnapshotCircles) {
    const std::vector<ChartSnapshot> snapshots = YearOfSnapshots(2026);
    wxBitmap bitmap(1000, 600);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(*wxNORMAL_FONT);
    const ValueChartPlan plan =
        DrawValueChart(dc, ChartPeriod::CurrentYearByMonth, wxDateTime(1, wxDateTime::Sep, 2026), snapshots,
                       wxSize(1000, 600));
    // The bitmap must leave the device context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();

    // Halfway between two slots the highest and lowest lines show, the space between stays white.
    const int x = (plan.slots[5].x + plan.slots[6].x) / 2;
    EXPECT_TRUE(ColourNear(image, x, plan.scale.highestY, true));
    EXPECT_TRUE(ColourNear(image, x, plan.scale.lowestY, true));
    EXPECT_EQ(image.GetRed(x, (plan.scale.highestY + plan.scale.lowestY) / 2), 255);
    ASSERT_EQ(plan.circles.size(), snapshots.size());
    for (const ChartCircle& c : plan.circles) {
        // One red point at the top or at the left of the circle is enough, five pixels from the
        // centre, so something drawn over the other does not fail the test.
        EXPECT_TRUE(ColourNear(image, c.x, c.y - 5, false) || ColourNear(image, c.x - 5, c.y, false))
            << c.x << "," << c.y;
    }
    // The value labels sit on white boxes: the lowest value's box hides the lowest line under it.
    const ChartLabel& lowest = plan.labels[1];
    EXPECT_EQ(lowest.value, snapshots.front().value);

    if (const char* dir = std::getenv("QX_SCREENSHOT_DIR"); dir && *dir) {
        wxImage::AddHandler(new wxPNGHandler);
        image.SaveFile(wxString::FromUTF8(dir) + "/value-chart-drawn.png", wxBITMAP_TYPE_PNG);
    }
}

class ValueChartWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db"))); }
    void Snapshot(const wxString& date, int64_t value) {
        wxSQLite3Statement st = general.PrepareStatement(
            "INSERT INTO StatBourse (DateValeur, HeureValeur, Valeur) VALUES (?, '17:35', ?)");
        st.Bind(1, date);
        st.Bind(2, wxLongLong(value));
        st.ExecuteUpdate();
    }
    // The "Evolution" choice as the user picks an entry in it.
    static void ChoosePeriod(wxChoice* choice, const wxString& period) {
        const int index = choice->FindString(period, true);
        ASSERT_NE(index, wxNOT_FOUND);
        choice->SetSelection(index);
        // SetSelection sends no event, so the one a user's pick would cause is built by hand;
        // ProcessEvent handles it before returning, which puts a dialog it opens within the
        // wxTEST_DIALOG around the call.
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(index);
        event.SetString(period);
        choice->GetEventHandler()->ProcessEvent(event);
    }

    // Members go in reverse order, so the database object is destroyed before the folder that
    // holds its file.
    TempDataFolder folder;
    wxSQLite3Database general;
    HeldShareLists held;
};

TEST_F(ValueChartWindow, EvolutionChoiceOpensTheChartOfThePeriod) {
    const int year = wxDateTime::Today().GetYear();
    for (const ChartSnapshot& s : YearOfSnapshots(year))
        Snapshot(s.date, s.value);
    Snapshot(wxString::Format("%d-12-31", year - 1), 5); // last year's: not in the chart

    RapportPortefeuille report(nullptr, "Shares portfolio", QuoteSiteSettings());
    report.Data.GeneralDatabase = &general;
    report.Data.Held = &held;
    ASSERT_EQ(report.EvolutionChoice->GetCount(), 6u);
    EXPECT_EQ(report.EvolutionChoice->GetString(3), "Current year by month");
    EXPECT_EQ(report.EvolutionChoice->GetSelection(), wxNOT_FOUND);
    const wxRect area = wxDisplay(0u).GetClientArea();
    wxTEST_DIALOG(ChoosePeriod(report.EvolutionChoice, "Current year by month"),
                  ExpectScripted<ValeurBourse>([&](ValeurBourse* chart) {
                      EXPECT_EQ(chart->GetTitle(), "Valeur Bourse Current year by month");
                      EXPECT_EQ(chart->GetSize(), wxSize(area.GetWidth() - 10, area.GetHeight() - 10));
                      EXPECT_TRUE(chart->IsReady());
                      // All twenty count, even those dated later than today: the period is the
                      // whole calendar year.
                      EXPECT_EQ(chart->Snapshots().size(), 20u);
                      chart->Show();
                      SaveScreenshotIfAsked("value-chart");
                      chart->Hide();
                      return wxID_CANCEL;
                  }));
}

TEST_F(ValueChartWindow, OneSnapshotInThePeriodOpensNoChart) {
    // Opened on a Sunday, the week is the six days after it: that Sunday's snapshot is not in it.
    Snapshot("2026-12-13", 1000);
    // 15 December alone falls within 14 to 19 December, and one snapshot is too few for a chart.
    Snapshot("2026-12-15", 2000);
    ValeurBourse chart(nullptr, "Valeur Bourse", wxDefaultPosition, wxSize(900, 600));
    chart.Data.GeneralDatabase = &general;
    chart.Data.PeriodName = "Current week";
    chart.Data.Today = wxDateTime(13, wxDateTime::Dec, 2026);
    int shown = 0;
    wxTEST_DIALOG(shown = chart.ShowChart(), ExpectMessage(wxOK, "No evolution to display", "Message"));
    EXPECT_EQ(shown, wxID_CANCEL);
    EXPECT_FALSE(chart.IsReady());

    Snapshot("2026-12-19", 1500);
    // The same object queries again: 15 and 19 December now make two, and the dialog's own result
    // comes back through ShowChart.
    wxTEST_DIALOG(shown = chart.ShowChart(), ExpectScripted<ValeurBourse>([](ValeurBourse* c) {
                      EXPECT_EQ(c->Snapshots().size(), 2u);
                      return wxID_OK;
                  }));
    EXPECT_EQ(shown, wxID_OK);
    EXPECT_TRUE(chart.IsReady());
}

} // namespace
