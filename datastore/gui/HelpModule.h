// The help controller comes from a module the program loads on first use (quendrix-help.so, beside
// the program's resources): the toolkit's HTML library it needs is loaded with it, not at every
// start-up.
#pragma once

#include <memory>
#include <wx/helpbase.h>
#include <wx/string.h>

class wxWindow;

// The name of the module's function that makes a controller.
#define QX_HELP_MODULE_ENTRY "QuendrixCreateHelpController"
extern "C" wxHelpControllerBase* QuendrixCreateHelpController(wxWindow* parent);

// The module's file in `programFolder` (ending with its separator).
wxString HelpModulePath(const wxString& programFolder);

// A help controller whose frame has `parent`, from the module in `programFolder`; none when the
// module cannot be loaded or makes none, and then `why`, when given, receives the loader's words.
std::unique_ptr<wxHelpControllerBase> CreateHelpController(const wxString& programFolder, wxWindow* parent,
                                                           wxString* why = nullptr);
