/*
 * Copies the data of the transaction dialog from one object to another and derives from it the
 * narrower context that the recording code reads. CopyFrom serves both directions: the opener's
 * object into the dialog's, then the dialog's back. EntryContextFrom reads the same object without
 * changing it. Neither function opens a connection or builds a list, so what the pointers refer to
 * must outlive the copies and the context.
 */
#include "entry/gui/MouvementCCDTX.h"

wxIMPLEMENT_DYNAMIC_CLASS(MouvementCCDTX, wxObject);

void MouvementCCDTX::CopyFrom(const MouvementCCDTX& other) {
    if (this == &other) return;
    AccountType = other.AccountType;
    // Only the address is copied here, as for the list pointers below: afterwards both objects use
    // the same connection, and a change made to a list through one shows through the other.
    YearDb = other.YearDb;
    ReloadStatement = other.ReloadStatement;
    Montant = other.Montant;
    FirstMonth = other.FirstMonth;
    PrototypeInstruments = other.PrototypeInstruments;
    // An empty Table stays empty in the copy; the default name is put in by EntryContextFrom, not
    // here.
    Table = other.Table;
    Tier = other.Tier;
    CardCutoffDay = other.CardCutoffDay;
    DisplayWidth = other.DisplayWidth;
    TranslatedTerms = other.TranslatedTerms;
    CardNumber = other.CardNumber;
    CardPaymentSystem = other.CardPaymentSystem;
    Categorie = other.Categorie;
    RowPosition = other.RowPosition;
    InstrumentLabels = other.InstrumentLabels;
    LastYear = other.LastYear;
    DateOperation = other.DateOperation;
    DateOrder = other.DateOrder;
    FirstYear = other.FirstYear;
    Banks = other.Banks;
    YearLabels = other.YearLabels;
    BankStatementView = other.BankStatementView;
    PreviousMonth = other.PreviousMonth;
    Font = other.Font;
    Compte = other.Compte;
    DataFolder = other.DataFolder;
    AssociationYear = other.AssociationYear;
    PrototypeCategories = other.PrototypeCategories;
    PrototypeThirdParties = other.PrototypeThirdParties;
    DebitCredit = other.DebitCredit;
    InstrumentDirections = other.InstrumentDirections;
    LedgerNumbersInUse = other.LedgerNumbersInUse;
    NewTransaction = other.NewTransaction;
    GeneralDb = other.GeneralDb;
    MostUsedThirdParties = other.MostUsedThirdParties;
    YearLabel = other.YearLabel;
    MemberCards = other.MemberCards;
    RowHeight = other.RowHeight;
    NextYearDatabase = other.NextYearDatabase;
    ThirdParties = other.ThirdParties;
    CardNumbersInUse = other.CardNumbersInUse;
    GeneralLedger = other.GeneralLedger;
    Categories = other.Categories;
    Hint = other.Hint;
    DateComptabilisation = other.DateComptabilisation;
    Instrument = other.Instrument;
    Note = other.Note;
    EnglishTerms = other.EnglishTerms;
    Accounts = other.Accounts;
    YearLabelCopy = other.YearLabelCopy;
    LastMonth = other.LastMonth;
    PrototypeBanks = other.PrototypeBanks;
    InstrumentNames = other.InstrumentNames;
    Nature = other.Nature;
    Rapprochement = other.Rapprochement;
    NumGrandLivre = other.NumGrandLivre;
    Ordinal = other.Ordinal;
    CommaSeparator = other.CommaSeparator;
    AccountBank = other.AccountBank;
    BalanceToDate = other.BalanceToDate;
    CardDebitDay = other.CardDebitDay;
    NoteDetail = other.NoteDetail;
    FileNamePrefix = other.FileNamePrefix;
    DaysInAdvance = other.DaysInAdvance;
    MembersList = other.MembersList;
    NewestYearLabel = other.NewestYearLabel;
    RowId = other.RowId;
}

// Takes the account, period, settings and lists. The transaction's own fields, such as the amount
// and dates, and the two connections are not put into the context.
EntryContext EntryContextFrom(const MouvementCCDTX& data) {
    EntryContext c;
    c.account = data.Compte;
    c.accountType = data.AccountType;
    // A new transaction carries no table: it is always written into the posted table.
    c.table = data.Table.empty() ? wxString("Mouvements") : data.Table;
    c.commaSeparator = data.CommaSeparator;
    // The four bounds pass as they stand. With the data object's defaults they read month 1 of
    // year 0 to month 12 of year 0, so the years must be set before the call.
    c.firstYear = data.FirstYear;
    c.firstMonth = data.FirstMonth;
    c.lastYear = data.LastYear;
    c.lastMonth = data.LastMonth;
    c.associationYear = data.AssociationYear;
    c.instrumentNames = data.InstrumentNames;
    c.instrumentDirections = data.InstrumentDirections;
    c.termsTranslated = data.TranslatedTerms;
    c.termsEnglish = data.EnglishTerms;
    c.thirdParties = data.ThirdParties;
    c.prototypeThirdParties = data.PrototypeThirdParties;
    c.prototypeInstruments = data.PrototypeInstruments;
    c.prototypeCategories = data.PrototypeCategories;
    c.prototypeBanks = data.PrototypeBanks;
    return c;
}
