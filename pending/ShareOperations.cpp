/*
 * Builds two views over several yearly files: the operations on one share with a totals line, and
 * the quantities an account holds with their value. Both go through the files in the order given,
 * pass over names that are not book files, and open the others read-only before using them. What a
 * file yields is first kept apart and joined to the result only when the whole file was read, so a
 * failure halfway adds nothing. Files that fail are named in `skippedFiles` and the rest still
 * count.
 */
#include "pending/ShareOperations.h"
#include "common/DatabaseOpening.h"

#include "common/Amounts.h"
#include "common/Dates.h"
#include "common/ShareHoldings.h"
#include "pending/DetailQueries.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

namespace {

// Opens a yearly file read-only; false, with the file named in `skipped`, when it is missing or
// cannot be opened. The existence check comes first so that nothing can ever create it.
bool OpenYearFile(wxSQLite3Database& db, const wxString& path, wxArrayString& skipped) {
    // Keeps wxWidgets from showing its own log messages while this function runs; a failure is
    // reported through `skipped` alone.
    wxLogNull quiet;
    if (!wxFileExists(path)) {
        skipped.Add(path);
        return false;
    }
    try {
        OpenDatabase(db, path, WXSQLITE_OPEN_READONLY);
        return true;
    } catch (const wxSQLite3Exception&) {
        skipped.Add(path);
        return false;
    }
}

// A zero sum is shown as an empty cell.
wxString SumText(int64_t cents, bool comma) {
    return cents == 0 ? wxString() : Cents64ToAmountText(cents, comma);
}

wxString StoredText(wxSQLite3ResultSet& rs, int column) {
    return rs.IsNull(column) ? wxString() : rs.GetAsString(column);
}

} // namespace

// The statement text is made once and prepared again for each file. Rows are ordered by number
// within a file, and the files follow one another as in `yearFiles`.
ShareOperationsList LoadShareOperations(const ShareOperationsRequest& request) {
    ShareOperationsList list;
    wxString sql =
        "SELECT DateOperation, Compte, Titre, Nombre, Cours, Operation, CoutTitres, Frais, Categorie, "
        "Rapprochement, Dividends, Note, Ordinal FROM MouvementsTitres WHERE Titre = ?";
    const bool allAccounts = CoversAllAccounts(request.accounts);
    if (!allAccounts) {
        // One mark per account: two accounts give "IN (?, ?)", bound at positions 2 and 3 because
        // the share takes position 1. An empty list counts as all accounts, so the brackets are
        // never empty.
        wxString marks;
        for (size_t i = 0; i < request.accounts.size(); ++i)
            marks += i ? ", ?" : "?";
        sql += " AND Compte IN (" + marks + ")";
    }
    sql += " ORDER BY Ordinal";

    for (const wxString& path : request.yearFiles) {
        // A path that is no book file is passed over without being listed as skipped, unlike one
        // that cannot be opened, which OpenYearFile has already added to the list.
        if (!IsBookYearFile(path, request.dataFolderName)) continue;
        wxSQLite3Database db;
        if (!OpenYearFile(db, path, list.skippedFiles)) continue;
        // Lines and sums of this file alone, added to the list after the last row was read.
        std::vector<ShareOperationLine> fileLines;
        long long quantity = 0;
        int64_t cost = 0, fees = 0, dividends = 0;
        try {
            wxSQLite3Statement st = db.PrepareStatement(sql);
            st.Bind(1, request.share);
            if (!allAccounts)
                for (size_t i = 0; i < request.accounts.size(); ++i)
                    st.Bind(static_cast<int>(i) + 2, request.accounts[i]);
            wxSQLite3ResultSet rs = st.ExecuteQuery();
            while (rs.NextRow()) {
                ShareOperationLine line;
                auto& c = line.cells;
                const long long n = rs.GetInt64(3).GetValue();
                const int64_t rowCost = rs.GetInt64(6).GetValue();
                const int64_t rowFees = rs.GetInt64(7).GetValue();
                const int64_t rowDividends = rs.IsNull(10) ? 0 : rs.GetInt64(10).GetValue();
                quantity += n;
                cost += rowCost;
                fees += rowFees;
                dividends += rowDividends;
                c[kShareOpDate] = IsoToDisplayDate(StoredText(rs, 0), request.dateOrder);
                c[kShareOpAccount] = StoredText(rs, 1);
                // Upper case is for display only; the query compares the name as it is stored.
                c[kShareOpName] = StoredText(rs, 2).Upper();
                c[kShareOpQuantity] = StoredText(rs, 3);
                c[kShareOpQuote] = StoredText(rs, 4);
                const wxString operation = StoredText(rs, 5);
                c[kShareOpOperation] = operation.empty() ? operation : wxGetTranslation(operation);
                c[kShareOpCost] = SumText(rowCost, request.comma);
                c[kShareOpFees] = SumText(rowFees, request.comma);
                c[kShareOpCategory] = StoredText(rs, 8);
                c[kShareOpRec] = StoredText(rs, 9);
                c[kShareOpDividends] = SumText(rowDividends, request.comma);
                c[kShareOpNote] = StoredText(rs, 11);
                fileLines.push_back(std::move(line));
            }
        } catch (const wxSQLite3Exception&) {
            // A file without the share table (or an unreadable one) adds nothing, not half its rows.
            list.skippedFiles.Add(path);
            continue;
        }
        // Reached only when the file was read to its end, so the lines and the four totals always
        // cover the same rows.
        for (ShareOperationLine& line : fileLines)
            list.lines.push_back(std::move(line));
        list.totalQuantity += quantity;
        list.costTotal += cost;
        list.feesTotal += fees;
        list.dividendsTotal += dividends;
    }

    // The totals line is added even when no operation was found. Its quantity then reads "0",
    // while the money cells stay empty through SumText.
    ShareOperationLine totals;
    totals.totals = true;
    totals.cells[kShareOpDate] = _("Totals");
    totals.cells[kShareOpQuantity] = wxString::Format("%lld", list.totalQuantity);
    totals.cells[kShareOpCost] = SumText(list.costTotal, request.comma);
    totals.cells[kShareOpFees] = SumText(list.feesTotal, request.comma);
    totals.cells[kShareOpDividends] = SumText(list.dividendsTotal, request.comma);
    list.lines.push_back(std::move(totals));
    return list;
}

// `sums`, `quoteValues` and `quoteTexts` run parallel to `shares`: the same index means the same
// share in each. The net quantity of a share is added up over all the files before any line is
// made, since shares bought in one year may be sold in another.
Holdings LoadHoldings(const wxArrayString& yearFiles, const wxString& dataFolderName, const wxString& account,
                      const wxArrayString& shares, const std::vector<double>& quoteValues,
                      const wxArrayString& quoteTexts) {
    Holdings holdings;
    std::vector<int> sums(shares.size(), 0);
    for (const wxString& path : yearFiles) {
        if (!IsBookYearFile(path, dataFolderName)) continue;
        {
            // Only tests that the file opens, and names it if not. The inner block closes it again
            // before the summing function is given the path.
            wxSQLite3Database probe;
            if (!OpenYearFile(probe, path, holdings.skippedFiles)) continue;
        }
        // One file at a time, so that an unreadable one adds nothing and the others still count.
        std::vector<int> fileSums(shares.size(), 0);
        try {
            wxLogNull quiet;
            // The function takes a list of files, so it gets a list of one; its sums go into
            // `fileSums`, which is dropped if it throws.
            SumShareQuantitiesOverYears(wxArrayString(1, &path), account, shares, dataFolderName, fileSums);
        } catch (const wxSQLite3Exception&) {
            holdings.skippedFiles.Add(path);
            continue;
        }
        for (size_t i = 0; i < sums.size(); ++i)
            sums[i] += fileSums[i];
    }
    for (size_t i = 0; i < shares.size(); ++i) {
        // A share whose purchases and sales cancel out, or whose net is negative, gets no line and
        // no part in the totals.
        if (sums[i] <= 0) continue;
        HoldingLine line;
        line.share = shares[i];
        line.quantity = sums[i];
        line.quoteText = i < quoteTexts.size() ? quoteTexts[i] : wxString();
        // A share without a quote is still listed, with empty quote text and a value of 0. With
        // one, 30 shares at 12.5 are worth 375.
        line.value = static_cast<double>(sums[i]) * (i < quoteValues.size() ? quoteValues[i] : 0.0);
        holdings.totalQuantity += line.quantity;
        holdings.totalValue += line.value;
        holdings.lines.push_back(line);
    }
    return holdings;
}
