/*
 * Describes the menu bar as one constant tree and decides by id or position which entries may be
 * used. Accounts turns the tree into wxMenu objects, asks IsItemEnabledAtCreation about each item
 * it adds, then asks IsTopMenuEnabledWithoutData about each top menu. The tree holds source texts,
 * so translation happens when the menus are built.
 */
#include "mainframe/MainMenu.h"

#include "mainframe/FrameIds.h"

#include <wx/translation.h>

// The order of the top entries must match TopMenuIndex, since CreateMenus picks its menus by those
// positions. It also looks up the Budget, New year and Other base submenus by id inside the
// Management menu, so moving one of them elsewhere means changing that code too.
const std::vector<TopMenuSpec>& MainMenuLayout() {
    using namespace frameid;
    // Built at the first call and shared by later ones, so the returned reference stays valid. The
    // empty braces after "Choose a year" select the constructor with a submenu: hasSubmenu becomes
    // true although the list is empty, and the window gets a submenu to fill.
    static const std::vector<TopMenuSpec> layout = {
        {wxTRANSLATE("&Year"), {MenuItemSpec(YearChoice, wxTRANSLATE("&Choose a year"), {})}},
        {wxTRANSLATE("&Management"),
         {
             {AccountsManagement, wxTRANSLATE("&Accounts")},
             {ThirdParties, wxTRANSLATE("&Third parties")},
             {MostFrequentThirdParties, wxTRANSLATE("&Most frequent third parties")},
             {Categories, wxTRANSLATE("&Categories")},
             {PendingTransactions, wxTRANSLATE("&Pending future transactions")},
             {Shares, wxTRANSLATE("&Shares")},
             {TransactionPrototypes, wxTRANSLATE("Transaction p&rototypes")},
             {AccountGroups, wxTRANSLATE("Accounts &groups")},
             {CategoryGroups, wxTRANSLATE("Categories gro&ups")},
             {ThirdPartyGroups, wxTRANSLATE("Thir&d parties groups")},
             {ConsolidatedAccounts, wxTRANSLATE("C&onsolidated checking accounts")},
             {Preferences, wxTRANSLATE("Pr&eferences")},
             {Instruments, wxTRANSLATE("I&nstruments")},
             {ImportQif, wxTRANSLATE("Import &QIF file")},
             {Banks, wxTRANSLATE("Ban&ks")},
             {ImportBase, wxTRANSLATE("&Import base")},
             {ExportMovements, wxTRANSLATE("E&xport transactions to Excel")},
             {UpdateLoanLimit, wxTRANSLATE("Update &loan limit")},
             {BudgetMenu,
              wxTRANSLATE("&Budget"),
              {{ModifyBudget, wxTRANSLATE("&Modify a budget")},
               {CreateBudgetManually, wxTRANSLATE("&Create with manual entry of amounts")},
               {CreateBudgetFromResults, wxTRANSLATE("Create &from last year's results")}}},
             {NewYearMenu,
              wxTRANSLATE("Ne&w year"),
              {{NewYearGeneration, wxTRANSLATE("&Generation")},
               {NewYearCreation, wxTRANSLATE("&Creation")},
               {NewYearUpdate, wxTRANSLATE("&Update")},
               {CloseBooks, wxTRANSLATE("C&lose books")}}},
             {OtherBaseMenu,
              wxTRANSLATE("Ot&her base"),
              {{OpenDifferentBase, wxTRANSLATE("&Open a different base")},
               {CreateNewBase, wxTRANSLATE("&Create a new base")}}},
         }},
        {wxTRANSLATE("&Reports"),
         {
             {ReportByCategory, wxTRANSLATE("By &Category")},
             {ReportByThirdParty, wxTRANSLATE("By &Third party")},
             {BudgetReport, wxTRANSLATE("&Budget report")},
             {FormerAccountStatement, wxTRANSLATE("&Former account statement")},
             {SharesHistory, wxTRANSLATE("&Shares history")},
             {SharesPortfolio, wxTRANSLATE("Shares &portfolio")},
             {GlobalReport, wxTRANSLATE("&Global")},
         }},
        {wxTRANSLATE("&Association"),
         {
             {GeneralLedger, wxTRANSLATE("&General ledger")},
             {Members, wxTRANSLATE("&Members")},
         }},
        {wxTRANSLATE("A&bout"),
         {
             {About, wxTRANSLATE("&Version")},
             {DatabaseLocation, wxTRANSLATE("&Database location")},
             {CheckForUpdates, wxTRANSLATE("&Check for updates")},
         }},
        {wxTRANSLATE("&Help"), {{Help, wxTRANSLATE("&Help")}}},
    };
    return layout;
}

bool IsTopMenuEnabledWithoutData(std::size_t topIndex) { return topIndex == kHelpMenu; }

// Builds on IsItemEverEnabled, so an item that is never offered cannot start enabled. ImportQif
// gives false here but true there, CloseBooks gives false in both, and Banks gives true in both.
bool IsItemEnabledAtCreation(int id) { return id != frameid::ImportQif && IsItemEverEnabled(id); }

// Names the exceptions only: an id added to the menu counts as enabled unless it is listed here.
bool IsItemEverEnabled(int id) {
    // "Close books" and "Create a new base" have no work behind them yet: an enabled item that
    // does nothing would look broken.
    return id != frameid::CheckForUpdates && id != frameid::CloseBooks && id != frameid::CreateNewBase;
}
