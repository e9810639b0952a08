/*
 * Builds the main frame in a known state with its startup timer stopped, and tears it down again.
 * Opening sets the preferences, yearly database and dates before it creates the statement list.
 * Closing takes a weak reference, because it pumps events until the frame's deletion empties it.
 */
#include "tests/support/gui/StatementFrame.h"

#include "datastore/gui/CompanionWatchTimer.h"
#include "common/gui/ScreenMetrics.h"
#include "statement/gui/RowColours.h"
#include "tests/support/gui/Waits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <wx/button.h>
#include <wx/wxsqlite3.h>

Accounts* OpenStatementFrame(const StatementFrameSetup& setup) {
    setenv("LC_ALL", "C", 1);
    auto* f = new Accounts(wxString(), wxSize(800, 500));
    f->StartupTimer.Stop();
    f->SetSize(DisplayWorkArea());
    f->Move(0, 0);
    f->Show();
    if (setup.loadGeneral) {
        setup.loadGeneral(*f);
    } else {
        f->General.preferences.separatorComma = true;
        f->General.preferences.dateOrder = 1;
    }
    f->YearDatabase->Open(setup.yearPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    f->YearLabel = setup.yearLabel;
    // Only the first four characters count: "2023-2024" gives 2023 for both ends of the period.
    const int year = wxAtoi(setup.yearLabel.Left(4));
    f->General.exercisePeriod = ExercisePeriod{1, 12, year, year, 0, true};
    f->TodayIso = setup.today;
    f->PendingCutoffDate = setup.pendingCutoff;
    if (setup.rowColours) f->RowColours = DefaultRowColours(f->AccountsButton->GetBackgroundColour());
    f->ListFont = f->FrameFont;
    f->CreateStatementList(wxSize(DisplayWorkArea().GetWidth() - 40, 500));
    if (!setup.dataFolder.empty()) {
        f->DataFolder = setup.dataFolder;
        f->CompanionWatch = std::make_unique<CompanionWatchTimer>(f, &f->General.databaseFileList);
    }
    return f;
}

void CloseStatementFrame(wxWeakRef<Accounts>& frame) {
    if (Accounts* f = frame.get()) {
        // The watch was given the frame and its file list, so it goes before they do.
        f->CompanionWatch.reset();
        // Destroy only queues a top-level window for deletion, hence the wait below.
        f->Destroy();
    }
    EXPECT_TRUE(PumpUntil([&frame] { return !frame.get(); })) << "the main window was not destroyed";
    unsetenv("LC_ALL");
}
