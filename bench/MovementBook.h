// A yearly book for the benchmarks: Mouvements with many rows of one account, as a statement
// shows them (past and future rows, every instrument, some marks, group rows and details).
#pragma once

#include "datastore/YearSchema.h"

#include <wx/datetime.h>
#include <wx/wxsqlite3.h>

// The book's connection, whose SQLite handle the raw side of a benchmark reads through.
class MovementBookDatabase : public wxSQLite3Database {
public:
    struct sqlite3* Handle() { return static_cast<struct sqlite3*>(GetDatabaseHandle()); }
};

inline void CreateMovementBook(wxSQLite3Database& db, int rows) {
    db.Open(":memory:");
    db.ExecuteUpdate(CreateYearTableSql(YearTableByName("Mouvements"), "Mouvements", true));
    const char* instruments[] = {"Check", "Card", "Transfer", "Withdrawal", "Direct debit"};
    const char* tiers[] = {"Boulangerie du Coin", "Garage Martin", "EDF", "Salary", "Pharmacie Centrale"};
    const char* categories[] = {"Food:Market", "Car:Fuel", "Home:Energy",
                                "Income",      "Health",   "Grouped debits"};
    const char* marks[] = {"R", "R", "r", ""};
    wxSQLite3Transaction tx(&db);
    wxSQLite3Statement st = db.PrepareStatement(
        "INSERT INTO Mouvements (Ordinal, Compte, DateComptabilisation, DateOperation, Instrument, Tier, "
        "DebitCredit, Montant, Categorie, Rapprochement, Note, Nature, NumGrandLivre, NoteDetail, "
        "DateValidationRap) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,0,'','')");
    // Two years around today, so that the statement has past and future lines.
    const wxDateTime start = wxDateTime::Today() - wxDateSpan::Year();
    for (int i = 0; i < rows; ++i) {
        const wxString date = (start + wxDateSpan::Days(i * 730 / rows)).FormatISODate();
        st.Reset();
        st.Bind(1, i + 1);
        st.Bind(2, "Main account");
        st.Bind(3, date);
        st.Bind(4, date);
        st.Bind(5, instruments[i % 5]);
        st.Bind(6, tiers[i % 5]);
        st.Bind(7, i % 5 == 3 ? "C" : "D");
        st.Bind(8, 100 + (i * 7919) % 250000);
        st.Bind(9, categories[i % 6]);
        st.Bind(10, marks[i % 4]);
        st.Bind(11, i % 3 ? "" : "note of the row");
        st.Bind(12, i % 50 == 7 ? "Detail" : "");
        st.ExecuteUpdate();
    }
    tx.Commit();
}
