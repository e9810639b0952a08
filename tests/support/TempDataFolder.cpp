/*
 * Gives a test its own directory under /tmp and points QUENDRIX_DRIVES and HOME into it while the
 * object lives. The constructor saves both variables before overwriting them; the destructor puts
 * them back and deletes the tree. The environment belongs to the whole process, so objects that
 * overlap must end in reverse order of creation.
 */
#include "tests/support/TempDataFolder.h"

#include "platform/Drives.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <wx/dir.h>
#include <wx/filename.h>

TempDataFolder::TempDataFolder(const wxString& driveLetters) {
    char tmpl[] = "/tmp/qx-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    m_root = wxString::FromUTF8(tmpl);
    // The flag keeps a variable that was unset apart from one that was set but empty, which the
    // saved string alone cannot do.
    if (const char* d = std::getenv("QUENDRIX_DRIVES")) {
        m_hadDrives = true;
        m_oldDrives = d;
    }
    if (const char* h = std::getenv("HOME")) {
        m_hadHome = true;
        m_oldHome = h;
    }
    wxString map;
    for (wxUniChar c : driveLetters) {
        char letter = static_cast<char>(c.GetValue());
        wxString folder = Drive(letter);
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
        // Entries are joined by semicolons with none at the end: "CD" gives two,
        // C=<folder>;D=<folder>.
        if (!map.empty()) map += ";";
        map += wxString(letter) + "=" + folder;
    }
    setenv("QUENDRIX_DRIVES", map.utf8_str(), 1);
    wxString home = Path("home");
    wxFileName::Mkdir(home, 0700, wxPATH_MKDIR_FULL);
    setenv("HOME", home.utf8_str(), 1);
}

TempDataFolder::~TempDataFolder() {
    if (m_hadDrives)
        setenv("QUENDRIX_DRIVES", m_oldDrives.c_str(), 1);
    else
        unsetenv("QUENDRIX_DRIVES");
    if (m_hadHome)
        setenv("HOME", m_oldHome.c_str(), 1);
    else
        unsetenv("HOME");
    wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
}

wxString TempDataFolder::Drive(char letter) const { return platform::JoinPath(m_root, wxString("drive_") + letter); }

wxString TempDataFolder::Path(const wxString& relative) const { return platform::JoinPath(m_root, relative); }

std::vector<wxString> FilesInFolder(const wxString& folder) {
    wxArrayString found;
    wxDir::GetAllFiles(folder, &found, "*", wxDIR_FILES);
    std::vector<wxString> files(found.begin(), found.end());
    std::sort(files.begin(), files.end());
    return files;
}
