/*
 * Turns the stored values of a period into a plan of lines, circles and labels with pixel
 * positions, without drawing anything. ChartSelectionBounds limits the rows that
 * LoadChartSnapshots reads, and PlanValueChart then builds a scale from their extremes and slots
 * from the period, and places each snapshot by slot for x and by value for y. Loading and planning
 * must be given the same period and day, or snapshots find no slot or a wrong one. Slot 0 is only
 * the left end of the axis; days, weeks and months count from 1.
 */
#include "shares/ValueChart.h"

#include <algorithm>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {

// February counts 28 days in every year: a 29 February snapshot falls in no slot.
const int kMonthLengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kPlotMargin = 10;

wxString Iso(const wxDateTime& d) {
    return d.FormatISODate();
}

// ISO 8601 week numbers (weeks start on Monday).
int IsoWeek(const wxDateTime& d) {
    return d.GetWeekOfYear(wxDateTime::Monday_First);
}

int MonthNumber(const wxDateTime& d) {
    return static_cast<int>(d.GetMonth()) + 1;
}

// The week or month that follows, counting 52 (or 12) then 1.
int NextInCycle(int n, int last) {
    // Using >= also brings week 53 back to 1 when the cycle has 52 weeks.
    return n >= last ? 1 : n + 1;
}

// The extra day keeps the same date of last year out: 2024-05-15 gives 2023-05-16.
wxDateTime Last12MonthsStart(const wxDateTime& today) {
    return today - wxDateSpan::Months(12) + wxDateSpan::Days(1);
}

// 52 weeks are 364 days, so the weekday is kept before the extra day is added: Wednesday
// 2024-05-15 gives Thursday 2023-05-18.
wxDateTime Last52WeeksStart(const wxDateTime& today) {
    return today - wxDateSpan::Weeks(52) + wxDateSpan::Days(1);
}

std::optional<wxDateTime> ParseIso(const wxString& text) {
    wxDateTime d;
    // A day that does not exist (2026-02-29) is no date, rather than the day after.
    if (text.length() != 10 || !d.ParseISODate(text) || d.FormatISODate() != text) return std::nullopt;
    return d;
}

} // namespace

// The names are only marked for translation, so whoever shows them must translate them. Their
// order differs from that of ChartPeriodFromName, so an index here must not be used as an index
// there.
const std::vector<const char*>& ChartPeriodNames() {
    static const std::vector<const char*> names = {
        wxTRANSLATE("Current week"),         wxTRANSLATE("Current month"),
        wxTRANSLATE("Current year by week"), wxTRANSLATE("Current year by month"),
        wxTRANSLATE("Last 12 months"),       wxTRANSLATE("Last 52 weeks")};
    return names;
}

// Works only with the language in which the name was shown, since each name is translated again at
// the time of the call. Should two translations be equal, the earlier entry wins; an unknown text
// gives nothing.
std::optional<ChartPeriod> ChartPeriodFromName(const wxString& shownName) {
    // Compared in this order with the translated names, as the choice shows them.
    const std::pair<const char*, ChartPeriod> order[] = {
        {"Current week", ChartPeriod::CurrentWeek},
        {"Current month", ChartPeriod::CurrentMonth},
        {"Current year by month", ChartPeriod::CurrentYearByMonth},
        {"Current year by week", ChartPeriod::CurrentYearByWeek},
        {"Last 12 months", ChartPeriod::Last12Months},
        {"Last 52 weeks", ChartPeriod::Last52Weeks},
    };
    for (const auto& [name, period] : order)
        if (shownName == wxGetTranslation(name)) return period;
    return std::nullopt;
}

// Both bounds are exclusive and are compared as text, which sorts like dates because year, month
// and day have fixed widths.
ChartBounds ChartSelectionBounds(ChartPeriod period, const wxDateTime& today) {
    const wxDateTime day = today.GetDateOnly();
    const int weekday = static_cast<int>(day.GetWeekDay()); // Sunday 0
    switch (period) {
    case ChartPeriod::CurrentWeek:
        // Sunday to Sunday, both excluded, leaves Monday to Saturday, the six slots of this
        // period. On a Wednesday (3) the bounds are 3 days back and 4 days ahead; on a Sunday they
        // enclose the six days that follow.
        return {Iso(day - wxDateSpan::Days(weekday)), Iso(day + wxDateSpan::Days(7 - weekday))};
    case ChartPeriod::CurrentMonth: {
        const wxString month = day.Format("%Y-%m-");
        // Day 00 and day 32 exist in no month, but as text they enclose 01 to 31, so the month's
        // length need not be known.
        return {month + "00", month + "32"};
    }
    case ChartPeriod::CurrentYearByMonth:
    case ChartPeriod::CurrentYearByWeek: {
        const wxString year = day.Format("%Y");
        return {year + "-01-00", year + "-12-32"};
    }
    case ChartPeriod::Last12Months:
        return {Iso(Last12MonthsStart(day)), Iso(day)};
    case ChartPeriod::Last52Weeks:
        return {Iso(Last52WeeksStart(day)), Iso(day)};
    }
    return {};
}

std::vector<ChartSnapshot> LoadChartSnapshots(wxSQLite3Database& generalDb, ChartPeriod period,
                                              const wxDateTime& today) {
    const ChartBounds bounds = ChartSelectionBounds(period, today);
    // Rows come in order of value, not date. PlanValueChart finds extremes and slots by itself, so
    // this order only decides the order of its circles.
    wxSQLite3Statement st =
        generalDb.PrepareStatement("SELECT DateValeur, Valeur FROM StatBourse WHERE DateValeur > ? AND "
                                   "DateValeur < ? ORDER BY Valeur ASC");
    st.Bind(1, bounds.after);
    st.Bind(2, bounds.before);
    std::vector<ChartSnapshot> rows;
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow())
        rows.push_back({rs.GetAsString(0), rs.GetInt64(1).GetValue()});
    return rows;
}

std::vector<ChartSlot> BuildChartSlots(ChartPeriod period, const wxDateTime& today, int plotWidth) {
    const wxDateTime day = today.GetDateOnly();
    const int usable = plotWidth - kPlotMargin;
    int count = 0, width = 0, offset = 0;
    switch (period) {
    case ChartPeriod::CurrentWeek:
        count = 6;
        break;
    case ChartPeriod::CurrentMonth:
        count = kMonthLengths[MonthNumber(day)];
        break;
    case ChartPeriod::CurrentYearByMonth:
        count = 12;
        break;
    case ChartPeriod::CurrentYearByWeek:
        count = 52, offset = 20;
        break;
    case ChartPeriod::Last12Months:
        count = 12, offset = 20;
        break;
    case ChartPeriod::Last52Weeks:
        count = 52, offset = 20;
        break;
    }
    width = usable / count;
    // The 20 pixel offset would push the last slot out of the plot. With a plot width of 610, 600
    // / 12 gives 50, and slot 12 would stand at 620; with 49 it stands at 608.
    if (period == ChartPeriod::Last12Months) width -= 1;

    // One element more than the count, so that day, week or month n is found directly at index n
    // where the period starts at 1.
    std::vector<ChartSlot> slots(static_cast<size_t>(count) + 1);
    slots[0].x = kPlotMargin;
    const wxDateTime sunday = day - wxDateSpan::Days(static_cast<int>(day.GetWeekDay()));
    int cycle = 0;
    // The cycle starts on the month of the first day and is advanced before each label. On 15 May
    // it starts at 5, so the slots read 6 to 12, then 1 to 5, and the current month comes last.
    if (period == ChartPeriod::Last12Months) cycle = MonthNumber(Last12MonthsStart(day));
    if (period == ChartPeriod::Last52Weeks) cycle = IsoWeek(Last52WeeksStart(day));
    for (int i = 1; i <= count; ++i) {
        ChartSlot& slot = slots[static_cast<size_t>(i)];
        slot.x = i * width + offset;
        switch (period) {
        case ChartPeriod::CurrentWeek: {
            const wxDateTime d = sunday + wxDateSpan::Days(i);
            slot.label = wxString::Format("%d", d.GetDay());
            slot.date = Iso(d);
            break;
        }
        case ChartPeriod::Last12Months:
            cycle = NextInCycle(cycle, 12);
            slot.label = wxString::Format("%d", cycle);
            break;
        case ChartPeriod::Last52Weeks:
            cycle = NextInCycle(cycle, 52);
            slot.label = wxString::Format("%d", cycle);
            break;
        default:
            slot.label = wxString::Format("%d", i);
            break;
        }
    }
    return slots;
}

// Gives the index of the slot, or -1 for a text that is no date or a day without a slot. `slots`
// must come from BuildChartSlots for the same period, as the search relies on its labels, dates or
// count.
int ChartSlotOf(ChartPeriod period, const std::vector<ChartSlot>& slots, const wxString& isoDate) {
    const std::optional<wxDateTime> d = ParseIso(isoDate);
    if (!d) return -1;
    // For the rolling periods, whose first slot is not number 1, so the number has to be looked up
    // among the labels.
    auto byLabel = [&](int n) {
        const wxString label = wxString::Format("%d", n);
        for (size_t i = 1; i < slots.size(); ++i)
            if (slots[i].label == label) return static_cast<int>(i);
        return -1;
    };
    // For periods numbered from 1, where the number is the index. Week 53 and 29 February lie past
    // the last slot and give -1.
    auto inRange = [&](int n) { return n >= 1 && n < static_cast<int>(slots.size()) ? n : -1; };
    switch (period) {
    case ChartPeriod::CurrentWeek:
        for (size_t i = 1; i < slots.size(); ++i)
            if (slots[i].date == isoDate) return static_cast<int>(i);
        return -1;
    case ChartPeriod::CurrentMonth:
        return inRange(d->GetDay());
    case ChartPeriod::CurrentYearByMonth:
        return inRange(MonthNumber(*d));
    case ChartPeriod::CurrentYearByWeek:
        return inRange(IsoWeek(*d));
    case ChartPeriod::Last12Months:
        return byLabel(MonthNumber(*d));
    case ChartPeriod::Last52Weeks: {
        const int week = IsoWeek(*d);
        return week > 52 ? -1 : byLabel(week);
    }
    }
    return -1;
}

// Pixels grow downwards, so a value is placed by its distance below the highest one. highestY,
// scale and zoomFactor must be set before the call.
int ChartScale::YOf(int64_t highest, int64_t value) const {
    return highestY + static_cast<int>(static_cast<double>(highest - value) * scale * zoomFactor);
}

ChartScale ComputeChartScale(int plotHeight, int64_t highest, int64_t lowest) {
    ChartScale s;
    // A highest value of 0 or below has no height to scale to: everything sits on the bottom line.
    if (highest > 0 && plotHeight > 100) s.scale = (plotHeight - 100) / static_cast<double>(highest);
    s.span = static_cast<double>(highest - lowest) * s.scale;
    // Stretch a narrow span to about 100 pixels; equal values (span 0) stay as they are.
    if (s.span > 0 && s.span < 100) s.zoomFactor = 100 / s.span + 1;
    s.highestY = plotHeight - static_cast<int>(static_cast<double>(highest) * s.scale);
    // Has to come last, since YOf reads the three values set above.
    s.lowestY = s.YOf(highest, lowest);
    return s;
}

ValueChartPlan PlanValueChart(ChartPeriod period, const wxDateTime& today,
                              const std::vector<ChartSnapshot>& snapshots, int panelWidth, int panelHeight,
                              int textWidth999, int tickTextHeight) {
    ValueChartPlan plan;
    plan.plotWidth = panelWidth - 2 * kPlotMargin;
    plan.plotHeight = panelHeight - 40;
    const int w = plan.plotWidth, h = plan.plotHeight;
    // minmax_element gives the end iterator for an empty list, which must not be dereferenced;
    // without snapshots the plan's initial values stay.
    if (!snapshots.empty()) {
        const auto [low, high] = std::minmax_element(
            snapshots.begin(), snapshots.end(),
            [](const ChartSnapshot& a, const ChartSnapshot& b) { return a.value < b.value; });
        plan.lowest = low->value;
        plan.highest = high->value;
    }
    // The extremes cover all snapshots, even one that later finds no slot, so the scale and the
    // two value lines can reflect a value that has no circle.
    plan.scale = ComputeChartScale(h, plan.highest, plan.lowest);
    plan.slots = BuildChartSlots(period, today, w);
    const int firstX = plan.slots.front().x, lastX = plan.slots.back().x;

    plan.lines = {{kPlotMargin, 0, w, 0, false},
                  {kPlotMargin, h, w, h, false},
                  {kPlotMargin, 0, kPlotMargin, h, false},
                  {w, 0, w, h, false}};
    const int hy = plan.scale.highestY, ly = plan.scale.lowestY;
    plan.lines.push_back({firstX, hy, lastX, hy, false});
    plan.labels.push_back({plan.highest, 13, hy - textWidth999 / 2, false, false});
    plan.lines.push_back({firstX, ly, lastX, ly, false});
    plan.labels.push_back({plan.lowest, 13, ly - textWidth999 / 2, false, false});
    for (size_t i = 1; i < plan.slots.size(); ++i) {
        const ChartSlot& slot = plan.slots[i];
        plan.tickLabels.push_back({slot.label, slot.x});
        plan.lines.push_back({slot.x, h - tickTextHeight - 2, slot.x, hy, false});
    }

    for (const ChartSnapshot& s : snapshots) {
        const int i = ChartSlotOf(period, plan.slots, s.date);
        if (i < 0) continue;
        ChartSlot& slot = plan.slots[static_cast<size_t>(i)];
        const int y = plan.scale.YOf(plan.highest, s.value);
        plan.circles.push_back({slot.x, y});
        // The first snapshot of a slot sets both its lowest and its highest value, so hasSnapshot
        // may be set only after both tests.
        if (!slot.hasSnapshot || s.value < slot.lowest) slot.lowest = s.value, slot.lowestY = y;
        if (!slot.hasSnapshot || s.value > slot.highest) slot.highest = s.value, slot.highestY = y;
        slot.hasSnapshot = true;
    }

    // Labels wait until all snapshots are placed, because a slot's extremes are known only then.
    // In a period from 5000 to 6000, a slot with 5400 and 5800 gets two labels, and one with 5400
    // alone gets a single label.
    for (size_t i = 1; i < plan.slots.size(); ++i) {
        const ChartSlot& slot = plan.slots[i];
        if (!slot.hasSnapshot) continue;
        // The period's own highest and lowest values are already written on their lines.
        if (slot.highestY > 0 && slot.highest != plan.highest && slot.highest != plan.lowest)
            plan.labels.push_back({slot.highest, slot.x, slot.highestY, true, false});
        // A lowest value that differs from the slot's highest is below it and so cannot be the
        // period's highest; only the period's lowest needs excluding.
        if (slot.highest != slot.lowest && slot.lowest != plan.lowest)
            plan.labels.push_back({slot.lowest, slot.x, slot.lowestY, true, true});
    }
    return plan;
}
