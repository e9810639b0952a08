// The running program's version and build stamp, written into the general database and shown in
// the title and the About box.
#pragma once

extern const char* const kProgramVersion;     // "2.2088"
extern const char* const kProgramVersionDate; // "26/11/2023 23:06"
