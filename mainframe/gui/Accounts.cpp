#include "mainframe/gui/Accounts.h"

#include <wx/intl.h>

Accounts::Accounts() : wxFrame(nullptr, 10004, wxString(), wxDefaultPosition, wxSize(800, 500), wxDEFAULT_FRAME_STYLE) {}
