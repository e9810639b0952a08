// A full path entered into the toolkit's own file chooser, as a user does it, for wxTEST_DIALOG: the
// chooser is really shown, Ctrl+L opens its location field, the path is pasted and Enter accepts
// it. The chooser's folder stays the one it opened in, as it does for a user who enters a path.
//   wxTEST_DIALOG(Browse(), TypePathIntoChooser("/elsewhere/bank.qif"));
#pragma once

#include "tests/support/gui/WxTesting.h"

#include <wx/filedlg.h>

class TypePathIntoChooser : public wxExpectModalBase<wxFileDialog, TypePathIntoChooser> {
public:
    explicit TypePathIntoChooser(const wxString& path) : m_path(path) {}

protected:
    int OnInvoked(wxFileDialog* chooser) const override;
    wxString GetDefaultDescription() const override { return "file chooser for \"" + m_path + "\""; }

private:
    wxString m_path;
};
