// The floor of a list window: the least any wx program does to show the same rows. A bare dialog
// of the window's size holding a plain virtual list of the same columns and of the window's list's
// own size (not stretched over the dialog: as many rows in view as the window shows), its texts the
// rows SQLite alone read, kept as SQLite gave them and made into the list's texts only for the rows
// drawn, painted with the window's font and alternating row colours; built, shown, painted and
// closed on every turn, as the window is.
//
// The same window also holds the window's other controls (its fields, boxes and buttons): given
// `controls`, the floor builds them too, plainly, with the same kinds and the same sizers around the
// list, and the font is set once on the dialog before anything is created in it, which every child
// then takes. The bare list alone is the least for the rows; the floor with the controls is the
// least for the whole window.
//
//     BareListFloor floor(raw, "SELECT ...", {{"Name", 300}}, dialogSize, listSize, font, even, odd);
//     RunBesideRaw(state, {ours, raw_read, .floor = [&] { return floor.Turn(); }});
#pragma once

#include "bench/GuiBenchMain.h"
#include "bench/RawSqlite.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <wx/wxsqlite3.h> // before sqlite3.h, whose names it defines again
#include <sqlite3.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include <wx/button.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

// Our side of a list window's turn: shown (which fills it, as ShowModal does in the program: filling
// it first as well would read the list twice), waited for until `painted` has drawn the rows in view,
// then hidden. Gives the rows `count` reports, and keeps the sizes of the dialog and of `control`,
// which the floor copies.
template <class Dialog, class Count>
ReadTally ShowUntilPainted(Dialog& dialog, wxWindow* control, wxWindow* painted, Count count, wxSize& dialogSize,
                           wxSize& controlSize) {
    dialog.Show();
    UntilPainted(painted);
    const long long rows = count();
    dialogSize = dialog.GetSize();
    controlSize = control->GetSize();
    dialog.Hide();
    return ReadTally{rows, 0};
}

// The buttons below a floor's list as a plain wx program adds them: the window's edit buttons
// (disabled, as when nothing is selected), then its two closing buttons, Finished the default.
inline void AddPlainButtonRow(wxDialog& dialog, wxSizer* top, std::initializer_list<const char*> actionLabels) {
    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    top->Add(actions, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    for (const char* label : actionLabels) {
        auto* button = new wxButton(&dialog, wxID_ANY, label);
        button->Enable(false);
        actions->Add(button, 0, wxALL, 5);
    }
}
inline void AddPlainButtons(wxDialog& dialog, wxSizer* top, std::initializer_list<const char*> actionLabels,
                            const char* abandonLabel) {
    AddPlainButtonRow(dialog, top, actionLabels);
    auto* closing = new wxStdDialogButtonSizer;
    auto* finished = new wxButton(&dialog, wxID_OK, "Finished");
    finished->SetDefault();
    closing->AddButton(finished);
    closing->AddButton(new wxButton(&dialog, wxID_CANCEL, abandonLabel));
    closing->Realize();
    top->Add(closing, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

class BareListFloor {
public:
    struct Column {
        wxString title;
        int width;
    };
    // Builds the window's other controls in the dialog, places them and the list in sizers as the
    // window does, and gives the dialog's top sizer. `rows` is the number of rows read, for a label
    // that shows it.
    using Controls = std::function<wxSizer*(wxDialog& dialog, wxWindow* list, size_t rows)>;

    BareListFloor(sqlite3* db, std::string sql, std::vector<Column> columns, const wxSize& dialogSize,
                  const wxSize& listSize, const wxFont& font, const wxColour& even, const wxColour& odd)
        : m_db(db), m_sql(std::move(sql)), m_columns(std::move(columns)), m_dialogSize(dialogSize),
          m_listSize(listSize), m_font(font) {
        m_even.SetBackgroundColour(even);
        m_odd.SetBackgroundColour(odd);
    }

    // One turn: the rows read, the dialog built, shown and painted, then closed. Gives the rows the
    // list holds.
    // The window's other controls, built on every turn around the list (see above).
    void SetControls(Controls controls) { m_controls = std::move(controls); }

    ReadTally Turn() {
        Read();
        wxDialog dialog(nullptr, wxID_ANY, "floor", wxDefaultPosition, m_dialogSize,
                        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        if (m_controls && m_font.IsOk()) dialog.SetFont(m_font);
        auto* list = new List(&dialog, m_listSize, *this);
        if (!m_controls && m_font.IsOk()) list->SetFont(m_font);
        for (const Column& c : m_columns)
            list->AppendColumn(c.title, wxLIST_FORMAT_LEFT, c.width);
        if (m_controls) {
            dialog.SetSizer(m_controls(dialog, list, m_rows));
        } else {
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(list, 0, wxALL, 5); // the window's list's size, whatever room the dialog leaves
            dialog.SetSizer(sizer);
        }
        list->SetItemCount(long(m_rows));
        dialog.Show();
        UntilPainted(list->GetTargetWindow()); // the rows in view, as the window waits for its own
        const long long rows = list->GetItemCount();
        dialog.Hide();
        return ReadTally{rows, 0};
    }

private:
    class List : public wxListCtrl {
    public:
        List(wxWindow* parent, const wxSize& size, const BareListFloor& owner)
            : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, size,
                         wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES),
              m_owner(owner) {}

    protected:
        wxString OnGetItemText(long item, long column) const override {
            const size_t cell = size_t(item) * m_owner.m_columns.size() + size_t(column);
            const size_t end = cell + 1 < m_owner.m_starts.size() ? m_owner.m_starts[cell + 1] : m_owner.m_texts.size();
            return wxString::FromUTF8(m_owner.m_texts.data() + m_owner.m_starts[cell], end - m_owner.m_starts[cell]);
        }
        wxListItemAttr* OnGetItemAttr(long item) const override {
            return item % 2 == 0 ? &m_owner.m_even : &m_owner.m_odd;
        }

    private:
        const BareListFloor& m_owner;
    };

    // The shown columns of every row, their bytes one after the other.
    void Read() {
        m_texts.clear();
        m_starts.clear();
        m_rows = 0;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, m_sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "floor: %s: %s\n", m_sql.c_str(), sqlite3_errmsg(m_db));
            std::abort();
        }
        const int shown = std::min<int>(int(m_columns.size()), sqlite3_column_count(st));
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < int(m_columns.size()); ++c) {
                const char* text = c < shown ? reinterpret_cast<const char*>(sqlite3_column_text(st, c)) : nullptr;
                m_starts.push_back(uint32_t(m_texts.size()));
                if (text) m_texts.append(text, size_t(sqlite3_column_bytes(st, c)));
            }
            ++m_rows;
        }
        sqlite3_finalize(st);
    }

    sqlite3* m_db;
    std::string m_sql;
    std::vector<Column> m_columns;
    wxSize m_dialogSize, m_listSize;
    wxFont m_font;
    Controls m_controls;
    mutable wxListItemAttr m_even, m_odd;
    std::string m_texts;
    std::vector<uint32_t> m_starts; // where each cell's bytes begin in m_texts
    size_t m_rows = 0;
};
