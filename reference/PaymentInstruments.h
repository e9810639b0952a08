// The payment instruments of the open yearly database as their editor changes them: renames,
// flags and deletions, each in one transaction. The instruments the program knows by their stored
// names keep them.
#pragma once

#include <array>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

// The account-type columns of Instruments, in the order the flags are kept.
constexpr int kInstrumentAccountTypeCount = 6;
const std::array<const char*, kInstrumentAccountTypeCount>& InstrumentAccountTypes();

struct InstrumentRow {
    wxString name;                                                // as stored
    bool debit = true;                                            // Sens "D"
    bool displayed = true;                                        // Display "Y"
    std::array<bool, kInstrumentAccountTypeCount> accountTypes{}; // "Y" per InstrumentAccountTypes()
    bool builtIn = false; // known to the program by its name: it cannot be renamed or deleted
};

// Every row of Instruments in table order. An instrument is built in when DBTerms holds its name,
// or when it is the card payment system of the preferences.
std::vector<InstrumentRow> LoadInstrumentRows(wxSQLite3Database& yearDb, const wxString& cardPaymentSystem);
// The account types of TypesDeCompte in table order.
std::vector<wxString> LoadAccountTypes(wxSQLite3Database& yearDb);

enum class InstrumentChange { Done, BuiltIn, NameTaken, EmptyName, Missing };

// Gives the instrument `oldName` the row's name and flags, and carries the new name into the
// open year's transactions, pending transactions and prototypes, all in one transaction. A
// built-in instrument or a name already stored changes nothing. Database errors throw
// wxSQLite3Exception with nothing changed.
InstrumentChange RenameInstrument(wxSQLite3Database& yearDb, const wxString& oldName,
                                  const InstrumentRow& row, const wxString& cardPaymentSystem);
// Writes the direction, display and account-type flags of the row's instrument.
InstrumentChange UpdateInstrumentFlags(wxSQLite3Database& yearDb, const InstrumentRow& row);
// Deletes an instrument that is not built in; the rows that use it keep its name.
InstrumentChange DeleteInstrument(wxSQLite3Database& yearDb, const wxString& name,
                                  const wxString& cardPaymentSystem);

// The address Add's message gives for asking for a new instrument: the first line of
// "contact.txt" in the program's folder, or a reserved example address when there is none.
wxString InstrumentContactAddress(const wxString& programFolder);
