// The query window's OK across every yearly file of the book ("All years"; the twelve-year book,
// or a five-year one): the query run over every file, its rows handed to the result list and the
// rows in view painted. Beside it, SQLite alone in one pass over the same files, reading the same
// rows and columns and summing the amounts. The window is opened and its name lists read once,
// before the loop: what is timed is the OK. The process's resident size and its peak after its
// third OK are given as "rss_mb" and "hwm_mb" (run the sides in processes of their own,
// scripts/alternate-sides.sh, for the program's memory alone).
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/QueryResultGuiBench
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "exchange/gui/Interro.h"

#include <benchmark/benchmark.h>
#include <string>
#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <sqlite3.h>

namespace {

template <class T> T* Control(Interro& dialog, int id) {
    T* control = dynamic_cast<T*>(dialog.FindWindow(id));
    if (!control) {
        std::fprintf(stderr, "the query window has no control %d\n", id);
        std::abort();
    }
    return control;
}

// Sends the event a user's choice sends, so the window does what it does on a click.
void Choose(Interro& dialog, wxWindow* control, wxEventType type) {
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    auto* list = dynamic_cast<wxListBox*>(control);
    event.SetInt(list ? list->GetSelection() : 1);
    dialog.GetEventHandler()->ProcessEvent(event);
}

// The listed third parties with the most rows in the newest year (about 1% of the rows each).
std::vector<wxString> BusiestThirdParties(const wxString& newestFile, int count) {
    sqlite3* db = OpenRawSqlite(newestFile);
    sqlite3_stmt* st = nullptr;
    std::vector<wxString> names;
    if (sqlite3_prepare_v2(db,
                           "SELECT m.Tier FROM Mouvements m JOIN Tiers t ON t.Tier = m.Tier "
                           "GROUP BY m.Tier ORDER BY COUNT(*) DESC, m.Tier LIMIT ?",
                           -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(st, 1, count);
        while (sqlite3_step(st) == SQLITE_ROW)
            names.push_back(wxString::FromUTF8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    }
    sqlite3_finalize(st);
    CloseRawSqlite(db);
    return names;
}

// Clicks the first of `names` in the third-party list; the similar-names picker gives them all.
// Gives the condition written out for SQLite alone.
std::string ChooseThirdParties(Interro& dialog, const std::vector<wxString>& names) {
    dialog.SetSimilarNames([names](const wxString&) { return names; });
    auto* tiers = Control<wxListBox>(dialog, Interro::ID_THIRD_PARTIES);
    const int at = names.empty() ? wxNOT_FOUND : tiers->FindString(names.front(), true);
    if (at == wxNOT_FOUND) {
        std::fprintf(stderr, "the third party '%s' is not offered\n",
                     names.empty() ? "" : names.front().utf8_str().data());
        std::abort();
    }
    tiers->SetSelection(at);
    Choose(dialog, tiers, wxEVT_LISTBOX);
    std::string in;
    for (const wxString& name : names) {
        wxString quoted = name;
        quoted.Replace("'", "''");
        in += (in.empty() ? "'" : ", '") + quoted.utf8_string() + "'";
    }
    return "Tier IN (" + in + ")";
}

// What the user chooses in the window, and the same condition written out for SQLite alone.
// 0: the most used third party; 1: a text anywhere in the note; 2: an amount above 4,000.00; 3: the
// five most used third parties; 4: an amount above 500.00, where keeping the rows weighs most.
std::string ChooseCriteria(Interro& dialog, int64_t kind, const wxString& newestFile) {
    switch (kind) {
    case 0:
        return ChooseThirdParties(dialog, BusiestThirdParties(newestFile, 1));
    case 3:
        // Five, as the similar-names picker may give them for one click: more than 15,000 rows.
        return ChooseThirdParties(dialog, BusiestThirdParties(newestFile, 5));
    case 1:
        Control<wxTextCtrl>(dialog, Interro::ID_NOTE)->ChangeValue("-77");
        return "Note LIKE '%-77%'";
    default: {
        const bool many = kind == 4;
        Control<wxTextCtrl>(dialog, Interro::ID_AMOUNT)->ChangeValue(many ? "500,00" : "4000,00");
        Control<wxRadioButton>(dialog, Interro::ID_ABOVE)->SetValue(true);
        return many ? "Montant > 50000" : "Montant > 400000";
    }
    }
}

BenchBookSize BookOfYears(int64_t years) {
    if (years == 12) return TwelveYearBook();
    BenchBookSize size;
    size.years = static_cast<int>(years);
    return size;
}

void BM_QueryResultWindow(benchmark::State& state) {
    const BenchBookSize size = BookOfYears(state.range(0));
    const wxString folder = BenchBookDataFolder(size);
    const std::vector<wxString> labels = BenchBookYearLabels(size);
    std::vector<wxString> files;
    for (const wxString& label : labels)
        files.push_back(BenchBookYearFile(folder, label));

    InterroDTX data;
    data.dataFolderName = "Quendrix";
    data.yearLabel = labels.back();
    data.yearFile = files.back();
    data.databaseFiles = files;
    data.databaseFiles.push_back(BenchBookGeneralFile(folder));
    long year = 0;
    labels.back().ToLong(&year);
    data.firstYear = data.lastYear = static_cast<int>(year);
    data.latestMonth = 12;
    data.separatorComma = true;

    Interro dialog(nullptr, data);
    dialog.Show();
    dialog.SetUpLists();
    auto* allYears = Control<wxRadioButton>(dialog, Interro::ID_ALL_YEARS);
    allYears->SetValue(true);
    Choose(dialog, allYears, wxEVT_RADIOBUTTON); // the name lists of every year, as a click reads them
    const std::string where = ChooseCriteria(dialog, state.range(1), files.back());
    UntilPainted(dialog.Results()->GetTargetWindow());

    // The OKs of the whole process: the library may call this function more than once.
    static int oks = 0;
    static ProcessMemory afterThird;
    RunBesideRaw(state, {[&] {
                             if (!dialog.RunQuery()) state.SkipWithError("the query did not run");
                             UntilPainted(dialog.Results()->GetTargetWindow()); // the rows in view
                             if (++oks == 3) afterThird = ReadProcessMemory();
                             const QueryResult& result = dialog.LastResult();
                             return ReadTally{static_cast<long long>(dialog.Results()->Rows().size()),
                                              result.debitCents + result.creditCents};
                         },
                         // Each OK replaces the result the one before showed, as a user's second OK
                         // does: the clearing of the list is timed with the new rows.
                         [&] { return RawQueryPassOverFiles(files, where); }});
    if (oks >= 3) {
        state.counters["rss_mb"] = afterThird.residentMb;
        state.counters["hwm_mb"] = afterThird.peakMb;
    }
    dialog.Hide();
    wxTheApp->Yield();
}
// years: 12 or 5; what: 0 a third party, 1 a note text, 2 an amount above 4,000.00, 3 five third
// parties, 4 an amount above 500.00.
BENCHMARK_BESIDE_RAW(BM_QueryResultWindow)
    ->ArgNames({"years", "what"})
    ->Args({12, 0})
    ->Args({12, 1})
    ->Args({12, 2})
    ->Args({12, 3})
    ->Args({5, 4})
    ->Args({12, 4});

} // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
