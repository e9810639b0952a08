#include "datastore/gui/HelpModule.h"

#include "platform/SharedLibrary.h"

#include <memory>
#include <wx/module.h>
#include <wx/object.h>

namespace {

// Loads the module once and keeps it: the controllers it makes run its code. The toolkit's HTML
// library comes with it and brings toolkit modules of its own (its tag handlers among them), which
// the toolkit initialised at start-up for a library loaded with the program: they are initialised
// here. They are kept out of the toolkit's list, whose clean-up at exit expects only modules it
// initialised itself; they stay with the process.
platform::SharedLibrary* LoadModule(const wxString& path) {
    static std::unique_ptr<platform::SharedLibrary> module;
    if (module) return module.get();
    const wxClassInfo* before = wxClassInfo::GetFirst();
    auto loaded = std::make_unique<platform::SharedLibrary>(path.utf8_str().data());
    if (!loaded->Ok()) return nullptr;
    for (const wxClassInfo* info = wxClassInfo::GetFirst(); info && info != before; info = info->GetNext())
        if (info->IsKindOf(wxCLASSINFO(wxModule)) && info->IsDynamic())
            if (auto* toolkitModule = wxDynamicCast(info->CreateObject(), wxModule)) toolkitModule->Init();
    module = std::move(loaded);
    return module.get();
}

} // namespace

std::unique_ptr<wxHelpControllerBase> CreateHelpController(const wxString& programFolder, wxWindow* parent) {
    platform::SharedLibrary* module = LoadModule(programFolder + "quendrix-help.so");
    if (!module) return nullptr;
    const auto create = module->Symbol<decltype(&QuendrixCreateHelpController)>(QX_HELP_MODULE_ENTRY);
    return std::unique_ptr<wxHelpControllerBase>(create ? create(parent) : nullptr);
}
