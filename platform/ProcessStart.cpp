#include "platform/ProcessStart.h"

#include <unistd.h>
#include <vector>
#include <wx/utils.h>

namespace platform {

long RunAndWait(const wxString& program, const wxArrayString& arguments) {
    // A program that cannot be run would only fail inside the child, with an exit status that
    // looks like the program's own: tell it apart here.
    if (::access(program.utf8_str(), X_OK) != 0) return -1;
    std::vector<wxString> items;
    items.push_back(program);
    for (const wxString& a : arguments)
        items.push_back(a);
    std::vector<const wchar_t*> argv;
    for (const wxString& s : items)
        argv.push_back(s.wc_str());
    argv.push_back(nullptr);
    return wxExecute(argv.data(), wxEXEC_SYNC);
}

} // namespace platform
