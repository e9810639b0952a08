#include "tests/support/gui/FileChooserTyping.h"

#include "tests/support/gui/Screenshot.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/uiaction.h>

namespace {

// The text of the entry that has the focus in the chooser; false while the focus is elsewhere.
// Through the toolkit's own calls, found at run time: the tests are built against wx alone.
bool FocusedEntryText(wxWindow* chooser, wxString& text) {
    using GetFocus = void* (*)(void*);
    using GetType = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using GetText = const char* (*)(void*);
    static const auto getFocus = reinterpret_cast<GetFocus>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    static const auto entryType = reinterpret_cast<GetType>(dlsym(RTLD_DEFAULT, "gtk_entry_get_type"));
    static const auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static const auto getText = reinterpret_cast<GetText>(dlsym(RTLD_DEFAULT, "gtk_entry_get_text"));
    if (!getFocus || !entryType || !isA || !getText || !chooser->GetHandle()) return false;
    void* focus = getFocus(chooser->GetHandle());
    if (!focus || !isA(focus, entryType())) return false;
    text = wxString::FromUTF8(getText(focus));
    return true;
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
    // The keys go to the chooser once it is the active window (there is no window manager to make
    // it so when it appears).
    EXPECT_TRUE(ShowAndWait(chooser, true)) << "the file chooser never got the keyboard focus";
    wxUIActionSimulator keys;
    // The path goes in whole: typed key by key, the location field would complete it as it goes.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(m_path));
        wxTheClipboard->Close();
    }
    wxString text;
    keys.Char('l', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return FocusedEntryText(chooser, text); })) << "Ctrl+L opened no location field";
    keys.Char('a', wxMOD_CONTROL);
    keys.Char('v', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return FocusedEntryText(chooser, text) && text.StartsWith(m_path); }))
        << "the location field holds '" << text.utf8_string() << "'";
    // The field may complete the name with one of the folder's files, selected after the caret:
    // a user who meant the name as entered takes it away.
    keys.Char(WXK_DELETE);
    EXPECT_TRUE(PumpUntil([&] { return FocusedEntryText(chooser, text) && text == m_path; }))
        << "the location field holds '" << text.utf8_string() << "'";
    // The chooser checks the typed folder in the background; Return is taken once that is done.
    PumpPending();
    keys.Char(WXK_RETURN);
    PumpUntil([chooser] { return !chooser->IsShown(); });
    if (chooser->IsShown()) {
        const bool inField = FocusedEntryText(chooser, text);
        ADD_FAILURE() << "the file chooser did not accept the path " << m_path.utf8_string() << " (the focus is "
                      << (inField ? "in the field, which holds '" + text.utf8_string() + "'" : std::string("elsewhere"))
                      << ")";
        chooser->Hide();
        return wxID_CANCEL;
    }
    EXPECT_TRUE(accepted);
    return accepted ? wxID_OK : wxID_CANCEL;
}
