/*
 * Flattens a sizer tree into one list of integers, depth first. Add appends a sizer's own numbers,
 * then those of each item in order, and calls itself for a nested sizer, all into the vector
 * SizerLayoutPrint returns. A null sizer gives an empty list.
 */
#include "common/gui/LayoutPrint.h"

#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/window.h>

namespace {

void Add(std::vector<int>& print, wxSizer* sizer) {
    print.push_back(static_cast<int>(sizer->GetChildren().GetCount()));
    const wxSize min = sizer->GetMinSize();
    print.push_back(min.x);
    print.push_back(min.y);
    // A wxGridBagSizer is a wxFlexGridSizer too and enters here; a plain wxGridSizer adds no
    // column or row count.
    if (auto* flex = dynamic_cast<wxFlexGridSizer*>(sizer)) {
        print.push_back(flex->GetCols());
        print.push_back(flex->GetRows());
    }
    if (auto* box = dynamic_cast<wxBoxSizer*>(sizer)) print.push_back(box->GetOrientation());
    for (wxSizerItem* item : sizer->GetChildren()) {
        print.push_back(item->IsShown() ? 1 : 0);
        print.push_back(item->GetProportion());
        print.push_back(item->GetFlag());
        print.push_back(item->GetBorder());
        // The item's own minimum, border included: a window's best size, a spacer's size.
        const wxSize size = item->CalcMin();
        print.push_back(size.x);
        print.push_back(size.y);
        if (auto* cell = dynamic_cast<wxGBSizerItem*>(item)) {
            const wxGBPosition pos = cell->GetPos();
            const wxGBSpan span = cell->GetSpan();
            print.insert(print.end(), {pos.GetRow(), pos.GetCol(), span.GetRowspan(), span.GetColspan()});
        }
        if (wxSizer* inner = item->GetSizer()) {
            // The marks -1 and -2 enclose the nested sizer's numbers: an empty vertical wxBoxSizer
            // adds -1, 0, 0, 0, 8, -2.
            print.push_back(-1);
            Add(print, inner);
            print.push_back(-2);
        }
    }
}

} // namespace

std::vector<int> SizerLayoutPrint(wxSizer* sizer) {
    std::vector<int> print;
    if (sizer) Add(print, sizer);
    return print;
}
