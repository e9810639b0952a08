// The main window's in-memory lists describing the open yearly database, and their loading.
//
// Dialogs receive pointers to these lists and edit them in place, so the lists are emptied and
// refilled when another yearly database becomes the open one, and never replaced.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The open year's third parties, in their stored form, sorted. A book of many thousand names would
// pay for reading them at each opening, and most sessions never look at them: they are read from
// the year when first asked for, and kept until a year becomes the open one again. Readers that
// change Tiers change this list with it, in place.
class OpenYearThirdParties {
public:
    // The list, read from Tiers when it has not been since the last Forget (as it stands while the
    // connection is closed). A failed read throws wxSQLite3Exception and leaves the list to be read
    // again.
    wxArrayString& Of(wxSQLite3Database& yearDb);
    // The first `count` names of that list (fewer when it holds fewer), without reading the whole
    // list when it has not been read: a window showing the start of thousands of names can draw
    // it before reading the rest. A failed read throws wxSQLite3Exception.
    wxArrayString First(wxSQLite3Database& yearDb, size_t count);
    // The list for a caller that fills it whole from the year itself: it counts as read from then on.
    wxArrayString& Refilled();
    // Emptied in place (dialogs' data objects point to it), to be read again when next asked for.
    void Forget();
    bool IsRead() const { return m_read; }
    // The list as it stands, read or not: a pointer to it stays valid, Of fills it in place.
    wxArrayString& AsItStands() { return m_names; }

private:
    wxArrayString m_names;
    bool m_read = false;
};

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
    OpenYearThirdParties thirdParties;  // in their proper-case form, sorted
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

// Whether a load reads and repairs every third party's name, or leaves the names to be read when
// first needed (a year whose names this version has repaired already).
enum class ThirdPartySpelling { Repair, AsStored };

// Fills the lists of the open yearly database, repairing it on the way: a sub-category whose main
// category is missing gets that main category (only the missing rows are inserted, so every
// category keeps its VAT class), and, with ThirdPartySpelling::Repair, a third party not stored in
// the form RepairedThirdPartyName gives takes that form in Tiers, the transactions, the prototypes
// and the third-party groups, merging with a row that has it already. The repairs of all names are
// one transaction. Errors other than those of the category repair throw wxSQLite3Exception; the
// lists read so far stay as they are.
SharedListsLoadResult LoadSharedLists(wxSQLite3Database& yearDb, SharedLists& lists,
                                      ThirdPartySpelling spelling = ThirdPartySpelling::Repair);

// The load of a year becoming the open one: its third parties' names are repaired only when this
// version has not repaired them in that file yet (the general database keeps the names of the
// files it did, with the rules they were repaired under), and the file is recorded once repaired.
// A record that cannot be written now (another program's lock on the general database) is left to
// the next opening, which repairs again.
SharedListsLoadResult LoadSharedListsOfOpenYear(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                                SharedLists& lists);

// The years' third parties may no longer be as this version spelled them (a year that joined the
// book or came back changed, a year an import wrote): their next opening repairs them. False when
// the general database could not be written; nothing is changed then.
bool ForgetThirdPartiesSpelled(wxSQLite3Database& generalDb, const wxArrayString& yearPaths);

// The number of third parties stored in the year, for what needs no more than their count.
size_t CountThirdParties(wxSQLite3Database& yearDb);

// The order the cash accounts' names are read in: by their rank, or as the table stores them.
enum class CashAccountOrder { ByRank, AsStored };
// The names of the cash accounts (ComptesCourants).
wxArrayString ReadCashAccountNames(wxSQLite3Database& yearDb, CashAccountOrder order);
