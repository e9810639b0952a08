// Opening the transaction dialog: its filling (with the beginning of its database transaction), its
// whole set-up (other accounts, the most-used and full third-party list, the category tree, the
// enable rules; the program lists the names not in view after the first drawing, this benchmark
// before it) and its first paint, with 5,000 third parties, 300 categories and 100 most-used
// names; beside it the raw SQLite reads of the same file the lists come from, and the floor: the
// same window built plainly (PlainDialogFloor below).
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/TransactionDialogGuiBench
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "entry/gui/MouvementCC.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h> // before sqlite3.h, whose names it defines again
#include <sqlite3.h>

namespace {

BenchBookSize DialogBook() {
    BenchBookSize size;
    size.years = 1;
    size.transactionsPerYear = 20000;
    size.thirdParties = 5000;
    return size;
}

wxArrayString Column(wxSQLite3Database& db, const char* sql) {
    wxArrayString out;
    wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
    while (rs.NextRow())
        out.Add(rs.GetAsString(0));
    return out;
}

// The floor: the least any wx program does to show the same window. A bare dialog of the dialog's
// size holding, at the same places and sizes, a plain control of the same kind for each control the
// dialog shows (labels and buttons with their texts, fields, choices, lists, boxes; any other kind
// as a plain window), placed without sizers, the font set once on the dialog before they exist.
// Its third-party list holds the same rows: the most used names and their separator as the dialog
// showed them, then every name, read by SQLite alone.
class PlainDialogFloor {
public:
    PlainDialogFloor(wxDialog& shown, wxListBox* thirdParties, sqlite3* db, const wxArrayString& head)
        : m_size(shown.GetSize()), m_font(shown.GetFont()), m_db(db), m_head(head) {
        Describe(shown, &shown, thirdParties);
    }

    ReadTally Turn() {
        wxArrayString names;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT Tier FROM Tiers ORDER BY Tier", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            names.Add(wxString::FromUTF8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        wxDialog dialog(nullptr, wxID_ANY, "floor", wxDefaultPosition, m_size);
        dialog.SetFont(m_font);
        wxListBox* list = nullptr;
        for (const Plain& c : m_controls) {
            switch (c.kind) {
            case Kind::Label: new wxStaticText(&dialog, wxID_ANY, c.label, c.rect.GetPosition(), c.rect.GetSize()); break;
            case Kind::Field: new wxTextCtrl(&dialog, wxID_ANY, c.label, c.rect.GetPosition(), c.rect.GetSize()); break;
            case Kind::Button: new wxButton(&dialog, wxID_ANY, c.label, c.rect.GetPosition(), c.rect.GetSize()); break;
            case Kind::Check: new wxCheckBox(&dialog, wxID_ANY, c.label, c.rect.GetPosition(), c.rect.GetSize()); break;
            case Kind::Radio: new wxRadioButton(&dialog, wxID_ANY, c.label, c.rect.GetPosition(), c.rect.GetSize()); break;
            case Kind::Box: new wxStaticBox(&dialog, wxID_ANY, c.label, c.rect.GetPosition(), c.rect.GetSize()); break;
            case Kind::Choice: new wxChoice(&dialog, wxID_ANY, c.rect.GetPosition(), c.rect.GetSize()); break;
            case Kind::Combo: new wxComboBox(&dialog, wxID_ANY, c.label, c.rect.GetPosition(), c.rect.GetSize()); break;
            case Kind::List: new wxListBox(&dialog, wxID_ANY, c.rect.GetPosition(), c.rect.GetSize()); break;
            case Kind::ThirdParties:
                list = new wxListBox(&dialog, wxID_ANY, c.rect.GetPosition(), c.rect.GetSize());
                break;
            case Kind::Other: new wxWindow(&dialog, wxID_ANY, c.rect.GetPosition(), c.rect.GetSize()); break;
            }
        }
        if (list) {
            wxArrayString rows = m_head;
            WX_APPEND_ARRAY(rows, names);
            list->Set(rows);
        }
        dialog.Show();
        UntilPainted(&dialog);
        dialog.Hide();
        return ReadTally{static_cast<long long>(names.size()), 0};
    }

private:
    enum class Kind { Label, Field, Button, Check, Radio, Box, Choice, Combo, List, ThirdParties, Other };
    struct Plain {
        Kind kind;
        wxRect rect; // in the dialog's client area
        wxString label;
    };

    // The shown controls, panels looked into.
    void Describe(wxDialog& dialog, wxWindow* parent, wxListBox* thirdParties) {
        for (wxWindow* child : parent->GetChildren()) {
            if (!child->IsShown() || child->IsTopLevel()) continue;
            if (!wxDynamicCast(child, wxControl)) {
                Describe(dialog, child, thirdParties);
                continue;
            }
            Plain plain{Kind::Other, wxRect(dialog.ScreenToClient(child->GetScreenPosition()), child->GetSize()),
                        child->GetLabel()};
            if (child == thirdParties) plain.kind = Kind::ThirdParties;
            else if (wxDynamicCast(child, wxStaticBox)) plain.kind = Kind::Box;
            else if (wxDynamicCast(child, wxStaticText)) plain.kind = Kind::Label;
            else if (wxDynamicCast(child, wxComboBox)) plain.kind = Kind::Combo;
            else if (auto* field = wxDynamicCast(child, wxTextCtrl)) {
                plain.kind = Kind::Field;
                plain.label = field->GetValue();
            } else if (wxDynamicCast(child, wxCheckBox)) plain.kind = Kind::Check;
            else if (wxDynamicCast(child, wxRadioButton)) plain.kind = Kind::Radio;
            else if (wxDynamicCast(child, wxButton)) plain.kind = Kind::Button;
            else if (wxDynamicCast(child, wxChoice)) plain.kind = Kind::Choice;
            else if (wxDynamicCast(child, wxListBox)) plain.kind = Kind::List;
            m_controls.push_back(plain);
        }
    }

    wxSize m_size;
    wxFont m_font;
    sqlite3* m_db;
    wxArrayString m_head; // the list's rows before every name: the most used names and their separator
    std::vector<Plain> m_controls;
};

void BM_OpenTransactionDialog(benchmark::State& state) {
    const BenchBookSize size = DialogBook();
    const wxString folder = BenchBookDataFolder(size);
    const wxString yearPath = BenchBookYearFile(folder, BenchBookYearLabels(size).back());
    wxSQLite3Database year, general;
    OpenBenchFile(year, yearPath);
    OpenBenchFile(general, BenchBookGeneralFile(folder));

    wxArrayString thirdParties = Column(year, "SELECT Tier FROM Tiers ORDER BY Tier");
    wxArrayString mostUsed;
    for (size_t i = 0; i < 100 && i < thirdParties.size(); ++i)
        mostUsed.Add(thirdParties[i * 7 % thirdParties.size()]);
    wxArrayString categories;
    for (int main = 0; main < 30; ++main)
        for (int sub = 0; sub < 10; ++sub)
            categories.Add(sub == 0 ? wxString::Format("Category %02d", main)
                                    : wxString::Format("Category %02d:Sub %d", main, sub));
    wxArrayString names = Column(year, "SELECT Instrument FROM Instruments ORDER BY Instrument");
    wxArrayString directions = Column(year, "SELECT Sens FROM Instruments ORDER BY Instrument");
    wxArrayString accounts = Column(year, "SELECT Compte FROM ComptesCourants ORDER BY Rank");
    wxArrayString empty;

    MouvementCCDTX data;
    data.Compte = accounts.empty() ? wxString() : accounts[0];
    data.AccountType = "Checking";
    data.YearDb = &year;
    data.GeneralDb = &general;
    data.FirstYear = data.LastYear = static_cast<int>(wxDateTime::Today().GetYear());
    data.NewTransaction = true;
    data.Ordinal = "-1";
    data.InstrumentLabels = data.InstrumentNames = &names;
    data.InstrumentDirections = &directions;
    data.TranslatedTerms = data.EnglishTerms = &names;
    data.ThirdParties = &thirdParties;
    data.MostUsedThirdParties = &mostUsed;
    data.Categories = &categories;
    data.Accounts = &accounts;
    data.Banks = &empty;
    sqlite3* raw = OpenRawSqlite(yearPath);
    std::unique_ptr<PlainDialogFloor> floor;
    const auto open = [&] {
        MouvementCC dialog(nullptr, "Financial account operation");
        dialog.Data.CopyFrom(data);
        dialog.TransferDataToWindow();
        dialog.Show();
        dialog.CompleteSetUp();
        UntilPainted(&dialog); // the window drawn, as the user waits for it
        // The whole list ends the rows, after the most used names that fit and their separator.
        wxListBox* list = dialog.ThirdPartyList;
        const long long shown = list->GetCount();
        const long long whole = static_cast<long long>(thirdParties.size());
        const bool endsWithAll =
            shown >= whole && list->GetString(static_cast<unsigned>(shown - 1)) == thirdParties.Last();
        if (!floor && endsWithAll) {
            // The floor copies the window as it stands, the rows before the whole list included.
            wxArrayString head;
            for (unsigned row = 0; row < static_cast<unsigned>(shown - whole); ++row)
                head.Add(list->GetString(row));
            floor = std::make_unique<PlainDialogFloor>(dialog, list, raw, head);
        }
        dialog.Hide();
        return ReadTally{endsWithAll ? whole : shown, 0};
    }; // the dialog's transaction, which wrote nothing, ends with it
    open(); // the window the floor copies
    if (!floor) {
        state.SkipWithError("the third-party list does not end with every name");
        for (auto _ : state) {
        }
        CloseRawSqlite(raw);
        return;
    }
    BesideRawSides sides{open, [&] {
                             const long long rows = RawQueryRows(raw, "SELECT Tier FROM Tiers ORDER BY Tier");
                             RawQueryRows(raw, "SELECT Compte FROM TousLesComptes");
                             return ReadTally{rows, 0};
                         }};
    sides.floor = [&] { return floor->Turn(); };
    RunBesideRaw(state, sides);
    CloseRawSqlite(raw);
    wxTheApp->Yield();
}
BENCHMARK_BESIDE_RAW(BM_OpenTransactionDialog);

} // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
