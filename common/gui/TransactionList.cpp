/*
 * Shows transaction lines in a virtual report list, which asks for the text and colours of a line
 * when it needs them. They come from the list's own vector or, while m_source is set, from that
 * source, and the functions that edit single lines then do nothing. The control knows only a
 * number of lines, so a change of that number has to reach SetItemCount before the repaint.
 * FillTransactionList has BuildTransactionLines turn the query rows into a vector and hands it
 * over whole through SetLines.
 */
#include "common/gui/TransactionList.h"

#include "common/Dates.h"

#include <wx/utils.h>
#include <wx/wxsqlite3.h>

wxColour ToWxColour(const RgbColour& c) {
    return wxColour(c.red, c.green, c.blue, c.alpha);
}

RgbColour FromWxColour(const wxColour& c) {
    // An invalid colour has no channels to read, so the default RgbColour stands in for it;
    // whether a line has a colour at all is kept in its separate flags.
    if (!c.IsOk()) return RgbColour();
    return RgbColour{c.Red(), c.Green(), c.Blue(), c.Alpha()};
}

// The other view modes are masked out because a list control can have only one; report and virtual
// are set whatever style the caller passes.
TransactionListCtrl::TransactionListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                         const wxSize& size, long style, const wxString& name)
    : wxListCtrl(parent, id, pos, size,
                 (style & ~(wxLC_ICON | wxLC_SMALL_ICON | wxLC_LIST)) | wxLC_REPORT | wxLC_VIRTUAL,
                 wxDefaultValidator, name) {}

// Only the pointer is kept, so the source must outlive its use here. The own lines are dropped,
// which means that a null source leaves an empty list.
void TransactionListCtrl::ShowSource(const TransactionLineSource* source) {
    m_source = source;
    m_lines.clear();
    RefreshSource();
}

void TransactionListCtrl::RefreshSource() {
    SetItemCount(GetLineCount());
    RefreshLines();
}

void RefreshListLines(wxListCtrl& list) {
    // The lines are drawn by the window the control scrolls.
    if (wxWindow* lines = list.GetTargetWindow())
        lines->Refresh();
    else
        list.Refresh();
}

void TransactionListCtrl::RefreshLines() {
    RefreshListLines(*this);
}

long TransactionListCtrl::GetLineCount() const {
    return m_source ? m_source->LineCount() : static_cast<long>(m_lines.size());
}

// For the own lines an index out of range counts as a plain transaction; a source receives the
// index unchecked.
LineKind TransactionListCtrl::GetLineKind(long index) const {
    if (m_source) return m_source->KindOf(index);
    return index >= 0 && index < GetLineCount() ? m_lines[index].kind : LineKind::Transaction;
}

wxString TransactionListCtrl::GetCell(long index, int column) const {
    // The check comes before the choice of store, so a source too is asked only for lines and
    // columns that exist.
    if (index < 0 || index >= GetLineCount() || column < 0 || column >= kLineCellCount) return wxString();
    if (m_source) return m_source->CellText(index, column);
    return m_lines[index].cells[column];
}

void TransactionListCtrl::SetLines(std::vector<TransactionLine> lines) {
    // The source has to go first, because GetLineCount would otherwise still answer with its
    // count. ClearLines comes through here as well and so also ends the showing of a source.
    m_source = nullptr;
    m_lines = std::move(lines);
    SetItemCount(GetLineCount());
    RefreshLines();
}

void TransactionListCtrl::ClearLines() {
    SetLines({});
}

void TransactionListCtrl::InsertLine(long index, TransactionLine line) {
    if (m_source) return;
    // Any index outside the list means append: with 3 lines, both -1 and 7 become 3. DeleteLine,
    // by contrast, ignores such an index.
    if (index < 0 || index > GetLineCount()) index = GetLineCount();
    m_lines.insert(m_lines.begin() + index, std::move(line));
    SetItemCount(GetLineCount());
    RefreshLines();
}

void TransactionListCtrl::DeleteLine(long index) {
    if (m_source) return; // the source's owner changes its lines
    if (index < 0 || index >= GetLineCount()) return;
    m_lines.erase(m_lines.begin() + index);
    SetItemCount(GetLineCount());
    RefreshLines();
}

void TransactionListCtrl::SetCell(long index, int column, const wxString& text) {
    if (m_source) return; // the source's owner changes its lines
    if (index < 0 || index >= GetLineCount() || column < 0 || column >= kLineCellCount) return;
    m_lines[index].cells[column] = text;
    // The number of lines is unchanged, so repainting this one is enough.
    RefreshItem(index);
}

void TransactionListCtrl::SetLineBackground(long index, const wxColour& colour) {
    if (m_source) return; // the source's owner changes its lines
    if (index < 0 || index >= GetLineCount()) return;
    // An invalid colour clears the flag, and the line goes back to the list's own background.
    m_lines[index].hasBackground = colour.IsOk();
    m_lines[index].background = FromWxColour(colour);
    RefreshItem(index);
}

void TransactionListCtrl::SetLineTextColour(long index, const wxColour& colour) {
    if (m_source) return; // the source's owner changes its lines
    if (index < 0 || index >= GetLineCount()) return;
    m_lines[index].hasTextColour = colour.IsOk();
    m_lines[index].textColour = FromWxColour(colour);
    RefreshItem(index);
}

wxColour TransactionListCtrl::GetLineBackground(long index) const {
    if (m_source) {
        const LineColours c = m_source->ColoursOf(index);
        return c.hasBackground ? ToWxColour(c.background) : GetBackgroundColour();
    }
    if (index >= 0 && index < GetLineCount() && m_lines[index].hasBackground)
        return ToWxColour(m_lines[index].background);
    return GetBackgroundColour();
}

wxColour TransactionListCtrl::GetLineTextColour(long index) const {
    if (m_source) {
        const LineColours c = m_source->ColoursOf(index);
        return c.hasTextColour ? ToWxColour(c.textColour) : GetForegroundColour();
    }
    if (index >= 0 && index < GetLineCount() && m_lines[index].hasTextColour)
        return ToWxColour(m_lines[index].textColour);
    return GetForegroundColour();
}

void TransactionListCtrl::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    // Only a full place (as a sizer gives it) is compared: a partial one keeps wx's defaults.
    if ((sizeFlags & wxSIZE_ALLOW_MINUS_ONE) && x != wxDefaultCoord && y != wxDefaultCoord &&
        wxRect(x, y, width, height) == GetRect())
        return;
    // A list shown to its end stays so when it gets shorter (a header above it grown taller once
    // its texts are measured): Net and the totals stay in view. The list's inner window takes the
    // new size from the size event that follows.
    const long lineCount = GetItemCount();
    const bool endInView = lineCount > 0 && GetTopItem() + GetCountPerPage() >= lineCount;
    const int before = GetSize().y;
    wxListCtrl::DoSetSize(x, y, width, height, sizeFlags);
    if (endInView && GetSize().y < before)
        CallAfter([this] {
            // The count is read afresh because the lines may have changed before this queued call
            // runs, and an empty list has no last line to scroll to.
            if (GetItemCount() > 0) EnsureVisible(GetItemCount() - 1);
        });
}

wxString TransactionListCtrl::OnGetItemText(long item, long column) const {
    // A column of width 0 holds what is never seen (the number, the account). The list would still
    // measure its text at each paint of each line in view, then shorten it character by character
    // to fit no room at all: most of a paint's work. The code reads such cells through GetCell.
    if (GetColumnWidth(static_cast<int>(column)) <= 0) return wxString();
    return GetCell(item, static_cast<int>(column));
}

// Null tells the control to draw the line in the list's own colours. Otherwise the answer points
// to the shared m_attr, which holds good only until the next line with colours is asked about.
wxItemAttr* TransactionListCtrl::OnGetItemAttr(long item) const {
    if (item < 0 || item >= GetLineCount()) return nullptr;
    if (m_source) {
        const LineColours c = m_source->ColoursOf(item);
        if (!c.hasBackground && !c.hasTextColour) return nullptr;
        // Starting from an empty attribute drops the colours of the line asked about before; a
        // line that sets only its text colour would otherwise inherit that line's background.
        m_attr = wxItemAttr();
        if (c.hasBackground) m_attr.SetBackgroundColour(ToWxColour(c.background));
        if (c.hasTextColour) m_attr.SetTextColour(ToWxColour(c.textColour));
        return &m_attr;
    }
    const TransactionLine& line = m_lines[item];
    if (!line.hasBackground && !line.hasTextColour) return nullptr;
    m_attr = wxItemAttr();
    if (line.hasBackground) m_attr.SetBackgroundColour(ToWxColour(line.background));
    if (line.hasTextColour) m_attr.SetTextColour(ToWxColour(line.textColour));
    return &m_attr;
}

int32_t FillTransactionList(TransactionListCtrl* list, wxSQLite3ResultSet& rows, int64_t openingBalance,
                            int dateOrder, bool comma, wxColour futureSecond, wxColour future,
                            wxColour pastEven, wxColour pastOdd, bool toDateLine, int32_t* ticked,
                            int32_t* other, int32_t* open, wxArrayString* accountingDates,
                            int64_t* balanceToDate, int64_t* projectedBalance, int64_t* reconciledBalance,
                            bool display, wxString* toDate) {
    // The busy cursor lasts until the function is left, by an exception too.
    wxBusyCursor busy;
    list->ClearLines();

    TransactionFillSettings settings;
    settings.openingBalance = openingBalance;
    settings.dateOrder = dateOrder;
    settings.comma = comma;
    settings.colours = {FromWxColour(futureSecond), FromWxColour(future), FromWxColour(pastEven),
                        FromWxColour(pastOdd)};
    // The to-date line needs a date, so the request counts only when toDate is given.
    settings.toDateLine = toDateLine && toDate;
    if (toDate) settings.toDate = *toDate;
    settings.display = display;
    settings.today = TodayIso();

    TransactionFillTotals totals;
    // The caller's balances are the starting values of the totals and are written back only after
    // the build. If the build throws, they keep their values from entry, while the counters are
    // already zero and the dates empty.
    if (balanceToDate) totals.balanceToDate = *balanceToDate;
    if (projectedBalance) totals.projectedBalance = *projectedBalance;
    if (reconciledBalance) totals.reconciledBalance = *reconciledBalance;
    if (accountingDates) accountingDates->Clear();
    if (ticked) *ticked = 0;
    if (other) *other = 0;
    if (open) *open = 0;

    std::vector<TransactionLine> lines;
    const int32_t result = BuildTransactionLines(rows, settings, lines, totals);
    // Counted before the move, after which the vector's contents can no longer be relied on.
    const long lineCount = static_cast<long>(lines.size());
    list->SetLines(std::move(lines));

    if (ticked) *ticked = totals.ticked;
    if (other) *other = totals.other;
    if (open) *open = totals.open;
    if (accountingDates) *accountingDates = std::move(totals.accountingDates);
    if (balanceToDate) *balanceToDate = totals.balanceToDate;
    if (projectedBalance) *projectedBalance = totals.projectedBalance;
    if (reconciledBalance) *reconciledBalance = totals.reconciledBalance;
    // A negative index means that no to-date line was inserted, and the caller's date stays as it
    // was; an index of 12 replaces it with the text "12".
    if (toDate && totals.toDateIndex >= 0) *toDate = wxString::Format("%ld", totals.toDateIndex);

    // The last line: "Net", else "Totals", else the last transaction.
    if (display && lineCount > 0) list->EnsureVisible(lineCount - 1);
    return result;
}
