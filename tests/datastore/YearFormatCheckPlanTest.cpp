// The check of a year's format runs at every start that does not know the year, on years of
// 100,000 rows: SQLite must reach each table the way the check means to, never by an index it builds
// for the read, nor by reading the transactions once per row of another table. The plans are asked
// of SQLite for every statement the check (and a pass of the upgrade) actually runs. The one read of
// the posted rows must still find every earlier form they can hold, the share operations' cash twins
// among them.
#include "datastore/YearUpgrade.h"

#include "common/SqliteHandle.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"

#include <wx/filefn.h>
#include <wx/translation.h>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// The texts of the statements run while `work` runs, once per run, as prepared, on every connection
// opened meanwhile: the check and the upgrade open the file themselves.
std::vector<std::string>* statementsRun = nullptr;

int TraceStatements(unsigned, void*, void* statement, void*) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql && statementsRun) statementsRun->push_back(sql);
    return 0;
}

int TraceEveryNewConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, TraceStatements, nullptr);
    return SQLITE_OK;
}

std::vector<std::string> StatementsRun(const std::function<void()>& work) {
    std::vector<std::string> texts;
    statementsRun = &texts;
    const auto entry = reinterpret_cast<void (*)()>(&TraceEveryNewConnection);
    sqlite3_auto_extension(entry);
    work();
    sqlite3_cancel_auto_extension(entry);
    statementsRun = nullptr;
    return texts;
}

struct PlanStep {
    int id, parent;
    std::string detail;
};

std::vector<PlanStep> PlanOf(wxSQLite3Database& db, const std::string& sql) {
    std::vector<PlanStep> plan;
    sqlite3* handle = SqliteHandle::Of(db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handle, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(handle) << " in " << sql;
        return plan;
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        plan.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                        reinterpret_cast<const char*>(sqlite3_column_text(st, 3))});
    sqlite3_finalize(st);
    return plan;
}

// The tables of a year's rows, which may hold 100,000 of them.
const char* const kRowTables[] = {"Mouvements", "MouvementsEnAttente", "MouvementsTitres"};

// The row table a plan's loop goes over ("SCAN m" names the alias the statement gives the table).
std::string RowTableOfLoop(const std::string& sql, const std::string& loop) {
    for (const char* table : kRowTables) {
        if (loop == table) return table;
        const std::regex alias(std::string("\\b") + table + "\\s+(?:AS\\s+)?" + loop + "\\b",
                               std::regex::icase);
        if (std::regex_search(sql, alias)) return table;
    }
    return std::string();
}

// What the plans of the statements run show: reads through an automatic index, whole reads of a row
// table nested in a loop over another table or in a subquery run per row, and the whole reads and the
// searches of each row table, counted over every run.
struct PlanFindings {
    std::vector<std::string> automatic, nestedScans;
    std::map<std::string, int> wholeReads, searches;
};

PlanFindings Examine(wxSQLite3Database& db, const std::vector<std::string>& runs) {
    PlanFindings findings;
    std::map<std::string, std::vector<PlanStep>> plans;
    for (const std::string& sql : runs) {
        // Reads and writes of rows have plans; a change of the schema, a transaction's begin or end, or
        // a trigger's program (its text a comment) has none.
        static const std::regex hasPlan("^\\s*(SELECT|INSERT|UPDATE|DELETE|WITH)\\b", std::regex::icase);
        if (!std::regex_search(sql, hasPlan)) continue;
        auto plan = plans.find(sql);
        if (plan == plans.end()) plan = plans.emplace(sql, PlanOf(db, sql)).first;
        const std::vector<PlanStep>& steps = plan->second;
        for (const PlanStep& step : steps) {
            if (step.detail.find("AUTOMATIC") != std::string::npos)
                findings.automatic.push_back(step.detail + " in " + sql);
            if (step.detail.rfind("SEARCH ", 0) == 0) {
                const std::string table =
                    RowTableOfLoop(sql, step.detail.substr(7, step.detail.find(' ', 7) - 7));
                if (!table.empty()) ++findings.searches[table];
            }
            if (step.detail.rfind("SCAN ", 0) != 0) continue;
            const std::string table =
                RowTableOfLoop(sql, step.detail.substr(5, step.detail.find(' ', 5) - 5));
            if (table.empty()) continue;
            ++findings.wholeReads[table];
            bool nested = false;
            for (const PlanStep& other : steps)
                nested = nested ||
                         (other.parent == step.parent && other.id < step.id &&
                          (other.detail.rfind("SCAN ", 0) == 0 || other.detail.rfind("SEARCH ", 0) == 0));
            for (int parent = step.parent; parent != 0 && !nested;) {
                const auto up = std::find_if(steps.begin(), steps.end(),
                                             [&](const PlanStep& s) { return s.id == parent; });
                if (up == steps.end()) break;
                nested = up->detail.rfind("CORRELATED", 0) == 0;
                parent = up->parent;
            }
            if (nested) findings.nestedScans.push_back(step.detail + " in " + sql);
        }
    }
    return findings;
}

// A final year holding rows of every table the check reads: a share account with its current account,
// its purchases, sales and dividends with their cash twins, posted and pending rows.
class YearFormatCheckPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeYearDatabase(path);
        wxSQLite3Database db;
        db.Open(path);
        AddAccount(db, "Compte joint", "Checking", 0);
        AddAccount(db, "PEA", "Stocks", 1);
        db.ExecuteUpdate("UPDATE ComptesTitres SET CompteAssocie = 'Compte joint' WHERE Compte = 'PEA'");
        const char* const operations[][3] = {
            {"Buy", "5", "50000"}, {"Sell", "-2", "30000"}, {"Dividends", "", ""}};
        // Written from UTF-8: a narrow literal would reach the rows through the C locale, as nothing.
        const wxString share = wxString::FromUTF8("L'ORÉAL");
        int ordinal = 1;
        for (int month = 1; month <= 12; ++month)
            for (const auto& operation : operations) {
                const wxString date = wxString::Format("2025-%02d-%02d", month, 3 + (ordinal % 20));
                AddShareOperation(db, ordinal++, "PEA", date, operation[0], share, wxAtoi(operation[1]),
                                  wxAtoi(operation[2]), 100);
                AddMovement(db, MovementTable::Posted,
                            Movement(ordinal++, "Compte joint", date, 50100, "D", "5 " + share));
                AddMovement(db, MovementTable::Pending,
                            Movement(ordinal++, "Compte joint", date.Left(4) + "-12-28", 1000, "D", "rent"));
            }
    }

    TempDataFolder folder;
    const wxString path = folder.Path("Quendrix2025.db");
};

TEST_F(YearFormatCheckPlanTest, TheCheckReadsEachTableOnceAndNeverThroughAnIndexItBuilds) {
    bool final = false;
    const std::vector<std::string> runs = StatementsRun([&] { final = IsYearFileInFinalFormat(path); });
    ASSERT_TRUE(final) << "a check that stops early runs only some of its reads";
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    PlanFindings found = Examine(db, runs);
    EXPECT_TRUE(found.automatic.empty()) << found.automatic.front();
    EXPECT_TRUE(found.nestedScans.empty()) << found.nestedScans.front();
    for (const char* table : kRowTables)
        EXPECT_LE(found.wholeReads[table], 1) << table << " read whole more than once";
    EXPECT_EQ(found.wholeReads["Mouvements"], 1) << "the check must look at every posted row";
    EXPECT_EQ(found.searches["Mouvements"], 0) << "the cash twins are looked for in that read";
}

// The probes of a pass of the upgrade over the same year, which decide what each step changes.
TEST_F(YearFormatCheckPlanTest, AnUpgradePassNeverReadsThroughAnIndexItBuildsNorScansPerRow) {
    YearUpgradeSettings settings = CurrentYearUpgradeSettings(path);
    settings.recordedVersion = "2.2000";
    wxSQLite3Database db;
    wxString progress;
    const std::vector<std::string> runs =
        StatementsRun([&] { ASSERT_TRUE(UpgradeYearDatabase(db, path, settings, progress).Ok()); });
    PlanFindings found = Examine(db, runs);
    EXPECT_TRUE(found.automatic.empty()) << found.automatic.front();
    EXPECT_TRUE(found.nestedScans.empty()) << found.nestedScans.front();
}

// Each case changes the final year (a copy of it) where an earlier version would have left its own
// form, or where the user wrote what only looks like one. Row 2 is the cash twin of the purchase of
// 5 L'ORÉAL (row 1, 500.00 and 1.00 of fees) on 2025-01-04.
TEST_F(YearFormatCheckPlanTest, TheOneReadOfThePostedRowsFindsEachEarlierFormAndOnlyThose) {
    struct Case {
        const char* change; // statements apart by ';'
        bool final;
        bool french = false; // the check run with the French catalog
    };
    const Case cases[] = {
        // Day-first booking dates, one starting as this century's ISO dates do.
        {"UPDATE Mouvements SET DateComptabilisation = '20-01-2025' WHERE Ordinal = 2", false},
        {"UPDATE Mouvements SET DateComptabilisation = '31-12-1999' WHERE Ordinal = 2", false},
        {"UPDATE Mouvements SET DateComptabilisation = '1999-12-31' WHERE Ordinal = 2", true},
        {"UPDATE Mouvements SET DateComptabilisation = '2100-01-04' WHERE Ordinal = 2", true},
        {"UPDATE Mouvements SET NumGrandLivre = NULL WHERE Ordinal = 2", false},
        {"UPDATE Mouvements SET Instrument = 'Deposit (Check, cash)' WHERE Ordinal = 2", false},
        // An earlier instrument or category name that the year lists is the user's own.
        {"UPDATE Mouvements SET Instrument = 'Paypal' WHERE Ordinal = 2", false},
        {"INSERT INTO Instruments (Instrument) VALUES ('Paypal');"
         "UPDATE Mouvements SET Instrument = 'Paypal' WHERE Ordinal = 2",
         true},
        {"UPDATE Mouvements SET Categorie = 'Note de frais' WHERE Ordinal = 2", false},
        {"INSERT INTO Categories (Categorie) VALUES ('Note de frais');"
         "UPDATE Mouvements SET Categorie = 'Note de frais' WHERE Ordinal = 2",
         true},
        // Group categories under their translated name, listed or not.
        {"INSERT INTO Categories (Categorie) VALUES ('Débits groupés');"
         "UPDATE Mouvements SET Categorie = 'Débits groupés' WHERE Ordinal = 2",
         false, true},
        {"UPDATE Mouvements SET Categorie = 'Débits groupés' WHERE Ordinal = 2", true},
        // The twin under the share's name as typed; the same note with another amount, day or
        // account, or beside the twin as stored, is the user's text.
        {"UPDATE Mouvements SET Note = '5 l''oréal' WHERE Ordinal = 2", false},
        {"UPDATE Mouvements SET Note = '5 l''oréal' WHERE Ordinal = 2", false, true},
        {"UPDATE Mouvements SET Note = '5 l''oréal', Montant = 50101 WHERE Ordinal = 2", true},
        {"UPDATE Mouvements SET Note = '5 l''oréal', DateOperation = '2025-01-05' WHERE Ordinal = 2", true},
        {"UPDATE Mouvements SET Note = '5 l''oréal', Compte = 'Livret' WHERE Ordinal = 2", true},
        {"INSERT INTO Mouvements SELECT 1000, Compte, DateComptabilisation, DateOperation, Instrument, Tier, "
         "DebitCredit, Montant, Categorie, Rapprochement, '5 l''oréal', Nature, NumGrandLivre, NoteDetail, "
         "DateValidationRap FROM Mouvements WHERE Ordinal = 2",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const wxString copy = folder.Path("Quendrix2024.db");
        ASSERT_TRUE(wxCopyFile(path, copy));
        {
            wxSQLite3Database db;
            db.Open(copy);
            for (const wxString& statement : wxSplit(wxString::FromUTF8(c.change), ';'))
                db.ExecuteUpdate(statement);
        }
        bool french = false;
        if (c.french) {
            wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
            auto* translations = new wxTranslations;
            wxTranslations::Set(translations);
            translations->SetLanguage("fr");
            french = translations->AddCatalog("fr_FR");
        }
        const bool final = IsYearFileInFinalFormat(copy);
        if (c.french) wxTranslations::Set(nullptr);
        EXPECT_EQ(c.french, french) << "the French catalog";
        EXPECT_EQ(final, c.final);
        wxRemoveFile(copy);
    }
}

} // namespace
