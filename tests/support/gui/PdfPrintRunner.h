// A print runner for tests: prints a printout page by page into a PDF file through Cairo, as the
// print dialog would send it to a printer, and scripts the page setup. Installed for the life of
// the object.
#pragma once

#include "reports/gui/PrintRunner.h"

#include <functional>
#include <string>
#include <wx/cmndata.h>
#include <wx/string.h>

class PdfPrintRunner : public PrintRunner {
public:
    struct State {
        wxString path;            // the PDF written
        int fromPage = 0;         // 0: from the first page
        int toPage = 0;           // 0: to the last page
        bool cancelPrint = false; // the user cancels the print dialog
        bool acceptPageSetup = true;
        std::function<void(wxPageSetupDialogData&)> changePageSetup; // the user's changes
        int printCalls = 0;
        int pageSetupCalls = 0;
        int pagesPrinted = 0;
        wxPrintOrientation orientation = wxPORTRAIT; // of the last print
        wxPaperSize paper = wxPAPER_NONE;            // of the last print
    };

    bool Print(wxWindow* parent, wxPrintout& printout, wxPrintDialogData& data) override;
    bool PageSetup(wxWindow* parent, wxPageSetupDialogData& data) override;

    State* state = nullptr;
};

// Installs a PdfPrintRunner writing to `path` while it lives; the previous runner comes back after.
class ScopedPdfPrinting {
public:
    explicit ScopedPdfPrinting(const wxString& path);
    ~ScopedPdfPrinting();
    PdfPrintRunner::State state;

private:
    std::unique_ptr<PrintRunner> m_previous;
};

// What poppler reads of a PDF: the page count and the text of the pages laid out.
int PdfPageCount(const wxString& path);
std::string PdfText(const wxString& path, int firstPage = 0, int lastPage = 0);
// Pictures of the pages for a person to look at, when QX_SCREENSHOT_DIR is set.
void SavePdfPicturesIfAsked(const wxString& path, const wxString& name);
