/*
 * Defines both version texts once; the included extern declarations give these constants external
 * linkage.
 */
#include "datastore/ProgramVersion.h"

const char* const kProgramVersion = "2.2088";
const char* const kProgramVersionDate = "26/11/2023 23:06";
