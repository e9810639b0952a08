#pragma once
// Turns a wx assertion into a test failure instead of a dialog or a trap.
void InstallGTestAssertHandler();
