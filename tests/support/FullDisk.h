// A disk with no space left, for the connections a test opens while it stands: a write that would
// make a file longer (the database growing, a journal being written) fails as SQLite reports a
// full disk ("database or disk is full"); writes inside a file's length succeed, as they do on a
// real full disk. Once freed, the same connections write again.
#pragma once

class FullDisk {
public:
    // Becomes SQLite's default file layer: connections opened from now on go through it. Starts free.
    FullDisk();
    // Gives the default back; connections opened meanwhile must be closed first.
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void Fill();
    void Free();
    // For a child process: it ends at once, as if killed, when a commit over several files has
    // written its super-journal to the disk and no journal names it yet.
    void ExitAtSuperJournalSync();
    // For a child process: it ends at once, as if killed, just before its n-th write to a file (a
    // write, a sync, a change of length or the deletion of a journal, counted from 1), so that a
    // test can stop a piece of work at each point where the disk changes.
    void ExitBeforeWrite(int n);
};
