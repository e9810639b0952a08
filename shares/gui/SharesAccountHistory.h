// The share history dialog: the operations of one share account, or of all, over every yearly file,
// with the running average cost of each purchase. It reads only.
#pragma once

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxGrid;
class wxSQLite3Database;

class SharesAccountHistoryDTX : public wxObject {
public:
    wxSQLite3Database* YearDatabase = nullptr;
    wxString Account; // a share account, or "All stock accounts" translated
    const wxArrayString* DatabaseFiles = nullptr;
    wxFont Font;
    wxColour RowColour = wxColour(220, 255, 220);
    wxArrayString* ShareNames = nullptr;
    wxString DataFolderName = "Quendrix"; // names the general database, which is not a yearly file
    bool CommaSeparator = true;

    void CopyFrom(const SharesAccountHistoryDTX& other) { *this = other; }
};

class SharesAccountHistory : public wxDialog {
public:
    SharesAccountHistory(wxWindow* parent, const wxString& title);
    SharesAccountHistoryDTX& Data() { return m_data; }
    bool TransferDataToWindow() override;
    wxGrid* Grid() const { return m_grid; }

private:
    SharesAccountHistoryDTX m_data;
    wxGrid* m_grid = nullptr;
};
