// The floor of the start-up benchmark: a bare wx program with SQLite that opens a frame of the
// program's size with a list of the same size, font and visible columns, and after the same 100 ms
// start-up timer reads the same rows with SQLite alone (the program's page cache) and paints the
// same last rows, ended by the same Totals and Net lines. A program of its own, linking only the
// toolkit's core and SQLite, so that it loads what a bare program loads and none of the program's
// own libraries. The benchmark gives it, through its environment, the program's layout, the
// statement query with its values written in, and which of the query's columns each list column
// shows.
#include "bench/PlainDialog.h"
#include "bench/StartupChild.h"

#include <cstdlib>
#include <sqlite3.h>
#include <string>
#include <vector>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/tokenzr.h>

namespace {

using namespace startup;

// The floor's list: the rows' texts as SQLite gave them, made into the toolkit's strings only for
// the rows in view, as the program's list does.
class FloorList : public wxListCtrl {
public:
    FloorList(wxWindow* parent, const wxPoint& position, const wxSize& size)
        : wxListCtrl(parent, wxID_ANY, position, size, wxLC_REPORT | wxLC_VIRTUAL | wxLC_VRULES) {}
    // Per list column, the column of the statement query it shows and, for the Debit and Credit
    // columns, the side ('D' or 'C') whose amounts it shows alone.
    struct Cell {
        int column = -1;
        char side = 0;
    };
    std::vector<Cell> shownCells;
    std::vector<std::string> cells; // row by row, shownCells.size() a row
    // Row by row, whether its transaction date is after today: the program paints those rows in
    // its two future colours, one after the other, and the rows up to today in its past colours.
    std::vector<bool> future;
    // The lines the program ends its statement with, below the rows: "Totals" and, when there are
    // debits and credits both, "Net"; each with its texts by list column.
    std::vector<std::vector<wxString>> summary;

    // Ends the list with the program's summary lines for these totals (in cents).
    void AddSummary(long rows, long long debits, long long credits) {
        summary.clear();
        if (rows < 1) return;
        const auto amount = [](long long cents) {
            const long long whole = cents < 0 ? -cents : cents;
            return wxString::Format("%s%lld,%02lld", cents < 0 ? "-" : "", whole / 100, whole % 100);
        };
        std::vector<wxString> totals(shownCells.size()), net(shownCells.size());
        for (size_t c = 0; c < shownCells.size(); ++c) {
            if (c == 0) {
                totals[c] = "Totals";
                net[c] = "Net";
            } else if (c == 1) {
                totals[c] = wxString::Format("Transactions: %ld", rows);
            } else if (shownCells[c].side == 'D') {
                totals[c] = amount(debits);
                if (credits <= debits) net[c] = amount(credits - debits);
            } else if (shownCells[c].side == 'C') {
                totals[c] = amount(credits);
                if (credits > debits) net[c] = amount(credits - debits);
            }
        }
        summary.push_back(totals);
        if (debits != 0 && credits != 0) summary.push_back(net);
    }

protected:
    wxString OnGetItemText(long item, long column) const override {
        const size_t cell = static_cast<size_t>(item) * shownCells.size() + static_cast<size_t>(column);
        if (cell < cells.size()) return wxString::FromUTF8(cells[cell]);
        return summary[static_cast<size_t>(item) - cells.size() / shownCells.size()][static_cast<size_t>(column)];
    }
    // The statement's row colours, alternating (the program tells past from future rows too); the
    // summary lines below the rows keep the list's own background, as the program's do.
    wxItemAttr* OnGetItemAttr(long item) const override {
        const size_t row = static_cast<size_t>(item);
        if (row * shownCells.size() >= cells.size()) return nullptr;
        if (!future[row]) return item % 2 == 0 ? &m_even : &m_odd;
        // The first future row takes the future colour, each next one the other.
        size_t firstFuture = row;
        while (firstFuture > 0 && future[firstFuture - 1])
            --firstFuture;
        return (row - firstFuture) % 2 == 0 ? &m_future : &m_futureSecond;
    }

private:
    mutable wxItemAttr m_even{wxNullColour, wxColour(kRowColours.pastEven.red, kRowColours.pastEven.green, kRowColours.pastEven.blue), wxNullFont};
    mutable wxItemAttr m_odd{wxNullColour, wxColour(kRowColours.pastOdd.red, kRowColours.pastOdd.green, kRowColours.pastOdd.blue), wxNullFont};
    mutable wxItemAttr m_future{wxNullColour, wxColour(kRowColours.future.red, kRowColours.future.green, kRowColours.future.blue), wxNullFont};
    mutable wxItemAttr m_futureSecond{wxNullColour, wxColour(kRowColours.futureSecond.red, kRowColours.futureSecond.green, kRowColours.futureSecond.blue), wxNullFont};
};

// The floor: a frame of the program's size, with a list of its statement list's size, columns and
// font where the program has it, the statement's rows read by SQLite alone, the last ones in view.
// The rows are read once the same 100 ms start-up timer as the program's has run out, started as
// the program starts its own: with the frame, before it is shown.
class ToolkitApp : public ChildApp {
public:
    bool OnInit() override {
        Trace("OnInit");
        FailOnModalWindows();
        const std::vector<wxString> parts = Split(wxString::FromUTF8(std::getenv("QX_STARTUP_LAYOUT")), ";");
        if (parts.size() < 3) std::abort();
        long frameWidth = 0, frameHeight = 0, x = 0, y = 0, width = 0, height = 0;
        const std::vector<wxString> frameSize = Split(parts[0], " "), place = Split(parts[1], " ");
        if (frameSize.size() != 2 || place.size() != 4 || !frameSize[0].ToLong(&frameWidth) ||
            !frameSize[1].ToLong(&frameHeight) || !place[0].ToLong(&x) || !place[1].ToLong(&y) ||
            !place[2].ToLong(&width) || !place[3].ToLong(&height))
            std::abort();
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Quendrix", wxPoint(0, 0), wxSize(frameWidth, frameHeight));
        // A frame stretches a single child over its whole client area: the panel takes that, the list
        // keeps the program's place.
        auto* panel = new wxPanel(frame);
        m_list = new FloorList(panel, wxPoint(x, y), wxSize(width, height));
        const std::vector<wxString> cells = Split(wxString::FromUTF8(std::getenv("QX_STARTUP_CELLS")), "|");
        const std::vector<wxString> columns = Split(parts[2], "|");
        if (cells.size() != columns.size()) std::abort();
        for (size_t c = 0; c < columns.size(); ++c) {
            const std::vector<wxString> fields = Split(columns[c], ":"), cell = Split(cells[c], " ");
            long columnWidth = 0, queryColumn = 0;
            if (fields.size() < 3 || !fields[1].ToLong(&columnWidth) || cell.size() != 2 ||
                !cell[0].ToLong(&queryColumn))
                std::abort();
            m_list->AppendColumn(fields[2], wxLIST_FORMAT_LEFT, static_cast<int>(columnWidth));
            m_list->shownCells.push_back({static_cast<int>(queryColumn), cell[1] == "-" ? '\0' : char(cell[1][0])});
        }
        if (parts.size() > 3) {
            wxFont font;
            if (font.SetNativeFontInfo(parts[3])) m_list->SetFont(font);
        }
        // Given the program's answer to a Space ("W H;title"), the floor answers it too, once its rows
        // are shown, as the program once its book is open.
        if (const char* answer = std::getenv("QX_STARTUP_ANSWER")) {
            const wxString given = wxString::FromUTF8(answer);
            const std::vector<wxString> size = Split(given.BeforeFirst(';'), " ");
            long answerWidth = 0, answerHeight = 0;
            if (size.size() != 2 || !size[0].ToLong(&answerWidth) || !size[1].ToLong(&answerHeight))
                std::abort();
            m_answerSize = wxSize(static_cast<int>(answerWidth), static_cast<int>(answerHeight));
            m_answerTitle = given.AfterFirst(';');
            // The controls the program's dialog shows, and its font (bench/PlainDialog.h).
            if (const char* controls = std::getenv("QX_STARTUP_ANSWER_CONTROLS")) {
                wxFFile file(wxString::FromUTF8(controls), "r");
                wxString text;
                if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8)) std::abort();
                m_answerFont.SetNativeFontInfo(text.BeforeFirst('\n'));
                m_answerControls = plain::FromText(text.AfterFirst('\n'));
                if (m_answerControls.empty()) std::abort();
            }
            frame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& key) {
                if (key.GetKeyCode() != WXK_SPACE || m_keyTyped) return key.Skip();
                m_keyTyped = true;
                if (m_rowsShown) Answer();
            });
        }
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowRows(); });
        m_timer.Start(100, wxTIMER_ONE_SHOT);
        frame->Show(true);
        Trace("frame shown");
        return true;
    }

private:
    void ShowRows() {
        const wxString account = wxString::FromUTF8(std::getenv("QX_STARTUP_ACCOUNT"));
        const wxString latest = wxString::FromUTF8(std::getenv("QX_STARTUP_LATEST"));
        const wxString year = wxString::FromUTF8(std::getenv("QX_STARTUP_YEAR_FILE"));
        const char* sql = std::getenv("QX_STARTUP_SQL");
        const int sumColumn = std::atoi(std::getenv("QX_STARTUP_SUM_COLUMN"));
        const int sideColumn = std::atoi(std::getenv("QX_STARTUP_SIDE_COLUMN"));
        const int dateColumn = std::atoi(std::getenv("QX_STARTUP_DATE_COLUMN"));
        const std::string today = std::getenv("QX_STARTUP_TODAY");
        // Opened as the program opens its year: read-write, with its page cache.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(year.utf8_str().data(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_stmt* st = nullptr;
        if (!sql || sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) std::abort();
        long long sum = 0, debits = 0, credits = 0;
        long rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* rowSide = sqlite3_column_text(st, sideColumn);
            (rowSide && rowSide[0] == 'C' ? credits : debits) += sqlite3_column_int64(st, sumColumn);
            for (const FloorList::Cell& cell : m_list->shownCells) {
                const unsigned char* side = cell.side ? sqlite3_column_text(st, sideColumn) : nullptr;
                const char* text = cell.column < 0 || (cell.side && (!side || side[0] != cell.side))
                                       ? nullptr
                                       : reinterpret_cast<const char*>(sqlite3_column_text(st, cell.column));
                m_list->cells.emplace_back(text ? text : "");
            }
            const unsigned char* date = sqlite3_column_text(st, dateColumn);
            m_list->future.push_back(date && reinterpret_cast<const char*>(date) > today);
            sum += sqlite3_column_int64(st, sumColumn);
            ++rows;
        }
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
        m_list->AddSummary(rows, debits, credits);
        const long lines = rows + static_cast<long>(m_list->summary.size());
        m_list->SetItemCount(lines);
        if (lines > 0) m_list->EnsureVisible(lines - 1);
        Trace("rows read");
        m_shown = {rows, sum, account, latest};
        m_rowsShown = true;
        if (m_keyTyped) CallAfter([this] { Answer(); });
    }

    // The least a program does to answer the key with the program's dialog: the third parties' names
    // it offers read by SQLite alone, then a dialog of its size and title on screen, holding its
    // controls built plainly when the program's were given.
    void Answer() {
        Trace("answering");
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(std::getenv("QX_STARTUP_YEAR_FILE"), &db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            std::abort();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT Tier FROM Tiers ORDER BY Tier", -1, &st, nullptr) != SQLITE_OK)
            std::abort();
        while (sqlite3_step(st) == SQLITE_ROW)
            m_names.push_back(wxString::FromUTF8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
        auto* dialog = new wxDialog(wxGetTopLevelParent(m_list), wxID_ANY, m_answerTitle, wxDefaultPosition,
                                    m_answerSize);
        Trace("names read");
        if (!m_answerControls.empty()) {
            if (m_answerFont.IsOk()) dialog->SetFont(m_answerFont);
            plain::Build(*dialog, m_answerControls, m_names);
        }
        Trace("controls built");
        dialog->Show();
        Trace(wxString::Format("answered, %zu names", m_names.size()));
    }

protected:
    wxListCtrl* ShownListControl() const override { return m_list; }
    ShownList Shown() const override { return m_shown; }

private:
    static std::vector<wxString> Split(const wxString& text, const wxString& separator) {
        std::vector<wxString> parts;
        wxStringTokenizer tokens(text, separator, wxTOKEN_RET_EMPTY);
        while (tokens.HasMoreTokens())
            parts.push_back(tokens.GetNextToken());
        if (!parts.empty() && parts.back().empty()) parts.pop_back();
        return parts;
    }

    FloorList* m_list = nullptr;
    wxTimer m_timer;
    ShownList m_shown;
    bool m_rowsShown = false;
    bool m_keyTyped = false;
    wxSize m_answerSize;
    wxString m_answerTitle;
    wxFont m_answerFont;
    std::vector<plain::Control> m_answerControls;
    std::vector<wxString> m_names;
};

} // namespace

int main(int argc, char** argv) {
    return RunChild(new ToolkitApp, argc, argv);
}
