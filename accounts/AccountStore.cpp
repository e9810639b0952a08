/*
 * Reads accounts from the year database and writes a new, changed or renamed one back.
 * StoreAccount is the way in for writing: it trims the name, finds the stored type, chooses one of
 * six paths and runs the matching function. That function refuses or skips first, then opens a
 * transaction, writes, commits, and only then marks the result as stored. Updates compare the
 * entry with the stored values in the request and write the differences; renames also rewrite
 * other rows that name the account. ApplyStoreToLists then carries a success into the lists in
 * memory.
 */
#include "accounts/AccountStore.h"
#include "common/WriteTransaction.h"

#include "common/Amounts.h"

#include <set>
#include <utility>
#include <vector>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

namespace {

// Instruments of both sides of a transfer, and of the cash side of a share operation: the rows
// whose third party is an account rather than a person.
const char* const kTransferInstruments = "Instrument IN ('Transfer sent', 'Transfer received')";

wxString ColumnText(wxSQLite3ResultSet& rs, const char* column) {
    return rs.GetAsString(wxString(column));
}

wxString StoredTypeOf(const AccountStoreRequest& req) {
    const wxString& typeName = req.entry.typeName;
    // The two term lists are parallel: the position of the chosen word among the translated terms
    // gives the stored one. A missing list, an unknown word or a position past the end leaves the
    // name as it came, so a stored name absent from the translated terms passes through.
    if (req.englishTerms && req.translatedTerms) {
        int i = req.translatedTerms->Index(typeName, true);
        if (i != wxNOT_FOUND && static_cast<size_t>(i) < req.englishTerms->size())
            return (*req.englishTerms)[i];
    }
    return typeName;
}

wxString YesNo(bool flag) {
    return flag ? "Y" : "N";
}
// "99" is the stored mark for the month's end, the number CheckCardDebitDay also accepts, and it
// wins over any day still held in the entry.
wxString DebitDayOf(const AccountEntry& e) {
    return e.debitMonthEnd ? wxString("99") : e.cardDebitDay;
}
// An empty statement day means the account has none.
wxString StatementDayOf(const AccountEntry& e) {
    if (e.statementMonthEnd) return "99";
    return e.statementDay.empty() ? wxString("0") : e.statementDay;
}

// Cents compared as numbers where both read as integers: "005" and "5" are the same amount.
bool SameCents(const wxString& a, const wxString& b) {
    // A text that is no integer, an empty one included, falls back to comparison as text, so ""
    // and "0" count as different amounts.
    long long x = 0, y = 0;
    if (a.ToLongLong(&x) && b.ToLongLong(&y)) return x == y;
    return a == b;
}

// Returns how many rows the statement changed.
int Execute(wxSQLite3Database& db, const wxString& sql, const std::vector<wxString>& values) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    for (size_t i = 0; i < values.size(); ++i)
        st.Bind(static_cast<int>(i + 1), values[i]);
    return st.ExecuteUpdate();
}

// An UPDATE of the one account row must find it; otherwise the store would claim a change it
// did not make.
void ExecuteOnAccountRow(wxSQLite3Database& db, const wxString& sql, const std::vector<wxString>& values) {
    // SQLite counts a matched row as changed even when the new values equal the old ones, so a
    // count of 0 means that no row was found, not that nothing differed.
    if (Execute(db, sql, values) != 1)
        throw wxSQLite3Exception(WXSQLITE_ERROR, "The account's row was not found");
}

bool NameTaken(wxSQLite3Database& db, const wxString& name) {
    wxSQLite3Statement st = db.PrepareStatement("SELECT 1 FROM TousLesComptes WHERE Compte = ?");
    st.Bind(1, name);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow();
}

// A new name, or a rename, must not be an account of the year already.
bool RefuseTakenName(wxSQLite3Database& db, const wxString& name, StoreResult& r) {
    if (!NameTaken(db, name)) return false;
    r.outcome = StoreOutcome::NameTaken;
    return true;
}

void MarkStored(StoreResult& r, const wxString& name) {
    r.outcome = StoreOutcome::Stored;
    r.name = name;
}

// The count is the next free rank as long as the ranks run without gaps, which
// RenumberAccountRanks restores after a deletion: with 0, 1 and 2 stored, the new account gets 3.
// It must be read before the new row goes into TousLesComptes.
long NextRank(wxSQLite3Database& db) {
    return db.ExecuteScalar("SELECT COUNT(*) FROM TousLesComptes");
}

// Member rows of groups read "group:member"; the group row itself holds the group's name, which
// tells a member apart from a name that merely ends in ":member".
void RenameGroupMembers(wxSQLite3Database& db, const char* table, const char* column, const wxString& oldName,
                        const wxString& newName) {
    std::set<wxString> rows;
    {
        // Table and column are formatted into the text because SQL placeholders can stand only for
        // values; CarryRename passes fixed names. The set is filled and the result set closed
        // before the UPDATEs begin.
        wxSQLite3ResultSet rs = db.ExecuteQuery(wxString::Format("SELECT %s FROM %s", column, table));
        while (rs.NextRow())
            rows.insert(rs.GetAsString(0));
    }
    const wxString suffix = ":" + oldName;
    wxSQLite3Statement st =
        db.PrepareStatement(wxString::Format("UPDATE %s SET %s = ? WHERE %s = ?", table, column, column));
    for (const wxString& row : rows) {
        // Renaming "Livret" to "Savings" looks for rows ending in ":Livret". "Family:Livret"
        // leaves the group "Family"; if that row exists, the member becomes "Family:Savings",
        // otherwise it is an ordinary name with a colon and stays. The length test drops a row
        // with nothing before the colon.
        if (row.length() <= suffix.length() || !row.EndsWith(suffix)) continue;
        const wxString group = row.Left(row.length() - suffix.length());
        if (rows.count(group) == 0) continue;
        st.Bind(1, group + ":" + newName);
        st.Bind(2, row);
        st.ExecuteUpdate();
        st.Reset();
    }
}

// Every row of the open year that names the account, apart from its own rows.
void CarryRename(wxSQLite3Database& db, const wxString& oldName, const wxString& newName, bool shareAccount) {
    // Runs inside the rename's transaction, so a failure part-way undoes the rename as well. Row
    // counts are not checked, since an account may have no such rows. The loop over Tier serves
    // both kinds of account, and its instrument filter leaves alone a payee who merely shares the
    // account's name.
    if (shareAccount) {
        Execute(db, "UPDATE MouvementsTitres SET Compte = ? WHERE Compte = ?", {newName, oldName});
    } else {
        for (const char* table : {"Mouvements", "MouvementsEnAttente"})
            Execute(db, wxString::Format("UPDATE %s SET Compte = ? WHERE Compte = ?", table),
                    {newName, oldName});
        Execute(db, "UPDATE ComptesTitres SET CompteAssocie = ? WHERE CompteAssocie = ?", {newName, oldName});
        Execute(db, "UPDATE Budget SET Compte = ? WHERE Compte = ?", {newName, oldName});
        RenameGroupMembers(db, "CompositeAccounts", "CompositeAccount", oldName, newName);
        RenameGroupMembers(db, "ComptesConsolides", "CompteConsolide", oldName, newName);
    }
    // The other side of a transfer, and the cash side of a share operation, name the account as
    // their third party.
    for (const char* table : {"Mouvements", "MouvementsEnAttente"})
        Execute(db,
                wxString::Format("UPDATE %s SET Tier = ? WHERE Tier = ? AND %s", table, kTransferInstruments),
                {newName, oldName});
}

// A share account's purchases, sales and dividends follow it to its new current account, the
// posted ones and those still pending alike (a dividend dated after the cut-off would otherwise
// be posted later on the old account).
void MoveShareCashSide(wxSQLite3Database& db, const wxString& shareAccount, const wxString& fromCash,
                       const wxString& toCash) {
    // Tier picks out the share account's rows, so the other movements of the old current account
    // stay where they are. The name passed in must be the one Tier holds at that moment.
    for (const char* table : {"Mouvements", "MouvementsEnAttente"})
        Execute(db, wxString::Format("UPDATE %s SET Compte = ? WHERE Compte = ? AND Tier = ?", table),
                {toCash, fromCash, shareAccount});
}

// The ComptesCourants values that a new account and a rename write, in column order.
const char* const kCashColumns[] = {"SoldeInitial",
                                    "CardCutoffDay",
                                    "CardDebitDay",
                                    "Etablissement",
                                    "NumeroDeCompte",
                                    "Modifiable",
                                    "JourReleve",
                                    "RankInstrument",
                                    "RankDateOperation",
                                    "RankMontant",
                                    "MonthStartOfExercise",
                                    "MonthEndOfExercise",
                                    "NCarte",
                                    "NumGL",
                                    "Currency",
                                    "AuthorizedLimit"};
// These sixteen values must stand in the order of kCashColumns, since NewCash and RenameCash pair
// the two by position alone; a column added there needs its value at the same place here.
std::vector<wxString> CashValues(const AccountEntry& e) {
    return {AmountTextToCentsText(e.balanceText, e.commaSeparator),
            e.cardCutoffDay,
            DebitDayOf(e),
            e.bank,
            e.accountNumber,
            YesNo(e.active),
            StatementDayOf(e),
            e.rankInstrument,
            e.rankDateOperation,
            e.rankMontant,
            e.monthStart,
            e.monthEnd,
            YesNo(e.memberCards),
            YesNo(e.ledger),
            e.currency,
            AmountTextToCentsText(e.limitText, e.commaSeparator)};
}

void NewCash(wxSQLite3Database& db, const AccountEntry& e, const wxString& type, StoreResult& r) {
    if (RefuseTakenName(db, e.name, r)) return;
    WriteTransaction tr(db);
    r.rank = NextRank(db);
    const wxString rank = wxString::Format("%ld", r.rank);
    // These five values match the five names in columns below. With the sixteen from CashValues
    // that makes 21, and marks is built from the same vector, so the question marks agree with the
    // values.
    std::vector<wxString> values = {e.name, rank, type, "Y", "Y"};
    wxString columns = "Compte, Rank, Type, SoldeReel, Matched";
    for (const char* c : kCashColumns)
        columns << ", " << c;
    for (const wxString& v : CashValues(e))
        values.push_back(v);
    wxString marks = "?";
    for (size_t i = 1; i < values.size(); ++i)
        marks << ", ?";
    Execute(db, "INSERT INTO ComptesCourants (" + columns + ") VALUES (" + marks + ")", values);
    // NameTaken, NextRank and LookUpAccountType read this table, so the account needs a row here
    // besides its own. The shared transaction keeps one row from being stored without the other.
    Execute(db, "INSERT INTO TousLesComptes (Compte, Type, Rank, Currency) VALUES (?, ?, ?, ?)",
            {e.name, type, rank, e.currency});
    tr.Commit();
    MarkStored(r, e.name);
}

using ColumnChanges = std::vector<std::pair<const char*, wxString>>;

// Writes only the changed columns of the account's row; the table is one of our fixed names.
void UpdateChangedColumns(wxSQLite3Database& db, const char* table, const ColumnChanges& set,
                          const wxString& compte) {
    // The set must hold at least one change, or the SQL would have nothing between SET and WHERE;
    // callers return on NothingToChange first. A new bank and rank give "SET Etablissement = ?,
    // RankMontant = ? WHERE Compte = ?", with three values bound in that order.
    wxString sql = wxString::Format("UPDATE %s SET ", table);
    std::vector<wxString> values;
    for (size_t i = 0; i < set.size(); ++i) {
        sql << (i ? ", " : "") << set[i].first << " = ?";
        values.push_back(set[i].second);
    }
    sql << " WHERE Compte = ?";
    values.push_back(compte);
    ExecuteOnAccountRow(db, sql, values);
}

// An update that changes no column writes nothing.
bool NothingToChange(const ColumnChanges& set, const AccountStoreRequest& req, StoreResult& r) {
    if (!set.empty()) return false;
    r.outcome = StoreOutcome::NothingChanged;
    r.name = req.storedName;
    return true;
}

void UpdateCash(wxSQLite3Database& db, const AccountStoreRequest& req, StoreResult& r) {
    const AccountEntry& e = req.entry;
    const StoredCashAccount& s = req.storedCash;
    // Each comparison uses the stored form: amounts in cents, the month's end as "99", a missing
    // statement day as "0". Comparing the raw entry instead would make an untouched field look
    // changed. A column that compares equal is not written.
    ColumnChanges set;
    const wxString balance = AmountTextToCentsText(e.balanceText, e.commaSeparator);
    const wxString limit = AmountTextToCentsText(e.limitText, e.commaSeparator);
    if (!SameCents(balance, s.soldeInitial)) set.emplace_back("SoldeInitial", balance);
    if (e.currency != s.currency) set.emplace_back("Currency", e.currency);
    if (!SameCents(limit, s.authorizedLimit)) set.emplace_back("AuthorizedLimit", limit);
    if (e.cardCutoffDay != s.cardCutoffDay) set.emplace_back("CardCutoffDay", e.cardCutoffDay);
    // "99" was shown as an empty day with "Month end" ticked, so an untouched day compares equal.
    if (DebitDayOf(e) != s.cardDebitDay) set.emplace_back("CardDebitDay", DebitDayOf(e));
    if (StatementDayOf(e) != s.jourReleve) set.emplace_back("JourReleve", StatementDayOf(e));
    if (e.bank != s.etablissement) set.emplace_back("Etablissement", e.bank);
    if (e.rankInstrument != s.rankInstrument) set.emplace_back("RankInstrument", e.rankInstrument);
    if (e.rankDateOperation != s.rankDateOperation)
        set.emplace_back("RankDateOperation", e.rankDateOperation);
    if (e.rankMontant != s.rankMontant) set.emplace_back("RankMontant", e.rankMontant);
    if (e.accountNumber != s.numeroDeCompte) set.emplace_back("NumeroDeCompte", e.accountNumber);
    // Any stored text other than "Y" counts as no, so an empty flag is not rewritten while its box
    // stays unticked.
    if (e.active != (s.modifiable == "Y")) set.emplace_back("Modifiable", YesNo(e.active));
    if (e.monthStart != s.monthStartOfExercise) set.emplace_back("MonthStartOfExercise", e.monthStart);
    if (e.monthEnd != s.monthEndOfExercise) set.emplace_back("MonthEndOfExercise", e.monthEnd);
    if (e.memberCards != (s.nCarte == "Y")) set.emplace_back("NCarte", YesNo(e.memberCards));
    if (e.ledger != (s.numGL == "Y")) set.emplace_back("NumGL", YesNo(e.ledger));
    if (NothingToChange(set, req, r)) return;
    WriteTransaction tr(db);
    UpdateChangedColumns(db, "ComptesCourants", set, s.compte);
    // The currency is held in both tables; without this statement TousLesComptes would keep the
    // old one.
    if (e.currency != s.currency)
        Execute(db, "UPDATE TousLesComptes SET Currency = ? WHERE Compte = ?", {e.currency, s.compte});
    tr.Commit();
    MarkStored(r, req.storedName);
}

// The row is changed in place: its rank, and the columns the dialog does not show, stay.
void RenameCash(wxSQLite3Database& db, const AccountStoreRequest& req, StoreResult& r) {
    const AccountEntry& e = req.entry;
    const wxString& oldName = req.storedName;
    if (RefuseTakenName(db, e.name, r)) return;
    WriteTransaction tr(db);
    wxString sql = "UPDATE ComptesCourants SET Compte = ?";
    for (const char* c : kCashColumns)
        sql << ", " << c << " = ?";
    sql << " WHERE Compte = ?";
    // The values follow the SQL: the new name, the sixteen of CashValues, then the old name for
    // WHERE, eighteen in all. Unlike UpdateCash, this compares nothing and writes all these
    // columns.
    std::vector<wxString> values = {e.name};
    for (const wxString& v : CashValues(e))
        values.push_back(v);
    values.push_back(oldName);
    ExecuteOnAccountRow(db, sql, values);
    ExecuteOnAccountRow(db, "UPDATE TousLesComptes SET Compte = ?, Currency = ? WHERE Compte = ?",
                        {e.name, e.currency, oldName});
    CarryRename(db, oldName, e.name, false);
    tr.Commit();
    MarkStored(r, e.name);
}

void NewShare(wxSQLite3Database& db, const AccountEntry& e, const wxString& type, StoreResult& r) {
    if (RefuseTakenName(db, e.name, r)) return;
    WriteTransaction tr(db);
    r.rank = NextRank(db);
    const wxString rank = wxString::Format("%ld", r.rank);
    // Seven values are bound for ten columns; 'N' and the two empty evaluation texts stand in the
    // SQL itself.
    Execute(
        db,
        "INSERT INTO ComptesTitres (Compte, Etablissement, NumeroDeCompte, Matched, Type, Modifiable, Rank, "
        "CompteAssocie, DerniereEvaluation, DateDerniereEvaluationJJMMAAAA) "
        "VALUES (?, ?, ?, 'N', ?, ?, ?, ?, '', '')",
        {e.name, e.bank, e.accountNumber, type, YesNo(e.active), rank, e.associatedAccount});
    Execute(db, "INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES (?, ?, ?)", {e.name, type, rank});
    tr.Commit();
    MarkStored(r, e.name);
}

void UpdateShare(wxSQLite3Database& db, const AccountStoreRequest& req, StoreResult& r) {
    const AccountEntry& e = req.entry;
    const StoredShareAccount& s = req.storedShare;
    ColumnChanges set;
    if (e.bank != s.etablissement) set.emplace_back("Etablissement", e.bank);
    if (e.accountNumber != s.numeroDeCompte) set.emplace_back("NumeroDeCompte", e.accountNumber);
    const bool associatedChanged = e.associatedAccount != s.compteAssocie;
    if (associatedChanged) set.emplace_back("CompteAssocie", e.associatedAccount);
    if (e.active != (s.modifiable == "Y")) set.emplace_back("Modifiable", YesNo(e.active));
    if (NothingToChange(set, req, r)) return;
    WriteTransaction tr(db);
    UpdateChangedColumns(db, "ComptesTitres", set, s.compte);
    // Without a former associated account there are no cash rows to hand over, and only the column
    // changes. Otherwise the link and the operations change in the same transaction.
    if (associatedChanged && !s.compteAssocie.empty())
        MoveShareCashSide(db, s.compte, s.compteAssocie, e.associatedAccount);
    tr.Commit();
    MarkStored(r, req.storedName);
}

void RenameShare(wxSQLite3Database& db, const AccountStoreRequest& req, StoreResult& r) {
    const AccountEntry& e = req.entry;
    const StoredShareAccount& s = req.storedShare;
    const wxString& oldName = req.storedName;
    if (RefuseTakenName(db, e.name, r)) return;
    WriteTransaction tr(db);
    ExecuteOnAccountRow(db,
                        "UPDATE ComptesTitres SET Compte = ?, Etablissement = ?, NumeroDeCompte = ?, "
                        "Modifiable = ?, CompteAssocie = ? WHERE Compte = ?",
                        {e.name, e.bank, e.accountNumber, YesNo(e.active), e.associatedAccount, oldName});
    ExecuteOnAccountRow(db, "UPDATE TousLesComptes SET Compte = ? WHERE Compte = ?", {e.name, oldName});
    // Moved while the cash side still names the old account.
    if (e.associatedAccount != s.compteAssocie && !s.compteAssocie.empty())
        MoveShareCashSide(db, oldName, s.compteAssocie, e.associatedAccount);
    // Take "Shares" renamed to "Funds" while its current account goes from "Main" to "Second". A
    // transfer row with Compte "Main" and Tier "Shares" first moves to "Second", and here its Tier
    // becomes "Funds". In the opposite order the move would look for "Shares" and find nothing.
    CarryRename(db, oldName, e.name, true);
    tr.Commit();
    MarkStored(r, e.name);
}

wxString SingleText(wxSQLite3Database& db, const char* sql, const wxString& value) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, value);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow() ? rs.GetAsString(0) : wxString();
}

} // namespace

// An unknown account gives an empty text. DeleteAccount and ApplyAccountOrder then treat it as a
// cash account and notice the missing row by the count of their statement on TousLesComptes.
wxString LookUpAccountType(wxSQLite3Database& yearDb, const wxString& account) {
    return SingleText(yearDb, "SELECT Type FROM TousLesComptes WHERE Compte = ?", account);
}

wxArrayString LoadAccountTypes(wxSQLite3Database& yearDb, bool includeStocks) {
    wxArrayString types;
    wxSQLite3ResultSet rs = yearDb.ExecuteQuery(
        includeStocks ? "SELECT TypeDeCompte FROM TypesDeCompte"
                      : "SELECT TypeDeCompte FROM TypesDeCompte WHERE TypeDeCompte != 'Stocks'");
    while (rs.NextRow())
        types.Add(rs.GetAsString(0));
    return types;
}

bool LoadCashAccount(wxSQLite3Database& yearDb, const wxString& account, StoredCashAccount& out) {
    // The columns are fetched by name, so their order in the table does not matter. The texts are
    // kept just as stored because UpdateCash compares against this form; tidying one here would
    // make an untouched field look changed. Without a row, out is left as it was.
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT * FROM ComptesCourants WHERE Compte = ?");
    st.Bind(1, account);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (!rs.NextRow()) return false;
    out.compte = ColumnText(rs, "Compte");
    out.soldeInitial = ColumnText(rs, "SoldeInitial");
    out.cardCutoffDay = ColumnText(rs, "CardCutoffDay");
    out.cardDebitDay = ColumnText(rs, "CardDebitDay");
    out.type = ColumnText(rs, "Type");
    out.etablissement = ColumnText(rs, "Etablissement");
    out.numeroDeCompte = ColumnText(rs, "NumeroDeCompte");
    out.modifiable = ColumnText(rs, "Modifiable");
    out.jourReleve = ColumnText(rs, "JourReleve");
    out.rankInstrument = ColumnText(rs, "RankInstrument");
    out.rankDateOperation = ColumnText(rs, "RankDateOperation");
    out.rankMontant = ColumnText(rs, "RankMontant");
    out.monthStartOfExercise = ColumnText(rs, "MonthStartOfExercise");
    out.monthEndOfExercise = ColumnText(rs, "MonthEndOfExercise");
    out.numGL = ColumnText(rs, "NumGL");
    out.nCarte = ColumnText(rs, "NCarte");
    out.currency = ColumnText(rs, "Currency");
    out.authorizedLimit = ColumnText(rs, "AuthorizedLimit");
    return true;
}

bool LoadShareAccount(wxSQLite3Database& yearDb, const wxString& account, StoredShareAccount& out) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT * FROM ComptesTitres WHERE Compte = ?");
    st.Bind(1, account);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (!rs.NextRow()) return false;
    out.compte = ColumnText(rs, "Compte");
    out.type = ColumnText(rs, "Type");
    out.etablissement = ColumnText(rs, "Etablissement");
    out.numeroDeCompte = ColumnText(rs, "NumeroDeCompte");
    out.modifiable = ColumnText(rs, "Modifiable");
    // UpdateShare and RenameShare take this as the current account that the cash rows move away
    // from, so it must be the stored link and not the one newly chosen.
    out.compteAssocie = ColumnText(rs, "CompteAssocie");
    return true;
}

StoreResult StoreAccount(wxSQLite3Database& yearDb, const AccountStoreRequest& typed) {
    StoreResult r;
    // A name is stored without the blanks around it, so that "  " is no name and "Livret " is
    // the same account as "Livret".
    AccountStoreRequest request = typed;
    request.entry.name.Trim(true).Trim(false);
    r.storedType = StoredTypeOf(request);
    const bool share = r.storedType == "Stocks";
    // Compared after trimming, so "Livret " typed over "Livret" is an update and not a rename.
    const bool renamed = request.isExisting && request.entry.name != request.storedName;
    if (!request.isExisting)
        r.path = share ? StorePath::NewShare : StorePath::NewCash;
    else if (renamed)
        r.path = share ? StorePath::ShareRename : StorePath::CashRename;
    else
        r.path = share ? StorePath::ShareUpdate : StorePath::CashUpdate;
    // This check and the one on amounts come before any database call. On refusal r.name holds the
    // stored name, or nothing for a new account, and not the name that was typed.
    if (request.entry.name.empty()) {
        r.error = "empty account name";
        r.name = request.isExisting ? request.storedName : wxString();
        return r;
    }
    // The share paths write no balance or limit, so those texts are not looked at. For a cash
    // account the limit is checked whatever the type, because the cash paths convert it each time.
    if (!share)
        for (const wxString* amount : {&request.entry.balanceText, &request.entry.limitText}) {
            const ParsedAmount parsed = ParseAmountText(*amount, request.entry.commaSeparator);
            if (!parsed.ok) {
                // Never a different number than the one typed: the dialog refuses it before.
                r.error = parsed.message;
                r.name = request.isExisting ? request.storedName : wxString();
                return r;
            }
        }
    try {
        switch (r.path) {
        case StorePath::NewShare:
            NewShare(yearDb, request.entry, r.storedType, r);
            break;
        case StorePath::ShareUpdate:
            UpdateShare(yearDb, request, r);
            break;
        case StorePath::ShareRename:
            RenameShare(yearDb, request, r);
            break;
        case StorePath::NewCash:
            NewCash(yearDb, request.entry, r.storedType, r);
            break;
        case StorePath::CashUpdate:
            UpdateCash(yearDb, request, r);
            break;
        case StorePath::CashRename:
            RenameCash(yearDb, request, r);
            break;
        }
    } catch (const wxSQLite3Exception& e) {
        // The transaction guard has rolled back by now.
        r.outcome = StoreOutcome::Failed;
        r.error = e.GetMessage();
        // NewCash and NewShare set the rank before their INSERTs, so after a failure it is
        // withdrawn: no account was stored with it.
        r.rank = -1;
        r.name = request.isExisting ? request.storedName : wxString();
    }
    return r;
}

const char* StoreFailureMessage(StorePath path) {
    // Without a default label, a compiler that checks enum switches can report a path added later.
    // The updates break out to the last return. wxTRANSLATE only marks the texts, so the caller
    // still has to translate what it gets.
    switch (path) {
    case StorePath::NewShare:
    case StorePath::NewCash:
        return wxTRANSLATE("Database Error\n\nAccount not created");
    case StorePath::ShareRename:
    case StorePath::CashRename:
        return wxTRANSLATE("Database Error\n\nAccount not renamed");
    case StorePath::ShareUpdate:
    case StorePath::CashUpdate:
        break;
    }
    return wxTRANSLATE("Update failed\n\nThe account was not changed");
}

void ApplyStoreToLists(const StoreResult& result, const wxString& oldName, AccountLists& lists) {
    // With any other outcome the database holds what it held before, so the lists must not move
    // either.
    if (result.outcome != StoreOutcome::Stored) return;
    const bool share = result.path == StorePath::NewShare || result.path == StorePath::ShareRename;
    wxArrayString* own = share ? lists.shares : lists.cash;
    switch (result.path) {
    case StorePath::NewShare:
    case StorePath::NewCash:
        // The lists grow at the end, which keeps types parallel to names and agrees with the rank
        // from NextRank.
        if (own) own->Add(result.name);
        if (lists.names) lists.names->Add(result.name);
        if (lists.types) lists.types->Add(result.storedType);
        break;
    case StorePath::ShareRename:
    case StorePath::CashRename:
        // The types list is left out of this loop: a name replaced at its own position stays level
        // with its type, which a rename does not alter.
        for (wxArrayString* list : {own, lists.names}) {
            if (!list) continue;
            int i = list->Index(oldName, true);
            if (i != wxNOT_FOUND)
                (*list)[i] = result.name;
            else
                list->Add(result.name);
        }
        break;
    case StorePath::ShareUpdate:
    case StorePath::CashUpdate:
        break;
    }
}
