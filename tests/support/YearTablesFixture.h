// Minimal yearly tables for tests of the general database's work across years: only the tables
// and columns those operations read, with the names of the yearly schema.
#pragma once

#include <wx/string.h>
#include <wx/wxsqlite3.h>

inline void CreateShareOperationsTable(wxSQLite3Database& db) {
    db.ExecuteUpdate(
        "CREATE TABLE MouvementsTitres (Ordinal INTEGER PRIMARY KEY, Compte TEXT, DateOperation DATE, "
        "Operation TEXT, Titre TEXT, Nombre INT, CoutTitres INT, Frais INT, Cours DOUBLE, Categorie TEXT, "
        "Rapprochement TEXT, Note TEXT)");
}

inline void AddShareOperation(wxSQLite3Database& db, int ordinal, const wxString& account, const wxString& date,
                              const wxString& operation, const wxString& share, int quantity, int costCents,
                              int feeCents) {
    wxSQLite3Statement st = db.PrepareStatement(
        "INSERT INTO MouvementsTitres (Ordinal, Compte, DateOperation, Operation, Titre, Nombre, CoutTitres, Frais) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    st.Bind(1, ordinal);
    st.Bind(2, account);
    st.Bind(3, date);
    st.Bind(4, operation);
    st.Bind(5, share);
    st.Bind(6, quantity);
    st.Bind(7, costCents);
    st.Bind(8, feeCents);
    st.ExecuteUpdate();
}

inline void CreateMovementTable(wxSQLite3Database& db, const char* table) {
    db.ExecuteUpdate(wxString::Format(
        "CREATE TABLE %s (Ordinal INTEGER PRIMARY KEY, Compte TEXT, DateComptabilisation TEXT, DateOperation TEXT, "
        "Instrument TEXT, Tier TEXT, DebitCredit TEXT, Montant INT, Categorie TEXT, Rapprochement TEXT, Note TEXT, "
        "Nature TEXT, NumGrandLivre INT, NoteDetail TEXT, DateValidationRap TEXT DEFAULT '')",
        table));
}

// A row with only its number and its note; the other columns do not matter to these tests.
inline void AddMovement(wxSQLite3Database& db, const char* table, int ordinal, const wxString& note) {
    wxSQLite3Statement st =
        db.PrepareStatement(wxString::Format("INSERT INTO %s (Ordinal, Compte, Note) VALUES (?, 'Compte', ?)", table));
    st.Bind(1, ordinal);
    st.Bind(2, note);
    st.ExecuteUpdate();
}
