// The main window as the opening of a data folder leaves it, for the tests of the statement and
// of the commands around it: shown over the whole work area at the top left, the yearly file open,
// the dates of the year set and the statement list made. Each fixture then adds what it needs
// (the general file, the shared lists, its accounts).
#pragma once

#include "mainframe/gui/Accounts.h"

#include <functional>
#include <wx/weakref.h>

struct StatementFrameSetup {
    StatementFrameSetup(const wxString& year, const wxString& label, const wxString& todayIso,
                        const wxString& cutoffIso)
        : yearPath(year), yearLabel(label), today(todayIso), pendingCutoff(cutoffIso) {}

    wxString yearPath;
    wxString yearLabel;     // the fiscal year runs over the calendar year of the label
    wxString today;         // ISO date
    wxString pendingCutoff; // ISO date
    // Reads the preferences from a general file instead of the defaults (comma, day first).
    std::function<void(Accounts&)> loadGeneral;
    bool rowColours = false; // the row colours the opening of the data sets
    wxString dataFolder;     // when given: the frame's data folder, watched for the companion
};

// Sets LC_ALL=C (the tests read numbers and dates as the C locale writes them) and makes the frame.
Accounts* OpenStatementFrame(const StatementFrameSetup& setup);

// Stops the companion watch, destroys the frame and waits until it is gone; restores LC_ALL.
void CloseStatementFrame(wxWeakRef<Accounts>& frame);
