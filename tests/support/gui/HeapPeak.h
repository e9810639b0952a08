// The memory the GUI test program has allocated through new and not freed, and the most it held since
// a point a test chose: what a window keeps and what one of its actions needs at its peak. Every
// operator new and delete of the program is counted (this file's .cpp replaces them); memory SQLite
// or the toolkit allocate with malloc is not.
#pragma once

#include <cstddef>

// Bytes allocated through new and not yet freed.
size_t HeapBytesInUse();
// The most HeapBytesInUse() reached since the last call of ResetHeapPeak().
size_t HeapPeakBytes();
// Starts a new peak at what is in use now.
void ResetHeapPeak();
