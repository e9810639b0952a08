#include "tests/support/gui/DataFolderFrame.h"

#include "common/Dates.h"
#include "mainframe/gui/ScreenMetrics.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/Screenshot.h"

#include <cstdlib>

void SetFrameToday(Accounts& frame, const wxString& isoDay) {
    frame.TodayIso = isoDay;
    frame.CurrentYearText = isoDay.Left(4);
    ParseIsoDate(isoDay, frame.TodayYear, frame.TodayMonth, frame.TodayDay);
    frame.TodayDate.ParseISODate(isoDay);
}

void DataFolderFrameTest::SetUp() { setenv("LC_ALL", "C", 1); }

void DataFolderFrameTest::TearDown() {
    CloseFrame();
    unsetenv("LC_ALL");
}

Accounts* DataFolderFrameTest::ShowFrame(const wxString& today) {
    auto* f = new Accounts(wxString(), wxSize(800, 500));
    frame = f;
    f->StartupTimer.Stop();
    f->ProgramFolder = wxString(QX_BUILD_DIR) + "/";
    if (!today.empty()) SetFrameToday(*f, today);
    const wxRect area = DisplayWorkArea();
    f->SetSize(area);
    f->Move(area.x, 0);
    f->Show();
    f->Raise();
    PumpEvents(100);
    return f;
}

Accounts* DataFolderFrameTest::StartFrame(const wxString& today) {
    Accounts* f = ShowFrame(today);
    wxTEST_DIALOG(f->RunStartupSequence(), ExpectNoDialog());
    return f;
}

void DataFolderFrameTest::CloseFrame() {
    CloseFloatingWindows();
    if (Accounts* f = frame.get()) f->Destroy();
    for (int i = 0; i < 100 && frame.get(); ++i)
        PumpEvents(10);
    EXPECT_EQ(frame.get(), nullptr) << "the main window was not destroyed";
}
