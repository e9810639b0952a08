/*
 * Loads the rows of Instruments for an editor and carries out its renames, flag changes and
 * deletions. Each change runs in one WriteTransaction and is kept by its Commit; a refusal returns
 * an InstrumentChange before that point and so leaves the tables as they were. The list given by
 * InstrumentAccountTypes supplies the column names, their order in the SQL and the index of each
 * flag, so loading and saving both depend on that one order. Built-in instruments are recognised
 * by name in two places, while loading and again before a rename or deletion, and the two tests
 * must agree.
 */
#include "reference/PaymentInstruments.h"

#include "common/WriteTransaction.h"
#include "datastore/YearSchema.h"

#include <wx/filename.h>
#include <wx/textfile.h>
#include <wx/wxsqlite3.h>

// Each text is a column name of Instruments, and its position is the index into
// InstrumentRow::accountTypes: Savings is index 2. An added type needs the column in the table and
// a larger kInstrumentAccountTypeCount.
const std::array<const char*, kInstrumentAccountTypeCount>& InstrumentAccountTypes() {
    static const std::array<const char*, kInstrumentAccountTypeCount> types = {
        "Checking", "Checking Pro", "Savings", "Life Insurance", "Stocks", "Loan"};
    return types;
}

namespace {

const char* YesNo(bool flag) {
    return flag ? "Y" : "N";
}

// The card payment system is compared first and needs no query. An empty preference is skipped, so
// that it matches no instrument.
bool IsBuiltIn(wxSQLite3Database& yearDb, const wxString& name, const wxString& cardPaymentSystem) {
    if (!cardPaymentSystem.empty() && name == cardPaymentSystem) return true;
    wxSQLite3Statement term = yearDb.PrepareStatement("SELECT 1 FROM DBTerms WHERE en = ?");
    term.Bind(1, name);
    return term.ExecuteQuery().NextRow();
}

bool Exists(wxSQLite3Database& yearDb, const wxString& name) {
    wxSQLite3Statement row = yearDb.PrepareStatement("SELECT 1 FROM Instruments WHERE Instrument = ?");
    row.Bind(1, name);
    return row.ExecuteQuery().NextRow();
}

// "Sens = ?, Display = ?, Checking = ?, ..." with the columns quoted: two names hold a blank.
wxString FlagAssignments() {
    wxString sql = "Sens = ?, Display = ?";
    for (const char* type : InstrumentAccountTypes())
        sql += ", " + QuotedName(type) + " = ?";
    return sql;
}

// Binds the flags from position `first` on, in FlagAssignments' order.
void BindFlags(wxSQLite3Statement& st, int first, const InstrumentRow& row) {
    // The flags take 2 + 6 = 8 consecutive positions. With `first` = 2, Sens is 2, Display 3 and
    // the account types 4 to 9.
    st.Bind(first, wxString(row.debit ? "D" : "C"));
    st.Bind(first + 1, wxString(YesNo(row.displayed)));
    for (int i = 0; i < kInstrumentAccountTypeCount; ++i)
        st.Bind(first + 2 + i, wxString(YesNo(row.accountTypes[i])));
}

} // namespace

std::vector<InstrumentRow> LoadInstrumentRows(wxSQLite3Database& yearDb, const wxString& cardPaymentSystem) {
    wxString sql = "SELECT i.Instrument, i.Sens, i.Display";
    for (const char* type : InstrumentAccountTypes())
        sql += ", i." + QuotedName(type);
    // The built-in test is the last column, after three fixed ones and six account types, so it is
    // read at index 3 + 6 = 9.
    sql += ", EXISTS (SELECT 1 FROM DBTerms t WHERE t.en = i.Instrument) FROM Instruments i ORDER BY i.rowid";
    std::vector<InstrumentRow> rows;
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery(sql);
    while (rs.NextRow()) {
        InstrumentRow row;
        row.name = rs.GetString(0, wxString());
        // A NULL is read as the empty default, so whatever is not exactly "D" counts as credit,
        // and whatever is not "Y" as off.
        row.debit = rs.GetString(1, wxString()) == "D";
        row.displayed = rs.GetString(2, wxString()) == "Y";
        for (int i = 0; i < kInstrumentAccountTypeCount; ++i)
            row.accountTypes[i] = rs.GetString(3 + i, wxString()) == "Y";
        row.builtIn = rs.GetInt(3 + kInstrumentAccountTypeCount) != 0 ||
                      (!cardPaymentSystem.empty() && row.name == cardPaymentSystem);
        rows.push_back(row);
    }
    return rows;
}

std::vector<wxString> LoadAccountTypes(wxSQLite3Database& yearDb) {
    std::vector<wxString> types;
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT TypeDeCompte FROM TypesDeCompte ORDER BY rowid");
    while (rs.NextRow())
        types.push_back(rs.GetString(0, wxString()));
    return types;
}

// The order of the checks decides the answer: an unknown old name gives Missing before BuiltIn is
// considered. A row that keeps its old name gets NameTaken, so a change of flags alone belongs to
// UpdateInstrumentFlags.
InstrumentChange RenameInstrument(wxSQLite3Database& yearDb, const wxString& oldName,
                                  const InstrumentRow& row, const wxString& cardPaymentSystem) {
    if (row.name.empty()) return InstrumentChange::EmptyName;
    WriteTransaction tr(yearDb);
    if (!Exists(yearDb, oldName)) return InstrumentChange::Missing;
    if (IsBuiltIn(yearDb, oldName, cardPaymentSystem)) return InstrumentChange::BuiltIn;
    if (Exists(yearDb, row.name)) return InstrumentChange::NameTaken;
    wxSQLite3Statement update = yearDb.PrepareStatement("UPDATE Instruments SET Instrument = ?, " +
                                                        FlagAssignments() + " WHERE Instrument = ?");
    update.Bind(1, row.name);
    BindFlags(update, 2, row);
    // The new name is parameter 1 and the flags are 2 to 9, which leaves 2 + 2 + 6 = 10 for the
    // old name.
    update.Bind(2 + 2 + kInstrumentAccountTypeCount, oldName);
    update.ExecuteUpdate();
    update.Finalize();
    // These tables hold the instrument by its name, so without this step their rows would keep the
    // old one. A table name cannot be bound as a parameter, hence one statement per table.
    for (const char* table : {"Mouvements", "MouvementsEnAttente", "MouvementsType"}) {
        wxSQLite3Statement follow =
            yearDb.PrepareStatement(wxString("UPDATE ") + table + " SET Instrument = ? WHERE Instrument = ?");
        follow.Bind(1, row.name);
        follow.Bind(2, oldName);
        follow.ExecuteUpdate();
    }
    tr.Commit();
    return InstrumentChange::Done;
}

InstrumentChange UpdateInstrumentFlags(wxSQLite3Database& yearDb, const InstrumentRow& row) {
    WriteTransaction tr(yearDb);
    wxSQLite3Statement update =
        yearDb.PrepareStatement("UPDATE Instruments SET " + FlagAssignments() + " WHERE Instrument = ?");
    BindFlags(update, 1, row);
    update.Bind(1 + 2 + kInstrumentAccountTypeCount, row.name);
    const int changed = update.ExecuteUpdate();
    update.Finalize();
    // SQLite counts the rows matched, even when the values written equal the old ones, so 0 means
    // that no instrument has this name.
    if (changed == 0) return InstrumentChange::Missing;
    tr.Commit();
    return InstrumentChange::Done;
}

// The built-in test comes first: a name in DBTerms gives BuiltIn even when Instruments has no such
// row.
InstrumentChange DeleteInstrument(wxSQLite3Database& yearDb, const wxString& name,
                                  const wxString& cardPaymentSystem) {
    WriteTransaction tr(yearDb);
    if (IsBuiltIn(yearDb, name, cardPaymentSystem)) return InstrumentChange::BuiltIn;
    wxSQLite3Statement remove = yearDb.PrepareStatement("DELETE FROM Instruments WHERE Instrument = ?");
    remove.Bind(1, name);
    const int changed = remove.ExecuteUpdate();
    remove.Finalize();
    if (changed == 0) return InstrumentChange::Missing;
    tr.Commit();
    return InstrumentChange::Done;
}

// A missing or unreadable file, one without lines and one whose first line is blank all lead to
// the fallback.
wxString InstrumentContactAddress(const wxString& programFolder) {
    const wxString path = wxFileName(programFolder, "contact.txt").GetFullPath();
    if (wxFileName::FileExists(path)) {
        wxTextFile file;
        if (file.Open(path) && file.GetLineCount() > 0) {
            const wxString address = file.GetFirstLine().Strip(wxString::both);
            if (!address.empty()) return address;
        }
    }
    return "support@quendrix.example";
}
