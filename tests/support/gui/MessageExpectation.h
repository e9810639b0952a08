// Expects a message box (wxMessageBox or wxMessageDialog) and checks its text and title before
// answering it, e.g. wxTEST_DIALOG(f(), ExpectMessage(wxYES, "Delete?", "")).
#pragma once

#include "tests/support/gui/WxTesting.h"

class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    // answer: wxOK, wxYES, wxNO or wxCANCEL. An empty expected text is not checked; the title is
    // checked only when given.
    explicit ExpectMessage(int answer, const wxString& text = wxString())
        : m_answer(ToId(answer)), m_text(text) {}
    ExpectMessage(int answer, const wxString& text, const wxString& title)
        : m_answer(ToId(answer)), m_text(text), m_title(title), m_checkTitle(true) {}
    // Receives the message's text, for checks on a part of it.
    ExpectMessage Capture(wxString* into) const {
        ExpectMessage e(*this);
        e.m_capture = into;
        return e;
    }

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        if (!m_text.empty()) {
            EXPECT_EQ(dlg->GetMessage().utf8_string(), m_text.utf8_string());
        }
        if (m_checkTitle) {
            EXPECT_EQ(dlg->GetTitle().utf8_string(), m_title.utf8_string());
        }
        if (m_capture) *m_capture = dlg->GetMessage();
        return m_answer;
    }
    wxString GetDefaultDescription() const override { return "message box \"" + m_text.Left(60) + "\""; }

private:
    static int ToId(int answer) {
        switch (answer) {
        case wxYES: return wxID_YES;
        case wxNO: return wxID_NO;
        case wxCANCEL: return wxID_CANCEL;
        case wxOK: return wxID_OK;
        default: return answer;
        }
    }
    int m_answer;
    wxString m_text;
    wxString m_title;
    bool m_checkTitle = false;
    wxString* m_capture = nullptr;
};
