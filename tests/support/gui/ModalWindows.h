// Hooks that see the modal windows a test meets, whoever answers them.
#pragma once

#include <vector>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/string.h>

// Counts the modal windows shown while it lives, whoever answers them: a test that opens one by a
// real click waits until it came.
class ModalWindowsShown : public wxModalDialogHook {
public:
    ModalWindowsShown() { Register(); }
    ~ModalWindowsShown() override { Unregister(); }
    int count = 0;
    wxDialog* current = nullptr; // the one on the screen now

protected:
    int Enter(wxDialog* dialog) override {
        ++count;
        current = dialog;
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (current == dialog) current = nullptr;
    }
};
// Answers every message box OK as it opens, whenever that is, and keeps its text; lets every
// other modal window be shown.
class MessagesAnswered : public wxModalDialogHook {
public:
    MessagesAnswered() { Register(); }
    ~MessagesAnswered() override { Unregister(); }
    std::vector<wxString> messages;

protected:
    int Enter(wxDialog* dialog) override {
        auto* message = dynamic_cast<wxMessageDialog*>(dialog);
        if (!message) return wxID_NONE;
        messages.push_back(message->GetMessage());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};
