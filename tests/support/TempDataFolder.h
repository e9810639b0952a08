// A temporary folder for one test, with the drives "C" and "D" (and more on request) redirected
// into it, so that no test touches the real home folder. Everything is removed afterwards.
#pragma once

#include <string>
#include <vector>
#include <wx/string.h>

class TempDataFolder {
public:
    explicit TempDataFolder(const wxString& driveLetters = "CD");
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    // The temporary root.
    const wxString& Root() const { return m_root; }
    // The folder that stands for a drive letter.
    wxString Drive(char letter) const;
    // A path inside the temporary root.
    wxString Path(const wxString& relative) const;

private:
    wxString m_root;
    std::string m_oldDrives;
    bool m_hadDrives = false;
    std::string m_oldHome;
    bool m_hadHome = false;
};

// The files directly in a folder (not in its sub-folders), sorted: to see that nothing was created.
std::vector<wxString> FilesInFolder(const wxString& folder);
