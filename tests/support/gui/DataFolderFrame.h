// The main window started as the application starts it, on a data folder of redirected drives: for
// the tests of the opening of the data and of the main window's commands on a whole base. Each case
// makes its base in the drives, then shows (or starts) the frame; the tear-down closes what the
// frame opened and asserts that the frame went.
#pragma once

#include "datastore/gui/ChoixDisque.h"
#include "datastore/gui/FiscalYear.h"
#include "mainframe/gui/Accounts.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/gui/WxTesting.h"

#include <optional>
#include <string>
#include <wx/weakref.h>

// Gives the frame `isoDay` as today, as the program reads it from the clock when it starts.
void SetFrameToday(Accounts& frame, const wxString& isoDay);

// Clicks the frame's Accounts button and cancels the account picker it shows for real: the picker's
// title, or nothing when no picker was shown.
std::optional<wxString> AccountPickerTitle(Accounts& frame);

class DataFolderFrameTest : public ::testing::Test {
protected:
    explicit DataFolderFrameTest(const wxString& driveLetters = "CDEZ") : drives(driveLetters) {}

    // LC_ALL=C: the tests read numbers and dates as the C locale writes them.
    void SetUp() override;
    void TearDown() override;

    // The frame as the application makes it, its start-up timer held back so that the case runs the
    // start-up sequence itself, shown over the work area on `today` (ISO; empty keeps the clock's).
    Accounts* ShowFrame(const wxString& today = "2024-06-15");
    // ShowFrame, then the start-up sequence of a base that opens without a question: any window the
    // start shows fails the case by its kind instead of waiting for a user.
    Accounts* StartFrame(const wxString& today = "2024-06-15");
    // Closes the report and detail windows, destroys the frame and waits until it is gone.
    void CloseFrame();

    TempDataFolder drives;
    wxWeakRef<Accounts> frame;

private:
    std::string m_savedCache;
    bool m_hadCache = false;
};

// What the start asks before the first account, when the data folder does not exist yet.
extern const wxString kFirstAccountText;

// The drive chooser, answered with a letter. It must list the test's drives and no other.
class PickDrive : public wxExpectModalBase<ChoixDisque, PickDrive> {
public:
    explicit PickDrive(const wxString& letter) : m_letter(letter) {}

protected:
    int OnInvoked(ChoixDisque* dlg) const override;
    wxString m_letter;
};

// The fiscal-year question, answered with January.
class CalendarYear : public wxExpectModalBase<FiscalYear, CalendarYear> {
protected:
    int OnInvoked(FiscalYear* dlg) const override;
};
