// A shared library loaded when a feature first needs it rather than at the program's start, so that
// the start-up does not pay for loading it and its own dependencies. A library once loaded stays
// loaded until the process ends: libcurl, for one, keeps handlers that must outlive every caller.
#pragma once

#include <string>

namespace platform {

class SharedLibrary {
public:
    // `soname`: the name the library is known by at run time ("libcurl.so.4").
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Whether the library and every symbol asked for so far were found.
    bool Ok() const { return m_handle && m_error.empty(); }
    // Why not: the loader's own words.
    const std::string& Error() const { return m_error; }

    // The address of `name`, or null (and Ok() false from then on) when it is missing.
    template <typename Function>
    Function Symbol(const char* name) {
        return reinterpret_cast<Function>(Address(name));
    }

private:
    void* Address(const char* name);

    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace platform
