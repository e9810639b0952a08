// One Mouvements row in memory: the first eleven columns as stored texts, and the amount again
// as integer cents. The frame keeps the last deleted row and its corresponding transaction in
// two of these so that Undo can write them back.
#pragma once

#include <cstdint>
#include <wx/string.h>

struct MouvementRecord {
    wxString Ordinal;
    wxString Compte;
    wxString DateComptabilisation; // "YYYY-MM-DD"
    wxString DateOperation;        // "YYYY-MM-DD"
    wxString Instrument;
    wxString Tier;
    wxString DebitCredit;          // "D" or "C"
    wxString Montant;              // digits of cents
    std::int64_t MontantCents = 0; // the same amount as a number
    wxString Categorie;
    wxString Rapprochement;
    wxString Note;
};
