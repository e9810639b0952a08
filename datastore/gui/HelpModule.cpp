#include "datastore/gui/HelpModule.h"

#include "platform/SharedLibrary.h"

#include <map>
#include <memory>
#include <wx/module.h>
#include <wx/object.h>

namespace {

// Loads the module once and keeps it: the controllers it makes run its code. The toolkit's HTML
// library comes with it and brings toolkit modules of its own (its tag handlers among them), which
// the toolkit initialised at start-up for a library loaded with the program: they are initialised
// here. They are kept out of the toolkit's list, whose clean-up at exit expects only modules it
// initialised itself; they stay with the process. Kept by path: a folder without the module has
// none, whatever another folder gave before. A failure is not kept, so that a module put back is
// found at the next request.
platform::SharedLibrary* LoadModule(const wxString& path, wxString* why) {
    static std::map<wxString, std::unique_ptr<platform::SharedLibrary>> modules;
    if (auto found = modules.find(path); found != modules.end()) return found->second.get();
    const wxClassInfo* before = wxClassInfo::GetFirst();
    auto loaded = std::make_unique<platform::SharedLibrary>(path.utf8_str().data());
    if (!loaded->Ok()) {
        if (why) *why = wxString::FromUTF8(loaded->Error());
        return nullptr;
    }
    for (const wxClassInfo* info = wxClassInfo::GetFirst(); info && info != before; info = info->GetNext())
        if (info->IsKindOf(wxCLASSINFO(wxModule)) && info->IsDynamic())
            if (auto* toolkitModule = wxDynamicCast(info->CreateObject(), wxModule)) toolkitModule->Init();
    return (modules[path] = std::move(loaded)).get();
}

} // namespace

wxString HelpModulePath(const wxString& programFolder) {
    return programFolder + "quendrix-help.so";
}

std::unique_ptr<wxHelpControllerBase> CreateHelpController(const wxString& programFolder, wxWindow* parent,
                                                           wxString* why) {
    platform::SharedLibrary* module = LoadModule(HelpModulePath(programFolder), why);
    if (!module) return nullptr;
    const auto create = module->Symbol<decltype(&QuendrixCreateHelpController)>(QX_HELP_MODULE_ENTRY);
    std::unique_ptr<wxHelpControllerBase> controller(create ? create(parent) : nullptr);
    if (!controller && why)
        *why = create ? wxString("the module made no help controller") : wxString::FromUTF8(module->Error());
    return controller;
}
