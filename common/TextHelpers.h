// Quoting of texts placed inside SQL literals, the stored form of third-party names, and the
// order of the shared name lists.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Every "'" doubled, nothing added around the text.
wxString SqlQuote(wxString text);
// The stored form of a third party's name: the first letter of each word in upper case and the rest
// in lower case, French particles (de, des, du, d', en, et, la, le, l', les) written in lower case
// kept so, and the blanks around hyphens and apostrophes removed ("jean de la fontaine" ->
// "Jean de la Fontaine", "conseil départemental" -> "Conseil Départemental", "«au bon pain»" ->
// "«Au Bon Pain»"). A particle typed in capitals is a word like any other. After an apostrophe a
// letter takes a capital only when the apostrophe follows a one-letter word ("L'Oréal",
// "D'Artagnan", "O'Brien", "Jean d'Ormesson"); "Dave's" and "Rock'n'roll" keep their lower case.
wxString ProperCaseName(wxString name);
// The name the opening keeps for a stored third party: ProperCaseName's form, except that a stored
// name that differs from it only in the case of letters right after an apostrophe stays as stored
// (names written under an earlier rule for apostrophes are not renamed in one year alone).
wxString RepairedThirdPartyName(const wxString& stored);
// The first character in upper case and every other one in lower case ("EDF bills" -> "Edf bills"):
// the stored form of the names added to the categories and to the groups.
wxString CapitalisedName(const wxString& typed);
// Case mapping of one character that does not depend on the locale the process runs in.
wxUniChar UpperChar(wxUniChar c);
wxUniChar LowerChar(wxUniChar c);
// Every character through LowerChar (what the completion of names compares) or UpperChar (the
// stored form of share names).
wxString LowerCased(const wxString& text);
wxString UpperCased(const wxString& text);
// Puts the list in the order wxArrayString::Sort gives (character codes), sorting it only when it
// is not in that order already: a list of 20,000 names kept sorted costs one pass, not a sort.
void SortIfUnsorted(wxArrayString& list);
