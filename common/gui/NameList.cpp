#include "common/gui/NameList.h"

#include "common/gui/ScreenMetrics.h"

#include <algorithm>
#include <wx/control.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

namespace {

// The size of the lists at the General font's usual size.
constexpr int kUsualPoints = 11;
constexpr int kUsualWidth = 200;
constexpr int kUsualHeight = 400;
// The toolkit's padding of a row on both sides, and room for the vertical scroll bar.
constexpr int kRowPadding = 10;
constexpr int kScrollBarRoom = 16;
constexpr int kCaretRoom = 2;
// What the work area keeps around a window: its frame and caption when the window manager has not
// told them yet, and a margin on each side.
constexpr int kLeastDecoration = 40;
constexpr int kScreenMargin = 20;
constexpr int kLeastHeight = 100;

int NamesWidth(wxListBox* list, int least) {
    return ListWidthForNames(list, list->GetStrings(), least);
}

} // namespace

int ListWidthForNames(const wxWindow* list, const wxArrayString& names, int least) {
    const int width = std::max(least, RowsWidthForNames(list, names) + kScrollBarRoom);
    return std::min(width, DisplayWorkArea().x - 2 * kScreenMargin - 2 * kRowPadding);
}

int RowsWidthForNames(const wxWindow* list, const wxArrayString& names) {
    int width = 0;
    for (const wxString& name : names)
        width = std::max(width, list->GetTextExtent(name).x + kRowPadding);
    return width;
}

int FieldWidthForNames(const wxControl* field, const wxArrayString& names, int least) {
    int widest = 0;
    for (const wxString& name : names)
        widest = std::max(widest, field->GetTextExtent(name).x);
    // The field keeps room for its caret after the text.
    return std::max(least, field->GetSizeFromTextSize(widest + kCaretRoom).x);
}

bool FitNameListToFont(wxListBox* list) {
    const int points = list->GetFont().GetPointSize();
    const double scale = points > kUsualPoints ? double(points) / kUsualPoints : 1.0;
    const int width = NamesWidth(list, static_cast<int>(kUsualWidth * scale));
    int height = static_cast<int>(kUsualHeight * scale);

    const wxSize area = DisplayWorkArea();
    wxWindow* top = wxGetTopLevelParent(list);
    int othersHigh = 0, decoration = kLeastDecoration;
    if (top && top->GetSizer()) {
        // The window's other controls stand above and below the list.
        othersHigh = std::max(0, top->GetSizer()->CalcMin().y - list->GetMinSize().y);
        decoration = std::max(decoration, top->GetSize().y - top->GetClientSize().y);
    }
    height = std::max(kLeastHeight, std::min(height, area.y - othersHigh - decoration));
    const wxSize least(width, height);
    if (list->GetMinSize() == least) return false;
    list->SetMinSize(least);
    return true;
}

void WidenListToNames(wxListBox* list, int usualWidth) {
    const int width = NamesWidth(list, usualWidth);
    if (list->GetMinSize().x != width) list->SetMinSize(wxSize(width, list->GetMinSize().y));
}
