// Writing one whole transaction row into Mouvements or MouvementsEnAttente.
#pragma once

#include <cstdint>
#include <wx/string.h>

class wxSQLite3Database;

// The two tables that hold transaction rows; both have the same fifteen columns.
enum class MovementTable { Posted, Pending };
const char* MovementTableName(MovementTable table);
// "Mouvements" or "MouvementsEnAttente"; any other name throws std::invalid_argument.
MovementTable MovementTableFromName(const wxString& name);

// One row in its stored forms: amount as digits of cents, dates as "YYYY-MM-DD".
struct MovementRow {
    wxString ordinal;
    wxString compte;
    wxString dateComptabilisation;
    wxString dateOperation;
    wxString instrument;
    wxString tier;
    wxString debitCredit;
    wxString montant;
    wxString categorie;
    wxString rapprochement;
    wxString note;
    wxString numGrandLivre;
    wxString nature;
    wxString noteDetail;
    wxString dateValidationRap;
};

// The column list shared by every statement that copies whole rows.
extern const char* const kMovementColumns;

// Inserts the row with one prepared statement and bound values. Errors throw wxSQLite3Exception.
void InsertMovement(wxSQLite3Database& db, MovementTable table, const MovementRow& row);

// Statement text for callers that must keep a statement as text. Every value is written as a
// quoted literal in one pass, so a value holding the text of another placeholder stays as it is.
wxString BuildInsertMovementSql(const wxString& table, const wxString& ordinal, const wxString& account,
                                const wxString& bookingDate, const wxString& operationDate,
                                const wxString& instrument, const wxString& thirdParty,
                                const wxString& direction, const wxString& amount, const wxString& category,
                                const wxString& mark, const wxString& note, int32_t ledgerNumber,
                                const wxString& nature, const wxString& detailNote,
                                const wxString& validationDate);
wxString BuildInsertMovementSqlGLText(const wxString& table, const wxString& ordinal, const wxString& account,
                                      const wxString& bookingDate, const wxString& operationDate,
                                      const wxString& instrument, const wxString& thirdParty,
                                      const wxString& direction, const wxString& amount,
                                      const wxString& category, const wxString& mark, const wxString& note,
                                      const wxString& ledgerNumber, const wxString& nature,
                                      const wxString& detailNote, const wxString& validationDate);
