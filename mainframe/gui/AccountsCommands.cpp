// Handlers of the main window's commands. Each subsystem brings the work of its own commands;
// until it does, its handler does nothing rather than pretend.
#include "mainframe/gui/Accounts.h"

#include <wx/accel.h>
#include <wx/helpbase.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>

void Accounts::IgnoreEvent(wxCommandEvent&) {}

void Accounts::SkipEvent(wxCommandEvent& event) { event.Skip(); }

void Accounts::OnHelp(wxCommandEvent&) {
    // Tried again at each request while it fails: the user may have put back what was missing.
    if (!HelpBookLoaded()) {
        const wxString problem = SetUpHelp();
        if (!HelpBookLoaded()) {
            wxMessageBox(problem, "Message", wxOK, this);
            return;
        }
    }
    HelpController->DisplayContents();
    // Closed from the keyboard like any window: Escape or Ctrl+W.
    if (wxFrame* frame = HelpController->GetFrameParameters()) {
        wxAcceleratorEntry keys[2];
        keys[0].Set(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE);
        keys[1].Set(wxACCEL_CTRL, 'W', wxID_CLOSE);
        frame->SetAcceleratorTable(wxAcceleratorTable(2, keys));
        frame->Bind(wxEVT_MENU, [frame](wxCommandEvent&) { frame->Close(); }, wxID_CLOSE);
    }
}

// Timers of the companion-program watch and of the new-version check; their work comes with them.

// Start-up and data store: the new year commands.

// The Management commands are next to their dialogs (accounts/gui/AccountsAccountList.cpp,
// reference/gui/AccountsReference.cpp, reference/gui/AccountsCategories.cpp,
// entry/gui/AccountsPrototypes.cpp).

// Shares, reports, budget and the association's books.
// (The portfolio and the global valuation: shares/gui/AccountsValuation.cpp; the reports by category
// and by third party: reports/gui/.)

// The statement's views and row actions are in statement/gui/ (AccountsBankStatementViews.cpp,
// AccountsRowActions.cpp).
