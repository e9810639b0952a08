// Years that enter a data folder from elsewhere, their numbers the same as the folder's own and above
// its counter, and what tells whether they joined the folder's book: the numbers the years share,
// every row in the order of its number, and the rows the program's readers link.
#pragma once

#include <vector>
#include <wx/string.h>

// Adds to a current year that holds the checking account "Compte courant": the savings account
// "Livret", posted rows 1 to 40 (those missing: a transfer 5/6 between the two accounts and an
// expense note 10 with its items 11 and 12 among them) and pending rows 41, 47 and 48 of July of
// `label`'s year. The highest number is 48.
void FillCurrentYear(const wxString& path, const wxString& label);

// 2024 as an earlier version left it (statement days in one column, share costs as floating
// numbers...), with posted rows up to 40 dated up to June (a transfer 30 of November whose received
// side is the pending row 12, an expense note 31 with its items 32 and 33), pending rows 10 to 12 of
// the checking account after June and 41 to 50 of the savings account dated January to October
// 2025, and share operations 20 to 23.
void PutOldYear(const wxString& path);

// 2023 as another current folder made it: its own general database gave its numbers (posted 1 to
// 30, 41, 47 to 49; pending 55 to 58 of the savings account), a transfer 3/41, an expense note 47 with its items, and a
// share purchase of TOTAL SA with its cash side written by the program's share operation (59, 60).
void CopyYearFromAnotherFolder(const wxString& target);

// What one of two copies of the folder used apart records, in one write of the year at `path`, under
// numbers the other copy gives too: a salary from "Tiers 1" posted on `salaryDate` under
// `salaryNumber`, and a rent to "Landlord" pending on `rentDate` under the next number, both of the
// account "Compte courant".
void RecordSalaryAndRent(const wxString& path, long long salaryNumber, const wxString& salaryDate,
                         long long salary, const wxString& rentDate, long long rent);

// Every row of the transaction tables in the order of their numbers, each as its table and its
// values without the number.
std::vector<wxString> RowsInNumberOrder(const wxString& path);
// What the program's readers find, row by row in number order: the other side of each transfer (in
// either table) and the group and items of each expense note, by values.
std::vector<wxString> LinksFound(const wxString& path);
// The numbers that two rows hold among the years there, each with its holders; empty when every
// number is one row's.
std::vector<wxString> SharedNumbers(const std::vector<wxString>& paths);
// The highest number of the years there.
long long HighestNumber(const std::vector<wxString>& paths);

// New year > Creation of `newPath` from `oldPath` as the program runs it (the carry recorded in the
// general base at `generalPath`), then the old year put back from a copy taken just before, as a
// backup restored after the creation: the pending rows and share operations carried stand in both
// years, the old year's rows being stale copies.
void CreateNextYearThenPutBackTheOldYear(const wxString& oldPath, const wxString& newPath,
                                         const wxString& generalPath, const wxString& oldLabel,
                                         const wxString& newLabel);
