#include "datastore/DataFolderLock.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/intl.h>

const char* const kDataFolderLockName = "Quendrix.lock";

namespace {

// The process a lock file names, 0 when it names none. The file holds the decimal number and a
// NUL, as the toolkit's single-instance checker of earlier versions wrote it.
pid_t LockHolderIn(int fd) {
    char text[32] = {};
    const ssize_t length = pread(fd, text, sizeof(text) - 1, 0);
    if (length <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

pid_t LockHolder(const wxString& path) {
    const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    const pid_t pid = LockHolderIn(fd);
    close(fd);
    return pid;
}

// Why a file could not be made or written in the folder: a full disk is not a read-only one.
DataFolderLock::Refusal NotWritable(int error) {
    return error == ENOSPC || error == EDQUOT ? DataFolderLock::Refusal::DiskFull
                                              : DataFolderLock::Refusal::FolderNotWritable;
}

// True when the folder's disk has no block left for this user: every write of a database there
// would fail. A stale lock file replaced gives back the block the new one takes, so the write of
// the lock alone does not show it. A file system that tells no sizes is taken for not full.
bool NoRoomLeft(const wxString& folder) {
    struct statvfs disk {};
    if (statvfs(folder.fn_str(), &disk) != 0 || disk.f_blocks == 0) return false;
    return (geteuid() == 0 ? disk.f_bfree : disk.f_bavail) == 0;
}

bool IsRunning(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

// True when the open file is still the one at `path`: another copy may have removed it meanwhile.
bool IsAtPath(int fd, const wxString& path) {
    struct stat opened, named;
    return fstat(fd, &opened) == 0 && stat(path.fn_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

} // namespace

// Copies meet through the file's flock: a copy holds the folder once it has locked the file and
// seen it still at its name, and a copy removes a file only while it holds that file's lock and
// has found it left by no running copy. A copy that just made its file may lose it to another that
// found it empty before the lock was taken: it then finds its locked file gone and starts again,
// so two copies never both hold the folder.

DataFolderLock::DataFolderLock() = default;

DataFolderLock::~DataFolderLock() { Release(); }

bool DataFolderLock::Acquire(const wxString& folder) {
    m_refusal = Refusal::None;
    const wxString dir = wxFileName::DirName(folder).GetPath();
    if (m_fd >= 0 && dir == m_folder) return true;
    const wxString path = wxFileName(dir, kDataFolderLockName).GetFullPath();
    // A few rounds: each one follows a file removed by another copy, or removes a stale one.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            if (errno != EEXIST) {
                // Any other failure to make a file is the folder's, not another copy's.
                m_refusal = NotWritable(errno);
                return false;
            }
            const int other = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
            if (other < 0) {
                if (errno == ENOENT) continue; // let go meanwhile
                m_refusal = NotWritable(errno);
                return false;
            }
            if (flock(other, LOCK_EX | LOCK_NB) != 0 || IsRunning(LockHolderIn(other))) {
                close(other);
                m_refusal = Refusal::AnotherCopy;
                return false;
            }
            // Left by a copy that ended without letting it go (a crash), or naming no process; held
            // locked while it is removed, so that a copy that has just made it starts again.
            const bool removed = !IsAtPath(other, path) || unlink(path.fn_str()) == 0 || errno == ENOENT;
            const int unlinkError = errno;
            close(other);
            if (!removed) {
                m_refusal = unlinkError == EROFS || unlinkError == EACCES || unlinkError == EPERM
                                ? Refusal::FolderNotWritable
                                : Refusal::AnotherCopy;
                return false;
            }
            continue;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !IsAtPath(fd, path)) {
            // Another copy removed it before this one could lock it: the next round tells which
            // copy holds the folder.
            close(fd);
            continue;
        }
        // The lock lives as long as this run: a crash leaves a file whose process is gone, which
        // the next start replaces. So the file is not synced to the disk, which took 6 to 20 ms
        // of every start on a busy disk.
        char text[32];
        const int length = std::snprintf(text, sizeof(text), "%d", static_cast<int>(getpid())) + 1;
        const bool written = write(fd, text, static_cast<size_t>(length)) == length;
        const int writeError = written ? ENOSPC : errno;
        if (!written || NoRoomLeft(dir)) {
            unlink(path.fn_str());
            close(fd);
            m_refusal = NotWritable(writeError);
            return false;
        }
        Release();
        m_fd = fd;
        m_folder = dir;
        m_path = path;
        return true;
    }
    m_refusal = Refusal::AnotherCopy;
    return false;
}

wxString DataFolderLock::RefusalMessage(const wxString& folder) const {
    wxString text;
    switch (m_refusal) {
    case Refusal::None:
        return wxString();
    case Refusal::AnotherCopy:
        text = _("Quendrix is already running on the data of folder 'F*older'.\n\nThis copy stops.");
        break;
    case Refusal::FolderNotWritable:
        text = _("The data folder 'F*older' cannot be written: it may be on a read-only disk, or this user may "
                 "not write in it.\n\nThis copy stops.");
        break;
    case Refusal::DiskFull:
        text = _("The data folder 'F*older' cannot be written: its disk is full.\n\nFree some room on that disk, "
                 "then start Quendrix again.");
        break;
    }
    text.Replace("F*older", folder);
    return text;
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
