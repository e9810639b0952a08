#include "exchange/TextExports.h"

#include "common/Amounts.h"
#include "platform/Drives.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

const char* const kMovementsExportFileName = "MouvementsRevizizIrodazu.txt";

namespace {

const wxString kEol = "\r\n";

wxString Joined(const std::vector<wxString>& cells) {
    wxString line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ";";
        line += GridCsvCell(cells[i]);
    }
    return line;
}

// A negative amount lands under the debit heading (field 6), any other under the credit one; a
// zero balance is written as one.
wxString BalanceLine(const wxString& label, int64_t cents, bool comma) {
    return GridCsvCell(label) + wxString(';', cents < 0 ? 6 : 7) + BalanceText(cents, comma);
}

} // namespace

wxString StatementExportText(const TransactionLineSource& lines, const StatementRowChoice& choice,
                             const StatementExportTexts& texts, bool stocks, bool comma) {
    wxString out =
        GridCsvCell(texts.title.empty() ? texts.caption : texts.caption + " " + texts.title) + kEol;
    if (!stocks) {
        out += BalanceLine(texts.openingLabel, choice.openingBalance, comma) + kEol;
    }
    out += Joined(texts.headings) + kEol;
    std::vector<wxString> cells(texts.headings.size());
    for (size_t row : choice.rows) {
        for (size_t c = 0; c < cells.size(); ++c)
            cells[c] = lines.CellText(static_cast<long>(row), static_cast<int>(c));
        out += Joined(cells) + kEol;
    }
    if (stocks) return out;
    out += GridCsvCell(texts.totalsLabel) + wxString(';', 6) + BalanceText(choice.debitTotal, comma) + ";" +
           BalanceText(choice.creditTotal, comma) + kEol;
    // "Net" stays English in every language.
    out += BalanceLine("Net", choice.Net(), comma) + kEol;
    out += BalanceLine(texts.closingLabel, choice.ClosingBalance(), comma) + kEol;
    return out;
}

wxString StatementExportPath(const wxString& chosen) {
    // Only the file's own extension counts: a folder named "x.XLS" does not.
    return chosen.EndsWith(".XLS") ? chosen : chosen + ".XLS";
}

wxString WriteStatementExport(const wxString& path, const wxString& text) {
    return ReplaceFileWithText(path, text);
}

GridExportResult ExportMovements(wxSQLite3Database& year, const wxString& folder,
                                 const std::vector<wxString>& titles) {
    GridExportResult result;
    result.path = platform::JoinPath(folder, kMovementsExportFileName);
    // A year holds up to 100,000 rows: the file is made from the stored UTF-8 bytes of each cell,
    // never through a wxString per cell.
    std::string out;
    for (const wxString& title : titles) {
        const wxScopedCharBuffer bytes = title.utf8_str();
        AppendGridCsvCell(out, bytes.data(), bytes.length());
        out += ';';
    }
    out += "\r\n";
    wxSQLite3ResultSet rows = year.ExecuteQuery("SELECT * FROM Mouvements");
    const int columns = rows.GetColumnCount();
    int amountColumn = -1;
    for (int i = 0; i < columns; ++i)
        if (rows.GetColumnName(i) == "Montant") amountColumn = i;
    wxMemoryBuffer cell;
    while (rows.NextRow()) {
        for (int i = 0; i < columns; ++i) {
            if (i == amountColumn) {
                out += Cents64ToAmountText(rows.GetInt64(i, 0).GetValue(), true).utf8_string();
            } else {
                // A column's bytes as SQLite gives them as text (numbers written out, NULL empty).
                cell.SetDataLen(0);
                rows.GetBlob(i, cell);
                AppendGridCsvCell(out, static_cast<const char*>(cell.GetData()), cell.GetDataLen());
            }
            out += ';';
        }
        out += "\r\n";
    }
    result.error = ReplaceFileWithBytes(result.path, out);
    result.ok = result.error.empty();
    return result;
}
