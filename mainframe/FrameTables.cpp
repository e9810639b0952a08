/*
 * Turns the program's version text into a plain number and holds the constant text tables behind
 * the column lists, the month names and the group names. The tables carry source texts only marked
 * by wxTRANSLATE, because they exist before a locale is loaded. Accounts::InitData translates them
 * with wxGetTranslation once its catalogs are in place.
 */
#include "mainframe/FrameTables.h"

#include <wx/translation.h>


long ProgramVersionNumberOf(const wxString& version) {
    wxString digits = version;
    digits.Replace(".", "");
    long number = 0;
    // Empty text, or text with anything left over besides the number, gives 0 rather than the part
    // that could be read.
    if (!digits.ToLong(&number, 10)) return 0;
    return number;
}

// Accounts::InitData copies the rows into parallel lists, so a row's position is its identity. A
// search by label would stop at the first "Operation" or "Share name".
const ColumnTableRow kColumnTable[kColumnTableSize] = {
    {wxTRANSLATE("Accounting date"), "DateComptabilisation"},
    {wxTRANSLATE("Transaction date"), "DateOperation"},
    {wxTRANSLATE("Account"), "Compte"},
    {wxTRANSLATE("Operation"), "Instrument"},
    {wxTRANSLATE("Third party"), "Tier"},
    {wxTRANSLATE("Debit"), "Montant"},
    {wxTRANSLATE("Credit"), "Montant"},
    {wxTRANSLATE("Amount"), "Montant"},
    {wxTRANSLATE("Rec"), "Rapprochement"},
    {wxTRANSLATE("Category"), "Categorie"},
    {wxTRANSLATE("Note"), "Note"},
    {wxTRANSLATE("Nature"), "Nature"},
    {wxTRANSLATE("Share name"), "NumGrandLivre"},
    {wxTRANSLATE("Share name"), "Nom"},
    {wxTRANSLATE("Quantity"), "Nombre"},
    {wxTRANSLATE("Quote"), "Cours"},
    {wxTRANSLATE("Operation"), ""},
    {wxTRANSLATE("Shares cost"), "CoutTitres"},
    {wxTRANSLATE("Fees"), "Frais"},
    {wxTRANSLATE("Dividends"), ""},
};

const char* const kMonthNameKeys[13] = {
    wxTRANSLATE("All"),     wxTRANSLATE("January"),   wxTRANSLATE("February"), wxTRANSLATE("March"),
    wxTRANSLATE("April"),   wxTRANSLATE("May"),       wxTRANSLATE("June"),     wxTRANSLATE("July"),
    wxTRANSLATE("August"),  wxTRANSLATE("September"), wxTRANSLATE("October"),  wxTRANSLATE("November"),
    wxTRANSLATE("December"),
};

const char* const kGroupKindKeys[4] = {
    wxTRANSLATE("Grouped categories"),
    wxTRANSLATE("Grouped third parties"),
    wxTRANSLATE("Grouped accounts"),
    wxTRANSLATE("Consolidated accounts"),
};
