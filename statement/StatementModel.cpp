/*
 * Keeps a statement in memory as compact lines over one pool of text bytes, and makes cell texts
 * and colours from them on demand. A Show method comes first and sets the account and its
 * balances; a fill method then reads the rows. Cash rows pass through ReadRow and SumRow, which
 * keep totals, balances and mark counts in m_sums. Appending, rewriting, removing or marking a row
 * corrects those sums without a new fill. A StatementText is a place in the pool, so it is good
 * until ClearLines empties that pool.
 */
#include "statement/StatementModel.h"

#include "common/Amounts.h"
#include "common/DatabaseHelpers.h"
#include "common/Dates.h"
#include "statement/ShareStatementRows.h"
#include "statement/StatementRows.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {

// Relies on the four paired colours having the lowest values. The colours of the to-date line, of
// an appended row and of a line without background come after them and take no part in the
// alternation.
bool IsAlternating(uint8_t colour) {
    return colour <= kRowPastOdd;
}

// The other colour of a row's pair, so that the alternation survives a removal above it.
uint8_t OtherOfPair(uint8_t colour) {
    switch (colour) {
    case kRowFutureSecond:
        return kRowFuture;
    case kRowFuture:
        return kRowFutureSecond;
    case kRowPastEven:
        return kRowPastOdd;
    case kRowPastOdd:
        return kRowPastEven;
    default:
        return colour;
    }
}

} // namespace

// ---- What is shown -------------------------------------------------------------------------------

void StatementModel::ClearLines() {
    // Empties the lines but keeps the account, the opening balance and the sort order, so the same
    // statement can be filled again. The three balances are not touched here: ShowShareAccount
    // sets them before FillShares calls this.
    m_sums.running = m_opening;
    m_previousColour = kRowFutureSecond;
    m_pool.clear();
    m_interned.clear();
    m_internedKeys.clear();
    m_lines.clear();
    m_shareFigures.clear();
    // The labels are keyed by offset in the pool and must go with it; otherwise a new text at an
    // old offset would show the label of another one.
    m_instrumentLabels.clear();
    m_transactionLines = 0;
    m_toDateLine = -1;
    m_toDateDebit = m_toDateCredit = 0;
    m_sums.ticked = m_sums.marked = m_sums.open = m_listedCount = 0;
    m_sums.debitTotal = m_sums.creditTotal = 0;
}

// m_fillSizes is left as it is, so that coming back to an account already filled can reserve its
// room at once.
void StatementModel::Clear() {
    ClearLines();
    m_kind = StatementKind::None;
    m_account.clear();
    m_type.clear();
    m_members.clear();
    m_opening = 0;
    m_sums.balanceToDate = m_sums.projected = m_sums.reconciled = 0;
    m_limit = 0;
    m_limitShown = false;
    m_appended = false;
    m_reorderNeeded = false;
    m_bankStatementOffered = false;
    m_accountActive = true;
    m_view = StatementView::Normal;
    m_rowsFile.clear();
    ResetOrder();
}

void StatementModel::ShowAccount(const wxString& account, const wxString& type, int64_t openingBalance) {
    Clear();
    m_kind = StatementKind::Cash;
    m_account = account;
    m_type = type;
    m_opening = openingBalance;
    // All three balances start from the opening one, which is what an account without rows shows.
    m_sums.balanceToDate = m_sums.projected = m_sums.reconciled = openingBalance;
}

void StatementModel::ShowConsolidated(const wxString& name, const std::vector<wxString>& members,
                                      int64_t openingBalance) {
    // Has to come first: ShowAccount clears the whole model, members included, and sets the kind
    // to Cash, which the next line changes.
    ShowAccount(name, "Consolidation", openingBalance);
    m_kind = StatementKind::Consolidated;
    m_members = members;
}

void StatementModel::ShowShareAccount(const wxString& account, const TransactionFillTotals& associated) {
    Clear();
    m_kind = StatementKind::Shares;
    m_account = account;
    m_type = "Stocks";
    // These are the balances of the associated current account. Share operations do not change
    // them, and FillShares leaves them as set here.
    m_sums.balanceToDate = associated.balanceToDate;
    m_sums.projected = associated.projectedBalance;
    m_sums.reconciled = associated.reconciledBalance;
}

// The order of this list is the order in which the SQL parameters are bound. A share statement
// gets an empty list, so Fill has nothing to read for it.
std::vector<wxString> StatementModel::ListedAccounts() const {
    if (m_kind == StatementKind::Consolidated) return m_members;
    if (m_kind == StatementKind::Cash) return {m_account};
    return {};
}

// ---- Filling -------------------------------------------------------------------------------------

wxString StatementModel::StatementSql(size_t accountCount, const wxString& orderTail) {
    return ::StatementSql(accountCount, orderTail);
}

// Returns an offset and a length instead of a pointer, because the pool may move its bytes when it
// grows.
StatementText StatementModel::Append(const char* bytes, int length) {
    StatementText text;
    text.offset = static_cast<uint32_t>(m_pool.size());
    text.length = static_cast<uint32_t>(length);
    m_pool.append(bytes, static_cast<size_t>(length));
    return text;
}

// Accounts, dates, instruments, categories and marks repeat over thousands of rows: each is stored
// once. The column's previous value is checked first, since rows come by date.
StatementText StatementModel::Intern(const char* bytes, int length, std::string& last,
                                     StatementText& lastRef) {
    const std::string_view value(bytes, static_cast<size_t>(length));
    if (value == last) return lastRef;
    auto it = m_interned.find(value);
    if (it == m_interned.end()) {
        // The map's key is a view, so it must point at a copy the model owns and not at the
        // caller's bytes, which need not outlast the call. For the same reason the map and the
        // copies are emptied together.
        m_internedKeys.emplace_back(value);
        it = m_interned.emplace(std::string_view(m_internedKeys.back()), Append(bytes, length)).first;
    }
    last.assign(value);
    lastRef = it->second;
    return lastRef;
}

bool StatementModel::Fill(wxSQLite3Database& yearDb, const StatementFill& fill) {
    const std::vector<wxString> accounts = ListedAccounts();
    // Without an account there is no list to put in the query. The model then shows the opening
    // balance and no lines.
    if (accounts.empty()) {
        ClearLines();
        m_sums.balanceToDate = m_sums.projected = m_sums.reconciled = m_opening;
        m_reorderNeeded = false;
        return false;
    }
    // The room has to be made before FillRows: it clears the lines, which keeps their capacity.
    if (m_fillSizes.find(m_account) == m_fillSizes.end()) ReserveForFirstFill(yearDb, accounts, fill);
    wxSQLite3Statement st = yearDb.PrepareStatement(StatementSql(accounts.size(), fill.orderTail));
    // Parameters count from 1: the accounts in list order, then the latest date. With two accounts
    // the date is parameter 3.
    int index = 1;
    for (const wxString& account : accounts)
        st.Bind(index++, account);
    st.Bind(index, fill.latestDate);
    wxSQLite3ResultSet rows = st.ExecuteQuery();
    if (!FillRows(rows, fill, &yearDb)) return false;
    // Must follow FillRows, since it looks at the valueRow flags of the lines just read and may
    // replace their sums.
    SumInDateOrder(yearDb, accounts, fill);
    return true;
}

// The first fill of an account has no earlier fill to size it: its rows are counted first (on the
// index of account and date, without reading them), so that the lines are read into room made once
// instead of growing by doubling and keeping up to twice what they need.
void StatementModel::ReserveForFirstFill(wxSQLite3Database& yearDb, const std::vector<wxString>& accounts,
                                         const StatementFill& fill) {
    // The count takes in rows the pass may skip, such as items. That does no more than make the
    // room larger.
    wxString sql = "SELECT COUNT(*) FROM Mouvements WHERE Compte IN (";
    for (size_t i = 0; i < accounts.size(); ++i)
        sql += i == 0 ? "?" : ", ?";
    sql += ") AND DateOperation <= ?";
    wxSQLite3Statement count = yearDb.PrepareStatement(sql);
    int index = 1;
    for (const wxString& account : accounts)
        count.Bind(index++, account);
    count.Bind(index, fill.latestDate);
    wxSQLite3ResultSet rows = count.ExecuteQuery();
    const long long counted = rows.NextRow() ? rows.GetInt64(0).GetValue() : 0;
    // Room for the summary lines ("Totals to-date", "Totals", "Net") too.
    if (counted > 0) m_lines.reserve(static_cast<size_t>(counted) + 3);
}

bool StatementModel::FillFromStatement(wxSQLite3Statement& statement, const StatementFill& fill) {
    // The pass itself starts the statement afresh: lines, balances and the reorder state.
    wxSQLite3ResultSet rows = statement.ExecuteQuery();
    // No connection is passed, so columns are read through the result set. There is no second pass
    // in date order either: the sums follow the order in which the statement gives its rows.
    return FillRows(rows, fill);
}

// What one pass over the rows carries from a row to the next.
struct StatementModel::Pass {
    // Kept as UTF-8 bytes to be compared with the stored dates. Dates written year first sort as
    // text in calendar order, so no date is parsed during the pass.
    std::string today;
    wxString recordedValue = _("Recorded value: ");
    // The previous value of each interned column.
    std::string lastAccount, lastBooking, lastOperation, lastInstrument, lastCategory, lastMark;
    StatementText accountRef, bookingRef, operationRef, instrumentRef, categoryRef, markRef;
};

bool StatementModel::FillShares(wxSQLite3Database& yearDb, const wxString& orderTail) {
    if (m_kind != StatementKind::Shares) return false;
    wxString tail = orderTail;
    // A blank tail means the first display order.
    if (tail.Strip(wxString::both).empty()) tail = kShareStatementOrderTail;
    // The tail becomes part of the SQL text, where it cannot be bound, so it must pass this test.
    // A refusal returns before ClearLines and leaves the lines already shown.
    if (!IsShareOrderTail(tail)) return false;
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "SELECT Ordinal, Compte, DateOperation, Operation, Titre, Nombre, CoutTitres, Frais, Cours, Categorie, "
        "Rapprochement, Note, Dividends FROM MouvementsTitres WHERE Compte = ? ORDER BY " +
        tail);
    st.Bind(1, m_account);
    wxSQLite3ResultSet rows = st.ExecuteQuery();

    // Cleared after the query has started, so an SQL error thrown above leaves the earlier
    // statement in place.
    ClearLines();
    m_reorderNeeded = false;
    const auto known = m_fillSizes.find(m_account);
    if (known != m_fillSizes.end()) {
        m_lines.reserve(known->second.lines);
        m_shareFigures.reserve(known->second.lines);
        m_pool.reserve(known->second.textBytes);
    }
    Pass pass;
    std::string lastShare;
    StatementText shareRef;
    ResultBytes columns(yearDb, rows);
    auto interned = [this, &columns](int column, std::string& last, StatementText& ref) {
        const std::string_view bytes = columns.Bytes(column);
        return Intern(bytes.data(), static_cast<int>(bytes.size()), last, ref);
    };
    auto appended = [this, &columns](int column) {
        const std::string_view bytes = columns.Bytes(column);
        return Append(bytes.data(), static_cast<int>(bytes.size()));
    };
    while (columns.NextRow()) {
        // Each row adds one entry to both lists, so one index serves for the line and its figures;
        // ShareCellText and RemoveLine count on that. The column numbers below follow the SELECT
        // list, from Ordinal at 0 to Dividends at 12.
        StatementRow& row = m_lines.emplace_back();
        ShareLineFigures& figures = m_shareFigures.emplace_back();
        row.ordinal = columns.Integer(0);
        row.account = interned(1, pass.lastAccount, pass.accountRef);
        row.operationDate = interned(2, pass.lastOperation, pass.operationRef);
        // The operation and the share name go into the fields that hold the instrument and the
        // third party of a cash row, so both statements use one row type.
        row.instrument = interned(3, pass.lastInstrument, pass.instrumentRef);
        row.thirdParty = interned(4, lastShare, shareRef);
        figures.quantity = columns.Integer(5);
        figures.cost = columns.Integer(6);
        figures.fees = columns.Integer(7);
        figures.quote = appended(8);
        row.category = interned(9, pass.lastCategory, pass.categoryRef);
        row.mark = interned(10, pass.lastMark, pass.markRef);
        row.note = appended(11);
        figures.dividends = columns.Integer(12);
        // The rows alternate by their place, whatever is taken out above them.
        row.colour = kRowNoColour;
        const std::string_view mark = Bytes(row.mark);
        // An empty mark counts as open, "r" as ticked and any other text as marked. TakeOutAmounts
        // and SetMark use the same three cases and must stay in step.
        ++(mark.empty() ? m_sums.open : mark == "r" ? m_sums.ticked : m_sums.marked);
        ++m_transactionLines;
    }
    m_interned.clear();
    m_internedKeys.clear();
    // A share statement gets no summary lines, so every line counts as listed. The result is true
    // even when the account has no operation.
    m_listedCount = static_cast<int32_t>(m_lines.size());
    m_fillSizes[m_account] = FillSize{m_lines.size(), m_pool.size()};
    ReleaseSpareCapacity();
    return true;
}

bool StatementModel::FillRows(wxSQLite3ResultSet& rows, const StatementFill& fill,
                              wxSQLite3Database* rowsDb) {
    ClearLines();
    m_sums.Start(m_opening);
    m_previousColour = kRowFutureSecond;
    m_reorderNeeded = false;

    const auto known = m_fillSizes.find(m_account);
    const bool firstFill = known == m_fillSizes.end();
    if (!firstFill) {
        m_lines.reserve(known->second.lines);
        m_pool.reserve(known->second.textBytes);
    }
    Pass pass;
    pass.today = m_display.today.utf8_string();
    const std::string toDate = fill.toDate.utf8_string();
    bool toDatePending = fill.totalsToDate;
    // Through SQLite's statement when the connection is known (one call and one lock per column,
    // where wxSQLite3 takes two), else through the result set.
    ResultBytes columns = rowsDb ? ResultBytes(*rowsDb, rows) : ResultBytes(rows);
    while (columns.NextRow()) {
        // Skipped before the to-date test and before the sums, so an item affects neither the
        // lines nor the totals. SumInDateOrder makes the same test, so both passes add the same
        // rows.
        if (!fill.keepItemRows && IsItemRow(columns)) continue;
        if (toDatePending && columns.Bytes(kResultDateOperation) > std::string_view(toDate)) {
            StatementRow sub;
            sub.kind = LineKind::TotalsToDate;
            sub.colour = kRowTotalsToDate;
            m_previousColour = kRowTotalsToDate;
            m_toDateLine = static_cast<long>(m_lines.size());
            m_toDateDebit = m_sums.debitTotal;
            m_toDateCredit = m_sums.creditTotal;
            m_lines.push_back(sub);
            toDatePending = false;
        }
        // Taken before emplace_back makes the list longer: it is the index of the new line, with a
        // to-date line above it counted, and it decides the colour of a past row.
        const long position = static_cast<long>(m_lines.size());
        ReadRow(columns, pass, position, m_lines.emplace_back());
        ++m_transactionLines;
    }

    // The look-up of repeated texts only serves the pass.
    m_interned.clear();
    m_internedKeys.clear();
    // An empty result is not noted in m_fillSizes, so the next fill counts the account's rows
    // again.
    if (m_transactionLines == 0) {
        ClearLines();
        ReleaseSpareCapacity();
        return false;
    }
    AddSummaryLines();
    if (firstFill) {
        // The texts of a first fill grew step by step (their size is known only once read): what
        // they did not use goes back now, as a later fill reserves only what they take.
        const size_t kKeptBytes = 256 * 1024;
        if (m_pool.capacity() - m_pool.size() > kKeptBytes) m_pool.shrink_to_fit();
    }
    // Noted after the summary lines are added, so that the next fill reserves room for them too.
    m_fillSizes[m_account] = FillSize{m_lines.size(), m_pool.size()};
    ReleaseSpareCapacity();
    return true;
}

// The lines and texts keep the capacity of the largest statement shown: after a much smaller one,
// the difference goes back to the heap. Small spares are kept, so a switch between accounts of
// similar sizes does not reallocate.
void StatementModel::ReleaseSpareCapacity() {
    // Both tests must hold. A pool of 1,000,000 bytes with 600,000 used has more than 262,144
    // spare but is under twice its use, so it is kept; with 400,000 used it shrinks. The lines
    // refer to the pool by offset, so they stay right when it moves.
    const size_t kKeptBytes = 256 * 1024;
    if ((m_lines.capacity() - m_lines.size()) * sizeof(StatementRow) > kKeptBytes &&
        m_lines.capacity() > 2 * m_lines.size())
        m_lines.shrink_to_fit();
    if (m_pool.capacity() - m_pool.size() > kKeptBytes && m_pool.capacity() > 2 * m_pool.size())
        m_pool.shrink_to_fit();
}

bool StatementModel::IsItemRow(ResultBytes& columns) {
    return columns.Bytes(kResultNature) == "Detail"; // an item of a composite amount
}

void StatementModel::AddSummaryLines() {
    // The listed count takes in the Net line but not the Totals line: ten rows give 10, or 11 with
    // a Net line, while the list itself then has 12 lines. RemoveLine works the count out by the
    // same rule.
    m_listedCount = static_cast<int32_t>(m_lines.size());
    if (m_transactionLines > 1) {
        StatementRow totals;
        totals.kind = LineKind::Totals;
        totals.colour = kRowNoColour;
        m_lines.push_back(totals);
        if (HasNetLine(m_sums.debitTotal, m_sums.creditTotal)) {
            StatementRow net;
            net.kind = LineKind::Net;
            net.colour = kRowNoColour;
            m_lines.push_back(net);
            ++m_listedCount;
        }
    }
}

// Fills one line from the current result row and adds its amounts to m_sums, so calling it twice
// for one row would count it twice. The row may be an element of m_lines, so nothing in here may
// add a line. Third parties and notes are appended as they come; the other texts are interned.
void StatementModel::ReadRow(ResultBytes& columns, Pass& pass, long position, StatementRow& row) {
    const std::string_view operation = columns.Bytes(kResultDateOperation);
    row.ordinal = columns.Integer(kResultOrdinal);
    std::string_view text = columns.Bytes(kResultCompte);
    row.account = Intern(text.data(), static_cast<int>(text.size()), pass.lastAccount, pass.accountRef);
    text = columns.Bytes(kResultDateComptabilisation);
    row.accountingDate =
        Intern(text.data(), static_cast<int>(text.size()), pass.lastBooking, pass.bookingRef);
    row.operationDate =
        Intern(operation.data(), static_cast<int>(operation.size()), pass.lastOperation, pass.operationRef);
    const std::string_view instrument = columns.Bytes(kResultInstrument);
    row.instrument = Intern(instrument.data(), static_cast<int>(instrument.size()), pass.lastInstrument,
                            pass.instrumentRef);
    text = columns.Bytes(kResultTier);
    row.thirdParty = Append(text.data(), static_cast<int>(text.size()));
    text = columns.Bytes(kResultCategorie);
    row.category = Intern(text.data(), static_cast<int>(text.size()), pass.lastCategory, pass.categoryRef);
    const std::string_view mark = columns.Bytes(kResultRapprochement);
    row.mark = Intern(mark.data(), static_cast<int>(mark.size()), pass.lastMark, pass.markRef);
    const std::string_view note = columns.Bytes(kResultNote);
    row.note = Append(note.data(), static_cast<int>(note.size()));

    bool valueRow = false;
    const ShownAmount shown = SumRow(columns, pass, m_sums, valueRow);
    row.valueRow = valueRow;
    row.debit = shown.debit;
    row.shownAmount = shown.cents;
    // A row dated today counts as past.
    const bool past = operation <= std::string_view(pass.today);

    // Past rows take their colour from their place, future rows from the row before. As any colour
    // but kRowFuture leads to kRowFuture, the first future row gets that one, whether it follows a
    // past row, the to-date line or nothing.
    if (past)
        row.colour = position % 2 == 0 ? kRowPastEven : kRowPastOdd;
    else
        row.colour = m_previousColour == kRowFuture ? kRowFutureSecond : kRowFuture;
    m_previousColour = row.colour;
}

// Adds to the sums it is given and not directly to m_sums, so that SumInDateOrder can run a second
// pass beside the one already made.
ShownAmount StatementModel::SumRow(ResultBytes& columns, const Pass& pass, StatementSums& sums,
                                         bool& valueRow) {
    const std::string_view instrument = columns.Bytes(kResultInstrument);
    const std::string_view note = columns.Bytes(kResultNote);
    // Any stored value but "D" is taken as a credit.
    const bool debitRow = columns.Bytes(kResultDebitCredit) == "D";
    const int64_t amount = columns.Integer(kResultMontant);
    const ValueRow value = ValueRowOf(instrument);
    const bool past = columns.Bytes(kResultDateOperation) <= std::string_view(pass.today);
    int64_t recordedCents = 0;
    bool hasRecorded = false;
    // A year-end value may carry its figure in the note, after the translated words "Recorded
    // value: ". From "Recorded value: 1500,00" the part "1500,00" is read. A note that starts
    // otherwise gives a null pointer below, which is not the same as a recorded zero.
    if (value == ValueRow::YearEndValue) {
        wxString recorded;
        hasRecorded = wxString::FromUTF8(note.data(), note.size()).StartsWith(pass.recordedValue, &recorded);
        if (hasRecorded) recordedCents = AmountTextToCents(recorded);
    }
    valueRow = value != ValueRow::None;
    return ::AddRowToSums(sums, debitRow, amount, value, past, MarkKindOf(columns.Bytes(kResultRapprochement)),
                          hasRecorded ? &recordedCents : nullptr);
}

// A recorded value is measured against the balance of the rows before it by date, and so is every
// balance after it: in another order (a column sort) the rows are summed again in date order, and
// the value rows show the adjustments of that pass. Without a value row every sum is the same in
// any order, and nothing is read again.
void StatementModel::SumInDateOrder(wxSQLite3Database& yearDb, const std::vector<wxString>& accounts,
                                    const StatementFill& fill) {
    // The orders are compared as text. Another spelling of the date order costs a second pass but
    // does no harm to the sums.
    const wxString dateOrder = wxString(kDefaultStatementOrderTail).Strip(wxString::both);
    const wxString tail = wxString(fill.orderTail).Strip(wxString::both);
    if (tail.empty() || tail == dateOrder) return;
    if (std::none_of(m_lines.begin(), m_lines.end(), [](const StatementRow& r) { return r.valueRow; })) return;

    wxSQLite3Statement st = yearDb.PrepareStatement(StatementSql(accounts.size(), kDefaultStatementOrderTail));
    int index = 1;
    for (const wxString& account : accounts)
        st.Bind(index++, account);
    st.Bind(index, fill.latestDate);
    wxSQLite3ResultSet rows = st.ExecuteQuery();
    ResultBytes columns(yearDb, rows);
    Pass pass;
    pass.today = m_display.today.utf8_string();
    StatementSums sums;
    sums.Start(m_opening);
    // Keyed by ordinal, because the lines on screen stand in another order than this pass.
    std::unordered_map<int64_t, ShownAmount> adjustments;
    while (columns.NextRow()) {
        if (!fill.keepItemRows && IsItemRow(columns)) continue;
        bool valueRow = false;
        const ShownAmount shown = SumRow(columns, pass, sums, valueRow);
        if (valueRow) adjustments[columns.Integer(kResultOrdinal)] = shown;
    }
    // The sums are replaced as a whole: a value row's adjustment is part of the totals as well as
    // of the balances. The lines keep their places, and the value rows among them then take the
    // figures of this pass.
    m_sums = sums;
    for (StatementRow& line : m_lines) {
        if (line.kind != LineKind::Transaction || !line.valueRow) continue;
        const auto found = adjustments.find(line.ordinal);
        if (found == adjustments.end()) continue;
        line.debit = found->second.debit;
        line.shownAmount = found->second.cents;
    }
}

bool StatementModel::ReadListedRow(wxSQLite3Database& yearDb, int64_t ordinal, wxSQLite3Statement& st,
                                   wxSQLite3ResultSet& rows) const {
    // Finds one row for AppendTransaction and RewriteTransaction. The caller owns the statement
    // and the result set, as the row is read from them after the return. On true the result set
    // already stands on the row, so another NextRow would step past it.
    if (m_kind != StatementKind::Cash && m_kind != StatementKind::Consolidated) return false;
    st = yearDb.PrepareStatement(wxString("SELECT ") + kStatementLineColumns +
                                 " FROM Mouvements WHERE Ordinal = ? AND " + kStatementListedRows);
    st.Bind(1, wxLongLong(ordinal));
    rows = st.ExecuteQuery();
    if (!rows.NextRow()) return false;
    // A row that exists but belongs to an account outside this statement is refused.
    const wxString account = rows.GetAsString(kResultCompte);
    const std::vector<wxString> listed = ListedAccounts();
    return std::find(listed.begin(), listed.end(), account) != listed.end();
}

bool StatementModel::AppendTransaction(wxSQLite3Database& yearDb, int64_t ordinal) {
    wxSQLite3Statement st;
    wxSQLite3ResultSet rows;
    // A refusal comes before any change, so the lines and sums stay as they were.
    if (!ReadListedRow(yearDb, ordinal, st, rows)) return false;

    // The summary lines stay away until the next sort: the new row is the last line.
    while (!m_lines.empty() &&
           (m_lines.back().kind == LineKind::Totals || m_lines.back().kind == LineKind::Net))
        m_lines.pop_back();
    Pass pass;
    pass.today = m_display.today.utf8_string();
    ResultBytes columns(rows); // on its row already
    const long position = static_cast<long>(m_lines.size());
    // The sums go on from where the last pass or correction left them, as if this row had come
    // last.
    ReadRow(columns, pass, position, m_lines.emplace_back());
    ++m_transactionLines;
    // A first and single row keeps its ordinary colour, as there is nothing to set it apart from.
    if (m_transactionLines > 1) m_lines.back().colour = kRowAppended;
    m_interned.clear();
    m_internedKeys.clear();
    m_listedCount = static_cast<int32_t>(m_lines.size());
    NoteAppended();
    return true;
}

bool StatementModel::RewriteTransaction(wxSQLite3Database& yearDb, long line) {
    if (line < 0 || line >= LineCount()) return false;
    // A copy, since the old amounts, mark and colour are still needed while the line is being
    // replaced.
    const StatementRow old = m_lines[static_cast<size_t>(line)];
    // A value row's adjustment depends on the rows before it. If this line or a later one is such
    // a row, correcting the sums by a difference would not be enough, so nothing is changed.
    if (old.kind != LineKind::Transaction || RecordedValueFrom(line)) return false;
    wxSQLite3Statement st;
    wxSQLite3ResultSet rows;
    if (!ReadListedRow(yearDb, old.ordinal, st, rows)) return false;
    ResultBytes columns(rows); // on its row already
    const std::string_view instrument = columns.Bytes(kResultInstrument);
    // The row as stored now may have become a value row, which is refused for the same reason.
    // This is the last test before the sums change.
    if (instrument == "Update value" || instrument == "Year-end value") return false;

    // Takes the old amounts out before ReadRow adds the new ones. A debit changed from 3000 to
    // 5000 raises the debit total by 2000.
    TakeOutAmounts(old, line, true);
    const uint8_t previousColour = m_previousColour;
    Pass pass;
    pass.today = m_display.today.utf8_string();
    StatementRow row;
    ReadRow(columns, pass, line, row);
    m_interned.clear();
    m_internedKeys.clear();
    // The line keeps its place and its background until the next sort.
    row.colour = old.colour;
    m_previousColour = previousColour;
    // ReadRow does not know the to-date figures, so the new amount is added to them here;
    // TakeOutAmounts has already removed the old one.
    if (m_toDateLine > line) (row.debit ? m_toDateDebit : m_toDateCredit) += row.shownAmount;
    m_lines[static_cast<size_t>(line)] = row;
    return true;
}

bool StatementModel::RecordedValueFrom(long line) const {
    // The line itself is included, and a negative line searches the whole list. "After" means
    // further down the list, whatever its sort order.
    for (size_t i = static_cast<size_t>(std::max(line, 0L)); i < m_lines.size(); ++i)
        if (m_lines[i].kind == LineKind::Transaction && m_lines[i].valueRow) return true;
    return false;
}

// ---- Lines ---------------------------------------------------------------------------------------

LineKind StatementModel::KindOf(long line) const {
    // A line outside the list answers Transaction, so a caller that goes on to read the row must
    // test the range itself.
    if (line < 0 || line >= LineCount()) return LineKind::Transaction;
    return m_lines[static_cast<size_t>(line)].kind;
}

wxString StatementModel::Text(const StatementText& text) const {
    if (text.length == 0) return wxString();
    return wxString::FromUTF8(m_pool.data() + text.offset, text.length);
}

wxString StatementModel::AmountText(int64_t cents) const {
    return Cents64ToAmountText(cents, m_display.comma);
}

// Translates a stored text once and then finds it by its offset. This works because repeated texts
// are interned and share an offset. The reference is good until ClearLines empties the map.
const wxString& StatementModel::TranslatedInstrument(const StatementText& stored) const {
    auto it = m_instrumentLabels.find(stored.offset);
    if (it == m_instrumentLabels.end())
        it = m_instrumentLabels.emplace(stored.offset, wxGetTranslation(Text(stored))).first;
    return it->second;
}

wxString StatementModel::ShareCellText(long line, int column) const {
    const StatementRow& row = m_lines[static_cast<size_t>(line)];
    // at() throws if the figures and lines ever fall out of step, where a plain index would read
    // outside the list.
    const ShareLineFigures& figures = m_shareFigures.at(static_cast<size_t>(line));
    // The operation and category are stored in English; an empty name has no translation.
    auto translated = [this](const StatementText& stored) {
        return stored.length == 0 ? wxString() : TranslatedInstrument(stored);
    };
    switch (column) {
    case kShareColOrdinal:
        return wxString::Format("%lld", static_cast<long long>(row.ordinal));
    case kShareColDate:
        return IsoToDisplayDate(Text(row.operationDate), m_display.dateOrder);
    case kShareColShare:
        return Text(row.thirdParty);
    case kShareColQuantity:
        // As stored: a sale's quantity is negative, as the share history shows it.
        if (Bytes(row.instrument) == "Dividends") return wxString();
        return wxString::Format("%lld", static_cast<long long>(figures.quantity));
    case kShareColQuote:
        // Stored as each writer gave it ("110.0", "100.500000", "112,40"): shown as every amount.
        return QuoteText(Text(figures.quote), m_display.comma);
    case kShareColOperation:
        return translated(row.instrument);
    case kShareColCost:
        return AmountText(figures.cost);
    case kShareColFees:
        return AmountText(figures.fees);
    case kShareColCategory:
        return translated(row.category);
    case kShareColRec:
        return Text(row.mark);
    case kShareColDividends:
        return AmountText(figures.dividends);
    case kShareColNote:
        return Text(row.note);
    default:
        return wxString();
    }
}

wxString StatementModel::CellText(long line, int column) const {
    if (line < 0 || line >= LineCount()) return wxString();
    if (m_kind == StatementKind::Shares) return ShareCellText(line, column);
    const StatementRow& row = m_lines[static_cast<size_t>(line)];
    switch (row.kind) {
    case LineKind::TotalsToDate:
        if (column == kColTransactionDate) return _("Totals to-date");
        if (column == kColDebit) return AmountText(m_toDateDebit);
        if (column == kColCredit) return AmountText(m_toDateCredit);
        // The balance at the date comes from the opening balance and the to-date totals: 100000
        // with credits of 50000 and debits of 20000 gives 130000 cents.
        if (column == kColCategory)
            return _("Engaged*") + _(": ") +
                   BalanceText(m_opening + m_toDateCredit - m_toDateDebit, m_display.comma);
        return wxString();
    case LineKind::Totals:
        if (column == kColTransactionDate) return _("Totals");
        if (column == kColOperation) {
            wxString count = _("Transactions: *");
            // Counts transaction lines alone; the to-date line and skipped items are not in it.
            count.Replace("*", wxString::Format("%ld", m_transactionLines));
            return count;
        }
        if (column == kColDebit) return AmountText(m_sums.debitTotal);
        if (column == kColCredit) return AmountText(m_sums.creditTotal);
        return wxString();
    case LineKind::Net: {
        if (column == kColTransactionDate) return _("Net");
        // NetLineOf picks the one column that shows the difference, and ColoursOf asks it for the
        // text colour, so the two agree.
        const NetLineCell net = NetLineOf(m_sums.debitTotal, m_sums.creditTotal, m_display.comma);
        return column == net.column ? net.text : wxString();
    }
    case LineKind::Transaction:
        break;
    }
    switch (column) {
    case kColOrdinal:
        return wxString::Format("%lld", static_cast<long long>(row.ordinal));
    case kColTransactionDate:
        return IsoToDisplayDate(Text(row.operationDate), m_display.dateOrder);
    case kColAccountingDate:
        return IsoToDisplayDate(Text(row.accountingDate), m_display.dateOrder);
    case kColAccount:
        return Text(row.account);
    case kColOperation:
        return TranslatedInstrument(row.instrument);
    case kColThirdParty:
        return Text(row.thirdParty);
    case kColDebit:
        // Exactly one of the two amount columns has a text, chosen by the row's debit flag.
        return row.debit ? AmountText(row.shownAmount) : wxString();
    case kColCredit:
        return row.debit ? wxString() : AmountText(row.shownAmount);
    case kColRec:
        return Text(row.mark);
    case kColCategory:
        return ShownCategory(Text(row.category));
    case kColNote:
        return Text(row.note);
    default:
        return wxString();
    }
}

LineColours StatementModel::ColoursOf(long line) const {
    LineColours colours;
    if (line < 0 || line >= LineCount()) return colours;
    if (m_kind == StatementKind::Shares) {
        // The colour is worked out from the current place, so nothing needs repainting in the
        // model after a removal.
        colours.hasBackground = true;
        ShareRowColour(static_cast<size_t>(line), colours.background.red, colours.background.green,
                       colours.background.blue);
        return colours;
    }
    const StatementRow& row = m_lines[static_cast<size_t>(line)];
    // Indexed by the row's colour value, so the entries must keep the order of those values. A
    // null entry, or a value past the end, leaves the background at its default.
    const TransactionRowColours& c = m_display.colours;
    const RgbColour* backgrounds[] = {&c.futureSecond,          &c.future, &c.pastEven,        &c.pastOdd,
                                      &kTotalsToDateBackground, nullptr,   &m_display.appended};
    if (row.colour < sizeof(backgrounds) / sizeof(backgrounds[0]) && backgrounds[row.colour])
        colours.background = *backgrounds[row.colour];
    colours.hasBackground = row.colour != kRowNoColour;
    if (row.kind == LineKind::Net) {
        colours.hasTextColour = true;
        colours.textColour = NetLineOf(m_sums.debitTotal, m_sums.creditTotal, m_display.comma).colour;
    }
    return colours;
}

size_t StatementModel::MemoryBytes() const {
    // An estimate from capacities, not sizes, since spare room is held as well. The interned keys
    // are emptied at the end of each pass, so they add nothing between fills.
    size_t bytes = sizeof(*this) + m_pool.capacity() + m_lines.capacity() * sizeof(StatementRow) +
                   m_shareFigures.capacity() * sizeof(ShareLineFigures);
    // A map node holds its key, its value and three links and a colour.
    for (const std::string& key : m_internedKeys)
        bytes += 4 * sizeof(void*) + sizeof(StatementText) + sizeof(std::string) + key.capacity();
    bytes += m_instrumentLabels.size() * (4 * sizeof(void*) + 64);
    bytes += m_fillSizes.size() * (4 * sizeof(void*) + sizeof(wxString) + sizeof(FillSize) + 64);
    return bytes;
}

long StatementModel::FindOrdinal(int64_t ordinal) const {
    // The kind is tested first because the summary lines stand for no stored row. The search is
    // linear, and -1 means not listed.
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == LineKind::Transaction && m_lines[i].ordinal == ordinal)
            return static_cast<long>(i);
    return -1;
}

long StatementModel::RowsEnd() const {
    long end = LineCount();
    // Skips the lines at the foot. A to-date line stands among the rows and is within the range.
    while (end > 0 && (m_lines[end - 1].kind == LineKind::Totals || m_lines[end - 1].kind == LineKind::Net))
        --end;
    return end;
}

// ---- Totals to a date and removal ------------------------------------------------------------------

bool StatementModel::RemoveTotalsToDateLine() {
    if (m_toDateLine < 0) return false;
    RemoveLine(m_toDateLine);
    return true;
}

void StatementModel::RemoveLine(long line) {
    if (line < 0 || line >= LineCount()) return;
    // A copy, because the amounts are needed after the line has been erased.
    const StatementRow row = m_lines[static_cast<size_t>(line)];
    if (row.kind == LineKind::Totals || row.kind == LineKind::Net) return; // they follow the rows
    m_lines.erase(m_lines.begin() + line);
    // The figures are there for share statements alone; the size test makes this a no-op for a
    // cash statement.
    if (static_cast<size_t>(line) < m_shareFigures.size()) m_shareFigures.erase(m_shareFigures.begin() + line);
    // The to-date line has no amounts of its own in m_sums, so the sums stay as they are.
    if (row.kind == LineKind::TotalsToDate) {
        m_toDateLine = -1;
        m_listedCount = static_cast<int32_t>(RowsEnd()) + (KindOf(LineCount() - 1) == LineKind::Net ? 1 : 0);
        return;
    }

    // The balance a row appended later starts from: a recorded value after the removed row set it
    // afresh.
    bool valueAfter = false;
    for (size_t i = static_cast<size_t>(line); i < m_lines.size() && !valueAfter; ++i)
        valueAfter = m_lines[i].kind == LineKind::Transaction && m_lines[i].valueRow;
    // Must run before m_toDateLine moves up. With the row at 4 and the to-date line at 5, the line
    // would already be at 4, the test "greater than 4" would fail, and the removed amount would
    // stay in the to-date totals.
    TakeOutAmounts(row, line, !valueAfter);
    --m_transactionLines;
    if (m_toDateLine > line) --m_toDateLine;
    // Each paired colour below the gap is swapped: removing the first of even, odd, even leaves
    // even, odd. Appended rows keep their own colour.
    for (size_t i = static_cast<size_t>(line); i < m_lines.size(); ++i)
        if (m_lines[i].kind == LineKind::Transaction && IsAlternating(m_lines[i].colour))
            m_lines[i].colour = OtherOfPair(m_lines[i].colour);
    // A single row needs no totals.
    if (m_transactionLines <= 1)
        while (!m_lines.empty() &&
               (m_lines.back().kind == LineKind::Totals || m_lines.back().kind == LineKind::Net))
            m_lines.pop_back();
    m_listedCount = static_cast<int32_t>(RowsEnd()) + (KindOf(LineCount() - 1) == LineKind::Net ? 1 : 0);
}

void StatementModel::TakeOutAmounts(const StatementRow& row, long line, bool running) {
    (row.debit ? m_sums.debitTotal : m_sums.creditTotal) -= row.shownAmount;
    // Takes back what reading the row added, case by case as the sums were built. A new figure in
    // m_sums that depends on single rows needs its counterpart here.
    const int64_t signedAmount = row.SignedAmount();
    const std::string_view date = Bytes(row.operationDate);
    // A plain row touches the balance to date if it is dated today or earlier, a value row
    // whatever its date. Value rows stay out of the projected, running and reconciled figures.
    if (row.valueRow || date <= std::string_view(m_display.today.utf8_string()))
        m_sums.balanceToDate -= signedAmount;
    if (!row.valueRow) m_sums.projected -= signedAmount;
    if (!row.valueRow && running) m_sums.running -= signedAmount;
    const std::string_view mark = Bytes(row.mark);
    if (mark.empty()) {
        --m_sums.open;
    } else {
        if (!row.valueRow) m_sums.reconciled -= signedAmount;
        --(mark == "r" ? m_sums.ticked : m_sums.marked);
    }
    // Needs m_toDateLine as it stood before the removal: a row above that line is part of its
    // totals.
    if (m_toDateLine > line) (row.debit ? m_toDateDebit : m_toDateCredit) -= row.shownAmount;
}

int StatementModel::RemoveRowsAfterYear(const wxString& year) {
    const std::string yearBytes = year.utf8_string();
    int removed = 0;
    // Goes from the bottom up, so a removal does not shift the lines still to be visited.
    for (long i = RowsEnd() - 1; i >= 0; --i) {
        const StatementRow& row = m_lines[static_cast<size_t>(i)];
        if (row.kind != LineKind::Transaction) continue;
        const std::string_view date = Bytes(row.operationDate);
        // Stops at the first row of the year or earlier, which relies on rows listed by date. For
        // "2024" and rows of 2024-12-30, 2025-01-02 and 2025-01-05, the last two go and the result
        // is 2.
        if (date.substr(0, 4) <= std::string_view(yearBytes)) break;
        RemoveLine(i);
        ++removed;
    }
    return removed;
}

// ---- Order, appended rows and commands -----------------------------------------------------------

void StatementModel::ResetOrder() {
    m_orderTail = kDefaultStatementOrderTail;
    m_sortColumn = "DateOperation";
    m_sortDirection = "ASC"; // a click on the date then turns the order round
}

void StatementModel::NoteAppended() {
    m_appended = true;
    // Makes Commands offer the reorder until a fill clears the flag, as the new row stands last
    // whatever its date.
    m_reorderNeeded = true;
}

StatementCommands StatementModel::Commands() const {
    StatementCommands c;
    if (m_kind == StatementKind::None) return c;
    const bool readOnly = m_kind == StatementKind::Consolidated;
    c.newTransaction = !readOnly;
    c.query = !readOnly;
    // Validation needs at least one row marked "r", besides marks that may be changed.
    c.validateRecon = MarksChangeable() && m_sums.ticked > 0;
    c.bankStatement = !readOnly && m_bankStatementOffered;
    c.previousMonth = !readOnly;
    c.reorder = m_reorderNeeded;
    return c;
}

bool StatementModel::MarksChangeable() const {
    return (m_kind == StatementKind::Cash || m_kind == StatementKind::Shares) && m_accountActive &&
           m_view != StatementView::FormerStatement;
}

bool StatementModel::IsGroupedRow(long line) const {
    const StatementRow& row = Row(line);
    if (row.kind != LineKind::Transaction) return false;
    // Tests the stored category and not the text CellText shows for it.
    return IsGroupCategory(Bytes(row.category));
}

// Changes the mark in memory and keeps the counts and the reconciled balance in step; the file is
// not written here. Going from no mark to "r" moves one row from open to ticked and adds its
// amount. Going from one mark to another changes the counts alone.
void StatementModel::SetMark(long line, const wxString& mark) {
    StatementRow& row = m_lines.at(static_cast<size_t>(line));
    if (row.kind != LineKind::Transaction) return;
    const wxString old = Text(row.mark);
    if (old == mark) return;
    // Value rows count for nothing in the reconciled balance, as in TakeOutAmounts.
    const int64_t signedAmount = row.valueRow ? 0 : row.SignedAmount();
    if (old.empty()) {
        --m_sums.open;
        m_sums.reconciled += signedAmount;
    } else {
        --(old == "r" ? m_sums.ticked : m_sums.marked);
    }
    if (mark.empty()) {
        ++m_sums.open;
        m_sums.reconciled -= signedAmount;
    } else {
        ++(mark == "r" ? m_sums.ticked : m_sums.marked);
    }
    const wxScopedCharBuffer bytes = mark.utf8_str();
    // The new mark is appended and the old bytes are left alone: the mark is interned, so other
    // rows may refer to the same place in the pool. The unused bytes go with the next ClearLines.
    row.mark = Append(bytes.data(), static_cast<int>(bytes.length()));
}
