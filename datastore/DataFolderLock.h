// Keeps a second copy of the program off a data folder that a running copy already uses: two
// copies would both post the due pending rows and write the same files.
#pragma once

#include <wx/string.h>

class DataFolderLock {
public:
    DataFolderLock();
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock of the folder (a file in it naming this process). False when another running
    // copy holds it or the folder cannot be written (Refusal says which, and why); the lock held before, if
    // any, is then kept. A lock left by a copy that is no longer running, or a file that names no
    // process, is taken over. Taking another folder's lock lets the previous one go.
    bool Acquire(const wxString& folder);
    void Release();
    const wxString& Folder() const { return m_folder; }

    enum class Refusal { None, AnotherCopy, FolderNotWritable, DiskFull };
    // Why the last Acquire returned false.
    Refusal LastRefusal() const { return m_refusal; }
    // What the user is told of the last refusal, the folder named as given.
    wxString RefusalMessage(const wxString& folder) const;

private:
    int m_fd = -1;
    wxString m_folder, m_path;
    Refusal m_refusal = Refusal::None;
};

// The lock file's name in the data folder; not "*.db", so no listing takes it for a database.
extern const char* const kDataFolderLockName;
