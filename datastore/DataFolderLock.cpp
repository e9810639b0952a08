#include "datastore/DataFolderLock.h"

#include <wx/filename.h>
#include <wx/snglinst.h>

const char* const kDataFolderLockName = "Quendrix.lock";

DataFolderLock::DataFolderLock() = default;

DataFolderLock::~DataFolderLock() = default;

bool DataFolderLock::Acquire(const wxString& folder) {
    const wxString path = wxFileName::DirName(folder).GetPath();
    if (m_checker && path == m_folder) return true;
    auto checker = std::make_unique<wxSingleInstanceChecker>();
    // wx reads the process named in an existing lock file: one that is gone left a stale lock,
    // which is replaced.
    if (!checker->Create(kDataFolderLockName, path) || checker->IsAnotherRunning()) return false;
    m_checker = std::move(checker);
    m_folder = path;
    return true;
}

void DataFolderLock::Release() {
    m_checker.reset();
    m_folder.clear();
}
