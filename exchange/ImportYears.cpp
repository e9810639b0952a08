/*
 * Works out which fiscal year an import belongs to, which yearly file holds that year, and how the
 * years before it are corrected afterwards. The three year functions end in ImportYearStarting, so
 * its range check and its labels apply to typed years and to dates alike. File look-ups go through
 * YearFilesOf, which turns the folder's list into entries sorted by label. The correction works on
 * these entries batch by batch and records in its outcome how far it came.
 */
#include "exchange/ImportYears.h"
#include "common/DatabaseOpening.h"

#include "common/WriteTransaction.h"
#include "datastore/FiscalYear.h"
#include "datastore/YearFiles.h"
#include "datastore/YearSchema.h"

#include <algorithm>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

#include <sqlite3.h>

namespace {

struct YearFileEntry {
    wxString label;
    wxString path;
    int firstYear = 0;
};

std::vector<YearFileEntry> YearFilesOf(const wxArrayString& databaseFiles, const wxString& dataFolderName) {
    std::vector<YearFileEntry> years;
    for (const wxString& path : databaseFiles) {
        YearFileEntry entry;
        entry.label = YearLabelOfFile(path, dataFolderName);
        // A path that gives no year label is not a yearly file and is passed over.
        if (entry.label.empty()) continue;
        int last = 0;
        YearsFromLabel(entry.label, entry.firstYear, last);
        entry.path = path;
        years.push_back(entry);
    }
    // A sorted copy: the caller's list keeps its order.
    std::sort(years.begin(), years.end(),
              [](const YearFileEntry& a, const YearFileEntry& b) { return a.label < b.label; });
    return years;
}

} // namespace

ImportYear ImportYearStarting(int firstYear, int startMonth) {
    ImportYear year;
    // Keeps the first year at four digits, and the year after it too: 9998 is followed by 9999.
    // Outside the range the result stays unset.
    if (firstYear < 1000 || firstYear > 9998) return year;
    ExercisePeriod period;
    period.startMonth = startMonth >= 1 && startMonth <= 12 ? startMonth : 1;
    period.endMonth = FiscalEndMonth(period.startMonth);
    year.firstDay = wxString::Format("%04d-%02d-01", firstYear, period.startMonth);
    // The labels are made where the program makes them when it opens a year.
    year.label = ComputeCurrentFiscalYear(period, year.firstDay).current;
    year.nextYearStart = NextFiscalYearStart(period);
    year.firstYear = firstYear;
    return year;
}

ImportYear ImportYearHolding(int year, int month, int startMonth) {
    if (month < 1 || month > 12) return ImportYear();
    const int start = startMonth >= 1 && startMonth <= 12 ? startMonth : 1;
    // A month before the start belongs to the year begun the calendar year before. With a start in
    // April, February 2026 gives 2025 and April 2026 gives 2026. With a January start no month is
    // earlier, so the year stays.
    return ImportYearStarting(month < start ? year - 1 : year, start);
}

ImportYear ParseImportYear(const wxString& text, int startMonth) {
    if (!IsYearLabel(text)) return ImportYear();
    int first = 0, last = 0;
    YearsFromLabel(text, first, last);
    // Only the first year is used to build the result; a longer text must then equal the label
    // built from it. In a September book "2025-2027" builds "2025-2026" and is refused, while
    // "2025" alone is accepted.
    const ImportYear year = ImportYearStarting(first, startMonth);
    // A label must be the book's own: two years in a calendar book, or two that do not follow, are none.
    if (text.length() > 4 && text != year.label) return ImportYear();
    return year;
}

ImportYearFile ResolveImportYearFile(const wxArrayString& databaseFiles, const wxString& dataFolder,
                                     const wxString& dataFolderName, const ImportYear& year) {
    ImportYearFile result;
    result.label = year.label;
    for (const YearFileEntry& entry : YearFilesOf(databaseFiles, dataFolderName)) {
        if (entry.label == year.label) {
            result.path = entry.path;
            result.exists = true;
            return result;
        }
    }
    // Only the path is worked out here; no file is created, and exists stays false.
    result.path = YearFilePath(dataFolder, dataFolderName, result.label);
    return result;
}

wxString NewestYearLabel(const wxArrayString& databaseFiles, const wxString& dataFolderName) {
    const std::vector<YearFileEntry> years = YearFilesOf(databaseFiles, dataFolderName);
    return years.empty() ? wxString() : years.back().label;
}

EarlierYearsOutcome LowerOpeningBalanceInEarlierYears(const wxArrayString& databaseFiles,
                                                      const wxString& dataFolderName, const wxString& account,
                                                      int importYear, int64_t net, int batchSize) {
    EarlierYearsOutcome outcome;
    std::vector<YearFileEntry> earlier;
    for (const YearFileEntry& entry : YearFilesOf(databaseFiles, dataFolderName))
        if (entry.firstYear < importYear) earlier.push_back(entry);
    // Every earlier year counts as uncorrected until its batch is committed, so a return at any
    // point leaves a true list. A net of zero also returns with the labels still listed here, so a
    // failure is told by ok, not by this list.
    for (const YearFileEntry& entry : earlier)
        outcome.uncorrected.Add(entry.label);
    if (net == 0 || earlier.empty()) return outcome;
    // A batch size of zero would never advance the loop below.
    batchSize = std::max(1, batchSize);

    for (size_t start = 0; start < earlier.size(); start += static_cast<size_t>(batchSize)) {
        // The last batch may be shorter: 23 files in batches of 10 give 0 to 9, 10 to 19 and 20 to
        // 22.
        const size_t end = std::min(earlier.size(), start + static_cast<size_t>(batchSize));
        try {
            // A connection of its own: the window's open year stays open and untouched.
            wxSQLite3Database db;
            OpenDatabase(db, ":memory:");
            for (size_t i = start; i < end; ++i) {
                // ATTACH would make an empty file of one that vanished meanwhile.
                if (!wxFileExists(earlier[i].path))
                    throw wxSQLite3Exception(SQLITE_CANTOPEN, earlier[i].path + ": " + _("file not found"));
                // The path is bound and the alias is ours.
                wxSQLite3Statement attach =
                    db.PrepareStatement(wxString::Format("ATTACH DATABASE ? AS year%zu", i - start));
                attach.Bind(1, earlier[i].path);
                attach.ExecuteUpdate();
            }
            // Declared after the connection, so it is destroyed before the connection closes, also
            // when an exception leaves the block.
            WriteTransaction tr(db);
            for (size_t i = start; i < end; ++i) {
                // A parameter cannot stand for a schema name, so the alias is formatted in while
                // the values are bound. A net of 5000 takes 20000 to 15000; a negative net raises
                // the balance.
                wxSQLite3Statement st = db.PrepareStatement(wxString::Format(
                    "UPDATE year%zu.ComptesCourants SET SoldeInitial = SoldeInitial - ? WHERE Compte = ?",
                    i - start));
                st.Bind(1, wxLongLong(net));
                st.Bind(2, account);
                st.ExecuteUpdate();
            }
            tr.Commit();
        } catch (const wxSQLite3Exception& e) {
            outcome.ok = false;
            outcome.error = e.GetMessage();
            return outcome;
        }
        // Reached only once the commit has returned. With 12 years in batches of 10, a failure in
        // the second batch reports 10 corrected and 2 not.
        for (size_t i = start; i < end; ++i) {
            outcome.corrected.Add(earlier[i].label);
            outcome.uncorrected.Remove(earlier[i].label);
        }
    }
    return outcome;
}

wxString EarlierYearsFailureMessage(const EarlierYearsOutcome& outcome) {
    wxString text = _("The opening balance of the account could not be corrected in every earlier year.");
    text << "\n\n"
         << _("Corrected:") << " "
         << (outcome.corrected.empty() ? _("none") : wxJoin(outcome.corrected, ' '));
    // No "none" is needed here: after a failure at least the failed batch is still listed.
    text << "\n" << _("Not corrected:") << " " << wxJoin(outcome.uncorrected, ' ');
    text << "\n\n" << outcome.error;
    return text;
}
