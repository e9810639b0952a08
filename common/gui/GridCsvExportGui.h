// The grid exports as the general ledger and the member list call them: the grid's cells go to
// the core writer, and the user is told where the file went (or that it could not be written).
#pragma once

#include "common/GridCsvExport.h"

class wxGrid;

// The column labels as the grid shows them and each cell as its table holds it (empty texts when
// the grid has no table).
GridTexts GridToTexts(wxGrid& grid);

// True when the file was written. Both return when the user has closed the message.
bool ExportGridToCsv(wxGrid& grid, const wxString& folder, const wxString& title,
                     const ExportClock& clock = LocalNow);
bool ExportGridToCsvWithSubtitle(wxGrid& grid, const wxString& folder, const wxString& title,
                                 const wxString& periodStart, const wxString& periodEnd,
                                 const ExportClock& clock = LocalNow);
