// The value chart: the snapshots of the portfolio's total value (rows of StatBourse) over one of six
// periods, one point per snapshot above the day, week or month it falls in, the period's highest
// and lowest values as lines and each slot's highest and lowest values as labels. Everything here
// works from today's date and the panel's size handed in, so the chart is laid out without a
// display; the window only draws the plan.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>
#include <wx/datetime.h>
#include <wx/string.h>

class wxSQLite3Database;

enum class ChartPeriod {
    CurrentWeek,
    CurrentMonth,
    CurrentYearByMonth,
    CurrentYearByWeek,
    Last12Months,
    Last52Weeks
};

// The six periods in the order the portfolio's "Evolution" choice lists them (untranslated).
const std::vector<const char*>& ChartPeriodNames();
// The period named by the choice's (translated) text; nothing for another text.
std::optional<ChartPeriod> ChartPeriodFromName(const wxString& shownName);

struct ChartSnapshot {
    wxString date; // "YYYY-MM-DD"
    int64_t value = 0;
};

// The dates that bound the period's selection, both excluded, compared as text.
struct ChartBounds {
    wxString after, before;
};
ChartBounds ChartSelectionBounds(ChartPeriod period, const wxDateTime& today);

// The snapshots of the period, lowest value first. Errors throw wxSQLite3Exception.
std::vector<ChartSnapshot> LoadChartSnapshots(wxSQLite3Database& generalDb, ChartPeriod period,
                                              const wxDateTime& today);

struct ChartSlot {
    int x = 0;
    wxString label;
    wxString date; // "Current week" only: the slot's day
    bool hasSnapshot = false;
    int64_t lowest = 0, highest = 0; // meaningful once hasSnapshot
    int lowestY = 0, highestY = 0;
};

// Slot 0 (the origin, x 10, no label) then one slot per day, week or month of the period.
// `plotWidth` is the panel's client width less 20.
std::vector<ChartSlot> BuildChartSlots(ChartPeriod period, const wxDateTime& today, int plotWidth);

// The slot a snapshot's date falls in, or -1 (an ISO week 53, 29 February in "Current month").
int ChartSlotOf(ChartPeriod period, const std::vector<ChartSlot>& slots, const wxString& isoDate);

// The vertical scale: pixels per unit of value, stretched by the zoom factor when the period's
// values span fewer than 100 pixels. Never divides by zero: equal values keep the factor 1, and a
// highest value of 0 (or below) puts every point on the bottom line.
struct ChartScale {
    double scale = 0;
    double span = 0;
    double zoomFactor = 1;
    int highestY = 0; // the y of the highest-value line
    int lowestY = 0;  // the y of the lowest-value line
    int YOf(int64_t highest, int64_t value) const;
};
ChartScale ComputeChartScale(int plotHeight, int64_t highest, int64_t lowest);

struct ChartLine {
    int x1, y1, x2, y2;
    bool red;
};
struct ChartCircle {
    int x, y;
};
// A value label: centred labels sit above (or below) the point, others have their top-left at it.
struct ChartLabel {
    int64_t value;
    int x, y;
    bool centred;
    bool below;
};
struct ChartTickLabel {
    wxString text;
    int x; // centre
};

// Everything the window draws, in drawing order of each kind. `lines` starts with the frame's four
// sides and the highest and lowest lines (kChartValueLines in all), then one line per slot;
// `labels` starts with the values of the highest and lowest lines (kChartLineLabels), then the
// slots' own.
constexpr size_t kChartValueLines = 6;
constexpr size_t kChartLineLabels = 2;
struct ValueChartPlan {
    int plotWidth = 0, plotHeight = 0;
    int64_t highest = 0, lowest = 0;
    ChartScale scale;
    std::vector<ChartSlot> slots;
    std::vector<ChartLine> lines;           // frame, value lines (blue) and slot lines
    std::vector<ChartTickLabel> tickLabels; // slot labels along the bottom
    std::vector<ChartCircle> circles;       // one per drawn snapshot (red)
    std::vector<ChartLabel> labels;         // value labels
};

// Lays the chart out on a panel of `panelWidth` x `panelHeight`; `textWidth999` and
// `tickTextHeight` are the drawing font's measures ("999" wide, a slot label high).
// `snapshots` must hold at least one row.
ValueChartPlan PlanValueChart(ChartPeriod period, const wxDateTime& today,
                              const std::vector<ChartSnapshot>& snapshots, int panelWidth, int panelHeight,
                              int textWidth999, int tickTextHeight);
