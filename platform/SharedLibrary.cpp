#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const char* soname) {
    // Local: its symbols serve only the calls made through this object.
    m_handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        m_error = why ? why : std::string(soname) + " could not be loaded";
    }
}

void* SharedLibrary::Address(const char* name) {
    if (!m_handle) return nullptr;
    dlerror();
    void* address = dlsym(m_handle, name);
    if (!address && m_error.empty()) {
        const char* why = dlerror();
        m_error = why ? why : std::string(name) + " not found";
    }
    return address;
}

} // namespace platform
