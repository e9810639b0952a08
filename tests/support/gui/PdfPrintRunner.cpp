/*
 * Draws a printout into a PDF with cairo, and reads such a file back through command-line tools.
 * ScopedPdfPrinting installs a runner that points at its own state: a test sets the path, page
 * range and answers there, and finds the counts and settings of the calls there afterwards. The
 * runner it replaced comes back when it is destroyed.
 */
#include "tests/support/gui/PdfPrintRunner.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cstdio>
#include <wx/cmndata.h>
#include <wx/dcgraph.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/print.h>
#include <wx/utils.h>

namespace {

// A graphics context made from a cairo_t reports 0 x 0; the printout's page mapping needs the
// page size.
struct GcSize : wxGraphicsContext {
    // Naming the protected members through the derived struct gives pointers to members of
    // wxGraphicsContext itself, so they work on a context that is no GcSize.
    static void Set(wxGraphicsContext* gc, double w, double h) {
        gc->*(&GcSize::m_width) = w;
        gc->*(&GcSize::m_height) = h;
    }
};

// The exit status is dropped: a command that fails shows only as empty or short output.
std::string Run(const wxString& command) {
    std::string out;
    FILE* pipe = popen(command.utf8_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

wxString Quoted(const wxString& path) {
    return "'" + path + "'";
}

} // namespace

bool PdfPrintRunner::Print(wxWindow*, wxPrintout& printout, wxPrintDialogData& data) {
    // Recorded before the cancel check, so a cancelled print is counted too.
    ++state->printCalls;
    state->orientation = data.GetPrintData().GetOrientation();
    state->paper = data.GetPrintData().GetPaperId();
    if (state->cancelPrint) return false;
    // A4 in points; the print data's orientation turns it.
    double w = 595.276, h = 841.89;
    int wmm = 210, hmm = 297;
    if (data.GetPrintData().GetOrientation() == wxLANDSCAPE) {
        std::swap(w, h);
        std::swap(wmm, hmm);
    }
    cairo_surface_t* surface = cairo_pdf_surface_create(state->path.utf8_str(), w, h);
    cairo_t* cr = cairo_create(surface);
    // At 72 pixels per inch one pixel is one point; portrait A4 becomes 595 x 841.
    const int pw = static_cast<int>(w), ph = static_cast<int>(h);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(72, 72);
    printout.SetPageSizePixels(pw, ph);
    printout.SetPageSizeMM(wmm, hmm);
    printout.SetPaperRectPixels(wxRect(0, 0, pw, ph));
    auto context = [&]() {
        // Each wxGCDC owns and deletes its context, so every one needs a new context on the shared
        // cr.
        wxGraphicsContext* gc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
        GcSize::Set(gc, w, h);
        return gc;
    };
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    {
        wxGCDC dc(context());
        printout.SetDC(&dc);
        // Preparing comes before GetPageInfo because a printout may count its pages there,
        // measuring on this DC.
        printout.OnPreparePrinting();
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        printout.OnBeginPrinting();
        printout.SetDC(nullptr);
    }
    // Zero keeps the printout's own bound: with pages 1 to 5, fromPage 2 and toPage 0 print 2 to
    // 5.
    if (state->fromPage) from = state->fromPage;
    if (state->toPage) to = state->toPage;
    for (int page = from; page <= to && printout.HasPage(page); ++page) {
        // Keeps one page's scale and origin from carrying over to the next; the DC is gone before
        // the restore.
        cairo_save(cr);
        {
            wxGCDC dc(context());
            printout.SetDC(&dc);
            printout.OnPrintPage(page);
            printout.SetDC(nullptr);
        }
        cairo_restore(cr);
        cairo_show_page(cr);
        ++state->pagesPrinted;
    }
    printout.OnEndPrinting();
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF, so the file can be read once Print returns.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return true;
}

bool PdfPrintRunner::PageSetup(wxWindow*, wxPageSetupDialogData& data) {
    ++state->pageSetupCalls;
    if (!state->acceptPageSetup) return false;
    if (state->changePageSetup) state->changePageSetup(data);
    return true;
}

ScopedPdfPrinting::ScopedPdfPrinting(const wxString& path) {
    state.path = path;
    auto runner = std::make_unique<PdfPrintRunner>();
    runner->state = &state;
    m_previous = SetPrintRunner(std::move(runner));
}

ScopedPdfPrinting::~ScopedPdfPrinting() {
    SetPrintRunner(std::move(m_previous));
}

int PdfPageCount(const wxString& path) {
    const std::string info = Run("pdfinfo " + Quoted(path) + " 2>/dev/null");
    const size_t at = info.find("Pages:");
    // Skips the six characters of "Pages:"; atoi passes over the blanks after it.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

std::string PdfText(const wxString& path, int firstPage, int lastPage) {
    wxString command = "pdftotext -layout";
    if (firstPage) command += wxString::Format(" -f %d", firstPage);
    if (lastPage) command += wxString::Format(" -l %d", lastPage);
    return Run(command + " " + Quoted(path) + " - 2>/dev/null");
}

void SavePdfPicturesIfAsked(const wxString& path, const wxString& name) {
    wxString dir;
    if (!wxGetEnv("QX_SCREENSHOT_DIR", &dir) || dir.empty()) return;
    Run("pdftoppm -r 60 -png " + Quoted(path) + " " + Quoted(dir + "/" + name));
}
