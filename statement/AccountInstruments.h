// The payment instruments offered for an account type: the labels the user picks from, the stored
// names and their directions, which the transaction dialogs receive.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// True for the six types that have a flag column in Instruments ("Checking", "Checking Pro",
// "Savings", "Life Insurance", "Stocks", "Loan").
bool HasInstrumentColumn(const wxString& accountType);

// Refills the three lists in place (dialogs keep pointers to them) with the instruments whose flag
// for the type is "Y". The labels are the translated names of the displayed ones (Display "Y"),
// sorted case-sensitively; names and directions are parallel to the labels, so the name and
// direction at index i belong to label i. For a type other than "Checking" and "Checking Pro" the
// names and directions go on, after the labelled ones, with the instruments that are not displayed
// (in the table's order), which the transaction dialog still has to recognise. Any other type
// leaves the three lists empty. Errors throw wxSQLite3Exception.
void ReadInstrumentsForAccountType(wxSQLite3Database& yearDb, const wxString& accountType,
                                   wxArrayString& labels, wxArrayString& names, wxArrayString& directions);
