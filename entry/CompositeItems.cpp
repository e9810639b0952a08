/*
 * Holds the dialog's item list in memory, with the queries that fill its choices. CompositeItems
 * takes its rows from Load and its starting total from SetTotal, then Add, Edit and Delete adjust
 * that total by the amounts concerned and record what changed. HandBack finally sorts the changes
 * into new, changed and deleted rows, numbered in the opener's terms. Nothing here writes to the
 * database.
 */
#include "entry/CompositeItems.h"

#include "common/Amounts.h"
#include "common/Dates.h"

#include <wx/wxsqlite3.h>

// These texts are stored in the Nature column and are also spelled out in SQL and comparisons in
// the group code, so a change must be made in all places.
const char* const kDetailNature = "Detail";
const char* const kMultiNature = "Multi";
const char* const kSplitNature = "Split";

// Only the exact text "Split" is left out; an empty or unknown nature counts.
bool CountsInTotal(const CompositeItem& item) {
    return item.nature != kSplitNature;
}

// The input is read in one fixed form; the flag affects only the output. Empty or unreadable text
// is returned as typed.
wxString ShownCompositeAmount(const wxString& amount, bool comma) {
    const ParsedAmount parsed = ParseAmountText(amount, true);
    return amount.empty() || !parsed.ok ? amount : BalanceText(parsed.cents, comma);
}

// 1001 gives 501 and 500, and -1001 gives -501 and -500. Taking the first half as the remainder
// makes the two add up to the item exactly.
SplitHalves SplitInHalves(int64_t cents) {
    SplitHalves halves;
    halves.second = cents / 2; // toward zero: the first half takes the odd cent
    halves.first = cents - halves.second;
    return halves;
}

// A designation without a space is returned whole.
wxString FirstWord(const wxString& designation) {
    return designation.BeforeFirst(' ');
}

// Makes a name match literally in a LIKE pattern: "50%_a" becomes "50\%\_a". The backslash is
// escaped as well, since the queries name it as their ESCAPE character.
wxString EscapeLikePattern(const wxString& text) {
    wxString out;
    out.reserve(text.length());
    for (wxUniChar c : text) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out;
}

// Any row of Mouvements with this note counts, whatever its account or nature.
bool CompositeReferenceInUse(wxSQLite3Database& yearDb, const wxString& reference) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT 1 FROM Mouvements WHERE Note = ? LIMIT 1");
    st.Bind(1, reference);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow();
}

wxArrayString SplitCandidates(wxSQLite3Database& yearDb, const wxString& designation) {
    wxSQLite3Statement st =
        yearDb.PrepareStatement("SELECT Tier FROM Tiers WHERE Tier LIKE ? ESCAPE '\\' ORDER BY Tier");
    // "Club House" searches for "Club%", which also finds "Clubs North", because no space is
    // required after the word. An empty designation lists every third party.
    st.Bind(1, EscapeLikePattern(FirstWord(designation)) + "%");
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    wxArrayString names;
    while (rs.NextRow())
        names.Add(rs.GetAsString(0));
    return names;
}

wxArrayString PersonsOfMultiItem(wxSQLite3Database& yearDb, MovementTable table, const wxString& designation,
                                 const wxString& dayFirstDate) {
    wxArrayString persons;
    int day = 0, month = 0, year = 0;
    // Without a readable date there is nothing to match on, so the list is empty.
    if (designation.empty() || !ParseDayFirstDate(dayFirstDate, day, month, year)) return persons;
    wxSQLite3Statement st = yearDb.PrepareStatement(
        wxString::Format("SELECT DISTINCT Tier FROM %s WHERE Tier LIKE ? ESCAPE '\\' AND DateOperation = ? "
                         "AND Tier != ? ORDER BY Tier",
                         MovementTableName(table)));
    st.Bind(1, EscapeLikePattern(designation) + "%");
    // Stored dates are ISO text, so the day-first date is converted before the comparison.
    st.Bind(2, wxString::Format("%04d-%02d-%02d", year, month, day));
    // The pattern also matches the designation itself, which is not one of its persons.
    st.Bind(3, designation);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow())
        persons.Add(rs.GetAsString(0));
    return persons;
}

wxArrayString InstrumentsForDirection(wxSQLite3Database& yearDb, const wxArrayString& labels,
                                      const wxArrayString* translated, const wxArrayString* english,
                                      bool credit) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT Sens FROM Instruments WHERE Instrument = ?");
    wxArrayString offered;
    for (const wxString& label : labels) {
        // The lookup uses the stored name, while the list returned keeps the label as it was
        // given.
        st.Bind(1, StoredTerm(label, translated, english));
        wxString direction;
        {
            wxSQLite3ResultSet rs = st.ExecuteQuery();
            if (rs.NextRow()) direction = rs.GetAsString(0).Strip(wxString::both);
        }
        st.Reset();
        // An instrument that is not found or has no direction is dropped. "D" is offered for
        // debits only, "C" for credits only, and any other value for both.
        if (direction.empty() || (direction == "D" && credit) || (direction == "C" && !credit)) continue;
        offered.Add(label);
    }
    return offered;
}

std::vector<CompositeItem> LoadCompositeItems(wxSQLite3Database& yearDb, MovementTable table,
                                              const wxString& account, const wxString& reference) {
    return CompositeItemsOfGroup(yearDb, LoadCompositeGroup(yearDb, table, account, reference));
}

// Gives 0 for halves and unreadable amounts, the same rule as CountedTotalCents, so the running
// total can add and subtract any item.
int64_t CompositeItems::Cents(const CompositeItem& item) {
    if (!CountsInTotal(item)) return 0;
    const ParsedAmount parsed = ParseAmountText(item.amount, true);
    return parsed.ok ? parsed.cents : 0;
}

// Leaves the running total as it was; SetTotal has to supply the one that belongs to the new
// items.
void CompositeItems::Load(const std::vector<CompositeItem>& items, bool openerRows) {
    m_entries.clear();
    m_deletedOrdinals.clear();
    m_deletedOpenerRows.clear();
    m_changed = false;
    int row = 0;
    for (const CompositeItem& item : items) {
        Entry e;
        // The counter is not restarted by a new load, so an id kept from an earlier list finds no
        // row instead of a wrong one.
        e.id = m_nextId++;
        e.openerRow = openerRows ? row : -1;
        e.item = item;
        m_entries.push_back(e);
        ++row;
    }
}

void CompositeItems::SetTotal(const wxString& totalText) {
    const ParsedAmount parsed = ParseAmountText(totalText, true);
    m_total = parsed.ok ? parsed.cents : 0;
}

std::vector<CompositeItem> CompositeItems::Items() const {
    std::vector<CompositeItem> items;
    items.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        items.push_back(e.item);
    return items;
}

// Rows shift when one is deleted but ids do not, so an id still finds its item; -1 means it is
// gone.
int CompositeItems::RowOf(int id) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id) return static_cast<int>(i);
    return -1;
}

wxString CompositeItems::TotalText(bool comma) const {
    return Cents64ToAmountText(m_total, comma);
}

size_t CompositeItems::Add(const CompositeItem& item) {
    Entry e;
    e.id = m_nextId++;
    e.added = true;
    e.item = item;
    // A copy of a stored item must not keep its number, or deleting the copy would list the stored
    // row for deletion.
    e.item.ordinal.clear();
    m_total += Cents(e.item);
    m_entries.push_back(e);
    m_changed = true;
    return m_entries.size() - 1;
}

void CompositeItems::Edit(size_t row, const CompositeItem& item) {
    Entry& e = m_entries.at(row);
    // Must run before the item is replaced: going from 1000 to 1500 cents adds 500 to the total.
    m_total += Cents(item) - Cents(e.item);
    // The number belongs to the stored row, so it survives whatever the edited item carries.
    const wxString ordinal = e.item.ordinal;
    e.item = item;
    e.item.ordinal = ordinal;
    e.edited = true;
    m_changed = true;
}

bool CompositeItems::Delete(size_t row) {
    // A copy, because the entry is erased before its number and amount are used. A row out of
    // range throws here, before anything has changed.
    const Entry gone = m_entries.at(row);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(row));
    if (!gone.item.ordinal.empty()) m_deletedOrdinals.push_back(gone.item.ordinal);
    if (gone.openerRow >= 0) m_deletedOpenerRows.push_back(gone.openerRow);
    m_total -= Cents(gone.item);
    m_changed = true;
    for (const Entry& e : m_entries)
        if (CountsInTotal(e.item)) return false;
    // With no counting item left, only halves at most, the total is set to exactly zero: the one
    // given to SetTotal may have differed from the sum of the items.
    m_total = 0;
    return true;
}

// Deleted rows do not shift the others: numbers refer to the opener's rows as loaded, and
// AnswerFromHandBack closes the gaps later.
CompositeHandBack CompositeItems::HandBack(int openerRowCount) const {
    CompositeHandBack back;
    for (const Entry& e : m_entries)
        if (!e.added && e.edited && e.openerRow >= 0) {
            back.rows.push_back({e.openerRow, e.item});
            back.changedItemRows.push_back(e.openerRow);
        }
    // Added items follow the opener's rows: with three rows, two new items become rows 3 and 4.
    // One that was edited after being added is handed back once, as new.
    int next = openerRowCount;
    for (const Entry& e : m_entries)
        if (e.added) {
            back.rows.push_back({next, e.item});
            back.newItemRows.push_back(next++);
        }
    back.deletedOrdinals = m_deletedOrdinals;
    back.deletedItemRows = m_deletedOpenerRows;
    return back;
}
