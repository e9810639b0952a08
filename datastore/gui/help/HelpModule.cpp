// The help window, in a module of its own that the program loads when Help is first asked for: the
// toolkit's HTML library it needs is then loaded with it, not at every start. The module uses the
// toolkit alone, none of the program's code.
#include "datastore/gui/HelpModule.h"

#include <algorithm>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/notebook.h>

namespace {

// The help window lays out only its shown tab before it first appears: the index and search tabs
// keep their 20-pixel creation size, too small for their lists' scroll bars, and GTK complains as
// it places them. Every tab gets the shown one's size and is laid out before the window appears.
class HelpFrame : public wxHtmlHelpFrame {
public:
    using wxHtmlHelpFrame::wxHtmlHelpFrame;
    bool Show(bool show = true) override {
        if (show) {
            Layout();
            LayOutTabs(this);
        }
        return wxHtmlHelpFrame::Show(show);
    }

private:
    static void LayOutTabs(wxWindow* window) {
        if (auto* tabs = wxDynamicCast(window, wxNotebook)) {
            if (tabs->GetPageCount() == 0) return;
            tabs->Layout();
            const wxSize size = tabs->GetPage(size_t(std::max(tabs->GetSelection(), 0)))->GetSize();
            for (size_t i = 0; i < tabs->GetPageCount(); ++i) {
                tabs->GetPage(i)->SetSize(size);
                tabs->GetPage(i)->Layout();
            }
            return;
        }
        for (wxWindow* child : window->GetChildren())
            LayOutTabs(child);
    }
};

class HelpController : public wxHtmlHelpController {
public:
    using wxHtmlHelpController::wxHtmlHelpController;

protected:
    // As the toolkit's own, with the frame above.
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override {
        auto* frame = new HelpFrame(data);
        frame->SetController(this);
        frame->SetTitleFormat(m_titleFormat);
        frame->Create(GetParentWindow(), wxID_ANY, wxEmptyString, m_FrameStyle, m_Config, m_ConfigRoot);
        frame->SetShouldPreventAppExit(m_shouldPreventAppExit);
        m_helpFrame = frame;
        return frame;
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) wxHelpControllerBase* QuendrixCreateHelpController(wxWindow* parent) {
    return new HelpController(wxHF_DEFAULT_STYLE, parent);
}
