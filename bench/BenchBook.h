// The benchmark book: a whole data folder made with the program's own schema code, the same for
// every benchmark, so that their figures can be compared from one issue to the next.
//
// A book holds the general database and one yearly file per year, the last one the current
// calendar year (so the program opens it as the current year). Each year has the cash accounts of
// the usual types, two share accounts, two-level categories, a few hundred third parties in proper
// case (some with an apostrophe or an accent), simple rows, transfers (two rows each), composite
// groups (a "Global" row and its "Detail" items), reconciliation marks ("R" validated, "r" ticked),
// share operations and budget lines. The current year also holds pending rows of the next year,
// recurring monthly copies among them. Transaction numbers run over the whole book and the
// general database's counter stands at the highest.
//
// The folder is made once and kept between runs: under $QX_BENCH_BOOKS when set, otherwise under
// /tmp/qx-bench-books, in a sub-folder named after the sizes (and the generator's version). It is
// built under a temporary name and renamed into place when complete, so an interrupted run leaves
// no half book behind and two runs never see each other's work. Delete the sub-folder to make it
// again.
//
//     BenchBookSize size;                         // 10 years of 100,000 transactions, 8 accounts
//     const wxString folder = BenchBookDataFolder(size);
//     wxSQLite3Database db;
//     OpenBenchFile(db, BenchBookYearFile(folder, BenchBookYearLabels(size).back()));
//
// A benchmark that writes must work on a copy (CopyBenchFile), never on the cached book.
// To start the program on the book: QUENDRIX_DRIVES="C=<BenchBookDriveRoot(size)>".
#pragma once

#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

struct BenchBookSize {
    int years = 10;
    int transactionsPerYear =
        100000;       // rows of Mouvements of each year, items and both transfer sides counted
    int accounts = 8; // cash accounts; two share accounts come beside them
    int thirdParties = 300;
    // Third parties only the newest year holds, beyond those of every year (a long-kept
    // association, a QIF history); no row names them.
    int newestYearExtraThirdParties = 0;
    int lastYear = 0; // the label of the newest year; 0 for the current calendar year
    // The transaction dates of each year dealt out again among its rows at random, so that no year's
    // rows are stored in date order (rows are otherwise entered in date order): what is read in date
    // order must be sorted.
    bool shuffledDates = false;
};

// QX_BENCH_SMOKE set: the run only checks that every benchmark runs to its end (the test suite's
// BenchRuns checks): each book holds at most kSmokeTransactionsPerYear transactions a year and each
// benchmark times one pair. Its figures mean nothing.
bool BenchSmokeRun();
constexpr int kSmokeTransactionsPerYear = 2000;

// 12 yearly files: more than SQLite's 10 attachments, for the work that goes across every year.
BenchBookSize TwelveYearBook();

// The data folder ("<drive root>/Quendrix/", with its trailing "/") of the book of that size, made
// when the cache does not hold it yet (about a second per 100,000 transactions). Aborts the
// program with a message when the book cannot be made.
wxString BenchBookDataFolder(const BenchBookSize& size = BenchBookSize());
// The folder the data folder lies in: the "drive" to give the program in QUENDRIX_DRIVES.
wxString BenchBookDriveRoot(const BenchBookSize& size = BenchBookSize());

// The drive root of a copy of the book kept in the cache beside it ("<book>-program"), made on first
// use: for a benchmark that starts the program itself on it, since the program writes at its
// opening (its caches, the most used names). The copy's first start does those writes; every start
// after it finds the book as a user does from day to day.
wxString BenchBookProgramCopy(const BenchBookSize& size = BenchBookSize());

// The labels of the book's years, oldest first ("2017" ... "2026").
std::vector<wxString> BenchBookYearLabels(const BenchBookSize& size = BenchBookSize());
// "<data folder>Quendrix.db" and "<data folder>Quendrix<label>.db".
wxString BenchBookGeneralFile(const wxString& dataFolder);
wxString BenchBookYearFile(const wxString& dataFolder, const wxString& label);
// The newest year's file of the book of that size, the book made when needed.
wxString BenchBookNewestYearFile(const BenchBookSize& size = BenchBookSize());

// Opens an existing file of a book read-write (never creates one); a yearly file gets the program's
// year connection settings. Aborts when it cannot.
void OpenBenchFile(wxSQLite3Database& db, const wxString& path);
// Copies a file of the book to `targetPath` (replacing what is there), for benchmarks that write,
// and syncs the copy, so that a timed sync does not pay for it.
void CopyBenchFile(const wxString& sourcePath, const wxString& targetPath);
// A new empty private folder under the cache's folder, for a benchmark's copies; the caller
// removes it (wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE)).
wxString MakeBenchScratchFolder();
