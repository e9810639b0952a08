#include "tests/support/gui/KeyboardCheck.h"

#include "tests/support/gui/LayoutCheck.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/translation.h>
#include <wx/treectrl.h>

namespace {

bool IsKeyboardControl(const wxWindow* w) {
    return dynamic_cast<const wxButton*>(w) || dynamic_cast<const wxTextCtrl*>(w) ||
           dynamic_cast<const wxComboBox*>(w) || dynamic_cast<const wxChoice*>(w) ||
           dynamic_cast<const wxListBox*>(w) || dynamic_cast<const wxListCtrl*>(w) ||
           dynamic_cast<const wxCheckBox*>(w) || dynamic_cast<const wxRadioButton*>(w) ||
           dynamic_cast<const wxTreeCtrl*>(w) || dynamic_cast<const wxGrid*>(w) ||
           dynamic_cast<const wxSpinCtrl*>(w);
}

// The controls in the order Tab visits them: each parent's children in their order, panels and
// boxes entered where they stand.
void CollectInTabOrder(wxWindow* parent, std::vector<wxWindow*>& out) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
        if (IsKeyboardControl(child)) {
            if (child->IsEnabled()) out.push_back(child);
            continue;
        }
        CollectInTabOrder(child, out);
    }
}

// Tab goes back in reading order when the next control lies wholly above the previous one and
// starts to its left, or sits on the same row wholly to its left.
bool GoesBack(const wxRect& previous, const wxRect& next) {
    const int tolerance = 2;
    if (next.GetBottom() <= previous.GetTop() + tolerance)
        return next.GetLeft() < previous.GetLeft() - tolerance;
    const int shared =
        std::min(previous.GetBottom(), next.GetBottom()) - std::max(previous.GetTop(), next.GetTop());
    const bool sameRow = shared * 2 >= std::min(previous.height, next.height);
    return sameRow && next.GetRight() <= previous.GetLeft() + tolerance;
}

// The toolkit's Tab enters a box, but never a box inside another box: a control placed there is
// out of reach from the keyboard.
bool InsideNestedBox(const wxWindow* w) {
    int boxes = 0;
    for (const wxWindow* p = w->GetParent(); p && !p->IsTopLevel(); p = p->GetParent())
        if (dynamic_cast<const wxStaticBox*>(p)) ++boxes;
    return boxes >= 2;
}

wxButton* ShownButton(wxWindow* top, int id) {
    auto* button = dynamic_cast<wxButton*>(top->FindWindow(id));
    return button && button->IsShownOnScreen() ? button : nullptr;
}

// The button Escape clicks, as the toolkit's dialog chooses it.
wxButton* EscapeButton(wxDialog* dialog) {
    const int id = dialog->GetEscapeId();
    if (id == wxID_NONE) return nullptr;
    if (id != wxID_ANY) return ShownButton(dialog, id);
    if (wxButton* cancel = ShownButton(dialog, wxID_CANCEL)) return cancel;
    return ShownButton(dialog, dialog->GetAffirmativeId());
}

bool LooksLikeCancel(const wxButton* button) {
    const wxString text = wxControl::RemoveMnemonics(button->GetLabel());
    for (const char* word : {"Cancel", "Abandon", "Quit", "Close"})
        if (text == word || text == wxGetTranslation(word)) return true;
    return false;
}

// The buttons that answer the dialog. A picture-only button (a report's Print) is a tool of the
// window, not an answer Return could press.
void CollectButtons(wxWindow* parent, std::vector<wxButton*>& out) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
        if (auto* button = dynamic_cast<wxButton*>(child)) {
            if (!dynamic_cast<wxBitmapButton*>(button) || !button->GetLabel().empty()) out.push_back(button);
        }
        else
            CollectButtons(child, out);
    }
}

} // namespace

std::vector<wxString> KeyboardProblems(wxTopLevelWindow* window) {
    std::vector<wxString> problems;
    std::vector<wxWindow*> controls;
    CollectInTabOrder(window, controls);
    for (wxWindow* w : controls)
        if (!w->CanAcceptFocusFromKeyboard() || InsideNestedBox(w))
            problems.push_back(DescribeWindow(w) + " cannot be reached with Tab");
    for (size_t i = 1; i < controls.size(); ++i)
        if (GoesBack(controls[i - 1]->GetScreenRect(), controls[i]->GetScreenRect()))
            problems.push_back("Tab goes back from " + DescribeWindow(controls[i - 1]) + " to " +
                               DescribeWindow(controls[i]));

    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (!dialog) return problems;
    std::vector<wxButton*> buttons;
    CollectButtons(dialog, buttons);
    if (buttons.empty()) return problems;
    auto* defaultButton = dynamic_cast<wxButton*>(dialog->GetDefaultItem());
    if (!defaultButton || !defaultButton->IsShownOnScreen()) problems.push_back("Return presses no button");
    // A dialog with a Cancel (Abandon, Quit, Close) button: Escape clicks it.
    wxButton* escape = EscapeButton(dialog);
    if (escape && LooksLikeCancel(escape)) return problems;
    for (wxButton* button : buttons)
        if (LooksLikeCancel(button))
            problems.push_back("Escape clicks " + (escape ? DescribeWindow(escape) : wxString("nothing")) +
                               " rather than " + DescribeWindow(button));
    return problems;
}
