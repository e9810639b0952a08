// Window, menu, control and timer ids of the main window. Other windows find the frame's
// controls, and the report window and detail list, through these numbers.
#pragma once

namespace frameid {

enum : int {
    Frame = 10004,

    // Menus
    YearChoice = 10005,
    AccountsManagement = 10006,
    ThirdParties = 10007,
    MostFrequentThirdParties = 10008,
    Categories = 10009,
    PendingTransactions = 10010,
    Shares = 10011,
    TransactionPrototypes = 10012,
    AccountGroups = 10013,
    CategoryGroups = 10014,
    ThirdPartyGroups = 10015,
    ConsolidatedAccounts = 10016,
    Preferences = 10017,
    Instruments = 10018,
    ImportQif = 10019,
    Banks = 10020,
    ImportBase = 10021,
    ExportMovements = 10022,
    UpdateLoanLimit = 10023,
    BudgetMenu = 10024,
    ModifyBudget = 10025,
    CreateBudgetManually = 10026,
    CreateBudgetFromResults = 10027,
    NewYearMenu = 10028,
    NewYearGeneration = 10029,
    NewYearCreation = 10030,
    NewYearUpdate = 10031,
    CloseBooks = 10032,
    OtherBaseMenu = 10033,
    OpenDifferentBase = 10034,
    CreateNewBase = 10035,
    ReportByCategory = 10036,
    ReportByThirdParty = 10037,
    BudgetReport = 10038,
    FormerAccountStatement = 10039,
    SharesHistory = 10040,
    SharesPortfolio = 10041,
    GlobalReport = 10042,
    GeneralLedger = 10043,
    Members = 10044,
    About = 10045,
    DatabaseLocation = 10046,
    CheckForUpdates = 10047,
    Help = 10048,

    // Controls of the upper area
    AccountLineFirst = 10049,
    AccountLineSecond = 10050,
    AccountName = 10051,
    AccountLineFourth = 10052,
    AccountTitle = 10053,
    DateText = 10054,
    PreviousMonthCheck = 10055,
    QueryButton = 10056,
    ReorderButton = 10057,
    UndoButton = 10058,
    AccountsButton = 10059,
    BankStatementCheck = 10060,
    NewTransactionButton = 10061,
    ValidateReconButton = 10062,
    BalancesHeading = 10063,
    BalanceToDateText = 10064,
    SearchCombo = 10065,
    SearchButton = 10066,
    PrintButton = 10067,
    ExcelButton = 10068,
    GeneralFontSmaller = 10069,
    GeneralFontLarger = 10070,
    ListFontSmaller = 10071,
    ListFontLarger = 10072,

    // Timers
    StartupTimer = 10073,
    CompanionWatchTimer = 10074,
    UpdateCheckTimer = 10083,

    // The statement list and its row menu
    StatementList = 10077,
    ModifyRow = 10078,
    ToggleReconciliation = 10079,
    DeleteOrMoveRow = 10080,

    // Windows that live beside the frame
    DetailList = 10200,
    ReportWindow = 10471,
};

} // namespace frameid
