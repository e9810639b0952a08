/*
 * Looks up, interprets and rewrites the prototype of a third party. FindPrototype works on the
 * lists in memory, while StoredPrototypeBank and UpdatePrototype go to the table, so an update
 * shows in the lists only once the caller has refreshed them. The two text helpers turn what the
 * user picked into the form that is stored.
 */
#include "entry/Prototypes.h"

#include "common/WriteTransaction.h"

#include <wx/translation.h>
#include <wx/wxsqlite3.h>

const char* const kPrototypeNotChangedMessage =
    wxTRANSLATE("Database Error\n\nThe prototype was not changed");

std::optional<PrototypeRow> FindPrototype(const wxString& thirdParty, const wxArrayString* thirdParties,
                                          const wxArrayString* instruments, const wxArrayString* categories,
                                          const wxArrayString* banks) {
    if (!thirdParties) return std::nullopt;
    // The match is exact, case included, and the first one wins.
    const int at = thirdParties->Index(thirdParty, true);
    if (at == wxNOT_FOUND) return std::nullopt;
    const auto entry = [at](const wxArrayString* list) {
        // A missing or shorter parallel list gives an empty field instead of an index past its
        // end.
        return list && static_cast<size_t>(at) < list->GetCount() ? (*list)[at] : wxString();
    };
    return PrototypeRow{thirdParty, entry(instruments), entry(categories), entry(banks)};
}

wxString StoredPrototypeBank(wxSQLite3Database& yearDb, const wxString& thirdParty) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT Banque FROM MouvementsType WHERE Tier = ?");
    st.Bind(1, thirdParty);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (!rs.NextRow() || rs.IsNull(0)) return wxString();
    return rs.GetAsString(0);
}

wxString CategoryOfTreeItem(const wxString& itemText, const wxString& parentText, bool parentIsRoot) {
    // "Fuel" under "Car" gives "Car:Fuel"; directly under the root it gives "Fuel".
    return parentIsRoot ? itemText : parentText + ":" + itemText;
}

wxString InstrumentOfLabel(const wxString& label, bool chosen, const wxArrayString* labels,
                           const wxArrayString* names, const wxString& stored) {
    if (!chosen || !labels || !names) return stored;
    const int at = labels->Index(label, true);
    // The label's position must also exist in the names, as the two lists may differ in length.
    if (at == wxNOT_FOUND || static_cast<size_t>(at) >= names->GetCount()) return stored;
    return (*names)[at];
}

int UpdatePrototype(wxSQLite3Database& yearDb, const PrototypeRow& prototype) {
    WriteTransaction transaction(yearDb);
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "UPDATE MouvementsType SET Instrument = ?, Categorie = ?, Banque = ? WHERE Tier = ?");
    st.Bind(1, prototype.instrument);
    st.Bind(2, prototype.category);
    st.Bind(3, prototype.bank);
    st.Bind(4, prototype.thirdParty);
    // Zero when the third party has no prototype: the update never inserts one.
    const int changed = st.ExecuteUpdate();
    transaction.Commit();
    return changed;
}
