// The window's side of the years joining the book (JoinYearsToBook), at the opening of the data and
// at each switch of years.
#pragma once

class Accounts;

// Every year of the frame's data folder made part of the book, those whose upgrade failed left out;
// what could not be done is told. Throws wxSQLite3Exception when the counter cannot be raised.
void JoinYearsToTheBook(Accounts& frame);
