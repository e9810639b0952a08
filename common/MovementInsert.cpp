/*
 * Writes one transaction row in two ways: InsertMovement runs a prepared statement with bound
 * values, while the two builders return the same INSERT as text and leave running it to the
 * caller. Both ways take their columns from kMovementColumns and the table name from
 * MovementTableName, so a change to the column list must be carried into the placeholders, the
 * value array and the text builder together.
 */
#include "common/MovementInsert.h"

#include "common/TextHelpers.h"

#include <stdexcept>
#include <wx/wxsqlite3.h>

// The order here is the order in which values must be given: DateOperation comes before
// DateComptabilisation, the reverse of MovementRow and of the builders' parameters.
const char* const kMovementColumns =
    "Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, Tier, DebitCredit, Montant, "
    "Categorie, Rapprochement, Note, NumGrandLivre, Nature, NoteDetail, DateValidationRap";

const char* MovementTableName(MovementTable table) {
    return table == MovementTable::Posted ? "Mouvements" : "MouvementsEnAttente";
}

// The comparison is exact, so "mouvements" in lower case throws too.
MovementTable MovementTableFromName(const wxString& name) {
    if (name == "Mouvements") return MovementTable::Posted;
    if (name == "MouvementsEnAttente") return MovementTable::Pending;
    throw std::invalid_argument("not a transaction table");
}

// Opens no transaction: unless the caller has one open, SQLite commits each row on its own.
void InsertMovement(wxSQLite3Database& db, MovementTable table, const MovementRow& r) {
    // A table or column name cannot be bound, so both are formatted in; only the fifteen values
    // get placeholders.
    wxString sql = wxString::Format("INSERT INTO %s (%s) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                                    MovementTableName(table), kMovementColumns);
    wxSQLite3Statement st = db.PrepareStatement(sql);
    // Follows kMovementColumns, not the struct: dateOperation is the struct's fourth field but
    // goes third here. Two swapped entries would still compile and bind.
    const wxString* values[] = {&r.ordinal,     &r.compte,        &r.dateOperation, &r.dateComptabilisation,
                                &r.instrument,  &r.tier,          &r.debitCredit,   &r.montant,
                                &r.categorie,   &r.rapprochement, &r.note,          &r.numGrandLivre,
                                &r.nature,      &r.noteDetail,    &r.dateValidationRap};
    // SQLite numbers its parameters from 1, not 0.
    int i = 1;
    for (const wxString* v : values) st.Bind(i++, *v);
    st.ExecuteUpdate();
}

namespace {
wxString Literal(const wxString& v) { return "'" + SqlQuote(v) + "'"; }
} // namespace

wxString BuildInsertMovementSqlGLText(const wxString& table, const wxString& ordinal, const wxString& account,
                                      const wxString& bookingDate, const wxString& operationDate,
                                      const wxString& instrument, const wxString& thirdParty,
                                      const wxString& direction, const wxString& amount,
                                      const wxString& category, const wxString& mark, const wxString& note,
                                      const wxString& ledgerNumber, const wxString& nature,
                                      const wxString& detailNote, const wxString& validationDate) {
    wxString sql = "INSERT INTO ";
    // Turning the name into the enum and back lets only the two known tables into the statement;
    // any other throws before text is returned.
    sql << MovementTableName(MovementTableFromName(table)) << " (" << kMovementColumns << ") VALUES ("
        << Literal(ordinal) << ", " << Literal(account) << ", " << Literal(operationDate) << ", "
        << Literal(bookingDate) << ", " << Literal(instrument) << ", " << Literal(thirdParty) << ", "
        << Literal(direction) << ", " << Literal(amount) << ", " << Literal(category) << ", " << Literal(mark)
        << ", " << Literal(note) << ", " << Literal(ledgerNumber) << ", " << Literal(nature) << ", "
        << Literal(detailNote) << ", " << Literal(validationDate) << ")";
    return sql;
}

wxString BuildInsertMovementSql(const wxString& table, const wxString& ordinal, const wxString& account,
                                const wxString& bookingDate, const wxString& operationDate,
                                const wxString& instrument, const wxString& thirdParty,
                                const wxString& direction, const wxString& amount, const wxString& category,
                                const wxString& mark, const wxString& note, int32_t ledgerNumber,
                                const wxString& nature, const wxString& detailNote,
                                const wxString& validationDate) {
    // The ledger number becomes decimal text, so 42 is written as a quoted literal like the other
    // values. The cast makes the argument match %ld whatever type int32_t is.
    return BuildInsertMovementSqlGLText(table, ordinal, account, bookingDate, operationDate, instrument,
                                        thirdParty, direction, amount, category, mark, note,
                                        wxString::Format("%ld", static_cast<long>(ledgerNumber)), nature,
                                        detailNote, validationDate);
}
