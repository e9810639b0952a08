#include "tests/support/gui/FileChooserTyping.h"

#include "tests/support/gui/Waits.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/uiaction.h>

namespace {

// The toolkit's own calls, found at run time: the tests are built against wx alone.
template <typename Function> Function Toolkit(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

// The text of the entry that has the focus in the chooser; false while the focus is elsewhere.
bool FocusedEntryText(wxWindow* chooser, wxString& text) {
    static const auto getFocus = Toolkit<void* (*)(void*)>("gtk_window_get_focus");
    static const auto entryType = Toolkit<unsigned long (*)()>("gtk_entry_get_type");
    static const auto isA = Toolkit<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    static const auto getText = Toolkit<const char* (*)(void*)>("gtk_entry_get_text");
    if (!getFocus || !entryType || !isA || !getText || !chooser->GetHandle()) return false;
    void* focus = getFocus(chooser->GetHandle());
    if (!focus || !isA(focus, entryType())) return false;
    text = wxString::FromUTF8(getText(focus));
    return true;
}

// Whether the chooser's accept button (its default) can be pressed. The chooser greys it while it
// has no file to give, and makes it pressable again a moment after the name field changed: an
// entry's Return presses a greyed default button as little as a click does.
bool AcceptButtonEnabled(wxWindow* chooser) {
    static const auto getDefault = Toolkit<void* (*)(void*)>("gtk_window_get_default_widget");
    static const auto isSensitive = Toolkit<int (*)(void*)>("gtk_widget_is_sensitive");
    if (!getDefault || !isSensitive || !chooser->GetHandle()) return false;
    void* button = getDefault(chooser->GetHandle());
    return button && isSensitive(button) != 0;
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
    // The field may complete the name with one of the folder's files, selected after the caret,
    // as soon as it has read the folder: a user who meant the name as entered takes it away. Return
    // goes once the field holds the name alone and the accept button can be pressed.
    const bool ready = PumpUntil([&] {
        if (!FocusedEntryText(chooser, text)) return false;
        if (text.length() > m_path.length() && text.StartsWith(m_path)) {
            keys.Char(WXK_DELETE);
            PumpUntil([&] { return FocusedEntryText(chooser, text) && text.length() <= m_path.length(); });
        }
        return text == m_path && AcceptButtonEnabled(chooser);
    });
    EXPECT_TRUE(ready) << "the location field holds '" << text.utf8_string() << "', the accept button is "
                       << (AcceptButtonEnabled(chooser) ? "enabled" : "greyed");
    keys.Char(WXK_RETURN);
    PumpUntil([chooser] { return !chooser->IsShown(); });
    if (chooser->IsShown()) {
        ADD_FAILURE() << "the file chooser did not accept the path " << m_path.utf8_string();
        chooser->Hide();
        return wxID_CANCEL;
    }
    EXPECT_TRUE(accepted);
    return accepted ? wxID_OK : wxID_CANCEL;
}
