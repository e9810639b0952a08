// The main window's in-memory lists describing the open yearly database, and their loading.
//
// Dialogs receive pointers to these lists and edit them in place, so the lists are emptied and
// refilled when another yearly database becomes the open one, and never replaced.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

struct SharedLists {
    SharedLists() = default;
    SharedLists(const SharedLists&) = delete;
    SharedLists& operator=(const SharedLists&) = delete;

    // Filled by LoadSharedLists.
    wxArrayString accountNames;         // every account of TousLesComptes, by Rank
    wxArrayString accountTypes;         // entry i is the type of account i
    int accountCount = 0;               // TousLesComptes rows read
    wxArrayString cashAccounts;         // ComptesCourants, by rank
    wxArrayString shareAccounts;        // ComptesTitres, by rank
    wxArrayString categories;           // every main category present
    wxArrayString investmentCategories; // "Investment..." and "Revenues:Dividends", translated
    wxArrayString thirdParties;         // in their proper-case form, sorted
    wxArrayString accountGroups;        // group rows of CompositeAccounts, then of ComptesConsolides
    wxArrayString categoryGroups;
    wxArrayString thirdPartyGroups;
    wxArrayString consolidatedAccounts;

    // Filled by the statement display: the instruments offered for the displayed account's type.
    wxArrayString instrumentLabels;     // translated, sorted
    wxArrayString instrumentNames;      // stored names, parallel to the labels, then those not offered
    wxArrayString instrumentDirections; // "D" or "C", parallel to instrumentNames
    // Filled by the opening of the data: prototypes (parallel lists), banks and stored terms.
    wxArrayString prototypeThirdParties;
    wxArrayString prototypeInstruments;
    wxArrayString prototypeCategories;
    wxArrayString prototypeBanks;
    wxArrayString banks;
    wxArrayString termsEnglish;
    wxArrayString termsTranslated;
    // Filled by the opening of the data: the third parties used most, highest count first.
    wxArrayString mostUsedThirdParties;
};

struct SharedListsLoadResult {
    // The missing main categories could not be written; the list holds them all the same.
    bool categoryRepairFailed = false;
    wxString error; // why, for the user (FailureCause: the file another program holds, a full disk)
};
// What the main window shows when the category repair failed: what was left undone, in the user's
// words, then the repair's own message, "Load tables update categories failed" (untranslated).
wxString CategoryRepairFailureText();

// Fills the lists of the open yearly database, repairing it on the way: a sub-category whose main
// category is missing gets that main category (only the missing rows are inserted, so every
// category keeps its VAT class), and a third party not stored in the form RepairedThirdPartyName gives takes
// that form in Tiers, the transactions, the prototypes and the third-party groups, merging with a
// row that has it already. The repairs of all names are one transaction. Errors other than those of
// the category repair throw wxSQLite3Exception; the lists read so far stay as they are.
SharedListsLoadResult LoadSharedLists(wxSQLite3Database& yearDb, SharedLists& lists);

// The order the cash accounts' names are read in: by their rank, or as the table stores them.
enum class CashAccountOrder { ByRank, AsStored };
// The names of the cash accounts (ComptesCourants).
wxArrayString ReadCashAccountNames(wxSQLite3Database& yearDb, CashAccountOrder order);
