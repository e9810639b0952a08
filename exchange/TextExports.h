// The ";"-separated text files written for a spreadsheet: a statement (whole or one month) and
// every transaction of the open year.
#pragma once

#include "common/GridCsvExport.h"
#include "common/TransactionLines.h"
#include "reports/StatementPrintRows.h"

#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

struct StatementExportTexts {
    wxString caption;               // the account caption
    wxString title;                 // month and exercise, empty for the whole statement
    std::vector<wxString> headings; // every column heading of the statement list
    wxString openingLabel;          // translated "Opening balance"
    wxString totalsLabel;           // translated "Totals"
    wxString closingLabel;          // translated "Closing balance"
};

// The file's whole text: every line ends with CR LF. The rows keep the cells as the list shows
// them, and the amounts of the opening, totals, net and closing lines take the same separator
// (`comma`), so that a spreadsheet reads every figure of the file alike. A "Stocks" statement
// (`stocks`) has no money lines. A row writes as many cells as there are headings.
wxString StatementExportText(const TransactionLineSource& lines, const StatementRowChoice& choice,
                             const StatementExportTexts& texts, bool stocks, bool comma);
inline wxString StatementExportText(const std::vector<TransactionLine>& lines,
                                    const StatementRowChoice& choice, const StatementExportTexts& texts,
                                    bool stocks, bool comma) {
    return StatementExportText(VectorLineSource(lines), choice, texts, stocks, comma);
}

// The chosen path with ".XLS" added unless the file's own name already ends with it.
wxString StatementExportPath(const wxString& chosen);

// Writes the text over `path` (beside it, then moved over). Empty, or why it failed.
wxString WriteStatementExport(const wxString& path, const wxString& text);

extern const char* const kMovementsExportFileName; // "MouvementsRevizizIrodazu.txt"

// Writes every Mouvements row of the year to "<folder>/MouvementsRevizizIrodazu.txt": the titles
// each followed by ";", then per row every column in table order followed by ";", Montant as
// amount text with ",". A database error is thrown (wxSQLite3Exception) before anything is written.
GridExportResult ExportMovements(wxSQLite3Database& year, const wxString& folder,
                                 const std::vector<wxString>& titles);
