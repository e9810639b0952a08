/*
 * Turns a period of year labels and months into ISO date bounds and a list of yearly files, reads
 * their matching transactions and formats them as cells. BuildGeneralLedger collects the rows
 * first, then orders them, then works out balances and totals. Rows hold positions in the result's
 * text pool, so a LedgerRow has meaning only with the LedgerResult it came from.
 */
#include "reports/GeneralLedger.h"
#include "common/DatabaseOpening.h"

#include "common/Amounts.h"
#include "datastore/YearFiles.h"

#include <algorithm>
#include <unordered_map>
#include <wx/hashmap.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {

// The month must be 1 to 12, since it indexes the table. February has 28 days in 1900 but 29 in
// 2000 and 2024.
int LastDay(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

wxString ZeroShown(int64_t cents) {
    return BalanceText(cents, true);
}

} // namespace

// With an exercise starting in month 9, "2023-2024" gives 2023 for month 10 and 2024 for month 3.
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
        // The two label tests must stay around the push: when start and end labels are equal, both
        // match the same file, which is taken before the loop stops.
        if (label == period.startLabel) inside = true;
        if (inside) files.push_back(file);
        if (label == period.endLabel) break;
    }
    return inside ? files : std::vector<wxString>();
}

namespace {

// Gives each distinct text one place in the pool.
class TextPool {
public:
    // Position 0 is filled first, so a LedgerRow's default positions are valid. The pool writes
    // into the caller's deque, which must outlive it.
    explicit TextPool(std::deque<wxString>& texts) : m_texts(texts) {
        m_texts.assign(1, wxString());
        m_at.emplace(wxString(), 0);
    }
    uint32_t Place(const wxString& text) {
        const auto found = m_at.find(text);
        if (found != m_at.end()) return found->second;
        const auto at = static_cast<uint32_t>(m_texts.size());
        m_texts.push_back(text);
        m_at.emplace(text, at);
        return at;
    }
    // A text that seldom repeats (a note) is kept without being looked up.
    uint32_t Append(const wxString& text) {
        // The text is not entered in the lookup map, so equal notes can have different positions;
        // unlike those from Place, these cannot be compared in place of the texts.
        if (text.empty()) return 0;
        m_texts.push_back(text);
        return static_cast<uint32_t>(m_texts.size() - 1);
    }

private:
    std::deque<wxString>& m_texts;
    std::unordered_map<wxString, uint32_t, wxStringHash, wxStringEqual> m_at;
};

} // namespace

LedgerResult BuildGeneralLedger(const std::vector<wxString>& files, const wxString& startIso,
                                const wxString& endIso) {
    LedgerResult result;
    TextPool pool(result.texts);
    // A row without a nature is a plain transaction and belongs in the ledger too.
    const char* const sql = "SELECT Compte, Ordinal, DateOperation, Note, NumGrandLivre, Categorie, Tier, "
                            "DebitCredit, Montant FROM Mouvements WHERE COALESCE(Nature, '') != 'Global' "
                            "AND DateOperation BETWEEN ? AND ? ORDER BY Compte, DateOperation, Categorie";
    // Drops the rows of files already read, so a failure shows no partial ledger. The totals are
    // still zero here, as they are summed after the last file.
    auto fail = [&result](const wxString& path, const wxString& error) {
        result.rows.clear();
        result.texts.assign(1, wxString());
        result.failedFile = path;
        result.error = error;
        return result;
    };
    for (const wxString& path : files) {
        if (!wxFileName::FileExists(path)) return fail(path, _("The file does not exist."));
        try {
            wxSQLite3Database db;
            OpenDatabase(db, path, WXSQLITE_OPEN_READONLY);
            // A comparison with NULL is not true in SQL, so without COALESCE a row with no Nature
            // would be dropped. ISO dates sort correctly as text, so BETWEEN can take the bounds
            // as strings.
            wxSQLite3Statement st = db.PrepareStatement(sql);
            st.Bind(1, startIso);
            st.Bind(2, endIso);
            wxSQLite3ResultSet rs = st.ExecuteQuery();
            while (rs.NextRow()) {
                LedgerRow row;
                row.account = pool.Place(rs.GetString(0, wxString()));
                row.ordinal = rs.GetInt64(1).GetValue();
                row.date = pool.Place(rs.GetString(2, wxString()));
                row.note = pool.Append(rs.GetString(3, wxString()));
                row.piece = rs.GetInt64(4).GetValue();
                row.category = pool.Place(rs.GetString(5, wxString()));
                row.thirdParty = pool.Place(rs.GetString(6, wxString()));
                // Any value other than "D", NULL included, counts as a credit.
                row.debit = rs.GetString(7, wxString()) == "D";
                row.cents = rs.GetInt64(8).GetValue();
                result.rows.push_back(row);
            }
        } catch (const wxSQLite3Exception& e) {
            return fail(path, e.GetMessage());
        }
    }
    // The query already orders the rows of one file; rows of several files arrive one file after
    // another and must be interleaved.
    if (files.size() > 1) {
        const LedgerResult& r = result;
        std::stable_sort(result.rows.begin(), result.rows.end(),
                         [&r](const LedgerRow& a, const LedgerRow& b) {
                             // Equal texts share their place in the pool.
                             if (a.account != b.account) return r.Text(a.account) < r.Text(b.account);
                             // Positions follow first appearance, not the alphabet, so differing
                             // ones are resolved to their texts.
                             if (a.date != b.date) return r.Text(a.date) < r.Text(b.date);
                             return a.category != b.category && r.Text(a.category) < r.Text(b.category);
                         });
    }
    // Balances depend on row order, so this pass must follow the sort. The balance does not
    // restart at a new account: a credit of 10000 cents, then a debit of 2500, leave 10000 and
    // 7500.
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

// The position must be below rows.size(). Column 2 stays empty, as does the amount column of the
// opposite side.
std::vector<wxString> LedgerRowCells(const LedgerResult& result, size_t at) {
    const LedgerRow& row = result.rows[at];
    std::vector<wxString> cells(kLedgerColumnCount);
    cells[0] = result.Text(row.account);
    cells[1] = wxString::Format("%lld", static_cast<long long>(row.ordinal));
    cells[3] = result.Text(row.date);
    cells[4] = result.Text(row.note);
    if (row.piece != 0) cells[5] = wxString::Format("%lld", static_cast<long long>(row.piece));
    cells[6] = result.Text(row.category);
    cells[7] = result.Text(row.thirdParty);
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

// Starts from the totals, and a cell is replaced when a candidate has more characters, so ties
// keep the earlier text.
std::vector<wxString> LedgerWidestCells(const LedgerResult& result) {
    std::vector<wxString> widest = LedgerTotalsCells(result);
    auto keep = [&widest](int col, const wxString& text) {
        if (text.length() > widest[col].length()) widest[col] = text;
    };
    // Texts by their length; numbers by the one that writes longest.
    int64_t ordinal = 0, piece = 0, debit = 0, credit = 0, balance = 0;
    // Counts the characters of the plain number: -1234 starts at 2 for the sign and one digit, and
    // three divisions make 5. Negating as unsigned avoids overflow on the smallest int64_t.
    auto length = [](int64_t v) {
        int n = v < 0 ? 2 : 1;
        for (uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); u >= 10; u /= 10)
            ++n;
        return n;
    };
    auto wider = [&length](int64_t a, int64_t b) { return length(b) > length(a) ? b : a; };
    for (const LedgerRow& row : result.rows) {
        for (const auto& [col, at] :
             {std::make_pair(0, row.account), std::make_pair(3, row.date), std::make_pair(4, row.note),
              std::make_pair(6, row.category), std::make_pair(7, row.thirdParty)})
            keep(col, result.Text(at));
        ordinal = std::max(ordinal, row.ordinal);
        piece = std::max(piece, row.piece);
        (row.debit ? debit : credit) = wider(row.debit ? debit : credit, row.cents);
        // The sign counts, so -10000 displaces 10000, which a plain maximum would miss.
        balance = wider(balance, row.balance);
    }
    keep(1, wxString::Format("%lld", static_cast<long long>(ordinal)));
    if (piece != 0) keep(5, wxString::Format("%lld", static_cast<long long>(piece)));
    keep(8, ZeroShown(debit));
    keep(9, ZeroShown(credit));
    keep(10, Cents64ToAmountText(balance, true));
    return widest;
}
