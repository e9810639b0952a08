/*
 * Reads and stores print choices in the general database and derives the printable months from the
 * year database: LatestTransactionMonth returns 0 when it finds no usable date, which
 * PrintableMonths turns into an empty list.
 */
#include "reports/PrintSettings.h"

#include "common/WriteTransaction.h"

#include <wx/wxsqlite3.h>

int ReadPrintFontSize(wxSQLite3Database& generalDb) {
    wxSQLite3ResultSet rows = generalDb.ExecuteQuery("SELECT PrintFontSize FROM Preferences");
    return rows.NextRow() ? rows.GetInt(0, 8) : 8;
}

void StorePageSetupDialogOption(wxSQLite3Database& generalDb, bool shown) {
    WriteTransaction tr(generalDb);
    wxSQLite3Statement st = generalDb.PrepareStatement("UPDATE Preferences SET DisplayPageSetupDialog = ?");
    st.Bind(1, wxString(shown ? "Y" : "N"));
    st.ExecuteUpdate();
    tr.Commit();
}

int LatestTransactionMonth(wxSQLite3Database& yearDb) {
    // ISO dates sort as text in date order, so the first row in descending order is the latest;
    // "2024-03-15" yields month 3.
    wxSQLite3ResultSet rows =
        yearDb.ExecuteQuery("SELECT DateOperation FROM Mouvements ORDER BY DateOperation DESC LIMIT 1");
    if (!rows.NextRow()) return 0;
    long month = 0;
    const wxString date = rows.GetAsString(0);
    if (date.length() < 7 || !date.Mid(5, 2).ToLong(&month) || month < 1 || month > 12) return 0;
    return static_cast<int>(month);
}

std::vector<int> PrintableMonths(int exerciseStartMonth, int latestMonth) {
    std::vector<int> months;
    if (latestMonth < 1 || latestMonth > 12) return months;
    int month = exerciseStartMonth >= 1 && exerciseStartMonth <= 12 ? exerciseStartMonth : 1;
    // Twelve steps reach every month, so the break is met: start 11 and latest 2 give 11, 12, 1,
    // 2.
    for (int i = 0; i < 12; ++i) {
        months.push_back(month);
        if (month == latestMonth) break;
        month = month % 12 + 1;
    }
    return months;
}
