/*
 * Answers questions about accounts and their transactions from one year's database: settings,
 * type, currency, ledger numbers, third parties and card numbers. The free functions query the
 * database at each call and keep nothing. YearAnswer and ThirdPartiesOfYear sit on top of such
 * reads and repeat them only when a stamp of the year's data, or what the stamp is kept with, no
 * longer matches.
 */
#include "statement/CashAccount.h"

#include "accounts/AccountStore.h"
#include "common/MembershipFee.h"

#include <wx/wxsqlite3.h>

// The getters go by position in the SELECT, so a column inserted in the middle shifts every index
// after it. For an unknown account the defaults are returned with found left as it was, so callers
// test found first.
CashAccountSettings ReadCashAccountSettings(wxSQLite3Database& yearDb, const wxString& account) {
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "SELECT Type, SoldeInitial, SoldeReel, Modifiable, CardCutoffDay, CardDebitDay, JourReleve, "
        "Etablissement, "
        "Currency, AuthorizedLimit, NCarte, NumGL, MonthStartOfExercise, MonthEndOfExercise, Rank "
        "FROM ComptesCourants WHERE Compte = ?");
    st.Bind(1, account);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    CashAccountSettings s;
    if (!rs.NextRow()) return s;
    s.found = true;
    s.type = rs.GetAsString(0);
    s.openingBalance = rs.GetInt64(1).GetValue();
    // Here and for active, anything but "N" counts as yes, an empty text included; memberCards and
    // ledgerNumbers below need an exact "Y", so there an empty text means no.
    s.realOpeningBalance = rs.GetAsString(2) != "N";
    s.active = rs.GetAsString(3) != "N";
    s.cardCutoffDay = rs.GetAsString(4);
    s.cardDebitDay = rs.GetAsString(5);
    s.statementDay = rs.GetInt(6);
    s.bank = rs.GetAsString(7);
    s.currency = rs.GetAsString(8);
    s.authorizedLimit = rs.GetInt64(9).GetValue();
    s.memberCards = rs.GetAsString(10) == "Y";
    s.ledgerNumbers = rs.GetAsString(11) == "Y";
    s.monthStartOfExercise = rs.GetInt(12);
    s.monthEndOfExercise = rs.GetInt(13);
    s.rank = rs.GetInt(14);
    return s;
}

// An account with no stored row counts as active; only a stored "N" makes it inactive.
bool IsShareAccountActive(wxSQLite3Database& yearDb, const wxString& account) {
    StoredShareAccount stored;
    return !LoadShareAccount(yearDb, account, stored) || stored.modifiable != "N";
}

bool HasPostedTransactions(wxSQLite3Database& yearDb, const wxString& account) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT 1 FROM Mouvements WHERE Compte = ? LIMIT 1");
    st.Bind(1, account);
    return st.ExecuteQuery().NextRow();
}

namespace {

// The SQL must hold one placeholder, for the value. A missing row and an empty column both give an
// empty text, so callers cannot tell them apart.
wxString FirstText(wxSQLite3Database& db, const char* sql, const wxString& value) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, value);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow() ? rs.GetAsString(0) : wxString();
}

bool AnyRow(wxSQLite3Database& db, const char* sql) {
    wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
    return rs.NextRow();
}

} // namespace

wxString ReadAccountType(wxSQLite3Database& yearDb, const wxString& account) {
    return FirstText(yearDb, "SELECT Type FROM TousLesComptes WHERE Compte = ?", account);
}

wxString ReadAccountCurrency(wxSQLite3Database& yearDb, const wxString& account) {
    return FirstText(yearDb, "SELECT Currency FROM ComptesCourants WHERE Compte = ?", account);
}

wxArrayString ReadUsedLedgerNumbers(wxSQLite3Database& yearDb) {
    wxArrayString numbers;
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT NumGrandLivre FROM Mouvements");
    while (rs.NextRow()) {
        const wxString number = rs.GetAsString(0);
        // Only "0" is left out: duplicates stay, in the order the query gives them.
        if (number != "0") numbers.Add(number);
    }
    return numbers;
}

void ReadThirdPartiesAndCardNumbers(wxSQLite3Database& yearDb, wxArrayString& thirdParties,
                                    wxArrayString& usedCardNumbers) {
    thirdParties.Clear();
    usedCardNumbers.Clear();
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery("SELECT Tier, NCarte FROM Tiers ORDER BY Tier");
    while (rs.NextRow()) {
        thirdParties.Add(rs.GetAsString(0));
        const wxString card = rs.GetAsString(1);
        // The first five characters are not part of the number: "ABCDE12" gives "12", while a text
        // of five characters or fewer gives no entry.
        if (card.length() > 5) usedCardNumbers.Add(card.Mid(5));
    }
    // Sorted on its own and shorter when some third parties have no card, this list is not
    // parallel to thirdParties.
    usedCardNumbers.Sort();
}

bool HasMembershipFees(wxSQLite3Database& yearDb) {
    wxSQLite3Statement st = yearDb.PrepareStatement(wxString("SELECT 1 FROM Mouvements WHERE ") +
                                                    kMembershipFeeCondition + " LIMIT 1");
    st.Bind(1, MembershipFeeCategory());
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow();
}

bool HasBlankReconciliationMark(wxSQLite3Database& yearDb) {
    return AnyRow(yearDb, "SELECT Ordinal FROM Mouvements WHERE Rapprochement = ' ' LIMIT 1");
}

// Uses the same limit of five characters as ReadThirdPartiesAndCardNumbers, so the two must change
// together.
bool HasMemberCards(wxSQLite3Database& yearDb) {
    return AnyRow(yearDb, "SELECT 1 FROM Tiers WHERE length(NCarte) > 5 LIMIT 1");
}

YearAnswer::Stamp YearAnswer::StampOf(wxSQLite3Database& yearDb) {
    Stamp stamp;
    stamp.year = YearChangeStamp::Of(yearDb);
    // The category is bound into the membership fee query, so a change of it alone must also make
    // a kept answer outdated.
    stamp.category = MembershipFeeCategory();
    return stamp;
}

bool YearAnswer::Has(wxSQLite3Database& yearDb) {
    const Stamp stamp = StampOf(yearDb);
    if (stamp == m_stamp) return m_has;
    // The stamp is stored only after the question succeeds: if it throws, the old stamp still
    // differs and the next call asks again.
    m_has = m_ask(yearDb);
    m_stamp = stamp;
    return m_has;
}

uint64_t ThirdPartiesOfYear::DigestOf(const wxArrayString& thirdParties, const wxArrayString& usedCardNumbers) {
    // FNV-1a over each list's size and each text's length and characters.
    uint64_t digest = 14695981039346656037ull;
    const auto add = [&digest](uint64_t value) {
        digest ^= value;
        digest *= 1099511628211ull;
    };
    for (const wxArrayString* list : {&thirdParties, &usedCardNumbers}) {
        add(list->size());
        for (const wxString& text : *list) {
            const size_t length = text.length();
            // Adding the length keeps the texts apart: without it "ab", "c" and "a", "bc" would
            // give the same digest.
            add(length);
            const wchar_t* characters = text.wc_str();
            for (size_t i = 0; i < length; ++i)
                add(static_cast<uint64_t>(characters[i]));
        }
    }
    return digest;
}

void ThirdPartiesOfYear::Read(wxSQLite3Database& yearDb, wxArrayString& thirdParties,
                              wxArrayString& usedCardNumbers) {
    const YearChangeStamp stamp = YearChangeStamp::Of(yearDb);
    // An unchanged year is not enough, since the lists belong to the caller: if they were edited,
    // or other lists are passed, the digest differs and they are filled again.
    if (stamp == m_stamp && DigestOf(thirdParties, usedCardNumbers) == m_digest) return;
    // Forgotten first: a read that fails leaves nothing that a later call could take as current.
    m_stamp = YearChangeStamp();
    ReadThirdPartiesAndCardNumbers(yearDb, thirdParties, usedCardNumbers);
    m_digest = DigestOf(thirdParties, usedCardNumbers);
    m_stamp = stamp;
}
