// The list control of cash transaction lists and its fill. The control is virtual: it shows the
// lines it holds, so filling tens of thousands of rows costs one pass over the query result.
// Callers that change lines later (append a new transaction, remove the summary lines, tick a
// reconciliation mark) do so through the line functions below, never through wxListCtrl's item
// functions, which a virtual list does not keep.
#pragma once

#include "common/TransactionLineSource.h"
#include "common/TransactionLines.h"

#include <cstdint>
#include <vector>
#include <wx/listctrl.h>

class wxSQLite3ResultSet;

// Repaints the lines of a list in report view and not its column header, which new lines leave as
// it was: Refresh() of the control repaints both.
void RefreshListLines(wxListCtrl& list);

class TransactionListCtrl : public wxListCtrl {
public:
    TransactionListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0,
                        const wxString& name = wxASCII_STR(wxListCtrlNameStr));

    // Shows the lines of a source the caller owns (the statement's model) instead of lines of its
    // own; null goes back to its own lines. After the source changed, RefreshSource.
    void ShowSource(const TransactionLineSource* source);
    void RefreshSource();
    const TransactionLineSource* Source() const { return m_source; }

    long GetLineCount() const;
    LineKind GetLineKind(long index) const;
    // The own lines only (not those of a source).
    const TransactionLine& GetLine(long index) const { return m_lines.at(index); }
    wxString GetCell(long index, int column) const;

    void SetLines(std::vector<TransactionLine> lines);
    void ClearLines();
    void InsertLine(long index, TransactionLine line);
    void AppendLine(TransactionLine line) { InsertLine(GetLineCount(), std::move(line)); }
    void DeleteLine(long index);
    void SetCell(long index, int column, const wxString& text);
    void SetLineBackground(long index, const wxColour& colour);
    void SetLineTextColour(long index, const wxColour& colour);

    // The colours a line is shown with (the list's own when the line sets none).
    wxColour GetLineBackground(long index) const;
    wxColour GetLineTextColour(long index) const;

protected:
    wxString OnGetItemText(long item, long column) const override;
    // A sizer gives the list its place again at every layout of its window, and the list then resets
    // its scroll bars and paints every line anew even at the same place: an unchanged place is kept
    // as it is, so that laying out the header above does not repaint the lines.
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    wxItemAttr* OnGetItemAttr(long item) const override;

private:
    void RefreshLines();

    std::vector<TransactionLine> m_lines;
    const TransactionLineSource* m_source = nullptr;
    mutable wxItemAttr m_attr; // filled for the one line the control asks about
};

wxColour ToWxColour(const RgbColour& c);
RgbColour FromWxColour(const wxColour& c);

// Fills the list from a query result whose first twelve columns are those of Mouvements in table
// order (see BuildTransactionLines), with the row colours, the "Totals" and "Net" lines and, on
// request, the "Totals to-date" line. The optional pointers receive the counters (set from zero),
// the accounting dates (emptied first) and the balances (added to). On entry *toDate is the
// to-date in ISO form; when the line was inserted it becomes that line's index. Returns the
// number of lines before the "Totals" line, plus one when a "Net" line was appended. Database
// errors of the result set reach the caller, the list left empty.
int32_t FillTransactionList(TransactionListCtrl* list, wxSQLite3ResultSet& rows, int64_t openingBalance,
                            int dateOrder, bool comma, wxColour futureSecond, wxColour future,
                            wxColour pastEven, wxColour pastOdd, bool toDateLine, int32_t* ticked,
                            int32_t* other, int32_t* open, wxArrayString* accountingDates,
                            int64_t* balanceToDate, int64_t* projectedBalance, int64_t* reconciledBalance,
                            bool display, wxString* toDate);
