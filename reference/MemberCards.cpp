#include "reference/MemberCards.h"

#include "common/WriteTransaction.h"

#include <set>
#include <wx/wxsqlite3.h>

wxString CardNumber(const wxString& card) {
    return card.Mid(5);
}

std::vector<MemberCard> NumberMemberCards(wxSQLite3Database& yearDb, const wxString& yearText,
                                          const wxString& feeCategory) {
    std::vector<MemberCard> members;
    WriteTransaction tr(yearDb);
    // A member whose payment was deleted must not keep a number the renumbering hands to another.
    yearDb.ExecuteUpdate("UPDATE Tiers SET NCarte = '' WHERE NCarte IS NULL OR NCarte != ''");
    wxSQLite3Statement fees =
        yearDb.PrepareStatement("SELECT Tier FROM Mouvements WHERE Categorie = ? AND DebitCredit = 'C' "
                                "ORDER BY DateOperation, Ordinal");
    fees.Bind(1, feeCategory);
    wxSQLite3Statement store = yearDb.PrepareStatement("UPDATE Tiers SET NCarte = ? WHERE Tier = ?");
    std::set<wxString> numbered;
    wxSQLite3ResultSet rs = fees.ExecuteQuery();
    while (rs.NextRow()) {
        const wxString name = rs.GetString(0, wxString());
        if (name.empty() || !numbered.insert(name).second) continue;
        const wxString card = wxString::Format("%s-%03d", yearText, int(members.size()) + 1);
        store.Bind(1, card);
        store.Bind(2, name);
        store.ExecuteUpdate();
        store.Reset();
        members.push_back({name, card});
    }
    rs.Finalize();
    fees.Finalize();
    store.Finalize();
    tr.Commit();
    return members;
}

std::vector<MemberCard> SortedMemberCards(wxSQLite3Database& yearDb, int column) {
    // The order comes from our own fixed list, never from input.
    const char* order = column == 1 ? "NCarte, Tier" : "Tier";
    std::vector<MemberCard> cards;
    wxSQLite3ResultSet rs =
        yearDb.ExecuteQuery(wxString("SELECT Tier, NCarte FROM Tiers WHERE NCarte != '' ORDER BY ") + order);
    while (rs.NextRow())
        cards.push_back({rs.GetString(0, wxString()), rs.GetAsString(1)});
    return cards;
}
