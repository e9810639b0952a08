// Fixed texts and tables that the main window sets up at construction.
#pragma once

#include "datastore/ProgramVersion.h"

#include <cstddef>
#include <wx/string.h>

// The version with its points removed, read as a decimal number ("2.2088" gives 22088).
long ProgramVersionNumberOf(const wxString& version);

// The columns of transaction lists: untranslated label and the database column behind it
// (empty when none). "Operation" and "Share name" each stand in two rows.
struct ColumnTableRow {
    const char* labelKey;
    const char* column;
};
constexpr std::size_t kColumnTableSize = 20;
extern const ColumnTableRow kColumnTable[kColumnTableSize];

// "All", then "January" to "December": the index is the month's number.
extern const char* const kMonthNameKeys[13];
// "Grouped categories", "Grouped third parties", "Grouped accounts", "Consolidated accounts".
extern const char* const kGroupKindKeys[4];
