// The statement benchmarks' book: a copy of the benchmark book's current year (100,000
// transactions, 8 cash accounts), brought to this version's indexes as the opening's upgrade does,
// with two accounts of the sizes a statement is judged on ("Grand compte", 42,000 rows copied from
// the others, and "Petit compte", 100 rows), a consolidated account "All" of the eight cash
// accounts, and the statement query with its values written in for SQLite alone.
#pragma once

#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "common/ListColumnLayouts.h"
#include "common/WriteTransaction.h"
#include "datastore/YearSchema.h"
#include "statement/StatementModel.h"
#include "statement/StatementRows.h"

#include <sqlite3.h>
#include <string>
#include <vector>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

inline std::string QuotedForRaw(const wxString& text) {
    wxString quoted = text;
    quoted.Replace("'", "''");
    return "'" + std::string(quoted.utf8_str().data()) + "'";
}

// The statement query with its values written in, for SQLite alone.
inline std::string RawStatementSql(const std::vector<wxString>& accounts, const wxString& latest,
                                   const wxString& tail) {
    std::string sql = StatementModel::StatementSql(accounts.size(), tail).utf8_string();
    std::string filled;
    size_t from = 0, index = 0;
    for (size_t at = sql.find('?'); at != std::string::npos; at = sql.find('?', from)) {
        filled += sql.substr(from, at - from);
        filled += index < accounts.size() ? QuotedForRaw(accounts[index]) : QuotedForRaw(latest);
        ++index;
        from = at + 1;
    }
    return filled + sql.substr(from);
}

// The column of the statement query's rows that a statement list cell shows (the query's columns
// are Ordinal, Compte, DateComptabilisation, DateOperation, Instrument, Tier, DebitCredit, Montant,
// Categorie, Rapprochement, Note, Nature); -1 for a cell the query has no column for.
inline int RawStatementColumnOfCell(int cell) {
    switch (cell) {
    case kColOrdinal: return 0;
    case kColTransactionDate: return 3;
    case kColAccountingDate: return 2;
    case kColAccount: return 1;
    case kColOperation: return 4;
    case kColThirdParty: return 5;
    case kColDebit:
    case kColCredit: return 7;
    case kColRec: return 9;
    case kColCategory: return 8;
    case kColNote: return 10;
    default: return -1;
    }
}

// The column of Montant in the statement query's rows.
constexpr int kRawStatementAmountColumn = 7;
// The column of DebitCredit ("D" or "C").
constexpr int kRawStatementSideColumn = 6;

// The text of a statement list cell on the query's current row, as SQLite gives it: none for a
// cell the query has no column for, and the amount on its own side only (a debit in Debit, a
// credit in Credit), as the program's list draws it.
inline const unsigned char* RawStatementCellText(sqlite3_stmt* row, int cell) {
    const int column = RawStatementColumnOfCell(cell);
    if (column < 0) return nullptr;
    if (cell == kColDebit || cell == kColCredit) {
        const unsigned char* side = sqlite3_column_text(row, kRawStatementSideColumn);
        if (!side || side[0] != (cell == kColDebit ? 'D' : 'C')) return nullptr;
    }
    return sqlite3_column_text(row, column);
}

// What a filled model listed, as the raw side tallies the same rows.
inline ReadTally ModelTally(const StatementModel& model) {
    return {model.TransactionLineCount(), model.DebitTotal() + model.CreditTotal()};
}

struct StatementBenchBook {
    static constexpr const char* kLarge = "Grand compte";
    static constexpr const char* kSmall = "Petit compte";

    StatementBenchBook() {
        const wxString dataFolder = BenchBookDataFolder();
        scratch = MakeBenchScratchFolder();
        path = scratch + "/year.db";
        CopyBenchFile(BenchBookYearFile(dataFolder, BenchBookYearLabels().back()), path);
        OpenBenchFile(db, path);
        for (const char* index : YearIndexSql())
            db.ExecuteUpdate(wxString(index));

        wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Compte, COUNT(*) FROM Mouvements WHERE Compte IN "
                                                "(SELECT Compte FROM ComptesCourants) GROUP BY Compte "
                                                "ORDER BY 2 DESC");
        while (rs.NextRow()) {
            accounts.push_back(rs.GetAsString(0));
            counts.push_back(rs.GetInt(1));
        }
        rs.Finalize();
        wxSQLite3Statement member =
            db.PrepareStatement("INSERT INTO ComptesConsolides (CompteConsolide) VALUES (?)");
        for (const wxString& account : accounts) {
            member.Bind(1, "All:" + account);
            member.ExecuteUpdate();
            member.Reset();
        }
        // The fewest accounts whose rows reach 50,000.
        int rows = 0;
        for (size_t i = 0; i < accounts.size() && rows < 50000; ++i) {
            fiftyThousand.push_back(accounts[i]);
            rows += counts[i];
        }
        AddCopiedAccount(kLarge, 42000);
        AddCopiedAccount(kSmall, 100);
        today = wxDateTime::Today().FormatISODate();
        latest = (wxDateTime::Today() + wxDateSpan::Days(30)).FormatISODate();
    }
    ~StatementBenchBook() {
        db.Close();
        wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
    }

    // A checking account (statement day 15) holding copies of the first `rows` transaction rows of
    // the book, with numbers of their own.
    void AddCopiedAccount(const wxString& name, int rows) {
        wxSQLite3Statement all = db.PrepareStatement(
            "INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES (?, 'Checking', (SELECT COUNT(*) FROM "
            "TousLesComptes))");
        all.Bind(1, name);
        all.ExecuteUpdate();
        wxSQLite3Statement own = db.PrepareStatement(
            "INSERT INTO ComptesCourants (Compte, Type, RANK, SoldeInitial, SoldeReel, Modifiable, Matched, "
            "JourReleve, CardCutoffDay, CardDebitDay, Etablissement) VALUES (?, 'Checking', 0, 150000, 'Y', "
            "'Y', "
            "'N', '15', '0', '0', 'Banque')");
        own.Bind(1, name);
        own.ExecuteUpdate();
        wxSQLite3Statement copy = db.PrepareStatement(
            "INSERT INTO Mouvements (Ordinal, Compte, DateComptabilisation, DateOperation, Instrument, Tier, "
            "DebitCredit, Montant, Categorie, Rapprochement, Note, Nature, NumGrandLivre, NoteDetail, "
            "DateValidationRap) SELECT (SELECT MAX(Ordinal) FROM Mouvements) + Ordinal, ?, "
            "DateComptabilisation, DateOperation, Instrument, Tier, DebitCredit, Montant, Categorie, "
            "Rapprochement, Note, '', NumGrandLivre, NoteDetail, DateValidationRap FROM Mouvements WHERE "
            "Compte "
            "IN (SELECT Compte FROM ComptesCourants) AND Nature <> 'Detail' ORDER BY Ordinal LIMIT ?");
        copy.Bind(1, name);
        copy.Bind(2, rows);
        copy.ExecuteUpdate();
    }

    // Third parties enough for the book of a large association: `count` more names in the table.
    void AddThirdParties(int count) {
        WriteTransaction transaction(db);
        wxSQLite3Statement add = db.PrepareStatement("INSERT INTO Tiers (Tier, InfoDivers, NCarte) VALUES (?, '', '')");
        for (int i = 0; i < count; ++i) {
            add.Bind(1, wxString::Format("Tiers %05d", i));
            add.ExecuteUpdate();
            add.Reset();
        }
        transaction.Commit();
    }

    void Show(StatementModel& model, const std::vector<wxString>& members) const {
        if (members.size() == 1)
            model.ShowAccount(members.front(), "Checking", 150000);
        else
            model.ShowConsolidated("Bench", members, 150000);
        StatementDisplaySettings display;
        display.comma = true;
        display.dateOrder = 1;
        display.today = today;
        model.SetDisplaySettings(display);
    }
    StatementFill Fill(const wxString& tail = kDefaultStatementOrderTail) const {
        StatementFill fill;
        fill.latestDate = latest;
        fill.orderTail = tail;
        return fill;
    }

    wxString scratch, path, today, latest;
    wxSQLite3Database db;
    std::vector<wxString> accounts; // the book's cash accounts, the largest first
    std::vector<int> counts;
    std::vector<wxString> fiftyThousand;
};
