// Include this (never <wx/testing.h> directly) in GUI tests: an unexpected modal dialog fails the
// test and is cancelled instead of being shown, so nothing can hang.
#pragma once

class GTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <gtest/gtest.h>
#include <wx/wx.h>
#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook {
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    void ReportFailure(const wxString& m) override { ADD_FAILURE() << m.utf8_str().data(); }
    int Enter(wxDialog* d) override {
        int rc = wxTestingModalHook::Enter(d);
        return rc == wxID_NONE ? wxID_CANCEL : rc;
    }
};
