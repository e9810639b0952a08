// Recording a checked QIF file into one account of one yearly database: the rows, the account
// (created or its opening balance adjusted), the new categories and third parties, all in one
// transaction; then the transaction codes the user translated, in the newest yearly database.
#pragma once

#include "exchange/QifReader.h"

#include <cstdint>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// What the import asks of the user, and what it tells while it runs.
class QifImportQuestions {
public:
    virtual ~QifImportQuestions() = default;
    // The instrument that stands for a code that neither the code table nor the instruments know
    // (`chosen` may also be the code itself). False when the user cancels the import.
    virtual bool TranslateCode(const wxString& code, const wxArrayString& instrumentNames,
                               wxString& chosen) = 0;
    // The number of rows written so far; called now and then during the run and once at its end.
    virtual void Recorded(size_t) {}
};

struct QifImportTarget {
    wxString account;
    // Type and rank of the account when the import year lacks it and it is created.
    wxString accountType;
    int accountRank = 0;
    wxString yearText; // the import year's label, "2026" or "2025-2026"
    // The import year's dates, "YYYY-MM-DD": a row must be dated on or after the first and before the
    // second. Empty: no bound.
    wxString firstDay, nextYearStart;
};

// The rows of a checked document dated outside [firstDay, nextYearStart): how many, the earliest and
// the latest of them.
struct QifRowsOutside {
    size_t count = 0;
    wxString earliest, latest; // "YYYY-MM-DD"
};
QifRowsOutside RowsOutsideYear(const QifDocument& document, const wxString& firstDay,
                               const wxString& nextYearStart);

struct QifImportResult {
    enum class Outcome {
        Imported,
        Cancelled,      // a code question was cancelled: nothing written but the answered codes
        OrdinalsFailed, // no transaction numbers could be reserved: nothing written
        Failed,         // a database error: the import year's file is as it was
        OutsideYear,    // rows dated outside the import year: nothing written, no question asked
    };
    Outcome outcome = Outcome::Failed;
    size_t recorded = 0;
    int64_t net = 0;             // credits minus debits of the rows written, cents
    bool accountExisted = false; // the import year had the account before
    int64_t openingBalance = 0;  // the account's SoldeInitial after the import
    bool codesStored = true;     // false when the translated codes could not be stored
    // What of the file was not imported (QifScan): rows written whole without their split lines, and
    // the sections skipped.
    struct SkippedSection {
        wxString header, account;
        size_t records = 0;
    };
    size_t splitRowsKeptWhole = 0;
    std::vector<SkippedSection> skippedSections;
    wxString error;              // the database's message
    QifRowsOutside outside;      // OutsideYear: the rows that are
    bool Imported() const { return outcome == Outcome::Imported; }
};

// `importDb` receives the rows; `newestDb` holds the code table and the instruments offered (it
// may be the same connection); `generalDb` hands out the transaction numbers. The document must
// have been checked (its scan is Ok). A file holding rows outside the target's dates is refused
// whole, before any question. Every code question is asked before anything is written.
QifImportResult ImportQifDocument(const QifDocument& document, wxSQLite3Database& importDb,
                                  wxSQLite3Database& newestDb, wxSQLite3Database& generalDb,
                                  const QifImportTarget& target, QifImportQuestions& questions);

// What the user is told after a run, translated.
wxString QifImportMessage(const QifImportResult& result, const QifImportTarget& target);
