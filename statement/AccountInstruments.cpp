/*
 * Turns an account type into the instrument lists that dialogs use. The type is first matched to a
 * flag column, which is then read for every row of Instruments. Flagged rows are split into shown
 * and hidden ones, and the three output lists are filled from the sorted shown rows before any
 * hidden row is added.
 */
#include "statement/AccountInstruments.h"

#include <algorithm>
#include <vector>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

namespace {

// The flag columns, named after the types; the column put into SQL is always one of these.
const char* const kTypeColumns[] = {"Checking",       "Checking Pro", "Savings",
                                    "Life Insurance", "Stocks",       "Loan"};

const char* TypeColumn(const wxString& accountType) {
    for (const char* column : kTypeColumns)
        if (accountType == column) return column;
    return nullptr;
}

struct Instrument {
    wxString label;
    wxString name;
    wxString direction;
};

} // namespace

bool HasInstrumentColumn(const wxString& accountType) {
    return TypeColumn(accountType) != nullptr;
}

void ReadInstrumentsForAccountType(wxSQLite3Database& yearDb, const wxString& accountType,
                                   wxArrayString& labels, wxArrayString& names, wxArrayString& directions) {
    labels.Clear();
    names.Clear();
    directions.Clear();
    const char* column = TypeColumn(accountType);
    if (!column) return;

    // A column name cannot be bound as a parameter, so it is formatted in; the double quotes are
    // needed for names with a space, such as Checking Pro.
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery(
        wxString::Format("SELECT Instrument, Sens, Display, \"%s\" FROM Instruments", column));
    std::vector<Instrument> shown, hidden;
    while (rs.NextRow()) {
        if (rs.GetAsString(3) != "Y") continue;
        const wxString name = rs.GetAsString(0);
        Instrument instrument{wxString(), name, rs.GetAsString(1)};
        if (rs.GetAsString(2) == "Y") {
            instrument.label = wxGetTranslation(name);
            shown.push_back(instrument);
        } else {
            hidden.push_back(instrument);
        }
    }
    rs.Finalize();

    // Stable, so that two names with one translation keep the table's order.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Instrument& a, const Instrument& b) { return a.label.compare(b.label) < 0; });
    for (const Instrument& i : shown) {
        labels.Add(i.label);
        names.Add(i.name);
        directions.Add(i.direction);
    }
    const bool checkingType = accountType == "Checking" || accountType == "Checking Pro";
    if (checkingType) return;
    // Hidden instruments come last and add no label, so label indexes stay valid: with 3 shown and
    // 2 hidden there are 3 labels but 5 names and 5 directions.
    for (const Instrument& i : hidden) {
        names.Add(i.name);
        directions.Add(i.direction);
    }
}
