// The general ledger of an association: every transaction of a period, account by account, with a
// running balance and the totals, read from the yearly file or files that hold the period. Files
// are opened read-only and never created; sums are kept in 64 bits.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>
#include <wx/string.h>

// The calendar year of a month of a label's exercise: the label's year, or for a label of two
// years ("2023-2024") the first year from the exercise's first month on and the second before it.
// 0 for a text that is no label.
int LedgerYearOfMonth(const wxString& label, int month, int exerciseStartMonth);

// The period chosen by year labels and months, as inclusive "YYYY-MM-DD" bounds (first and last
// day of the months).
struct LedgerPeriod {
    wxString startLabel, endLabel;
    int startMonth = 1, endMonth = 12;
};
wxString LedgerStartIso(const LedgerPeriod& period, int exerciseStartMonth);
wxString LedgerEndIso(const LedgerPeriod& period, int exerciseStartMonth);
// The end must come after the start: another end label, or a later month of the same label.
bool LedgerPeriodAccepted(const LedgerPeriod& period);

// The yearly files whose labels run from the period's start label to its end label, in the order
// of `yearFiles` (sorted, the general base left out). Labels missing from the folder are skipped.
std::vector<wxString> LedgerFilesForPeriod(const std::vector<wxString>& yearFiles,
                                           const wxString& dataFolderName, const LedgerPeriod& period);

// One listed transaction, compact: its texts are kept once in the ledger's text pool (accounts,
// dates, categories and third parties repeat over many rows) and referred to by position.
struct LedgerRow {
    uint32_t account = 0, date = 0, note = 0, category = 0,
             thirdParty = 0; // positions in LedgerResult::texts
    bool debit = false;
    int64_t ordinal = 0;
    int64_t piece = 0; // NumGrandLivre
    int64_t cents = 0;
    int64_t balance = 0; // after this row: credits minus debits so far
};

struct LedgerResult {
    bool ok = false;
    std::vector<LedgerRow> rows;
    std::deque<wxString> texts; // position 0 is the empty text
    int64_t debitCents = 0, creditCents = 0, balanceCents = 0;
    wxString failedFile; // the file that is missing or could not be read, when not ok
    wxString error;

    const wxString& Text(uint32_t at) const { return texts[at]; }
};

// The posted transactions (never a group's "Global" head, never a pending one) dated within the
// bounds, from every file in turn, in the ledger's order: account, date, category (files in
// their order on a tie). A missing file or a database error gives no row and names the file.
LedgerResult BuildGeneralLedger(const std::vector<wxString>& files, const wxString& startIso,
                                const wxString& endIso);

// The eleven cells of a ledger row and of the totals row. Amounts always use ","; a row's own
// amount of 0 shows "0,00", a zero total or balance an empty cell; a piece number 0 is empty.
constexpr int kLedgerColumnCount = 11;
std::vector<wxString> LedgerRowCells(const LedgerResult& result, size_t row);
std::vector<wxString> LedgerTotalsCells(const LedgerResult& result);
// The longest text each column can show (rows and totals), found from the rows' values without
// making every cell: what the columns are sized to.
std::vector<wxString> LedgerWidestCells(const LedgerResult& result);
