#include "datastore/DataFolderLock.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filename.h>

const char* const kDataFolderLockName = "Quendrix.lock";

namespace {

// The process a lock file names, 0 when it names none. The file holds the decimal number and a
// NUL, as the toolkit's single-instance checker of earlier versions wrote it.
pid_t LockHolder(const wxString& path) {
    const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[32] = {};
    const ssize_t length = read(fd, text, sizeof(text) - 1);
    close(fd);
    if (length <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

bool IsRunning(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

// A copy holds its file locked from just after making it: a file that names no process yet may be
// one another copy is starting with, not one a crash left.
bool IsHeld(const wxString& path) {
    const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

} // namespace

DataFolderLock::DataFolderLock() = default;

DataFolderLock::~DataFolderLock() { Release(); }

bool DataFolderLock::Acquire(const wxString& folder) {
    const wxString dir = wxFileName::DirName(folder).GetPath();
    if (m_fd >= 0 && dir == m_folder) return true;
    const wxString path = wxFileName(dir, kDataFolderLockName).GetFullPath();
    // Twice at most: the second time after removing a lock whose process is gone.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            if (errno != EEXIST || IsRunning(LockHolder(path)) || IsHeld(path)) return false;
            // Left by a copy that ended without letting it go (a crash), or naming no process.
            if (unlink(path.fn_str()) != 0 && errno != ENOENT) return false;
            continue;
        }
        // The lock lives as long as this run: a crash leaves a file whose process is gone, which
        // the next start replaces. So the file is not synced to the disk, which took 6 to 20 ms
        // of every start on a busy disk.
        char text[32];
        const int length = std::snprintf(text, sizeof(text), "%d", static_cast<int>(getpid())) + 1;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || write(fd, text, static_cast<size_t>(length)) != length) {
            close(fd);
            unlink(path.fn_str());
            return false;
        }
        Release();
        m_fd = fd;
        m_folder = dir;
        m_path = path;
        return true;
    }
    return false;
}

void DataFolderLock::Release() {
    if (m_fd < 0) return;
    // Only the file this process wrote: never one another copy has made since.
    if (LockHolder(m_path) == getpid()) unlink(m_path.fn_str());
    close(m_fd);
    m_fd = -1;
    m_folder.clear();
    m_path.clear();
}
