// A folder on a disk with no room left, for as long as the object lives: a file can still be made
// in it, but nothing written into it (the system says ENOSPC), as on a real full disk. The tests run
// as root, who may mount: a small memory file system is mounted over the folder and filled. The
// folder's former content is hidden meanwhile.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>
#include <wx/filename.h>
#include <wx/string.h>

class FullFolder {
public:
    // `files` (a name in the folder and its content) are written before the disk fills up.
    explicit FullFolder(const wxString& folder, const std::vector<std::pair<wxString, std::string>>& files = {})
        : m_folder(wxFileName::DirName(folder).GetPath()) {
        const wxCharBuffer path = m_folder.fn_str();
        m_mounted = geteuid() == 0 && mount("tmpfs", path, "tmpfs", 0, "size=64k") == 0;
        if (!m_mounted) return;
        for (const auto& [name, content] : files) {
            const int fd = open((m_folder + "/" + name).fn_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0) return;
            const bool written = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
            close(fd);
            if (!written) return;
        }
        const wxString filler = m_folder + "/filler";
        const int fd = open(filler.fn_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return;
        const std::vector<char> block(4096, 'x');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        close(fd);
    }
    ~FullFolder() {
        if (m_mounted) umount2(m_folder.fn_str(), MNT_DETACH);
    }
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    // True when a byte really cannot be written into a new file of the folder now.
    bool IsFull() const {
        const wxString probe = m_folder + "/probe";
        const int fd = open(probe.fn_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return false;
        const bool full = write(fd, "x", 1) < 0 && errno == ENOSPC;
        close(fd);
        unlink(probe.fn_str());
        return full;
    }

private:
    wxString m_folder;
    bool m_mounted = false;
};
