// The New year commands of the main window: each runs its core operation and shows what it returned.
#pragma once

#include "datastore/FiscalYear.h"
#include "datastore/NextYearCreation.h"
#include "mainframe/ManagementCommands.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class Accounts;
class wxSQLite3Database;
class wxWindow;

// The New year items of the frame's open year: they act on the year after it, whose file's path is
// put in `file` (empty when the open label names no year).
NewYearItems NewYearTarget(const Accounts& frame, wxString& file);

// New year/Creation (10030): makes the next year's base from the open one (`yearDb`) and shows the
// report, or the failure. Shows nothing when the base exists already. True when it was created.
bool RunNewYearCreation(wxWindow* parent, wxSQLite3Database& yearDb, const NextYearCreationInput& input);
// The same for the opening of the data, from the previous year's file (`input.oldPath`), which is
// not open then.
bool RunNewYearCreation(wxWindow* parent, const NextYearCreationInput& input);

// New year/Update (10031): brings the next year's base in step with the open one and says what
// happened. True when the next year's base changed.
bool RunNewYearUpdate(wxWindow* parent, wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                      const wxString& nextYearPath, const wxString& nextYearLabel,
                      const ExercisePeriod& openYear);

// New year/Generation (10029): sets the opening balances of the open year from the previous year and
// says so, or why not. True when the balances were written.
bool RunNewYearGeneration(wxWindow* parent, wxSQLite3Database& yearDb, const wxArrayString& databaseFileList,
                          const wxString& openYearPath);
