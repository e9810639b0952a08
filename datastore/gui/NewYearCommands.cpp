/*
 * Runs the creation, update and generation steps on the yearly databases and tells the user in a
 * message box how they ended. Creation and update hand their step to RunAsLongWork, which holds
 * input back and can bring up the please-wait box; generation runs under a busy cursor alone. The
 * step's result is kept in a local, the scopes around the step end, and only then is the message
 * shown. The returned bool is true only for a Created or Updated outcome.
 */
#include "datastore/gui/NewYearCommands.h"

#include "common/DatabaseHelpers.h"
#include "common/gui/LongWork.h"
#include "datastore/gui/PleaseWaitScope.h"
#include "mainframe/gui/Accounts.h"
#include "datastore/NextYearSync.h"
#include "statement/OpeningBalances.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

namespace {

// The years' files change under the step: nothing else of the program runs meanwhile, and what the
// user types or clicks during it is dropped rather than acted on once it has ended. Past its delay
// (another program keeping a file locked, a large year) the main window's please-wait box says
// what runs, and is drawn again while the step waits.
template <typename Step>
auto RunAsLongWork(wxWindow* parent, const wxString& title, Step step) {
    Accounts* frame = PleaseWaitScope::MainWindowOf(parent);
    if (!frame) {
        // Without a main window there is no please-wait box to use, so the step runs under a plain
        // LongWork on the top-level parent.
        const LongWork work(wxDynamicCast(wxGetTopLevelParent(parent), wxTopLevelWindow));
        wxBusyCursor busy;
        return step();
    }
    // The step's value is ready before these locals go, in reverse order: the cursor is restored
    // first, then the scope hides its box, unless a series keeps it up.
    PleaseWaitScope wait(*frame, title);
    wxBusyCursor busy;
    return step();
}

void ShowMessage(wxWindow* parent, const wxString& text) {
    wxMessageBox(text, "Message", wxOK | wxCENTRE, parent);
}

wxString CreationTitle(const NextYearCreationInput& input) {
    return wxString::Format(_("Creating the base of year %s"), input.newLabel);
}

bool ShowCreation(wxWindow* parent, const NextYearCreationInput& input,
                  const NextYearCreationResult& result) {
    switch (result.outcome) {
    case NextYearCreationResult::Outcome::Created:
        ShowMessage(parent, NextYearCreationReport(input.oldLabel, input.newLabel,
                                                   wxFileName(input.newPath).GetFullName()));
        return true;
    case NextYearCreationResult::Outcome::Failed:
        ShowMessage(parent, WithCause(kNextYearCreationFailedMessage, result.error));
        return false;
    // An existing base is passed over in silence; the caller gets the same false as after a
    // failure.
    case NextYearCreationResult::Outcome::AlreadyExists:
        break;
    }
    return false;
}

} // namespace

bool RunNewYearCreation(wxWindow* parent, wxSQLite3Database& yearDb, const NextYearCreationInput& input) {
    // The lambda can capture by reference because RunAsLongWork calls it before returning.
    const NextYearCreationResult result = RunAsLongWork(parent, CreationTitle(input),
                                                        [&] { return CreateNextYearDatabase(yearDb, input); });
    return ShowCreation(parent, input, result);
}

bool RunNewYearCreation(wxWindow* parent, const NextYearCreationInput& input) {
    const NextYearCreationResult result =
        RunAsLongWork(parent, CreationTitle(input), [&] { return CreateNextYearDatabase(input); });
    return ShowCreation(parent, input, result);
}

bool RunNewYearUpdate(wxWindow* parent, wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                      const wxString& nextYearPath, const wxString& nextYearLabel,
                      const ExercisePeriod& openYear) {
    const NextYearSyncResult result = RunAsLongWork(
        parent, wxString::Format(_("Updating the base of year %s"), nextYearLabel), [&] { return SyncNextYearDatabase(yearDb, generalDb, nextYearPath, openYear); });
    ShowMessage(parent, NextYearSyncMessage(result, nextYearLabel));
    return result.outcome == NextYearSyncResult::Outcome::Updated;
}

bool RunNewYearGeneration(wxWindow* parent, wxSQLite3Database& yearDb, const wxArrayString& databaseFileList,
                          const wxString& openYearPath) {
    OpeningBalancesResult result;
    try {
        // Declared inside the try block, so that the cursor is restored before either message box
        // opens, also when the call throws.
        wxBusyCursor busy;
        result = GenerateOpeningBalances(yearDb, databaseFileList, openYearPath);
    } catch (const wxSQLite3Exception& e) {
        // This text holds only if GenerateOpeningBalances leaves no partial write behind when it
        // throws.
        ShowMessage(parent, _("The opening balances could not be computed; none was changed.") + "\n\n" +
                                e.GetMessage());
        return false;
    }
    ShowMessage(parent, OpeningBalancesMessage(result));
    return result.outcome == OpeningBalancesResult::Outcome::Updated;
}
