// Another running copy of the program for tests of the data-folder lock: a child process that
// takes the folder's lock and keeps running until told to stop (or is killed, as a crash would end it).
#pragma once

#include "datastore/DataFolderLock.h"
#include "tests/support/HoldingChild.h"

#include <memory>
#include <wx/string.h>

class OtherCopy : public HoldingChild {
public:
    explicit OtherCopy(const wxString& folder)
        : OtherCopy(folder, std::make_shared<DataFolderLock>()) {}
    ~OtherCopy() { Kill(); }

private:
    OtherCopy(const wxString& folder, const std::shared_ptr<DataFolderLock>& lock)
        : HoldingChild([&folder, lock] { return lock->Acquire(folder); }, [lock] { lock->Release(); }) {}
};
