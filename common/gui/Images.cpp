#include "common/gui/Images.h"

#include "resources/images/A.xpm"
#include "resources/images/AddDoc48.xpm"
#include "resources/images/Del.xpm"
#include "resources/images/ShowDate.xpm"
#include "resources/images/down.xpm"
#include "resources/images/ecb32.xpm"
#include "resources/images/left.xpm"
#include "resources/images/minus.xpm"
#include "resources/images/plus.xpm"
#include "resources/images/printer_new.xpm"
#include "resources/images/right.xpm"
#include "resources/images/up.xpm"
#include "resources/images/xls.xpm"

#include <map>
#include <wx/module.h>

namespace {

const char* const* XpmData(const wxString& name) {
    struct Entry {
        const char* name;
        const char* const* data;
    };
    static const Entry images[] = {
        {"ecb32.xpm", ecb32_xpm},   {"AddDoc48.xpm", AddDoc48_xpm}, {"printer_new.xpm", printer_new_xpm},
        {"xls.xpm", xls_xpm},       {"plus.xpm", plus_xpm},         {"minus.xpm", minus_xpm},
        {"up.xpm", up_xpm},         {"down.xpm", down_xpm},         {"left.xpm", left_xpm},
        {"right.xpm", right_xpm},   {"Del.xpm", Del_xpm},           {"ShowDate.xpm", ShowDate_xpm},
        {"A.xpm", A_xpm},
    };
    for (const Entry& e : images)
        if (name == e.name) return e.data;
    return nullptr;
}

} // namespace

wxBitmap CompiledBitmap(const wxString& name) {
    const char* const* data = XpmData(name);
    return data ? wxBitmap(data) : wxNullBitmap;
}

namespace {

// Every dialog gives itself the program's icon as it is made, and decoding the image costs about
// what making one of its buttons does: each icon is decoded once and shared (the toolkit's images
// are reference-counted, copied on change). The toolkit lets the copies go as it shuts down.
class DecodedIcons : public wxModule {
public:
    static std::map<const char* const*, wxIcon>& Kept() {
        static std::map<const char* const*, wxIcon> icons;
        return icons;
    }
    bool OnInit() override { return true; }
    void OnExit() override { Kept().clear(); }

private:
    wxDECLARE_DYNAMIC_CLASS(DecodedIcons);
};
wxIMPLEMENT_DYNAMIC_CLASS(DecodedIcons, wxModule);

} // namespace

wxIcon CompiledIcon(const wxString& name) {
    const char* const* data = XpmData(name);
    if (!data) return wxNullIcon;
    auto& kept = DecodedIcons::Kept();
    auto found = kept.find(data);
    if (found == kept.end()) found = kept.emplace(data, wxIcon(data)).first;
    return found->second;
}
