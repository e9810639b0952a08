#include "tests/support/gui/FileChooserTyping.h"

#include "tests/support/gui/Screenshot.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace {

// The toolkit's chooser shows no state the test can wait on (its folder loaded, its location field
// checked in the background): its steps keep the pauses a user leaves between keys.
void PumpEvents(int milliseconds) {
    wxStopWatch sw;
    while (sw.Time() < milliseconds) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

} // namespace

int TypePathIntoChooser::OnInvoked(wxFileDialog* chooser) const {
    // Shown without a modal loop of its own (the test's hook stands in for it): the chooser's
    // accept button reaches the dialog as an OK button event.
    bool accepted = false;
    chooser->Bind(
        wxEVT_BUTTON,
        [&accepted](wxCommandEvent& event) {
            accepted = true;
            event.Skip();
        },
        wxID_OK);
    chooser->Show();
    PumpEvents(800); // mapped, and its folder loaded
    // The keys go to the chooser once it is the active window (there is no window manager to make
    // it so when it appears).
    chooser->Raise();
    PumpEvents(200);
    wxUIActionSimulator keys;
    // The path goes in whole: typed key by key, the location field would complete it as it goes.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(m_path));
        wxTheClipboard->Close();
    }
    keys.Char('l', wxMOD_CONTROL);
    PumpEvents(300);
    keys.Char('a', wxMOD_CONTROL);
    PumpEvents(100);
    keys.Char('v', wxMOD_CONTROL);
    PumpEvents(400);
    // The field may complete the name with one of the folder's files, selected after the caret:
    // a user who meant the name as entered takes it away.
    keys.Char(WXK_DELETE);
    PumpEvents(200);
    keys.Char(WXK_RETURN);
    wxStopWatch watch;
    while (chooser->IsShown() && watch.Time() < 5000)
        PumpEvents(20);
    if (chooser->IsShown()) {
        ADD_FAILURE() << "the file chooser did not accept the path " << m_path.utf8_string();
        chooser->Hide();
        return wxID_CANCEL;
    }
    EXPECT_TRUE(accepted);
    return accepted ? wxID_OK : wxID_CANCEL;
}
