/*
 * Builds the letter-to-folder table and answers lookups in both directions from it. DriveRoot and
 * DriveOfPath each call DriveMap anew, so a volume mounted between two calls can shift the letters
 * after it. JoinPath and WithTrailingSlash only handle text; MakePrivateFolder touches the disk.
 */
#include "platform/Drives.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

namespace platform {

const char* const kDriveLetters = "CDEFGHIJKLMNOPQRSTUVWXYZ";

namespace {

wxString StripTrailingSlash(wxString p) {
    while (p.length() > 1 && p.EndsWith("/")) p.RemoveLast();
    return p;
}

void AddMounts(const wxString& parent, std::vector<wxString>& out) {
    wxDir dir;
    if (!wxDirExists(parent) || !dir.Open(parent)) return;
    std::vector<wxString> names;
    wxString name;
    for (bool ok = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS); ok; ok = dir.GetNext(&name))
        names.push_back(name);
    // A directory is read in no fixed order; sorting gives the same mounts the same letters each
    // time.
    std::sort(names.begin(), names.end());
    for (const wxString& n : names) out.push_back(JoinPath(parent, n));
}

} // namespace

std::map<char, wxString> DriveMap() {
    std::map<char, wxString> map;
    const char* env = std::getenv("QUENDRIX_DRIVES");
    if (env && *env) {
        wxStringTokenizer tk(wxString::FromUTF8(env), ";", wxTOKEN_STRTOK);
        while (tk.HasMoreTokens()) {
            wxString item = tk.GetNextToken();
            int eq = item.Find('=');
            // Exactly one character must stand before "=": "C=/tmp/a" finds it at 1, while
            // "CD=/tmp/a" finds it at 2 and is skipped.
            if (eq != 1) continue;
            char letter = static_cast<char>(wxToupper(item[0]));
            if (letter < 'C' || letter > 'Z') continue;
            map[letter] = StripTrailingSlash(item.Mid(2));
        }
        return map;
    }
    std::vector<wxString> roots;
    roots.push_back(StripTrailingSlash(wxGetHomeDir()));
    AddMounts(JoinPath("/media", wxGetUserId()), roots);
    AddMounts("/mnt", roots);
    char letter = 'C';
    for (const wxString& r : roots) {
        // Home takes "C", which leaves 23 letters for volumes; further ones get none.
        if (letter > 'Z') break;
        map[letter++] = r;
    }
    return map;
}

wxString DriveRoot(char letter) {
    auto map = DriveMap();
    auto it = map.find(static_cast<char>(wxToupper(letter)));
    return it == map.end() ? wxString() : it->second;
}

char DriveOfPath(const wxString& path) {
    char best = 0;
    size_t bestLen = 0;
    for (const auto& [letter, root] : DriveMap()) {
        wxString prefix = WithTrailingSlash(root);
        // The longest root wins: with C=/home/u and D=/home/u/x, "/home/u/x/f" gives D. Comparing
        // with the slash added keeps "/mnt/ab" out of "/mnt/a".
        if ((path == root || path.StartsWith(prefix)) && root.length() >= bestLen) {
            best = letter;
            bestLen = root.length();
        }
    }
    return best;
}

wxString JoinPath(const wxString& base, const wxString& name) {
    if (base.empty()) return name;
    wxString b = base;
    while (b.length() > 1 && b.EndsWith("/")) b.RemoveLast();
    wxString n = name;
    while (n.StartsWith("/")) n.Remove(0, 1);
    // The loop above leaves a lone "/" standing, so the general case would give "//name".
    if (b == "/") return "/" + n;
    return b + "/" + n;
}

wxString WithTrailingSlash(const wxString& folder) { return folder.EndsWith("/") ? folder : folder + "/"; }

bool MakePrivateFolder(const wxString& path) {
    if (wxDirExists(path)) return true;
    if (!wxFileName::Mkdir(path, 0700, wxPATH_MKDIR_FULL)) return false;
    ::chmod(path.utf8_str(), 0700);
    return wxDirExists(path);
}

} // namespace platform
