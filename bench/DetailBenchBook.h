// The book of the detail-list benchmarks (the core fill and the window): the current year of the
// benchmark book with 10,000 pending rows, the largest main category and the most traded share,
// and what both sides of a detail benchmark share.
#pragma once

#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "datastore/YearSchema.h"
#include "pending/DetailQueries.h"

#include <string>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

// A copy of the current year with the indexes an opening adds and 10,000 pending rows, made once
// per program.
struct DetailBenchBook {
    wxString dataFolder, scratch, path, year, category, share;
    wxSQLite3Database db;

    DetailBenchBook() {
        dataFolder = BenchBookDataFolder();
        year = BenchBookYearLabels().back();
        scratch = MakeBenchScratchFolder();
        path = scratch + "/year.db";
        CopyBenchFile(BenchBookYearFile(dataFolder, year), path);
        OpenBenchFile(db, path);
        for (const char* index : YearIndexSql())
            db.ExecuteUpdate(wxString(index));
        const int pending = db.ExecuteScalar("SELECT COUNT(*) FROM MouvementsEnAttente");
        // More pending rows from posted ones, under numbers of their own.
        db.ExecuteUpdate(wxString::Format(
            "INSERT INTO MouvementsEnAttente SELECT Ordinal + 100000000, Compte, DateComptabilisation, "
            "DateOperation, Instrument, Tier, DebitCredit, Montant, Categorie, Rapprochement, Note, "
            "NumGrandLivre, "
            "Nature, NoteDetail, DateValidationRap FROM Mouvements WHERE IFNULL(Nature, '') != 'Detail' "
            "LIMIT %d",
            10000 - pending));
        wxSQLite3ResultSet rs = db.ExecuteQuery(
            "SELECT substr(Categorie, 1, instr(Categorie || ':', ':') - 1) AS Main, COUNT(*) FROM Mouvements "
            "GROUP BY Main ORDER BY 2 DESC LIMIT 1");
        rs.NextRow();
        category = rs.GetAsString(0);
        rs.Finalize();
        wxSQLite3ResultSet shares = db.ExecuteQuery(
            "SELECT Titre FROM MouvementsTitres GROUP BY Titre ORDER BY COUNT(*) DESC LIMIT 1");
        shares.NextRow();
        share = shares.GetAsString(0);
    }
    ~DetailBenchBook() {
        db.Close();
        wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
    }

    DetailLines Lines() const {
        DetailLines lines;
        StatementDisplaySettings display;
        display.today = year + "-06-30";
        lines.SetDisplaySettings(display);
        return lines;
    }
};

inline DetailBenchBook& TheDetailBook() {
    static DetailBenchBook book;
    return book;
}

// The statement with its values written in, for SQLite alone.
inline std::string Inline(const BoundQuery& query) {
    std::string sql = query.sql.utf8_string();
    for (const wxString& value : query.values) {
        wxString quoted = value;
        quoted.Replace("'", "''");
        const size_t mark = sql.find('?');
        sql.replace(mark, 1, "'" + quoted.utf8_string() + "'");
    }
    return sql;
}

// The rows a detail list shows and their amounts, as the raw side adds up the same rows.
inline ReadTally LinesTally(const DetailLines& lines) {
    return {lines.TransactionCount(), lines.DebitTotal() + lines.CreditTotal()};
}


// The report cell both detail benchmarks open: a whole year of one main category, every account,
// the pending rows too.
inline ReportDetailCriteria YearOfTheLargestCategory(const DetailBenchBook& book) {
    ReportDetailCriteria criteria;
    criteria.category = CategoryChoice{book.category, true};
    criteria.fromDate = book.year + "-01-00";
    criteria.toDate = book.year + "-12-32";
    criteria.includePending = true;
    return criteria;
}
