// The items of one composite amount while its dialog is open: the rows the dialog shows, the
// total, and what goes back to the opener on OK. Every row keeps an identity of its own, so that a
// deletion never makes a later row stand for another item, and the rows handed back are exactly
// the opener's rows that hold the added or changed items.
#pragma once

#include "entry/CompositeGroups.h"

#include <cstdint>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// Natures of the item rows. A "Multi" item was split between two persons; each person's half is
// a "Split" row. The money counts once: through the "Multi" item, never through its halves.
extern const char* const kDetailNature; // "Detail"
extern const char* const kMultiNature;  // "Multi"
extern const char* const kSplitNature;  // "Split"

// True when an item's amount belongs to the group total (every item but the halves of a split).
bool CountsInTotal(const CompositeItem& item);

// An item's amount or a total as a window shows it, with the preferred separator: an item keeps its
// text with "," as its openers read it back. An empty text, or one that is no amount, is shown as it is.
wxString ShownCompositeAmount(const wxString& amount, bool comma);

// The two halves of an amount split between two persons; they add up to the amount, the odd cent
// going to the first person (1001 gives 501 and 500, -1001 gives -501 and -500).
struct SplitHalves {
    int64_t first = 0;
    int64_t second = 0;
};
SplitHalves SplitInHalves(int64_t cents);

// The designation of a "Multi" item and the prefix of its split candidates: the text up to its
// first blank, or the whole text when it has none.
wxString FirstWord(const wxString& designation);

// `text` with the LIKE wildcards and the escape character itself escaped by "\", for a bound
// pattern used with ESCAPE '\': the text then only matches itself.
wxString EscapeLikePattern(const wxString& text);

// True when some row of Mouvements has `reference` as its note (a new composite must not reuse it).
bool CompositeReferenceInUse(wxSQLite3Database& yearDb, const wxString& reference);

// The third parties whose name begins with the first word of `designation`, in name order: the
// persons an item can be split between.
wxArrayString SplitCandidates(wxSQLite3Database& yearDb, const wxString& designation);

// The other persons of a "Multi" item: the third parties of `table`'s rows of that date
// ("DD-MM-YYYY") whose name begins with the item's designation, the designation itself left out,
// each once, in name order.
wxArrayString PersonsOfMultiItem(wxSQLite3Database& yearDb, MovementTable table, const wxString& designation,
                                 const wxString& dayFirstDate);

// The labels of `labels` (translated instrument names) whose instrument may serve a composite of
// that direction: an instrument without a direction in Instruments is never offered, a credit
// instrument ("C") not for a debit, a debit instrument ("D") not for a credit. The order is kept.
wxArrayString InstrumentsForDirection(wxSQLite3Database& yearDb, const wxArrayString& labels,
                                      const wxArrayString* translated, const wxArrayString* english,
                                      bool credit);

// The items of the stored group of `account` with that reference, in the grid's form.
std::vector<CompositeItem> LoadCompositeItems(wxSQLite3Database& yearDb, MovementTable table,
                                              const wxString& account, const wxString& reference);

// What the dialog hands back to the opener's item grid on OK.
struct CompositeHandBack {
    struct Row {
        int openerRow = 0; // the opener's grid row to write (a new item: a row to append first)
        CompositeItem item;
    };
    std::vector<Row> rows;                 // in opener row order: changed rows first, then the appended ones
    std::vector<int> newItemRows;          // opener rows of the items added in the dialog
    std::vector<int> changedItemRows;      // opener rows of stored items the user changed
    std::vector<wxString> deletedOrdinals; // numbers of stored items deleted
    // Opener rows of the deleted items, stored or not: an item the opener holds but has not stored
    // yet has no number to name it by.
    std::vector<int> deletedItemRows;
};

class CompositeItems {
public:
    // The items as the dialog opens. `openerRows` is true when they are the rows of the opener's
    // grid (row i of the list is the opener's row i); false when they were read from the table.
    void Load(const std::vector<CompositeItem>& items, bool openerRows);
    // The starting total (the group row's amount as the opener shows it).
    void SetTotal(const wxString& totalText);

    size_t Count() const { return m_entries.size(); }
    const CompositeItem& At(size_t row) const { return m_entries.at(row).item; }
    std::vector<CompositeItem> Items() const;
    // The identity of the item shown in that row; it never changes while the dialog is open.
    int IdAt(size_t row) const { return m_entries.at(row).id; }
    // The row that shows the item of that identity, or -1 once it is deleted.
    int RowOf(int id) const;

    int64_t TotalCents() const { return m_total; }
    // The total with the separator given; a total of zero shows as an empty text.
    wxString TotalText(bool comma) const;
    bool Changed() const { return m_changed; }
    void MarkChanged() { m_changed = true; }

    // A new item at the end; the total grows by its amount unless it is the half of a split.
    // Returns its row.
    size_t Add(const CompositeItem& item);
    // New values for the item of that row (its stored number is kept); the total follows.
    void Edit(size_t row, const CompositeItem& item);
    // Removes the item of that row. Returns true when no item counting in the total remains: the
    // whole group is then to be deleted, and the total is zero.
    bool Delete(size_t row);

    // The hand-back to an opener whose grid has `openerRowCount` rows: each changed stored item at
    // its own opener row, each added item at a row appended after them, and the stored items
    // deleted. An item added and deleted again goes nowhere.
    CompositeHandBack HandBack(int openerRowCount) const;

private:
    struct Entry {
        int id = 0;
        int openerRow = -1; // -1: the opener's grid has no row for it
        bool added = false;
        bool edited = false;
        CompositeItem item;
    };
    static int64_t Cents(const CompositeItem& item);

    std::vector<Entry> m_entries;
    std::vector<wxString> m_deletedOrdinals;
    std::vector<int> m_deletedOpenerRows;
    int64_t m_total = 0;
    int m_nextId = 1;
    bool m_changed = false;
};
