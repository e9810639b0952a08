#include "statement/ShareStatementRows.h"

#include "common/Amounts.h"
#include "common/Dates.h"

#include <map>
#include <wx/intl.h>
#include <wx/tokenzr.h>
#include <wx/wxsqlite3.h>

const char* const kShareStatementOrderTail = " Titre,DateOperation";
const char* const kShareReorderTail = " DateOperation ASC,Titre ASC";

namespace {

const char* const kShareColumns[] = {"Ordinal",       "Compte",     "DateOperation", "Operation", "Titre",
                                     "Nombre",        "CoutTitres", "Frais",         "Cours",     "Categorie",
                                     "Rapprochement", "Note",       "Dividends"};

bool IsShareColumn(const wxString& name) {
    for (const char* column : kShareColumns)
        if (name.IsSameAs(column, false)) return true;
    return false;
}

} // namespace

bool IsShareOrderTail(const wxString& orderTail) {
    wxString tail = orderTail;
    tail.Trim(true).Trim(false);
    if (tail.empty()) return false;
    wxStringTokenizer terms(tail, ",", wxTOKEN_RET_EMPTY_ALL);
    while (terms.HasMoreTokens()) {
        wxStringTokenizer words(terms.GetNextToken(), " \t", wxTOKEN_STRTOK);
        if (!words.HasMoreTokens() || !IsShareColumn(words.GetNextToken())) return false;
        if (words.HasMoreTokens()) {
            const wxString direction = words.GetNextToken();
            if (!direction.IsSameAs("ASC", false) && !direction.IsSameAs("DESC", false)) return false;
        }
        if (words.HasMoreTokens()) return false;
    }
    return true;
}

bool LoadShareStatement(wxSQLite3Database& yearDb, const wxString& account, const wxString& orderTail,
                        bool comma, int dateOrder, ShareStatementContents& out) {
    wxString tail = orderTail;
    if (tail.Strip(wxString::both).empty()) tail = kShareStatementOrderTail;
    if (!IsShareOrderTail(tail)) return false;

    // Reserved ahead: a line is twelve strings, and growing the vector would copy them all again.
    wxSQLite3Statement count =
        yearDb.PrepareStatement("SELECT COUNT(*) FROM MouvementsTitres WHERE Compte = ?");
    count.Bind(1, account);
    ShareStatementContents contents;
    contents.lines.reserve(static_cast<size_t>(count.ExecuteScalar()));
    count.Finalize();
    // A statement names a handful of operations and categories: each is translated once.
    std::map<wxString, wxString> translated;
    auto translate = [&translated](const wxString& term) -> const wxString& {
        auto it = translated.find(term);
        if (it == translated.end())
            it = translated.emplace(term, term.empty() ? wxString() : wxGetTranslation(term)).first;
        return it->second;
    };

    wxSQLite3Statement st = yearDb.PrepareStatement(
        "SELECT Ordinal, DateOperation, Titre, Nombre, Cours, Operation, CoutTitres, Frais, Categorie, "
        "Rapprochement, Dividends, Note FROM MouvementsTitres WHERE Compte = ? ORDER BY " +
        tail);
    st.Bind(1, account);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow()) {
        ShareStatementLine line;
        auto& c = line.cells;
        const wxString operation = rs.GetString(5);
        c[0] = rs.GetString(0);
        c[1] = IsoToDisplayDate(rs.GetString(1), dateOrder);
        c[2] = rs.GetString(2);
        // As stored: a sale's quantity is negative, as the share history shows it.
        if (operation != "Dividends")
            c[3] = wxString::Format("%lld", static_cast<long long>(rs.GetInt64(3).GetValue()));
        c[4] = rs.GetString(4);
        c[5] = translate(operation);
        c[6] = Cents64ToAmountText(rs.GetInt64(6).GetValue(), comma);
        c[7] = Cents64ToAmountText(rs.GetInt64(7).GetValue(), comma);
        c[8] = translate(rs.GetString(8));
        c[9] = rs.GetString(9);
        c[10] = Cents64ToAmountText(rs.GetInt64(10).GetValue(), comma);
        c[11] = rs.GetString(11);
        if (c[9] == "r") ++contents.reconciledMarks;
        if (c[9] == "R") ++contents.closedMarks;
        contents.lines.push_back(std::move(line));
    }
    out = std::move(contents);
    return true;
}

void ShareRowColour(size_t row, unsigned char& red, unsigned char& green, unsigned char& blue) {
    if (row % 2 == 0) {
        red = 140, green = 240, blue = 140;
    } else {
        red = 220, green = 255, blue = 220;
    }
}
