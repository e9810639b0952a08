#include "tests/support/gui/LayoutCheck.h"

#include "common/gui/PaintedTexts.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>
#include <wx/tooltip.h>
#include <wx/treectrl.h>
#include <wx/vlbox.h>

namespace {

wxString TypeName(const wxWindow* window) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*window).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? wxString(demangled.get()) : wxString(typeid(*window).name());
}

// Controls the user acts on: they must be reachable and uncovered.
bool IsActedOn(const wxWindow* w) {
    return dynamic_cast<const wxButton*>(w) || dynamic_cast<const wxToggleButton*>(w) ||
           dynamic_cast<const wxTextCtrl*>(w) || dynamic_cast<const wxComboBox*>(w) ||
           dynamic_cast<const wxChoice*>(w) || dynamic_cast<const wxListBox*>(w) ||
           dynamic_cast<const wxListCtrl*>(w) || dynamic_cast<const wxCheckBox*>(w) ||
           dynamic_cast<const wxRadioButton*>(w) || dynamic_cast<const wxTreeCtrl*>(w) ||
           dynamic_cast<const wxGrid*>(w) || dynamic_cast<const wxSpinCtrl*>(w) ||
           dynamic_cast<const wxDatePickerCtrl*>(w) || dynamic_cast<const wxVListBox*>(w);
}

// Windows made of inner windows of their own: checked as a whole, never looked into.
bool IsComposite(const wxWindow* w) {
    return IsActedOn(w) || dynamic_cast<const wxGrid*>(w) || dynamic_cast<const wxDatePickerCtrl*>(w);
}

bool HasLabelToShow(const wxWindow* w) {
    if (dynamic_cast<const wxBitmapButton*>(w)) return !static_cast<const wxButton*>(w)->GetLabel().empty();
    return dynamic_cast<const wxStaticText*>(w) || dynamic_cast<const wxCheckBox*>(w) ||
           dynamic_cast<const wxRadioButton*>(w) || dynamic_cast<const wxButton*>(w);
}

// The rectangle of `w` in the client coordinates of its top-level window.
wxRect RectInTop(const wxWindow* w, const wxTopLevelWindow* top) {
    const wxPoint origin = top->ScreenToClient(w->GetScreenPosition());
    return wxRect(origin, w->GetSize());
}

// Where the control can be seen: the top level's client area, narrowed by each parent on the way
// up; a scrolled parent shows all its virtual area, since the user can scroll a control into view.
wxRect VisibleArea(const wxWindow* w, const wxTopLevelWindow* top, bool* scrolled) {
    const wxRect client(top->GetClientSize());
    wxRect area;
    bool narrowed = false;
    for (const wxWindow* p = w->GetParent(); p && p != top; p = p->GetParent()) {
        if (dynamic_cast<const wxStaticBox*>(p)) continue; // its children overlap its frame by design
        wxRect parentArea(top->ScreenToClient(p->GetScreenPosition()), p->GetClientSize());
        if (const auto* helper = dynamic_cast<const wxScrollHelper*>(p)) {
            *scrolled = true;
            const wxSize virtualSize = p->GetVirtualSize();
            const int vx = virtualSize.x, vy = virtualSize.y;
            int sx = 0, sy = 0;
            helper->CalcUnscrolledPosition(0, 0, &sx, &sy);
            parentArea = wxRect(parentArea.GetPosition() - wxPoint(sx, sy),
                                wxSize(std::max(vx, parentArea.width), std::max(vy, parentArea.height)));
            // What the panel scrolls into view is in view wherever the window's client area ends,
            // as long as the panel itself lies inside the window.
            bool outerScrolled = false;
            if (VisibleArea(p, top, &outerScrolled).Contains(RectInTop(p, top)))
                return narrowed ? area.Intersect(parentArea) : parentArea;
        }
        area = narrowed ? area.Intersect(parentArea) : parentArea;
        narrowed = true;
    }
    return narrowed ? area.Intersect(client) : client;
}

void Collect(wxWindow* w, std::vector<wxWindow*>& out) {
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        out.push_back(child);
        if (!IsComposite(child)) Collect(child, out);
    }
}

bool IsAncestor(const wxWindow* ancestor, const wxWindow* w) {
    for (const wxWindow* p = w->GetParent(); p; p = p->GetParent())
        if (p == ancestor) return true;
    return false;
}

wxString Label(const wxWindow* w) {
    if (auto* text = dynamic_cast<const wxStaticText*>(w)) return text->GetLabelText();
    return wxControl::RemoveMnemonics(w->GetLabel());
}

// The width the label's text needs, line by line, in the control's own font; for a check box, a
// radio button or a button, with the room the toolkit adds around the text.
int NeededWidth(wxWindow* w, const wxString& label) {
    int widest = 0;
    for (const wxString& line : wxSplit(label, '\n', '\0'))
        widest = std::max(widest, w->GetTextExtent(line).GetWidth());
    if (dynamic_cast<wxStaticText*>(w)) return widest;
    // The toolkit's own decoration (indicator, padding) measured from its best size for one line.
    const int decoration = w->GetBestSize().GetWidth() - w->GetTextExtent(label).GetWidth();
    if (dynamic_cast<wxButton*>(w)) return widest + std::min(std::max(decoration, 0), 8);
    return widest + std::max(decoration, 0);
}

// The header of a report-style list: the toolkit-independent list draws it in a child window of
// its own, in that window's font (the list names it; its class is not declared to users).
wxWindow* ListHeader(wxListCtrl* list) {
    for (wxWindow* child : list->GetChildren())
        if (static_cast<void*>(child) == static_cast<void*>(list->m_headerWin) && child->IsShown()) return child;
    return nullptr;
}

// Column headers of a report-style list, each at least as wide as its text and the margin the
// header leaves on either side of it (a zero-wide column is hidden on purpose).
void CheckColumnHeaders(wxListCtrl* list, std::vector<wxString>& problems) {
    if (!list->InReportView()) return;
    wxWindow* header = ListHeader(list);
    if (!header) return;
    constexpr int kHeaderMargins = 2 * 5 + 2;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
        if (!list->GetColumn(column, item) || item.GetText().empty()) continue;
        const int width = list->GetColumnWidth(column);
        if (width <= 0) continue;
        const int needed = header->GetTextExtent(item.GetText()).GetWidth() + kHeaderMargins;
        if (width < needed)
            problems.push_back(DescribeWindow(list) + wxString::Format(" column header '%s' is %d px wide for a text of %d px",
                                                                        item.GetText(), width, needed));
    }
}

} // namespace

wxString DescribeWindow(const wxWindow* window) {
    wxString label = Label(window);
    label.Replace("\n", "\\n");
    if (label.length() > 50) label = label.Left(47) + "...";
    return TypeName(window) + (label.empty() ? wxString() : " '" + label + "'") +
           (window->GetName().empty() ? wxString() : " [" + window->GetName() + "]");
}

namespace {

void CollectPainted(wxWindow* w, std::vector<wxWindow*>& out) {
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
        if (dynamic_cast<const PaintedTexts*>(child)) out.push_back(child);
        CollectPainted(child, out);
    }
}

constexpr int kLeastGap = 4;

wxString Quoted(const PaintedText& t) {
    return "'" + t.text + "'";
}

} // namespace

std::vector<wxString> PaintedTextProblems(wxWindow* top) {
    std::vector<wxString> problems;
    std::vector<wxWindow*> painted;
    if (dynamic_cast<const PaintedTexts*>(top)) painted.push_back(top);
    CollectPainted(top, painted);
    for (wxWindow* w : painted) {
        const wxRect client(w->GetClientSize());
        std::vector<PaintedText> seen;
        for (PaintedText t : dynamic_cast<const PaintedTexts*>(w)->LastPaintedTexts()) {
            t.rect.Intersect(client);
            if (t.rect.width > 0 && t.rect.height > 0) seen.push_back(t);
        }
        const wxString where = DescribeWindow(w) + ": ";
        for (size_t i = 0; i < seen.size(); ++i) {
            const PaintedText& a = seen[i];
            if (!a.cell.IsEmpty() && !a.cell.Contains(a.rect))
                problems.push_back(where + Quoted(a) + wxString::Format(" (%d,%d %dx%d) crosses its cell (%d,%d %dx%d)",
                                                                         a.rect.x, a.rect.y, a.rect.width,
                                                                         a.rect.height, a.cell.x, a.cell.y,
                                                                         a.cell.width, a.cell.height));
            for (size_t j = i + 1; j < seen.size(); ++j) {
                const PaintedText& b = seen[j];
                // Texts on the same line need a few pixels between them to be read apart ("1011"
                // is not 10 and 11); a pixel in common vertically is the antialiasing of lines.
                const wxRect overlap = wxRect(a.rect).Inflate(kLeastGap, 0).Intersect(b.rect);
                if (overlap.width <= 0 || overlap.height <= 1) continue;
                const bool labelOverFigure = (a.role == PaintedText::Label) != (b.role == PaintedText::Label);
                problems.push_back(where + Quoted(a) + (labelOverFigure ? " covers " : " runs into ") + Quoted(b) +
                                   wxString::Format(" (%dx%d)", overlap.width, overlap.height));
            }
        }
    }
    return problems;
}

std::vector<wxString> LayoutProblems(wxTopLevelWindow* top, const wxRect& workArea) {
    std::vector<wxString> problems = PaintedTextProblems(top);
    const wxRect frame = top->GetScreenRect();
    if (!workArea.Contains(frame))
        problems.push_back(wxString::Format("the window (%d,%d %dx%d) is outside the work area (%d,%d %dx%d)",
                                            frame.x, frame.y, frame.width, frame.height, workArea.x, workArea.y,
                                            workArea.width, workArea.height));
    std::vector<wxWindow*> all;
    Collect(top, all);
    std::vector<wxWindow*> actedOn;
    for (wxWindow* w : all) {
        if (!w->IsShownOnScreen()) continue;
        const bool acted = IsActedOn(w);
        const bool labelled = HasLabelToShow(w);
        if (!acted && !labelled) continue;
        const wxRect rect = RectInTop(w, top);
        bool scrolled = false;
        const wxRect visible = VisibleArea(w, top, &scrolled);
        if (rect.width <= 0 || rect.height <= 0) {
            problems.push_back(DescribeWindow(w) + wxString::Format(" has no room (%dx%d)", rect.width, rect.height));
            continue;
        }
        // A label only needs its text inside; an acted-on control needs all of itself.
        if (!visible.Contains(rect) && (acted || !Label(w).empty()))
            problems.push_back(DescribeWindow(w) +
                               wxString::Format(" (%d,%d %dx%d) is outside the visible area (%d,%d %dx%d)%s", rect.x,
                                                rect.y, rect.width, rect.height, visible.x, visible.y, visible.width,
                                                visible.height, scrolled ? " even scrolled" : ""));
        if (acted) actedOn.push_back(w);
        // An image button given less than the toolkit's padding around its image draws it cut,
        // or not at all.
        if (auto* image = dynamic_cast<wxBitmapButton*>(w); image && image->GetLabel().empty()) {
            const wxSize best = image->GetBestSize();
            if (rect.width < best.x || rect.height < best.y)
                problems.push_back(DescribeWindow(w) + wxString::Format(" is %dx%d for an image that needs %dx%d",
                                                                         rect.width, rect.height, best.x, best.y));
        }
        if (auto* list = dynamic_cast<wxListCtrl*>(w)) CheckColumnHeaders(list, problems);
        if (labelled) {
            const wxString label = Label(w);
            if (label.empty()) continue;
            const int needed = NeededWidth(w, label);
            if (rect.width + 1 < needed) {
                const bool ellipsized = w->HasFlag(wxST_ELLIPSIZE_END) || w->HasFlag(wxST_ELLIPSIZE_MIDDLE) ||
                                        w->HasFlag(wxST_ELLIPSIZE_START);
                const wxToolTip* tip = w->GetToolTip();
                if (!(dynamic_cast<wxStaticText*>(w) && ellipsized && tip && tip->GetTip() == label))
                    problems.push_back(DescribeWindow(w) +
                                       wxString::Format(" is %d px wide for a text of %d px", rect.width, needed));
            }
        }
    }
    // Covered controls: two controls one acts on may not share pixels (a control inside another,
    // as a grid's editor, is part of it).
    for (size_t i = 0; i < actedOn.size(); ++i)
        for (size_t j = i + 1; j < actedOn.size(); ++j) {
            wxWindow* a = actedOn[i];
            wxWindow* b = actedOn[j];
            if (IsAncestor(a, b) || IsAncestor(b, a)) continue;
            const wxRect overlap = a->GetScreenRect().Intersect(b->GetScreenRect());
            if (overlap.width > 1 && overlap.height > 1)
                problems.push_back(DescribeWindow(a) + " and " + DescribeWindow(b) +
                                   wxString::Format(" overlap (%dx%d)", overlap.width, overlap.height));
        }
    return problems;
}

int ListRowsWidth(wxListBox* list) {
    // Found at run time, as the other calls of the toolkit the tests make: they are built against wx.
    using AllocatedWidth = int (*)(void*);
    static const auto width =
        reinterpret_cast<AllocatedWidth>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
    return width && list->m_treeview ? width(list->m_treeview) : list->GetClientSize().x;
}

FieldTextRoom TextFieldRoom(wxTextCtrl* field) {
    struct Rectangle {
        int x, y, width, height;
    };
    using GetLayout = void* (*)(void*);
    using PixelSize = void (*)(void*, int*, int*);
    using TextArea = void (*)(void*, Rectangle*);
    static const auto layoutOf = reinterpret_cast<GetLayout>(dlsym(RTLD_DEFAULT, "gtk_entry_get_layout"));
    static const auto pixelSize = reinterpret_cast<PixelSize>(dlsym(RTLD_DEFAULT, "pango_layout_get_pixel_size"));
    static const auto textArea = reinterpret_cast<TextArea>(dlsym(RTLD_DEFAULT, "gtk_entry_get_text_area"));
    FieldTextRoom room;
    // A one-line field is the toolkit's entry itself.
    void* entry = field && field->IsSingleLine() ? field->GetHandle() : nullptr;
    if (!entry || !layoutOf || !pixelSize || !textArea) return room;
    if (void* layout = layoutOf(entry)) pixelSize(layout, &room.text, nullptr);
    Rectangle area{0, 0, -1, -1};
    textArea(entry, &area);
    room.area = area.width;
    return room;
}
