/*
 * Books share operations and transfers between share accounts, and changes, deletes or moves what
 * was booked. The share row goes into the yearly database, with a matching cash row in the current
 * account for the kinds that have one, while the number held and the average cost live in the
 * general database. To write both databases together, an operation attaches the general file to
 * the yearly connection and then opens its transaction. No link from a share row to its cash row
 * is stored, so later changes look for it by its values. Leaving before Commit gives up all that
 * the operation wrote.
 */
#include "shares/ShareOperations.h"

#include "common/DatabaseHelpers.h"
#include "common/TextHelpers.h"
#include "common/ShareHoldings.h"
#include "common/ShareOperationRows.h"
#include "common/WriteTransaction.h"
#include "entry/EntryContext.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {

// The alias of the general file on the yearly connection; no other schema name reaches a statement.
const char* const kGeneral = "qxgeneral";

// The general file attached to the yearly connection for one operation.
class AttachedGeneral {
public:
    // Each operation declares this object before its WriteTransaction. It is therefore built
    // before the transaction begins and destroyed after it has ended, so the DETACH does not meet
    // a transaction that still holds the general file. Swapping the two declarations would break
    // that.
    AttachedGeneral(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb) : m_db(yearDb) {
        const wxString path = generalDb.GetDatabaseFilename("main");
        // A database in memory has no file name, and SQLite takes an empty name in ATTACH as a
        // request for a new temporary database. The operation would then write to that one instead
        // of the general file.
        if (path.empty()) throw wxSQLite3Exception(WXSQLITE_ERROR, "the general database has no file");
        // The path is bound, so quotes in it need no escaping.
        wxSQLite3Statement attach = m_db.PrepareStatement(wxString("ATTACH DATABASE ? AS ") + kGeneral);
        attach.Bind(1, path);
        attach.ExecuteUpdate();
    }
    // Nothing may leave a destructor: an exception thrown here while another one is under way
    // would end the program.
    ~AttachedGeneral() {
        try {
            m_db.ExecuteUpdate(wxString("DETACH DATABASE ") + kGeneral);
        } catch (const wxSQLite3Exception&) {
            // Only a statement left open keeps it; closing the connection detaches it at the latest.
        }
    }
    AttachedGeneral(const AttachedGeneral&) = delete;
    AttachedGeneral& operator=(const AttachedGeneral&) = delete;

private:
    wxSQLite3Database& m_db;
};

// Text that is not a whole number counts as 0. Where that would do harm, the text must be tested
// with ParseWholeNumber beforehand, as UpdateSharePamp and ModifyShareOperation do.
long long Number(const wxString& text) {
    long long value = 0;
    return ParseWholeNumber(text, value) ? value : 0;
}

wxString Text(long long value) {
    return wxString::Format("%lld", value);
}

// A schema name cannot be bound, so it is joined into the SQL. It is "main" on the general
// connection itself and the alias on the yearly connection, which needs the general file attached
// first.
bool ShareHeld(wxSQLite3Database& db, const wxString& schema, const wxString& share) {
    wxSQLite3Statement st = db.PrepareStatement("SELECT COUNT(*) FROM " + schema + ".Titres WHERE Nom = ?");
    st.Bind(1, share);
    return st.ExecuteScalar() > 0;
}

// Shifts the average by a difference, so one formula serves both ways: positive values book an
// acquisition, negative ones take it out again. NombrePamp is the number of shares the average
// weighs and is kept apart from Nombre, the number held. Nombre is only read here; changing it is
// left to AddToHeld.
double RecomputePampIn(wxSQLite3Database& db, const wxString& schema, const wxString& share,
                       long long quantity, long long costCents, long long feeCents) {
    wxSQLite3Statement read =
        db.PrepareStatement("SELECT Nombre, NombrePamp, PAMP FROM " + schema + ".Titres WHERE Nom = ?");
    read.Bind(1, share);
    wxSQLite3ResultSet rs = read.ExecuteQuery();
    if (!rs.NextRow()) throw wxSQLite3Exception(WXSQLITE_ERROR, "no share " + share);
    const long long held = rs.IsNull(0) ? 0 : rs.GetInt64(0).GetValue();
    const long long weight = rs.IsNull(1) ? 0 : rs.GetInt64(1).GetValue();
    double average = 0.0;
    // Read with a decimal point whatever the locale, to match FromCDouble below; a comma locale
    // would otherwise misread the stored text.
    if (!rs.IsNull(2)) rs.GetAsString(2).ToCDouble(&average);
    // The read is closed before the same row is updated below.
    rs.Finalize();
    read.Finalize();

    const long long newWeight = weight + quantity;
    // Nothing left to weigh (everything held taken out, or every acquisition taken out): no
    // average, rather than a division by zero.
    double newAverage = 0.0;
    // The average is kept in currency units and the costs in cents, hence the factor 100. With 10
    // shares at 5.00, adding 10 for 7000 cents and 200 of fees gives (10 * 5.00 * 100 + 7200) /
    // (20 * 100) = 6.10. Taking these 10 out again gives (20 * 6.10 * 100 - 7200) / (10 * 100) =
    // 5.00.
    if (held + quantity != 0 && newWeight != 0)
        newAverage =
            (static_cast<double>(weight) * average * 100.0 + static_cast<double>(costCents + feeCents)) /
            (static_cast<double>(newWeight) * 100.0);

    wxSQLite3Statement write =
        db.PrepareStatement("UPDATE " + schema + ".Titres SET NombrePamp = ?, PAMP = ? WHERE Nom = ?");
    write.Bind(1, Text(newWeight));
    // Stored as text with six decimals, so the next change starts from this rounded value.
    write.Bind(2, wxString::FromCDouble(newAverage, 6));
    write.Bind(3, share);
    write.ExecuteUpdate();
    return newAverage;
}

// Adds the quantity with its sign, so a negative one lowers the holding. A share whose Nombre is
// still null starts from 0, and a share that is not in the list matches no row and is passed over
// without an error.
void AddToHeld(wxSQLite3Database& db, const wxString& share, long long quantity) {
    if (quantity == 0) return;
    wxSQLite3Statement st = db.PrepareStatement(wxString("UPDATE ") + kGeneral +
                                                ".Titres SET Nombre = COALESCE(Nombre, 0) + ? WHERE Nom = ?");
    st.Bind(1, wxLongLong(quantity));
    st.Bind(2, share);
    st.ExecuteUpdate();
}

void InsertShareRow(wxSQLite3Database& db, const ShareOperationRow& row) {
    wxSQLite3Statement st = db.PrepareStatement(
        "INSERT INTO MouvementsTitres (Ordinal, Compte, DateOperation, Operation, Titre, Nombre, CoutTitres, "
        "Frais, "
        "Cours, Categorie, Rapprochement, Note, Dividends) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Values are bound by position, so this array must keep the order of the column list above. A
    // column added there needs its placeholder, its entry here and a higher loop limit.
    const wxString* values[] = {&row.ordinal,  &row.compte,    &row.dateOperation, &row.operation,
                                &row.titre,    &row.nombre,    &row.coutTitres,    &row.frais,
                                &row.cours,    &row.categorie, &row.rapprochement, &row.note,
                                &row.dividends};
    for (int i = 0; i < 13; ++i)
        st.Bind(i + 1, *values[i]);
    st.ExecuteUpdate();
}

// The number of the first cash row with these values, or "" when there is none. A null third party
// matches any: a share row moved to another share account keeps a twin naming the first one.
wxString FindCashRow(wxSQLite3Database& db, const wxString& account, const wxString& date,
                     const wxString* thirdParty, long long amount, const wxString& note) {
    // The third party stands last, so its condition and its bind can be left out together without
    // renumbering the others. Of several equal rows, the first by Ordinal is taken.
    wxSQLite3Statement st = db.PrepareStatement(
        wxString("SELECT Ordinal FROM Mouvements WHERE Compte = ? AND DateOperation = ? AND Montant = ? "
                 "AND Note = ?") +
        (thirdParty ? " AND Tier = ?" : "") + " ORDER BY Ordinal LIMIT 1");
    st.Bind(1, account);
    st.Bind(2, date);
    st.Bind(3, wxLongLong(amount));
    st.Bind(4, note);
    if (thirdParty) st.Bind(5, *thirdParty);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow() ? rs.GetAsString(0) : wxString();
}

// Returns the number of rows deleted, which the callers compare with 1 to notice a row that is
// already gone. The table name is joined into the SQL, so it must be a fixed name.
int DeleteByOrdinal(wxSQLite3Database& db, const char* table, const wxString& ordinal) {
    wxSQLite3Statement st = db.PrepareStatement(wxString("DELETE FROM ") + table + " WHERE Ordinal = ?");
    st.Bind(1, ordinal);
    return st.ExecuteUpdate();
}

// An unknown share account gives an empty text, which DeleteTransferSides takes to mean that there
// is no fee row to look for.
wxString AssociatedAccountOf(wxSQLite3Database& db, const wxString& shareAccount) {
    wxSQLite3Statement st = db.PrepareStatement("SELECT CompteAssocie FROM ComptesTitres WHERE Compte = ?");
    st.Bind(1, shareAccount);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow() ? rs.GetAsString(0) : wxString();
}

// Deletes the other side of a share transfer and the fee row booked for it, on either side.
bool DeleteTransferSides(wxSQLite3Database& db, const ShareOperationRow& row, const wxString& cashAccount,
                         std::vector<wxString>& alsoDeletedIn) {
    // The note of a transfer row names the share account on the other side, as RecordShareTransfer
    // writes it, so this is where the twin is sought.
    const wxString other = row.note;
    wxSQLite3Statement find = db.PrepareStatement(
        "SELECT Ordinal, Frais FROM MouvementsTitres WHERE Compte = ? AND DateOperation = ? AND Titre = ? "
        "AND Nombre = ? AND Operation = ? AND CoutTitres = ? ORDER BY Ordinal LIMIT 1");
    find.Bind(1, other);
    find.Bind(2, row.dateOperation);
    find.Bind(3, row.titre);
    // Both sides hold the same number with opposite signs: a sent row of -5 is matched by a
    // received row of 5.
    find.Bind(4, wxLongLong(-Number(row.nombre)));
    find.Bind(5, row.operation == kTransferSent ? kTransferReceived : kTransferSent);
    find.Bind(6, row.coutTitres);
    wxSQLite3ResultSet rs = find.ExecuteQuery();
    if (!rs.NextRow()) return false;
    const wxString twinOrdinal = rs.GetAsString(0);
    const long long twinFees = rs.IsNull(1) ? 0 : Number(rs.GetAsString(1));
    rs.Finalize();
    find.Finalize();
    // The caller has already deleted its own side in the same transaction. When false comes back
    // it returns without committing, so a transfer is not left with one side only.
    if (DeleteByOrdinal(db, "MouvementsTitres", twinOrdinal) != 1) return false;
    alsoDeletedIn.push_back(other);

    // The fees were booked on the side that paid them.
    wxString feeAccount = cashAccount;
    long long fees = Number(row.frais);
    // No fee on the deleted side: the twin may have paid it, and the fee row is then in the
    // current account tied to the other share account.
    if (fees < 1) {
        fees = twinFees;
        feeAccount = AssociatedAccountOf(db, other);
    }
    if (fees < 1 || feeAccount.empty()) return true;
    wxSQLite3Statement fee = db.PrepareStatement(
        "SELECT Ordinal FROM Mouvements WHERE Compte = ? AND DateOperation = ? AND Montant = ? AND Note = ? "
        "AND Instrument = 'Direct debit' ORDER BY Ordinal LIMIT 1");
    fee.Bind(1, feeAccount);
    fee.Bind(2, row.dateOperation);
    fee.Bind(3, wxLongLong(fees));
    fee.Bind(4, wxGetTranslation("Shares transfer"));
    wxSQLite3ResultSet feeRow = fee.ExecuteQuery();
    // A missing fee row does not stop the deletion. Both share rows are gone by now, and the
    // account list names the fee account only when a row was really deleted there.
    if (!feeRow.NextRow()) return true;
    const wxString feeOrdinal = feeRow.GetAsString(0);
    feeRow.Finalize();
    fee.Finalize();
    if (DeleteByOrdinal(db, "Mouvements", feeOrdinal) == 1) alsoDeletedIn.push_back(feeAccount);
    return true;
}

bool IsShareAccount(wxSQLite3Database& db, const wxString& account) {
    wxSQLite3Statement st = db.PrepareStatement("SELECT COUNT(*) FROM ComptesTitres WHERE Compte = ?");
    st.Bind(1, account);
    return st.ExecuteScalar() > 0;
}

} // namespace

// RecordShareTransfer stores the category untranslated, but a row may also hold the term in the
// user's language, so either is accepted. The operation must fit as well: the category alone does
// not make a transfer.
bool IsShareTransfer(const ShareOperationRow& row) {
    const bool transferInstrument = row.operation == kTransferSent || row.operation == kTransferReceived;
    return transferInstrument &&
           (row.categorie == kAccountTransferTerm || row.categorie == wxGetTranslation(kAccountTransferTerm));
}

double RecomputeSharePamp(wxSQLite3Database& generalDb, const wxString& share, long long quantity,
                          long long costCents, long long feeCents) {
    // The connection is the general database itself, so its tables are in "main" and nothing needs
    // attaching.
    return RecomputePampIn(generalDb, "main", share, quantity, costCents, feeCents);
}

double UpdateSharePamp(wxSQLite3Database& generalDb, const wxString& share, const wxString& quantity,
                       const wxString& cost, const wxString& fees) {
    long long q = 0, c = 0, f = 0;
    // All three texts are tested before anything is written, since a bad one taken as 0 would
    // shift the average without a sign.
    if (!ParseWholeNumber(quantity, q) || !ParseWholeNumber(cost, c) || !ParseWholeNumber(fees, f))
        throw std::invalid_argument("quantity, cost and fees must be whole numbers");
    return RecomputeSharePamp(generalDb, share, q, c, f);
}

std::optional<ShareOperationRow> ReadShareOperation(wxSQLite3Database& yearDb, const wxString& ordinal) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT " + wxString(kShareOperationColumns) +
                                                    " FROM MouvementsTitres WHERE Ordinal = ?");
    st.Bind(1, ordinal);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    // No value means that the row does not exist. ModifyShareOperation throws on it, while
    // DeleteShareOperation reports ShareRowMissing.
    if (!rs.NextRow()) return std::nullopt;
    return ShareOperationRowAt(rs);
}

// The ordinal and the rapprochement are left out of the comparison. RecordShareOperation gives
// each row a new ordinal and an empty rapprochement, so neither can tell whether the same
// operation was booked before.
bool HasIdenticalShareOperation(wxSQLite3Database& yearDb, const ShareOperationRow& row) {
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "SELECT 1 FROM MouvementsTitres WHERE Compte = ? AND DateOperation = ? AND Operation = ? AND Titre = "
        "? "
        "AND Nombre = ? AND CoutTitres = ? AND Frais = ? AND Cours = ? AND Categorie = ? AND Note = ? "
        "AND Dividends = ? LIMIT 1");
    const wxString* values[] = {&row.compte,    &row.dateOperation, &row.operation, &row.titre,
                                &row.nombre,    &row.coutTitres,    &row.frais,     &row.cours,
                                &row.categorie, &row.note,          &row.dividends};
    for (int i = 0; i < 11; ++i)
        st.Bind(i + 1, *values[i]);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow();
}

// Builds the cash row without its ordinal, which the caller fills in. The third party is the share
// account, which lets FindCashRow tell apart equal amounts that belong to two share accounts.
MovementRow CashTwinOf(const ShareOperationRow& row, const wxString& cashAccount) {
    const ShareOperationKind kind = ShareOperationKindOf(row.operation);
    MovementRow twin;
    twin.compte = cashAccount;
    twin.dateOperation = twin.dateComptabilisation = row.dateOperation;
    twin.instrument = kind == ShareOperationKind::Buy ? "Transfer sent" : "Transfer received";
    twin.tier = row.compte;
    twin.debitCredit = kind == ShareOperationKind::Buy ? "D" : "C";
    twin.montant = Text(CashTwinAmount(row));
    // Whatever is neither Buy nor Sell gets the dividends category, so this method must be called
    // only for kinds that have a cash twin.
    if (kind == ShareOperationKind::Buy)
        twin.categorie = _("Shares bought");
    else if (kind == ShareOperationKind::Sell)
        twin.categorie = _("Shares sold");
    else
        twin.categorie = wxGetTranslation("Revenues") + ":" + wxGetTranslation("Dividends");
    twin.note = CashTwinNote(row);
    twin.numGrandLivre = "0";
    return twin;
}

// Arguments are checked before the general file is attached or a number reserved, so a refusal by
// exception leaves nothing behind. The returned rows carry the ordinals actually written.
ShareRecordOutcome RecordShareOperation(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                        const ShareOperationRow& row, const wxString& cashAccount) {
    const ShareOperationKind kind = ShareOperationKindOf(row.operation);
    if (kind == ShareOperationKind::None) throw std::invalid_argument("not a share operation");
    if (HasCashTwin(kind) && cashAccount.empty())
        throw std::invalid_argument("no associated current account");
    if (!ShareHeld(generalDb, "main", row.titre)) throw std::invalid_argument("share not in the share list");

    ShareRecordOutcome outcome;
    outcome.row = row;
    outcome.twinWritten = HasCashTwin(kind);

    AttachedGeneral general(yearDb, generalDb);
    WriteTransaction tr(yearDb);
    // Taken inside the operation's transaction: a failure gives the numbers back with the rest.
    wxString cause;
    // Both numbers are reserved in one call: with 41 as the first, the share row gets 41 and the
    // cash row 42. A result of 0 or less means that no number was to be had.
    const long long first = ReserveOrdinals(yearDb, outcome.twinWritten ? 2 : 1, kGeneral, &cause);
    if (first <= 0) throw OrdinalUnavailable(cause);
    outcome.row.ordinal = Text(first);
    // A new row starts with an empty rapprochement, whatever the caller's row holds.
    outcome.row.rapprochement = wxString();
    InsertShareRow(yearDb, outcome.row);
    if (outcome.twinWritten) {
        outcome.twin = CashTwinOf(outcome.row, cashAccount);
        outcome.twin.ordinal = Text(first + 1);
        InsertMovement(yearDb, MovementTable::Posted, outcome.twin);
    }
    // The average comes before the holding, because RecomputePampIn itself adds the quantity to
    // the number held when it tests whether anything is left. With the holding updated first, the
    // quantity would count twice.
    if (FeedsAverageCost(kind))
        RecomputePampIn(yearDb, kGeneral, row.titre, Number(outcome.row.nombre),
                        Number(outcome.row.coutTitres), Number(outcome.row.frais));
    // The number is added with its sign, so the row of a sale must carry a negative number to
    // lower the holding.
    AddToHeld(yearDb, row.titre, Number(outcome.row.nombre));
    tr.Commit();
    return outcome;
}

// Starts from the stored row and copies over only the fields that its kind lets change. The
// account, the operation and the share stay as stored, which is why the average and the holding
// can be corrected by plain differences on one share.
ShareModifyOutcome ModifyShareOperation(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                        const ShareOperationRow& changed, const wxString& cashAccount) {
    const std::optional<ShareOperationRow> stored = ReadShareOperation(yearDb, changed.ordinal);
    if (!stored) throw std::invalid_argument("the share operation is gone");
    const ShareOperationKind kind = ShareOperationKindOf(stored->operation);
    if (kind == ShareOperationKind::None) throw std::invalid_argument("not a share operation");

    ShareModifyOutcome outcome;
    ShareOperationRow& row = outcome.row;
    row = *stored;
    row.dateOperation = changed.dateOperation;
    row.categorie = changed.categorie;
    row.note = changed.note;
    // Dividends change only their amount. The other kinds take the new number, and a no-cost
    // operation keeps its stored cost, fees and price even when the caller sends others.
    if (kind == ShareOperationKind::Dividends) {
        row.dividends = changed.dividends;
    } else {
        row.nombre = changed.nombre;
        if (!IsNoCostOperation(kind)) {
            row.coutTitres = changed.coutTitres;
            row.frais = changed.frais;
            row.cours = changed.cours;
        }
    }
    // Only receives the parsed values. The test is there because Number would later take bad text
    // as 0 and turn it into a false difference.
    long long check = 0;
    if (kind == ShareOperationKind::Dividends
            ? !ParseWholeNumber(row.dividends, check)
            : !ParseWholeNumber(row.nombre, check) || !ParseWholeNumber(row.coutTitres, check) ||
                  !ParseWholeNumber(row.frais, check))
        throw std::invalid_argument("amounts must be whole numbers");

    AttachedGeneral general(yearDb, generalDb);
    WriteTransaction tr(yearDb);
    wxSQLite3Statement update = yearDb.PrepareStatement(
        "UPDATE MouvementsTitres SET DateOperation = ?, Nombre = ?, CoutTitres = ?, Frais = ?, Cours = ?, "
        "Categorie = ?, Note = ?, Dividends = ? WHERE Ordinal = ?");
    const wxString* values[] = {&row.dateOperation, &row.nombre, &row.coutTitres, &row.frais,  &row.cours,
                                &row.categorie,     &row.note,   &row.dividends,  &row.ordinal};
    for (int i = 0; i < 9; ++i)
        update.Bind(i + 1, *values[i]);
    update.ExecuteUpdate();
    update.Finalize();

    if (HasCashTwin(kind)) {
        // Found by its values as they were, then written as exactly one row: of two identical
        // twins (two identical purchases of a day) only one belongs to this operation.
        const wxString twinOrdinal = FindCashRow(yearDb, cashAccount, stored->dateOperation, &stored->compte,
                                                 CashTwinAmount(*stored), CashTwinNote(*stored));
        // A cash row that is not found is no error here: the share row is still changed, and
        // twinChanged is set only after an update was tried, so the caller can tell.
        if (!twinOrdinal.empty()) {
            wxSQLite3Statement twin = yearDb.PrepareStatement(
                "UPDATE Mouvements SET DateOperation = ?, DateComptabilisation = ?, Montant = ?, Note = ?, "
                "DebitCredit = ? WHERE Ordinal = ?");
            twin.Bind(1, row.dateOperation);
            twin.Bind(2, row.dateOperation);
            twin.Bind(3, wxLongLong(CashTwinAmount(row)));
            twin.Bind(4, CashTwinNote(row));
            twin.Bind(5, kind == ShareOperationKind::Buy ? "D" : "C");
            twin.Bind(6, twinOrdinal);
            outcome.twinChanged = twin.ExecuteUpdate() == 1;
        }
    }
    if (FeedsAverageCost(kind)) {
        // Only the differences reach the average. A purchase corrected from 10 shares for 5000 to
        // 12 shares for 6000 passes on 2 and 1000, as if 2 more had been bought for 1000. When
        // nothing changed, the stored average is left alone and not rounded again.
        const long long dq = Number(row.nombre) - Number(stored->nombre);
        const long long dc = Number(row.coutTitres) - Number(stored->coutTitres);
        const long long df = Number(row.frais) - Number(stored->frais);
        if ((dq != 0 || dc != 0 || df != 0) && ShareHeld(yearDb, kGeneral, row.titre))
            RecomputePampIn(yearDb, kGeneral, row.titre, dq, dc, df);
    }
    // The holding moves by the same difference: a number corrected from 10 to 12 adds 2, and an
    // unchanged one adds nothing.
    AddToHeld(yearDb, row.titre, Number(row.nombre) - Number(stored->nombre));
    tr.Commit();
    return outcome;
}

// Deletes the share row first, then what belongs to it, and puts the general figures back last.
// Only the two paths that reach Commit keep their deletions; when a counterpart is missing, the
// status tells which one and the share row stays.
ShareDeleteOutcome DeleteShareOperation(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                        const wxString& ordinal, const wxString& cashAccount) {
    ShareDeleteOutcome outcome;
    const std::optional<ShareOperationRow> stored = ReadShareOperation(yearDb, ordinal);
    if (!stored) {
        outcome.status = ShareDeleteStatus::ShareRowMissing;
        return outcome;
    }
    const ShareOperationRow& row = *stored;
    outcome.row = row;
    const ShareOperationKind kind = ShareOperationKindOf(row.operation);

    AttachedGeneral general(yearDb, generalDb);
    WriteTransaction tr(yearDb);
    // The row was read before the transaction began, so it may have gone since; a count other than
    // 1 shows that.
    if (DeleteByOrdinal(yearDb, "MouvementsTitres", ordinal) != 1) {
        outcome.status = ShareDeleteStatus::ShareRowMissing;
        return outcome;
    }
    // RecordShareTransfer leaves the holding and the average untouched, as the shares only change
    // account. This branch therefore commits without putting anything back in Titres.
    if (IsShareTransfer(row)) {
        if (!DeleteTransferSides(yearDb, row, cashAccount, outcome.alsoDeletedIn)) {
            outcome.status = ShareDeleteStatus::ShareRowMissing;
            outcome.alsoDeletedIn.clear();
            return outcome;
        }
        tr.Commit();
        return outcome;
    }
    if (HasCashTwin(kind)) {
        const wxString twinOrdinal = FindCashRow(yearDb, cashAccount, row.dateOperation, nullptr,
                                                 CashTwinAmount(row), CashTwinNote(row));
        // Without its cash row the operation is not deleted at all, so the two accounts do not
        // drift apart.
        if (twinOrdinal.empty() || DeleteByOrdinal(yearDb, "Mouvements", twinOrdinal) != 1) {
            outcome.status = ShareDeleteStatus::CashRowMissing;
            return outcome;
        }
        outcome.alsoDeletedIn.push_back(cashAccount);
    }
    // A share no longer in the share list keeps nothing to put back.
    if (kind != ShareOperationKind::Dividends && ShareHeld(yearDb, kGeneral, row.titre)) {
        // The negated values undo the booking: a purchase of 10 for 7000 with 200 of fees goes in
        // as -10, -7000 and -200. As when recording, the average must come before the holding.
        if (FeedsAverageCost(kind))
            RecomputePampIn(yearDb, kGeneral, row.titre, -Number(row.nombre), -Number(row.coutTitres),
                            -Number(row.frais));
        AddToHeld(yearDb, row.titre, -Number(row.nombre));
    }
    tr.Commit();
    return outcome;
}

// Changes the account of the share row and nothing else. The cash row keeps naming the first
// account, which is why DeleteShareOperation looks for it without a third party. False means that
// the target is not a share account or that no row has this ordinal.
bool MoveShareOperation(wxSQLite3Database& yearDb, const wxString& ordinal, const wxString& targetAccount) {
    if (!IsShareAccount(yearDb, targetAccount)) return false;
    WriteTransaction tr(yearDb);
    wxSQLite3Statement move =
        yearDb.PrepareStatement("UPDATE MouvementsTitres SET Compte = ? WHERE Ordinal = ?");
    move.Bind(1, targetAccount);
    move.Bind(2, ordinal);
    if (move.ExecuteUpdate() != 1) return false;
    move.Finalize();
    tr.Commit();
    return true;
}

long long SharesHeldOverYears(const wxArrayString& yearFiles, const wxString& account, const wxString& share,
                              const wxString& dataFolderName) {
    // The summing method works on a list of shares, so the one share goes in as a list of one and
    // its sum comes back in the slot of the same index.
    std::vector<int> held(1, 0);
    SumShareQuantitiesOverYears(yearFiles, account, wxArrayString(1, &share), dataFolderName, held);
    return held[0];
}

// Writes two share rows and no cash row; a fee is not booked here, and both rows carry "0" for it.
// Bad arguments throw, while asking for too many shares is an ordinary outcome reported in the
// status.
ShareTransferOutcome RecordShareTransfer(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                         const ShareTransfer& transfer, const wxArrayString& yearFiles,
                                         const wxString& dataFolderName) {
    if (transfer.quantity <= 0) throw std::invalid_argument("no shares to transfer");
    if (transfer.fromAccount == transfer.toAccount)
        throw std::invalid_argument("the same account on both sides");
    if (!IsShareAccount(yearDb, transfer.fromAccount) || !IsShareAccount(yearDb, transfer.toAccount))
        throw std::invalid_argument("not a share account");
    if (!ShareHeld(generalDb, "main", transfer.share))
        throw std::invalid_argument("share not in the share list");

    // Shares are not carried into a new year: what the account holds is summed over every year.
    ShareTransferOutcome outcome;
    outcome.held = SharesHeldOverYears(yearFiles, transfer.fromAccount, transfer.share, dataFolderName);
    AttachedGeneral general(yearDb, generalDb);
    WriteTransaction tr(yearDb);
    // Moving exactly what is held is allowed: with 10 held, 10 passes and 11 gives MoreThanHeld.
    // The outcome then still tells the number held.
    if (transfer.quantity > outcome.held) {
        outcome.status = ShareTransferStatus::MoreThanHeld;
        return outcome;
    }

    // The shares leave at what they cost on average: both sides carry that cost.
    double average = 0.0;
    {
        wxSQLite3Statement st =
            yearDb.PrepareStatement(wxString("SELECT PAMP FROM ") + kGeneral + ".Titres WHERE Nom = ?");
        st.Bind(1, transfer.share);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        // A share without an average leaves this at 0, and the transfer then carries a cost of 0.
        if (rs.NextRow() && !rs.IsNull(0)) rs.GetAsString(0).ToCDouble(&average);
    }
    // Turns units into cents and rounds once, on the whole cost: 3 shares at 3.333333 give
    // 999.9999 and so 1000, where rounding each share first would give 999.
    const long long cost = std::llround(average * 100.0 * static_cast<double>(transfer.quantity));

    wxString cause;
    const long long first = ReserveOrdinals(yearDb, 2, kGeneral, &cause);
    if (first <= 0) throw OrdinalUnavailable(cause);
    ShareOperationRow& sent = outcome.sent;
    sent.ordinal = Text(first);
    sent.compte = transfer.fromAccount;
    sent.dateOperation = transfer.date;
    sent.operation = kTransferSent;
    sent.titre = transfer.share;
    // The sent side is negative and the received side positive, so the sum over all accounts does
    // not change. DeleteTransferSides relies on these opposite numbers and on the equal cost to
    // find the twin.
    sent.nombre = Text(-transfer.quantity);
    sent.coutTitres = Text(cost);
    sent.frais = "0";
    sent.cours = SharePriceText(cost, transfer.quantity);
    sent.categorie = kAccountTransferTerm;
    sent.note = transfer.toAccount;
    ShareOperationRow& received = outcome.received;
    // Copied once the sent row is complete, so that date, share, cost and price are the same on
    // both sides. Only the fields that differ are set again below; a field added to one side alone
    // must be set after this line.
    received = sent;
    received.ordinal = Text(first + 1);
    received.compte = transfer.toAccount;
    received.operation = kTransferReceived;
    received.nombre = Text(transfer.quantity);
    received.note = transfer.fromAccount;
    InsertShareRow(yearDb, sent);
    InsertShareRow(yearDb, received);
    tr.Commit();
    return outcome;
}
