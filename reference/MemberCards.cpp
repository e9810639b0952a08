#include "reference/MemberCards.h"

#include "common/MembershipFee.h"
#include "common/WriteTransaction.h"

#include <set>
#include <wx/wxsqlite3.h>

wxString CardNumber(const wxString& card) {
    return card.Mid(5);
}

std::vector<MemberCard> NumberMemberCards(wxSQLite3Database& yearDb, const wxString& yearText) {
    std::vector<MemberCard> members;
    WriteTransaction tr(yearDb);
    // Cards sort as text: those of earlier years come before "<year>-000". A number stored by an
    // older version (0, or any number) sorts before every text.
    wxSQLite3Statement clear =
        yearDb.PrepareStatement("UPDATE Tiers SET NCarte = '' WHERE NCarte < ? OR NCarte = '0'");
    clear.Bind(1, yearText + "-000");
    clear.ExecuteUpdate();
    clear.Finalize();

    // The members, in the order of their first payments.
    std::vector<wxString> payers;
    std::set<wxString> paid;
    {
        wxSQLite3Statement fees =
            yearDb.PrepareStatement(wxString("SELECT Tier FROM Mouvements WHERE ") + kMembershipFeeCondition +
                                    " AND DebitCredit = 'C' ORDER BY DateOperation, Ordinal");
        fees.Bind(1, MembershipFeeCategory());
        wxSQLite3ResultSet rs = fees.ExecuteQuery();
        while (rs.NextRow()) {
            const wxString name = rs.GetString(0, wxString());
            if (!name.empty() && paid.insert(name).second) payers.push_back(name);
        }
    }
    // Cards the renumbering must not hand out again: those of third parties who are not numbered.
    std::set<wxString> held;
    {
        wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT Tier, NCarte FROM Tiers WHERE NCarte != ''");
        while (rs.NextRow())
            if (paid.count(rs.GetString(0, wxString())) == 0) held.insert(rs.GetAsString(1));
    }

    wxSQLite3Statement store = yearDb.PrepareStatement("UPDATE Tiers SET NCarte = ? WHERE Tier = ?");
    int number = 0;
    for (const wxString& name : payers) {
        wxString card;
        do
            card = wxString::Format("%s-%03d", yearText, ++number);
        while (held.count(card) != 0);
        store.Bind(1, card);
        store.Bind(2, name);
        store.ExecuteUpdate();
        store.Reset();
        members.push_back({name, card});
    }
    store.Finalize();
    tr.Commit();
    return members;
}

std::vector<MemberCard> SortedMemberCards(wxSQLite3Database& yearDb, int column) {
    // The members the numbering lists, and no other card holder: a card kept from a deleted fee,
    // or given by an older version to a supplier, would make the list change its rows when sorted.
    // The order comes from our own fixed list, never from input.
    const char* order = column == 1 ? "NCarte, Tier" : "Tier";
    std::vector<MemberCard> cards;
    wxSQLite3Statement st = yearDb.PrepareStatement(
        wxString("SELECT Tier, NCarte FROM Tiers WHERE NCarte != '' AND Tier IN (SELECT Tier FROM Mouvements "
                 "WHERE ") +
        kMembershipFeeCondition + " AND DebitCredit = 'C') ORDER BY " + order);
    st.Bind(1, MembershipFeeCategory());
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow())
        cards.push_back({rs.GetString(0, wxString()), rs.GetAsString(1)});
    return cards;
}
