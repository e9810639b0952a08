// A dialog built plainly: the least any wx program does to show the same window. Each control a
// dialog shows is described by its kind, its place and size in the dialog and its label, and the
// items its lists and tree hold; from that, a bare dialog of the same size gets a plain control of
// the same kind at each place (no sizers, the font set once on the dialog before they exist), with
// the same items. Any kind not listed becomes a plain window. The description is text, so that a
// floor in a process of its own, linking only the toolkit, can build what the program showed.
// Only the toolkit is used here.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/treectrl.h>

namespace plain {

enum class Kind { Label, Field, Button, Check, Radio, Box, Choice, Combo, List, Names, Calendar, Tree, Other, Picture };

struct Control {
    Kind kind = Kind::Other;
    wxRect rect; // in the dialog's client area
    wxString label;
    // A list's rows (for the list of names, the rows before every name); a tree's items, each child
    // after its parent and marked by a leading tab.
    std::vector<wxString> items;
};

// The shown controls of `dialog`, panels looked into; `names` is the list that ends with every name
// (the floor reads those itself, and keeps the rows before them).
inline void Describe(wxWindow* dialog, wxWindow* parent, const wxWindow* names, std::vector<Control>& out) {
    for (wxWindow* child : parent->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel()) continue;
        if (!wxDynamicCast(child, wxControl)) {
            Describe(dialog, child, names, out);
            continue;
        }
        Control c;
        c.rect = wxRect(dialog->ScreenToClient(child->GetScreenPosition()), child->GetSize());
        c.label = child->GetLabel();
        if (wxDynamicCast(child, wxStaticBox)) c.kind = Kind::Box;
        else if (wxDynamicCast(child, wxStaticText)) c.kind = Kind::Label;
        else if (wxDynamicCast(child, wxComboBox)) c.kind = Kind::Combo;
        else if (auto* field = wxDynamicCast(child, wxTextCtrl)) {
            c.kind = Kind::Field;
            c.label = field->GetValue();
        } else if (wxDynamicCast(child, wxCheckBox)) c.kind = Kind::Check;
        else if (wxDynamicCast(child, wxRadioButton)) c.kind = Kind::Radio;
        else if (auto* picture = wxDynamicCast(child, wxBitmapButton)) {
            // Its label is the size of its picture, which the floor's takes blank.
            c.kind = Kind::Picture;
            const wxBitmap bitmap = picture->GetBitmap();
            c.label = wxString::Format("%d %d", bitmap.IsOk() ? bitmap.GetWidth() : 16,
                                       bitmap.IsOk() ? bitmap.GetHeight() : 16);
        } else if (wxDynamicCast(child, wxButton)) c.kind = Kind::Button;
        else if (wxDynamicCast(child, wxChoice)) c.kind = Kind::Choice;
        else if (wxDynamicCast(child, wxGenericCalendarCtrl) || wxDynamicCast(child, wxCalendarCtrl)) {
            // Its label is its style: how it shows and changes months.
            c.kind = Kind::Calendar;
            c.label = wxString::Format("%ld", child->GetWindowStyleFlag());
        }
        else if (auto* list = wxDynamicCast(child, wxListBox)) {
            c.kind = child == names ? Kind::Names : Kind::List;
            for (unsigned row = 0; row < list->GetCount(); ++row)
                c.items.push_back(list->GetString(row));
        } else if (auto* tree = wxDynamicCast(child, wxTreeCtrl)) {
            c.kind = Kind::Tree;
            const wxTreeItemId root = tree->GetRootItem();
            wxTreeItemIdValue cookie;
            for (wxTreeItemId item = root.IsOk() ? tree->GetFirstChild(root, cookie) : wxTreeItemId(); item.IsOk();
                 item = tree->GetNextChild(root, cookie)) {
                c.items.push_back(tree->GetItemText(item));
                wxTreeItemIdValue inner;
                for (wxTreeItemId sub = tree->GetFirstChild(item, inner); sub.IsOk(); sub = tree->GetNextChild(item, inner))
                    c.items.push_back("\t" + tree->GetItemText(sub));
            }
        }
        out.push_back(c);
        // A box's controls may be its children: they are the dialog's, at their places in it.
        if (c.kind == Kind::Box) Describe(dialog, child, names, out);
    }
}

// The description as text: a line per control ("kind x y w h" then a tab and the label), then a line
// per item (a tab first); tabs and line ends inside texts escaped.
inline wxString ToText(const std::vector<Control>& controls) {
    const auto escaped = [](wxString text) {
        text.Replace("\\", "\\\\");
        text.Replace("\n", "\\n");
        text.Replace("\t", "\\t");
        return text;
    };
    wxString text;
    for (const Control& c : controls) {
        text << static_cast<int>(c.kind) << ' ' << c.rect.x << ' ' << c.rect.y << ' ' << c.rect.width << ' '
             << c.rect.height << '\t' << escaped(c.label) << '\n';
        for (const wxString& item : c.items)
            text << '\t' << (item.StartsWith("\t") ? "\t" + escaped(item.Mid(1)) : escaped(item)) << '\n';
    }
    return text;
}

inline std::vector<Control> FromText(const wxString& text) {
    const auto unescaped = [](const wxString& escaped) {
        wxString out;
        for (size_t i = 0; i < escaped.size(); ++i) {
            if (escaped[i] != '\\' || i + 1 == escaped.size()) {
                out << escaped[i];
                continue;
            }
            const wxUniChar next = escaped[++i];
            out << (next == 'n' ? wxUniChar('\n') : next == 't' ? wxUniChar('\t') : next);
        }
        return out;
    };
    std::vector<Control> controls;
    wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY);
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        if (line.empty()) continue;
        if (line[0] == '\t') {
            if (controls.empty()) continue;
            const wxString item = line.Mid(1);
            controls.back().items.push_back(item.StartsWith("\t") ? "\t" + unescaped(item.Mid(1)) : unescaped(item));
            continue;
        }
        Control c;
        long kind = 0, x = 0, y = 0, w = 0, h = 0;
        wxStringTokenizer numbers(line.BeforeFirst('\t'), " ");
        if (!numbers.GetNextToken().ToLong(&kind) || !numbers.GetNextToken().ToLong(&x) ||
            !numbers.GetNextToken().ToLong(&y) || !numbers.GetNextToken().ToLong(&w) ||
            !numbers.GetNextToken().ToLong(&h))
            continue;
        c.kind = static_cast<Kind>(kind);
        c.rect = wxRect(int(x), int(y), int(w), int(h));
        c.label = unescaped(line.AfterFirst('\t'));
        controls.push_back(c);
    }
    return controls;
}

// Builds the controls in `dialog` (its font already set); the list of names gets the rows it held
// before every name, then `names`.
inline void Build(wxDialog& dialog, const std::vector<Control>& controls, const std::vector<wxString>& names) {
    for (const Control& c : controls) {
        const wxPoint at = c.rect.GetPosition();
        const wxSize size = c.rect.GetSize();
        switch (c.kind) {
        case Kind::Label: new wxStaticText(&dialog, wxID_ANY, c.label, at, size); break;
        case Kind::Field: new wxTextCtrl(&dialog, wxID_ANY, c.label, at, size); break;
        case Kind::Button: new wxButton(&dialog, wxID_ANY, c.label, at, size); break;
        case Kind::Check: new wxCheckBox(&dialog, wxID_ANY, c.label, at, size); break;
        case Kind::Radio: new wxRadioButton(&dialog, wxID_ANY, c.label, at, size); break;
        case Kind::Box: new wxStaticBox(&dialog, wxID_ANY, c.label, at, size); break;
        case Kind::Choice: new wxChoice(&dialog, wxID_ANY, at, size); break;
        case Kind::Combo: new wxComboBox(&dialog, wxID_ANY, c.label, at, size); break;
        case Kind::Calendar: {
            long style = 0;
            c.label.ToLong(&style);
            new wxGenericCalendarCtrl(&dialog, wxID_ANY, wxDefaultDateTime, at, size, style);
            break;
        }
        case Kind::Picture: {
            long w = 16, h = 16;
            c.label.BeforeFirst(' ').ToLong(&w);
            c.label.AfterFirst(' ').ToLong(&h);
            new wxBitmapButton(&dialog, wxID_ANY, wxBitmap(int(w), int(h)), at, size);
            break;
        }
        case Kind::List:
        case Kind::Names: {
            wxArrayString rows;
            const size_t head =
                c.kind == Kind::Names && c.items.size() >= names.size() ? c.items.size() - names.size() : c.items.size();
            for (size_t i = 0; i < head; ++i)
                rows.Add(c.items[i]);
            if (c.kind == Kind::Names)
                for (const wxString& name : names)
                    rows.Add(name);
            auto* list = new wxListBox(&dialog, wxID_ANY, at, size);
            list->Set(rows);
            break;
        }
        case Kind::Tree: {
            auto* tree = new wxTreeCtrl(&dialog, wxID_ANY, at, size, wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT);
            const wxTreeItemId root = tree->AddRoot(wxString());
            wxTreeItemId parent = root;
            for (const wxString& item : c.items) {
                if (item.StartsWith("\t"))
                    tree->AppendItem(parent, item.Mid(1));
                else
                    parent = tree->AppendItem(root, item);
            }
            break;
        }
        case Kind::Other: new wxWindow(&dialog, wxID_ANY, at, size); break;
        }
    }
}

} // namespace plain
