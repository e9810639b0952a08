// The shares the household holds, as the main window keeps them in memory, and the recount of
// the quantities held over every yearly database.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// Parallel lists: entry i of every list describes the same share. Only shares with a quantity
// above zero appear. HeldQuotes and HeldQuoteDates are empty after every load (quote not read yet).
struct HeldShareLists {
    wxArrayString HeldNames;
    wxArrayString HeldExchanges;
    wxArrayString HeldIsinCodes;
    wxArrayString HeldExchangeCodes;
    wxArrayString HeldQuotes;
    wxArrayString HeldCurrencies;
    wxArrayString HeldQuoteDates;
    std::vector<int32_t> HeldQuantities;
    wxArrayString HeldAverageCosts;
    int32_t HeldCount = 0;

    void Clear();
};

// Empties the lists and fills them from the rows of Titres with a quantity above zero, in the
// table's row order. Database errors throw wxSQLite3Exception.
void LoadHeldShares(wxSQLite3Database& generalDb, HeldShareLists& held);

// Rewrites Nombre of every share of Titres with the sum of its operations' quantities over the
// yearly files of the list (the general database, recognised by its name, is skipped). The
// updates form one transaction, a savepoint of the caller's when it holds one. Errors throw
// wxSQLite3Exception.
void RecountShareHoldings(wxSQLite3Database& generalDb, const wxArrayString& databaseFiles,
                          const wxString& dataFolderName);

// Counts again, over the yearly files of the list (the general database and the files of `leftOut`
// skipped: years whose upgrade failed, whose operations are not in the form counted), every share
// of Titres: its quantity held (Nombre), its quantity bought (NombrePamp) and the average cost of
// what was bought (PAMP), a share with no purchase keeping its average. Called when the years the
// book holds change (a year put back or upgraded), whose operations the figures kept up to date by
// each recording never saw. Without the column NombrePamp (a general database whose upgrade failed)
// the quantities alone are counted. One transaction, a savepoint of the caller's when it holds one.
// Errors throw wxSQLite3Exception.
void RecountHoldingsAndAverages(wxSQLite3Database& generalDb, const wxArrayString& databaseFiles,
                                const wxString& dataFolderName,
                                const wxArrayString& leftOut = wxArrayString());
