/*
 * Sends print jobs and page setup through a runner that can be swapped. RunPrintout wraps the
 * printer settings in dialog data, hands them to the current runner and reports an unfinished
 * print. The shared state is the installed runner; while it is empty, the toolkit's own runner
 * does the work.
 */
#include "reports/gui/PrintRunner.h"

#include <wx/cmndata.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/printdlg.h>

namespace {

class ToolkitPrintRunner : public PrintRunner {
public:
    bool Print(wxWindow* parent, wxPrintout& printout, wxPrintDialogData& data) override {
        wxPrinter printer(&data);
        return printer.Print(parent, &printout, true);
    }
    bool PageSetup(wxWindow* parent, wxPageSetupDialogData& data) override {
        wxPageSetupDialog dialog(parent, &data);
        // Cancelling leaves `data` as it was.
        if (dialog.ShowModal() != wxID_OK) return false;
        data = dialog.GetPageSetupDialogData();
        return true;
    }
};

// Made on first use, so a runner can be installed even during static initialisation.
std::unique_ptr<PrintRunner>& Installed() {
    static std::unique_ptr<PrintRunner> runner;
    return runner;
}

} // namespace

PrintRunner& CurrentPrintRunner() {
    static ToolkitPrintRunner toolkit;
    return Installed() ? *Installed() : static_cast<PrintRunner&>(toolkit);
}

// Ownership moves both ways: dropping the result destroys the previous runner, and references to
// it from CurrentPrintRunner die with it.
std::unique_ptr<PrintRunner> SetPrintRunner(std::unique_ptr<PrintRunner> runner) {
    std::unique_ptr<PrintRunner> previous = std::move(Installed());
    Installed() = std::move(runner);
    return previous;
}

bool RunPrintout(wxWindow* parent, wxPrintout& printout, const wxPrintData& printData) {
    wxPrintDialogData dialogData(printData);
    const bool printed = CurrentPrintRunner().Print(parent, printout, dialogData);
    if (!printed) wxMessageBox(_("Printing abandoned"), "Message", wxOK, parent);
    return printed;
}

wxPageSetupDialogData DefaultPageSetup() {
    wxPrintData printData;
    printData.SetPaperId(wxPAPER_A4);
    printData.SetOrientation(wxLANDSCAPE);
    printData.SetPrintMode(wxPRINT_MODE_PRINTER);
    printData.SetNoCopies(1);
    wxPageSetupDialogData setup(printData);
    setup.SetMarginTopLeft(wxPoint(20, 20));
    setup.SetMarginBottomRight(wxPoint(20, 20));
    return setup;
}
