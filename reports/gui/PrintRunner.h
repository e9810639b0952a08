// How a printout reaches the printer and how the page setup is asked. The program uses the
// toolkit's print and page setup dialogs; tests put a runner in their place that prints to a
// PDF file, since the toolkit's print run never returns without a printer.
#pragma once

#include <memory>
#include <wx/cmndata.h>

class wxPrintDialogData;
class wxPrintout;
class wxWindow;

class PrintRunner {
public:
    virtual ~PrintRunner() = default;
    // Prints with the print dialog shown; false when the user cancelled or printing failed.
    virtual bool Print(wxWindow* parent, wxPrintout& printout, wxPrintDialogData& data) = 0;
    // Shows the page setup; true, with `data` updated, when the user accepted it.
    virtual bool PageSetup(wxWindow* parent, wxPageSetupDialogData& data) = 0;
};

PrintRunner& CurrentPrintRunner();
// Puts a runner in place of the toolkit's (null brings the toolkit's back); returns the previous.
std::unique_ptr<PrintRunner> SetPrintRunner(std::unique_ptr<PrintRunner> runner);

// Prints through the current runner; when printing did not complete, says "Printing abandoned".
bool RunPrintout(wxWindow* parent, wxPrintout& printout, const wxPrintData& printData);

// The settings every print command starts from: A4 landscape, one copy, 20 mm margins.
wxPageSetupDialogData DefaultPageSetup();
