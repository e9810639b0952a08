/*
 * Turns the rows of a cash query into display lines and keeps the sums that go with them.
 * BuildTransactionLines reads each row once, classifies it by nature, instrument and mark, and
 * passes it to AddRowToSums, which decides the side and amount shown and moves the balances. The
 * summary lines are then made from those same sums, so they agree with the cells above them. The
 * category functions translate between the stored English words and the shown ones, and the last
 * function builds the sort order for a clicked column.
 */
#include "common/TransactionLines.h"

#include "common/Amounts.h"
#include "common/Dates.h"

#include <iterator>
#include <map>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

const RgbColour kTotalsToDateBackground{254, 193, 76};
const RgbColour kNetNegativeText{255, 0, 0};
const RgbColour kNetPositiveText{0, 0, 255};
const RgbColour kGroupAsideText{192, 192, 192};

// With one side at zero, the net would only repeat the other side's total.
bool HasNetLine(int64_t debitTotal, int64_t creditTotal) {
    return debitTotal != 0 && creditTotal != 0;
}

// Debits of 12500 and credits of 10000 give a net of -2500, placed in the Debit column in red.
// Equal sums give zero, which takes the same branch.
NetLineCell NetLineOf(int64_t debitTotal, int64_t creditTotal, bool comma) {
    const int64_t net = creditTotal - debitTotal;
    NetLineCell cell;
    if (net <= 0) {
        cell.column = kColDebit;
        cell.text = BalanceText(net, comma);
        cell.colour = kNetNegativeText;
    } else {
        cell.column = kColCredit;
        cell.text = Cents64ToAmountText(net, comma);
        cell.colour = kNetPositiveText;
    }
    return cell;
}

namespace {


// Puts a text into a cell without copying it (wxString has no move).
void Put(wxString& cell, wxString text) {
    // The parameter leaves with the cell's former text and frees it on return. A temporary is
    // handed over whole, while a named variable is still copied once into the parameter.
    cell.swap(text);
}

// Instruments repeat a handful of names over thousands of rows: translate each name once.
class InstrumentNames {
public:
    // The reference stays valid while further names are added, because a std::map does not move
    // its entries.
    const wxString& Translated(const wxString& stored) {
        auto it = m_cache.find(stored);
        if (it == m_cache.end()) it = m_cache.emplace(stored, wxGetTranslation(stored)).first;
        return it->second;
    }

private:
    std::map<wxString, wxString> m_cache;
};

// A statement lists its rows by date, so the same date comes many times in a row: convert it
// to the display order once.
class DisplayDates {
public:
    explicit DisplayDates(int order) : m_order(order) {}
    // The reference is to the one remembered text, which the next different date overwrites, so
    // callers must copy it rather than swap it away.
    const wxString& Of(const wxString& iso) {
        // m_valid makes the first call convert even an empty date, which would otherwise equal the
        // initial m_iso and skip the conversion.
        if (!m_valid || iso != m_iso) {
            m_iso = iso;
            m_display = IsoToDisplayDate(iso, m_order);
            m_valid = true;
        }
        return m_display;
    }

private:
    int m_order;
    bool m_valid = false;
    wxString m_iso;
    wxString m_display;
};

} // namespace

namespace {
// The value rows' instruments are stored under the same words as their categories.
constexpr const char* kBuiltInCategories[] = {kGroupedDebits, kGroupedCredits, kUpdateValue, kYearEndValue};
} // namespace

ValueRow ValueRowOf(const wxString& instrument) {
    // Made once: comparing with a narrow text converts it at every row.
    static const wxString updateValue(kUpdateValue), yearEndValue(kYearEndValue);
    if (instrument == updateValue) return ValueRow::UpdateValue;
    if (instrument == yearEndValue) return ValueRow::YearEndValue;
    return ValueRow::None;
}

ValueRow ValueRowOf(std::string_view instrument) {
    if (instrument == kUpdateValue) return ValueRow::UpdateValue;
    if (instrument == kYearEndValue) return ValueRow::YearEndValue;
    return ValueRow::None;
}

bool IsGroupCategory(std::string_view category) {
    return category == kGroupedDebits || category == kGroupedCredits;
}

// The alias "items" separates the rows searched from the head being tested, since both come from
// the same table. A head with Compte 'A' and Note '7' yields 1 when no item row has that pair, and
// 0 otherwise. A head whose Note is NULL equals no item's Note, so it counts as lone.
wxString LoneGroupHeadCondition(const wxString& table) {
    // CASE, not AND: read as a column, an AND has both sides computed (SQLite's code for a value
    // does not stop at a false left side), so the look for items would run on every row read; a
    // CASE looks for them on a group's head alone, as a WHERE clause's AND does.
    return "(CASE WHEN " + table + ".Nature = 'Global' THEN NOT EXISTS (SELECT 1 FROM " + table +
           " AS items WHERE items.Compte = " + table + ".Compte AND items.Note = " + table +
           ".Note AND items.Nature IN ('Detail', 'Multi', 'Split')) ELSE 0 END)";
}

// Going through StoredCategory lets one test serve both forms: a shown word is turned back into
// English, and a text that is no translation passes through unchanged.
bool IsGroupCategory(const wxString& storedOrShown) {
    if (storedOrShown.empty()) return false;
    return IsGroupCategory(std::string_view(StoredCategory(storedOrShown).utf8_string()));
}

wxString ShownCategory(const wxString& stored) {
    // The stored words, made once: comparing with a narrow literal converts it at every call, and
    // the statement asks for every category it shows.
    static const wxString kStored[] = {kBuiltInCategories[0], kBuiltInCategories[1], kBuiltInCategories[2],
                                       kBuiltInCategories[3]};
    // A word added to kBuiltInCategories must be added to kStored too; otherwise the loop would
    // never reach it and it would be shown untranslated.
    static_assert(std::size(kStored) == std::size(kBuiltInCategories));
    for (size_t i = 0; i < std::size(kStored); ++i)
        if (stored == kStored[i]) return wxGetTranslation(kBuiltInCategories[i]);
    return stored;
}

// The comparison is with the translations of the language in use. Without a catalog
// wxGetTranslation returns the English word itself, so the mapping still holds.
wxString StoredCategory(const wxString& shown) {
    for (const char* builtIn : kBuiltInCategories)
        if (shown == wxGetTranslation(builtIn)) return wxString(builtIn);
    return shown;
}

// Running balance 10000, then an update value of 12500: the row shows a credit of 2500, and the
// running balance becomes 12500. A debit of 500 after it leaves 12000. In both branches the signed
// amount shown is also what moves the running balance, so it stays equal to its start plus credits
// minus debits. For a value row, debitRow and past have no effect.
ShownAmount AddRowToSums(StatementSums& sums, bool debitRow, int64_t amount, ValueRow value, bool past,
                         MarkKind mark, const int64_t* recordedValue) {
    ShownAmount shown;
    int64_t reconciledPart = 0;
    if (value == ValueRow::None) {
        shown.debit = debitRow;
        shown.cents = amount;
        (debitRow ? sums.debitTotal : sums.creditTotal) += amount;
        const int64_t signedAmount = debitRow ? -amount : amount;
        sums.running += signedAmount;
        sums.projected += signedAmount;
        if (past) sums.balanceToDate += signedAmount;
        reconciledPart = signedAmount;
    } else {
        // The running balance follows, so that a later value row is measured from this one.
        const int64_t adjustment = amount - sums.running;
        // The side comes from the sign of the change, not from the row's own direction; no change
        // shows as a credit of zero.
        shown.debit = adjustment < 0;
        shown.cents = adjustment < 0 ? -adjustment : adjustment;
        (shown.debit ? sums.debitTotal : sums.creditTotal) += shown.cents;
        sums.balanceToDate += adjustment;
        sums.running += adjustment;
        reconciledPart = value == ValueRow::YearEndValue ? amount : adjustment;
    }
    AddMarkToSums(sums, mark, reconciledPart);
    // This must follow AddMarkToSums, because it replaces whatever the mark has just added. It
    // applies to an unmarked row as well.
    if (value == ValueRow::YearEndValue && recordedValue) sums.reconciled = *recordedValue;
    return shown;
}

MarkKind MarkKindOf(std::string_view mark) {
    if (mark.empty()) return MarkKind::None;
    return mark == "r" ? MarkKind::Ticked : MarkKind::Other;
}

// An unmarked row is only counted as open; its amount stays out of the reconciled balance.
void AddMarkToSums(StatementSums& sums, MarkKind mark, int64_t reconciledPart) {
    if (mark == MarkKind::None) {
        ++sums.open;
        return;
    }
    ++(mark == MarkKind::Ticked ? sums.ticked : sums.marked);
    sums.reconciled += reconciledPart;
}

// The rows are taken in the order of the result, so the balances, the to-date line and the colours
// all depend on the query's ORDER BY. Without display the sums, counts and accounting dates are
// still computed, but a line gets only its ordinal, its account and its background.
int32_t BuildTransactionLines(wxSQLite3ResultSet& rows, const TransactionFillSettings& s,
                              std::vector<TransactionLine>& lines, TransactionFillTotals& t) {
    lines.clear();
    t.ticked = t.other = t.open = 0;
    t.accountingDates.Clear();
    t.debitTotal = t.creditTotal = 0;
    t.toDateIndex = -1;
    t.transactionLines = 0;

    // The stored words, made once: comparing with a narrow literal converts it at every row.
    const wxString detail = wxS("Detail"), multi = wxS("Multi"), split = wxS("Split"), debitMark = wxS("D"), tickedMark = wxS("r");
    const wxString recordedValue = _("Recorded value: ");
    InstrumentNames instruments;
    DisplayDates operationDates(s.dateOrder), accountingDates(s.dateOrder);

    bool toDatePending = s.toDateLine && s.display;
    // The balances go on from what the caller set; the running balance from the opening balance.
    StatementSums sums;
    // StatementSums::Start is not used here, since the three other balances may start from values
    // that differ from the opening balance.
    sums.running = s.openingBalance;
    sums.balanceToDate = t.balanceToDate;
    sums.projected = t.projectedBalance;
    sums.reconciled = t.reconciledBalance;
    // Starting from the second future colour gives a list that opens with a future line the first
    // one.
    RgbColour previous = s.colours.futureSecond;
    long index = 0;

    while (rows.NextRow()) {
        // An item of a composite amount (a split item and its halves included): its money is
        // counted once, through the group row.
        const wxString nature = rows.GetAsString(kResultNature);
        // Skipping here, before anything is added, keeps these rows out of the index, the dates,
        // the counts and the sums alike.
        if (nature == detail || nature == multi || nature == split) continue;

        const wxString accountingDate = rows.GetAsString(kResultDateComptabilisation);
        const wxString operationDate = rows.GetAsString(kResultDateOperation);
        const wxString instrument = rows.GetAsString(kResultInstrument);
        const wxString direction = rows.GetAsString(kResultDebitCredit);
        const int64_t amount = rows.GetInt64(kResultMontant).GetValue();
        wxString category = rows.GetAsString(kResultCategorie);
        wxString mark = rows.GetAsString(kResultRapprochement);
        wxString note = rows.GetAsString(kResultNote);

        // ISO dates compare as texts in date order. The line goes in once, before the first later
        // row; when no row is later, none is added and toDateIndex stays -1.
        if (toDatePending && operationDate > s.toDate) {
            lines.emplace_back();
            TransactionLine& sub = lines.back();
            sub.kind = LineKind::TotalsToDate;
            Put(sub.cells[kColTransactionDate], _("Totals to-date"));
            Put(sub.cells[kColDebit], Cents64ToAmountText(sums.debitTotal, s.comma));
            Put(sub.cells[kColCredit], Cents64ToAmountText(sums.creditTotal, s.comma));
            // The sums cover only the rows already read: an opening balance of 100000 with credits
            // of 20000 and debits of 5000 gives 115000.
            Put(sub.cells[kColCategory],
                _("Engaged*") + _(": ") +
                    BalanceText(s.openingBalance + sums.creditTotal - sums.debitTotal, s.comma));
            sub.hasBackground = true;
            sub.background = kTotalsToDateBackground;
            previous = kTotalsToDateBackground;
            t.toDateIndex = index;
            toDatePending = false;
            // The inserted line takes an index of its own, so index remains the position in lines
            // of the next line to be added.
            ++index;
        }

        category = ShownCategory(category);

        lines.emplace_back();
        TransactionLine& line = lines.back();
        Put(line.cells[kColOrdinal], rows.GetAsString(kResultOrdinal));
        Put(line.cells[kColAccount], rows.GetAsString(kResultCompte));
        // One entry is added per kept row and none for the to-date line, so after that line entry
        // n belongs to line n + 1.
        t.accountingDates.Add(accountingDate);
        if (s.display) {
            line.cells[kColAccountingDate] = accountingDates.Of(accountingDate);
            line.cells[kColTransactionDate] = operationDates.Of(operationDate);
            line.hasData = true;
            line.data = index * 100;
            line.cells[kColOperation] = instruments.Translated(instrument);
            Put(line.cells[kColThirdParty], rows.GetAsString(kResultTier));
        }

        const bool debitRow = direction == debitMark;
        const ValueRow value = ValueRowOf(instrument);
        const MarkKind markKind = mark.empty()          ? MarkKind::None
                                  : mark == tickedMark ? MarkKind::Ticked
                                                       : MarkKind::Other;
        int64_t recordedCents = 0;
        wxString recorded;
        // Only a year-end row is examined: when its note begins with the translated prefix, the
        // rest of the note is read as the amount.
        const bool hasRecorded = value == ValueRow::YearEndValue && note.StartsWith(recordedValue, &recorded);
        if (hasRecorded) recordedCents = AmountTextToCents(recorded);
        // This runs in both modes, as the sums are needed even when no amount is written. A row
        // dated today counts as past.
        const ShownAmount shown = AddRowToSums(sums, debitRow, amount, value, operationDate <= s.today, markKind,
                                               hasRecorded ? &recordedCents : nullptr);
        if (s.display)
            Put(line.cells[shown.debit ? kColDebit : kColCredit], Cents64ToAmountText(shown.cents, s.comma));

        if (s.display) Put(line.cells[kColCategory], category);
        if (s.display) Put(line.cells[kColRec], mark);
        if (s.display) Put(line.cells[kColNote], note);

        line.hasBackground = true;
        // Past lines alternate by index, 4 taking pastEven and 5 pastOdd. Future lines alternate
        // by the colour just used, so the first one after a past line or the to-date line takes
        // the colour named future.
        if (operationDate <= s.today)
            line.background = index % 2 == 0 ? s.colours.pastEven : s.colours.pastOdd;
        else
            line.background = previous == s.colours.future ? s.colours.futureSecond : s.colours.future;
        previous = line.background;
        ++index;
        ++t.transactionLines;
    }

    // The sums were kept apart during the pass, so the caller's totals receive their final values
    // only here; an exception from a row read leaves the three balances as they were set.
    t.balanceToDate = sums.balanceToDate;
    t.projectedBalance = sums.projected;
    t.reconciledBalance = sums.reconciled;
    t.debitTotal = sums.debitTotal;
    t.creditTotal = sums.creditTotal;
    t.ticked = sums.ticked;
    t.other = sums.marked;
    t.open = sums.open;

    int32_t result = static_cast<int32_t>(index);
    if (!s.display) return result;
    // The index counts the to-date line too, so a single transaction with that line before it also
    // gets a Totals line.
    if (index > 1) {
        lines.emplace_back();
        TransactionLine& totals = lines.back();
        totals.kind = LineKind::Totals;
        totals.cells[kColTransactionDate] = _("Totals");
        wxString count = _("Transactions: *");
        count.Replace("*", wxString::Format("%ld", static_cast<long>(t.transactionLines)));
        totals.cells[kColOperation] = count;
        totals.cells[kColDebit] = Cents64ToAmountText(t.debitTotal, s.comma);
        totals.cells[kColCredit] = Cents64ToAmountText(t.creditTotal, s.comma);
        if (HasNetLine(t.debitTotal, t.creditTotal)) {
            lines.emplace_back();
            TransactionLine& net = lines.back();
            net.kind = LineKind::Net;
            net.cells[kColTransactionDate] = _("Net");
            const NetLineCell cell = NetLineOf(t.debitTotal, t.creditTotal, s.comma);
            net.cells[cell.column] = cell.text;
            net.hasTextColour = true;
            net.textColour = cell.colour;
            // Only the Net line is counted, not Totals: ten transactions with both sums non-zero
            // and no to-date line make 12 lines and return 11. The result is therefore not the
            // size of lines.
            ++result;
        }
    }
    return result;
}

wxString BuildTransactionOrderClause(wxString accountType, wxString column, wxString& direction) {
    // The flip comes first and is kept even when the column turns out not to be sortable. Any
    // value other than "ASC", an empty one included, becomes "ASC".
    direction = direction == "ASC" ? "DESC" : "ASC";
    const wxString opposite = direction == "ASC" ? "DESC" : "ASC";
    const bool reversed = column == "Rapprochement" || column == "Note";
    // With direction "ASC" on entry, a click on Tier gives " Tier DESC , DateOperation ASC,
    // Montant ASC". For Rapprochement the caller's direction also becomes "DESC", but the clause
    // sorts ascending.
    wxString clause = " " + column + " " + (reversed ? opposite : direction) + " ";

    auto is = [&column](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (column == n) return true;
        return false;
    };
    // Tested before the account type, so Note sorts in share lists as well, and without secondary
    // keys.
    if (column == "Note") return clause;
    // Share operations have no amount column: within a date they go by share.
    if (accountType == "Stocks") {
        if (column == "DateOperation") return clause + ", Titre ASC";
        if (is({"Operation", "Titre", "Nombre", "Cours", "CoutTitres", "Frais", "Rapprochement", "Categorie",
                "Dividends"}))
            return clause + ", DateOperation ASC, Titre ASC";
        return wxString();
    }
    if (column == "DateOperation") return clause + ", Montant ASC";
    if (is({"Instrument", "Tier", "Categorie", "Compte"})) return clause + ", DateOperation ASC, Montant ASC";
    if (column == "Montant") return clause + ", Tier ASC, DateOperation ASC, Montant ASC";
    if (column == "Rapprochement") return clause + ", DateOperation, Montant ASC";
    return wxString();
}
