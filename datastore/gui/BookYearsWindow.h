// The window's side of the years joining the book (JoinYearsToBook), at the opening of the data and
// at each switch of years.
#pragma once

#include <wx/arrstr.h>

class Accounts;

// Every year of the frame's data folder made part of the book, `upgraded` naming the years just
// brought to the final format; the shares are read again when a year joined or was upgraded, and
// what could not be done is told. Throws wxSQLite3Exception when the counter cannot be raised.
void JoinYearsToTheBook(Accounts& frame, const wxArrayString& upgraded);
