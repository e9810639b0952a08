/*
 * Runs the real main window inside a test, on the case's own temporary drives and cache folder.
 * SetUp changes the environment before a window exists, ShowFrame creates and shows one,
 * StartFrame adds the startup sequence, and TearDown destroys it before restoring the environment.
 * The dialog scripts at the end answer modal dialogs by working on their controls without showing
 * them.
 */
#include "tests/support/gui/DataFolderFrame.h"

#include "common/Dates.h"
#include "common/gui/ChoixCompte.h"
#include "common/gui/ScreenMetrics.h"
#include "mainframe/FrameIds.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WhenShown.h"

#include <cstdlib>
#include <wx/listbox.h>
#include <wx/tokenzr.h>

// The frame holds the day in several forms that must agree, so they are all set together:
// "2024-03-06" also gives the year text "2024".
void SetFrameToday(Accounts& frame, const wxString& isoDay) {
    frame.TodayIso = isoDay;
    frame.CurrentYearText = isoDay.Left(4);
    ParseIsoDate(isoDay, frame.TodayYear, frame.TodayMonth, frame.TodayDay);
    frame.TodayDate.ParseISODate(isoDay);
}

std::optional<wxString> AccountPickerTitle(Accounts& frame) {
    wxString title;
    // The watcher has to exist before the click, because a modal dialog keeps ProcessEvent from
    // returning until it is closed.
    WhenShown<ChoixCompte> picker([&title](ChoixCompte& d) {
        title = d.GetTitle();
        d.EndModal(wxID_CANCEL);
    });
    wxCommandEvent click(wxEVT_BUTTON, frameid::AccountsButton);
    click.SetEventObject(frame.AccountsButton);
    frame.AccountsButton->GetEventHandler()->ProcessEvent(click);
    if (!picker.Shown()) return std::nullopt;
    return title;
}

void DataFolderFrameTest::SetUp() {
    setenv("LC_ALL", "C", 1);
    // The list of checked year files is the case's own: what another case or run checked says
    // nothing of this case's files.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // Whether the variable existed is kept separately, so that TearDown can tell an unset one from
    // an empty one.
    m_hadCache = cache != nullptr;
    if (cache) m_savedCache = cache;
    setenv("XDG_CACHE_HOME", drives.Path("cache").utf8_str().data(), 1);
}

void DataFolderFrameTest::TearDown() {
    CloseFrame();
    unsetenv("LC_ALL");
    if (m_hadCache)
        setenv("XDG_CACHE_HOME", m_savedCache.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

Accounts* DataFolderFrameTest::ShowFrame(const wxString& today) {
    auto* f = new Accounts(wxString(), wxSize(800, 500));
    frame = f;
    // Stopped before events are processed, so the timer cannot fire by itself; StartFrame calls
    // the startup sequence directly instead.
    f->StartupTimer.Stop();
    f->ProgramFolder = wxString(QX_BUILD_DIR) + "/";
    if (!today.empty()) SetFrameToday(*f, today);
    const wxRect area = DisplayWorkArea();
    f->SetSize(area);
    f->Move(area.x, 0);
    EXPECT_TRUE(ShowAndWait(f, true)) << "the main window never came up with the focus";
    return f;
}

Accounts* DataFolderFrameTest::StartFrame(const wxString& today) {
    Accounts* f = ShowFrame(today);
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    return f;
}

void DataFolderFrameTest::CloseFrame() {
    CloseFloatingWindows();
    // Destroying a top-level window is deferred to idle time, so events are pumped until the frame
    // reference turns null. With no frame left, the wait succeeds at once.
    if (Accounts* f = frame.get()) f->Destroy();
    EXPECT_TRUE(PumpUntil([this] { return !frame.get(); })) << "the main window was not destroyed";
}

const wxString kFirstAccountText =
    "To use this application, at least one account must be defined.\n\nPlease use the "
    "following dialog panel (also availbale at menu 'Management/Accounts (Add)')";

int PickDrive::OnInvoked(ChoixDisque* dlg) const {
    dlg->TransferDataToWindow(); // a hooked dialog is never shown
    const char* drives = std::getenv("QUENDRIX_DRIVES");
    // The list must offer one line per entry of the variable: "C=/a;D=/b" calls for 2, an unset
    // variable for 0.
    EXPECT_EQ(dlg->DriveList->GetCount(), wxStringTokenize(drives ? drives : "", ";").size());
    // The letter is matched together with the space after it; if no line fits, the dialog's own
    // selection stays.
    for (unsigned i = 0; i < dlg->DriveList->GetCount(); ++i)
        if (dlg->DriveList->GetString(i).StartsWith(m_letter + " ")) dlg->DriveList->SetSelection(i);
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dlg->GetEventHandler()->ProcessEvent(ok);
    return dlg->GetReturnCode();
}

int CalendarYear::OnInvoked(FiscalYear* dlg) const {
    dlg->TransferDataToWindow();
    // The choice is applied directly, without an OK event, so the result is wxID_OK whatever
    // ApplyChoice does.
    dlg->ApplyChoice();
    return wxID_OK;
}
