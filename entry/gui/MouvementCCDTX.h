// The data object of the transaction dialog. The statement's openers fill one (New transaction,
// Modify on a statement row), copy it into the dialog, and copy it back when the dialog ends; the
// transaction's fields travel in it both ways. The lists point into the frame's shared lists and
// are not owned; a list an opener does not fill stays null.
#pragma once

#include "entry/EntryContext.h"

#include <cstdint>
#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/object.h>
#include <wx/string.h>

class OpenYearThirdParties;
class wxSQLite3Database;

class MouvementCCDTX : public wxObject {
public:
    // Every member, in declaration order: texts copied, lists and connections shared by pointer,
    // the font shared by reference counting.
    void CopyFrom(const MouvementCCDTX& other);

    wxString AccountType;
    wxSQLite3Database* YearDb = nullptr;
    bool ReloadStatement = false; // out: the statement must be refilled
    wxString Montant;             // in: as the statement shows it; out: digits of cents
    int FirstMonth = 1;
    wxArrayString* PrototypeInstruments = nullptr;
    wxString Table; // "Mouvements" for a stored row, empty for a new one
    wxString Tier;
    wxString CardCutoffDay;
    int DisplayWidth = 0;
    wxArrayString* TranslatedTerms = nullptr;
    wxString CardNumber; // out: the number part of the third party's member card
    wxString CardPaymentSystem;
    wxString Categorie;
    int RowPosition = 0;
    wxArrayString* InstrumentLabels = nullptr;
    int LastYear = 0;
    wxString DateOperation;
    wxString Today; // the program's date, "YYYY-MM-DD"; the clock's when empty
    int DateOrder = 0;
    int FirstYear = 0;
    wxArrayString* Banks = nullptr;
    wxArrayString* YearLabels = nullptr;
    bool BankStatementView = false;
    bool PreviousMonth = false;
    wxFont Font;
    wxString Compte;
    wxString DataFolder;
    bool AssociationYear = false;
    wxArrayString* PrototypeCategories = nullptr;
    wxArrayString* PrototypeThirdParties = nullptr;
    wxString DebitCredit;
    wxArrayString* InstrumentDirections = nullptr;
    wxArrayString* LedgerNumbersInUse = nullptr;
    bool NewTransaction = false;
    wxSQLite3Database* GeneralDb = nullptr;
    wxArrayString* MostUsedThirdParties = nullptr;
    wxString YearLabel;
    bool MemberCards = false;
    int RowHeight = 0;
    wxString NextYearDatabase; // path of the following year's file, "" when there is none
    wxArrayString* ThirdParties = nullptr;
    // When given, the list ThirdParties points to is read from the year (and sorted) by the dialog's
    // deferred set-up, which first shows it, not before the dialog is on screen.
    OpenYearThirdParties* ThirdPartiesToRead = nullptr;
    wxArrayString* CardNumbersInUse = nullptr;
    bool GeneralLedger = false;
    wxArrayString* Categories = nullptr;
    wxString Hint;
    wxString DateComptabilisation;
    wxString Instrument;
    wxString Note;
    wxArrayString* EnglishTerms = nullptr;
    wxArrayString* Accounts = nullptr;
    wxString YearLabelCopy;
    int LastMonth = 12;
    wxArrayString* PrototypeBanks = nullptr;
    wxArrayString* InstrumentNames = nullptr;
    wxString Nature;
    wxString Rapprochement;
    wxString NumGrandLivre;
    wxString Ordinal; // "-1" for a new transaction; out: the number given
    bool CommaSeparator = true;
    // What the statement's openers add for the dialog's own use.
    wxString AccountBank;      // Etablissement: third party of value records
    int64_t BalanceToDate = 0; // cents
    wxString CardDebitDay;
    wxString NoteDetail;
    wxString FileNamePrefix;
    wxString DaysInAdvance;
    wxArrayString* MembersList = nullptr;
    wxString NewestYearLabel;
    wxString RowId;
    // out, after the ending 5123: how many items replaced the transaction.
    int ComponentCount = 0;

private:
    wxDECLARE_DYNAMIC_CLASS(MouvementCCDTX);
};

// The recording core's view of the data object: the account, the fiscal year, the settings and the
// lists it reads (and that ApplyRecordedToLists extends after the commit).
EntryContext EntryContextFrom(const MouvementCCDTX& data);
