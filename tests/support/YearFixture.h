// Yearly databases for tests, made with the program's own schema code, and the rows tests add.
#pragma once

#include "common/MovementInsert.h"
#include "datastore/YearUpgrade.h"

#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

// The yearly upgrade's settings of a base whose recorded version is the program's, in EUR, in the
// data folder "Quendrix" whose newest year is `newestYearFile`.
YearUpgradeSettings CurrentYearUpgradeSettings(const wxString& newestYearFile);

// Creates the yearly file and, with `finalFormat`, brings it to the format every opening leaves (the
// upgrade adds columns such as the VAT class of categories). Fails the test on an error.
void MakeYearDatabase(const wxString& path, bool finalFormat = true);

// An account in TousLesComptes and in ComptesCourants (ComptesTitres for "Stocks").
void AddAccount(wxSQLite3Database& db, const wxString& name, const wxString& type, int rank,
                long long openingBalance = 0);

// A transaction row with the values a test cares about; the others are plain defaults.
MovementRow Movement(long long ordinal, const wxString& account, const wxString& date, long long cents,
                     const wxString& debitCredit = "D", const wxString& note = wxString());
void AddMovement(wxSQLite3Database& db, MovementTable table, const MovementRow& row);
// Only a number and a note, for tests where the other columns do not matter.
void AddMovement(wxSQLite3Database& db, const char* table, int ordinal, const wxString& note);

void AddShareOperation(wxSQLite3Database& db, int ordinal, const wxString& account, const wxString& date,
                       const wxString& operation, const wxString& share, int quantity, int costCents,
                       int feeCents);

// The first column of every row, NULL as "NULL".
std::vector<wxString> ColumnTexts(wxSQLite3Database& db, const wxString& sql);

// A line of table Budget.
void AddBudgetRow(wxSQLite3Database& db, const wxString& category, long long amount,
                  const wxString& debitCredit, const wxString& account);
// An account's budget lines by category, each as "Category D -300".
std::vector<wxString> BudgetRowTexts(wxSQLite3Database& db, const wxString& account);
