#include "reports/GeneralLedger.h"

#include "common/Amounts.h"
#include "datastore/YearFiles.h"

#include <algorithm>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {

int LastDay(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

wxString ZeroShown(int64_t cents) {
    return cents == 0 ? wxString("0,00") : Cents64ToAmountText(cents, true);
}

} // namespace

int LedgerYearOfMonth(const wxString& label, int month, int exerciseStartMonth) {
    if (!IsYearLabel(label)) return 0;
    long first = 0, last = 0;
    label.Left(4).ToLong(&first);
    label.Right(4).ToLong(&last);
    return static_cast<int>(first == last || month >= exerciseStartMonth ? first : last);
}

wxString LedgerStartIso(const LedgerPeriod& period, int exerciseStartMonth) {
    const int year = LedgerYearOfMonth(period.startLabel, period.startMonth, exerciseStartMonth);
    return wxString::Format("%04d-%02d-01", year, period.startMonth);
}

wxString LedgerEndIso(const LedgerPeriod& period, int exerciseStartMonth) {
    const int year = LedgerYearOfMonth(period.endLabel, period.endMonth, exerciseStartMonth);
    return wxString::Format("%04d-%02d-%02d", year, period.endMonth, LastDay(year, period.endMonth));
}

bool LedgerPeriodAccepted(const LedgerPeriod& period) {
    return period.endLabel != period.startLabel || period.startMonth < period.endMonth;
}

std::vector<wxString> LedgerFilesForPeriod(const std::vector<wxString>& yearFiles,
                                           const wxString& dataFolderName, const LedgerPeriod& period) {
    std::vector<wxString> files;
    bool inside = false;
    for (const wxString& file : yearFiles) {
        const wxString label = YearLabelOfFile(file, dataFolderName);
        if (label.empty()) continue;
        if (label == period.startLabel) inside = true;
        if (inside) files.push_back(file);
        if (label == period.endLabel) break;
    }
    return inside ? files : std::vector<wxString>();
}

LedgerResult BuildGeneralLedger(const std::vector<wxString>& files, const wxString& startIso,
                                const wxString& endIso) {
    LedgerResult result;
    // A row without a nature is a plain transaction and belongs in the ledger too.
    const char* const sql = "SELECT Compte, Ordinal, DateOperation, Note, NumGrandLivre, Categorie, Tier, "
                            "DebitCredit, Montant FROM Mouvements WHERE COALESCE(Nature, '') != 'Global' "
                            "AND DateOperation BETWEEN ? AND ? ORDER BY Compte, DateOperation, Categorie";
    for (const wxString& path : files) {
        if (!wxFileName::FileExists(path)) {
            result.rows.clear();
            result.failedFile = path;
            result.error = _("The file does not exist.");
            return result;
        }
        try {
            wxSQLite3Database db;
            db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
            wxSQLite3Statement st = db.PrepareStatement(sql);
            st.Bind(1, startIso);
            st.Bind(2, endIso);
            wxSQLite3ResultSet rs = st.ExecuteQuery();
            while (rs.NextRow()) {
                LedgerRow row;
                row.account = rs.GetString(0, wxString());
                row.ordinal = rs.GetInt64(1).GetValue();
                row.date = rs.GetString(2, wxString());
                row.note = rs.GetString(3, wxString());
                row.piece = rs.GetInt64(4).GetValue();
                row.category = rs.GetString(5, wxString());
                row.thirdParty = rs.GetString(6, wxString());
                row.debit = rs.GetString(7, wxString()) == "D";
                row.cents = rs.GetInt64(8).GetValue();
                result.rows.push_back(std::move(row));
            }
        } catch (const wxSQLite3Exception& e) {
            result.rows.clear();
            result.failedFile = path;
            result.error = e.GetMessage();
            return result;
        }
    }
    if (files.size() > 1)
        std::stable_sort(result.rows.begin(), result.rows.end(), [](const LedgerRow& a, const LedgerRow& b) {
            if (a.account != b.account) return a.account < b.account;
            if (a.date != b.date) return a.date < b.date;
            return a.category < b.category;
        });
    for (LedgerRow& row : result.rows) {
        if (row.debit) {
            result.debitCents += row.cents;
            result.balanceCents -= row.cents;
        } else {
            result.creditCents += row.cents;
            result.balanceCents += row.cents;
        }
        row.balance = result.balanceCents;
    }
    result.ok = true;
    return result;
}

std::vector<wxString> LedgerRowCells(const LedgerRow& row) {
    std::vector<wxString> cells(kLedgerColumnCount);
    cells[0] = row.account;
    cells[1] = wxString::Format("%lld", static_cast<long long>(row.ordinal));
    cells[3] = row.date;
    cells[4] = row.note;
    if (row.piece != 0) cells[5] = wxString::Format("%lld", static_cast<long long>(row.piece));
    cells[6] = row.category;
    cells[7] = row.thirdParty;
    cells[row.debit ? 8 : 9] = ZeroShown(row.cents);
    cells[10] = Cents64ToAmountText(row.balance, true);
    return cells;
}

std::vector<wxString> LedgerTotalsCells(const LedgerResult& result) {
    std::vector<wxString> cells(kLedgerColumnCount);
    cells[8] = Cents64ToAmountText(result.debitCents, true);
    cells[9] = Cents64ToAmountText(result.creditCents, true);
    cells[10] = Cents64ToAmountText(result.balanceCents, true);
    return cells;
}
