// What the statement reads of one account and of the open year besides its transaction rows: the
// account's settings, its type and currency, and the lists the transaction dialog needs.
// Account names always reach SQL as bound values.
#pragma once

#include "common/YearChangeStamp.h"

#include <cstdint>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The ComptesCourants row of a cash account. An account without a row (a consolidated or a share
// account) reads as found = false with empty texts and zeros.
struct CashAccountSettings {
    bool found = false;
    wxString type;
    int64_t openingBalance = 0;      // SoldeInitial, cents
    bool realOpeningBalance = false; // SoldeReel is not "N"
    bool active = false;             // Modifiable is not "N"
    wxString cardCutoffDay;
    wxString cardDebitDay;
    int statementDay = 0; // JourReleve: 0 none, 99 the month's end
    wxString bank;        // Etablissement
    wxString currency;
    int64_t authorizedLimit = 0; // cents
    bool memberCards = false;    // NCarte is "Y"
    bool ledgerNumbers = false;  // NumGL is "Y"
    int monthStartOfExercise = 0;
    int monthEndOfExercise = 0;
    int rank = 0; // Rank; NULL reads as 0
};
CashAccountSettings ReadCashAccountSettings(wxSQLite3Database& yearDb, const wxString& account);
// Whether the account has a posted transaction (Mouvements), pending ones left aside.
bool HasPostedTransactions(wxSQLite3Database& yearDb, const wxString& account);

// A share account takes new operations unless its ComptesTitres row has Modifiable "N"; an
// account without a row counts as active, as a cash account without one does.
bool IsShareAccountActive(wxSQLite3Database& yearDb, const wxString& account);

// Type of the account in TousLesComptes; empty when the account is not listed.
wxString ReadAccountType(wxSQLite3Database& yearDb, const wxString& account);
// Currency of a cash account in ComptesCourants; empty without a row.
wxString ReadAccountCurrency(wxSQLite3Database& yearDb, const wxString& account);

// Every general-ledger number used in Mouvements but "0", in result order, duplicates kept.
wxArrayString ReadUsedLedgerNumbers(wxSQLite3Database& yearDb);
// Every third party of Tiers by name, and the member-card numbers in use: the part after "YYYY-"
// of each card longer than five characters, sorted. Both lists are emptied and refilled in place.
void ReadThirdPartiesAndCardNumbers(wxSQLite3Database& yearDb, wxArrayString& thirdParties,
                                    wxArrayString& usedCardNumbers);
// True when some transaction carries the category of membership fees, in any letter case
// (IsMembershipFeeCategory).
bool HasMembershipFees(wxSQLite3Database& yearDb);
// True when some third party holds a member card (a card longer than its "YYYY-" prefix, as
// ReadThirdPartiesAndCardNumbers counts them), without reading the names.
bool HasMemberCards(wxSQLite3Database& yearDb);
// True when some transaction of the year carries the mark " ", which keeps the year from being
// taken as fully reconciled.
bool HasBlankReconciliationMark(wxSQLite3Database& yearDb);

// A yes-or-no question about the open year (HasMembershipFees, HasMemberCards), asked of the file
// again only once the file has changed: a display asks it at each click, and a "no" reads the whole
// table. A change is a change of the file (YearChangeStamp) or another name of the fee category.
class YearAnswer {
public:
    explicit YearAnswer(bool (*ask)(wxSQLite3Database&)) : m_ask(ask) {}
    bool Has(wxSQLite3Database& yearDb);

private:
    struct Stamp {
        YearChangeStamp year;
        wxString category;
        bool operator==(const Stamp& o) const { return year == o.year && category == o.category; }
    };
    static Stamp StampOf(wxSQLite3Database& yearDb);
    bool (*m_ask)(wxSQLite3Database&);
    Stamp m_stamp;
    bool m_has = false;
};

// ReadThirdPartiesAndCardNumbers for a display that asks at each click: the whole table of third
// parties is read again only once the file has changed (YearChangeStamp) or when the lists given
// no longer hold what the last read put in them (other code replaced, sorted or added to them).
// The lists come out as a fresh read would leave them. What the read put in is remembered by a
// 64-bit digest of both lists, not a copy: a book of many thousand names would hold them twice.
class ThirdPartiesOfYear {
public:
    void Read(wxSQLite3Database& yearDb, wxArrayString& thirdParties, wxArrayString& usedCardNumbers);

private:
    static uint64_t DigestOf(const wxArrayString& thirdParties, const wxArrayString& usedCardNumbers);
    YearChangeStamp m_stamp;
    uint64_t m_digest = 0;
};
