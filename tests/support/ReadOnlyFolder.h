// A folder that refuses every write for as long as the object lives, as a read-only disk does. The
// tests run as root, whom file modes do not stop: for root the folder is bind-mounted read-only over
// itself; for another user its mode is taken down to reading.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/string.h>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const wxString& folder) : m_folder(wxFileName::DirName(folder).GetPath()) {
        const wxCharBuffer path = m_folder.fn_str();
        if (geteuid() == 0) {
            m_mounted = mount(path, path, nullptr, MS_BIND, nullptr) == 0;
            if (m_mounted) mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
        } else {
            m_chmodded = chmod(path, 0555) == 0;
        }
    }
    ~ReadOnlyFolder() {
        if (m_mounted) umount2(m_folder.fn_str(), MNT_DETACH);
        if (m_chmodded) chmod(m_folder.fn_str(), 0700);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // True when a file really cannot be made in the folder now.
    bool RefusesWrites() const {
        const wxString probe = m_folder + "/probe";
        const int fd = open(probe.fn_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return true;
        close(fd);
        unlink(probe.fn_str());
        return false;
    }

private:
    wxString m_folder;
    bool m_mounted = false, m_chmodded = false;
};
