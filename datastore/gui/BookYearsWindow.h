// The window's side of the years joining the book (JoinYearsToBook), at the opening of the data and
// at each switch of years.
#pragma once

class Accounts;
class wxString;

// Every year of the frame's data folder made part of the book, those whose upgrade failed left out;
// what could not be done is told. Throws wxSQLite3Exception when the counter cannot be raised.
void JoinYearsToTheBook(Accounts& frame);

// The year chosen in the Years window brought to the final format on a connection of its own before
// it is shown, the please-wait box saying which step it is at when that takes long; false after a
// failure, which has been shown.
bool UpgradeChosenYear(Accounts& frame, const wxString& path, const wxString& label);
