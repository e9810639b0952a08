// The statement of a cash account in the main window: its display, fill, balances and the
// commands it enables. What is listed and computed comes from the statement's core code; this
// file only puts it on screen.
#include "mainframe/gui/Accounts.h"
#include "mainframe/ManagementCommands.h"
#include "statement/gui/HeaderLayout.h"
#include "statement/gui/StatementDisplay.h"

#include "common/gui/TransactionList.h"
#include "common/gui/TransactionListColumns.h"
#include "datastore/FiscalYear.h"
#include "datastore/gui/NewYearCommands.h"
#include "mainframe/FrameIds.h"
#include "mainframe/MainMenu.h"
#include "statement/AccountInstruments.h"
#include "statement/CashAccount.h"
#include "statement/PendingCutoff.h"
#include "statement/StatementHeader.h"
#include "statement/StatementRows.h"
#include "statement/gui/HeaderLabels.h"
#include "statement/gui/StatementList.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

// The row colours a base sets when it opens; the statement's own before that.
RgbColour RowColourOr(const wxColour& colour, const RgbColour& fallback) {
    return colour.IsOk() ? FromWxColour(colour) : fallback;
}

// The top menus a statement offers: Year, Management, Reports, Association (when present) and
// About, or Help in its place when Association was removed.
constexpr size_t kStatementTopMenus = 5;

} // namespace

void Accounts::CreateStatementList(const wxSize& size) {
    if (StatementList) return;
    StatementList = TakeStatementList(*this);
    StatementList->SetInitialSize(size);
    StatementList->Show();
    ListAreaSizer->Add(StatementList, 1, wxEXPAND | wxALL, 5);
    if (ListFont.IsOk()) StatementList->SetFont(ListFont);
    BindStatementKeys(*this);
}

wxString Accounts::DisplayCheckingStatement(const wxString& account) {
    try {
        return ShowCashStatement(account, false);
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
        return wxString();
    }
}

wxString Accounts::DisplaySavingsLoanStatement(const wxString& account) {
    try {
        return ShowCashStatement(account, true);
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
        return wxString();
    }
}

wxString Accounts::ShowCashStatement(const wxString& account, bool savingsLoan) {
    if (!StatementList || !YearDatabase || !YearDatabase->IsOpen()) return wxString();
    const StatementDisplay::LayoutBatch batch(*m_display);

    // Commands and captions of the kind of account.
    QueryButton->Enable();
    if (ListFont.IsOk()) UnderHeaderText->SetFont(ListFont);
    EnableMenuItem(frameid::UpdateLoanLimit, savingsLoan);
    NewTransactionButton->Enable();
    // A new display ends the bank-statement views.
    BankStatementCheck->SetValue(false);
    // The title names a share account's current account: no cash statement has one.
    SetLabelIfChanged(AccountTitleText, wxString());
    if (!savingsLoan) {
        PreviousMonthCheck->SetValue(false);
        PreviousMonthCheck->Enable(); // a consolidated statement left it disabled
    }
    SetLabelIfChanged(ToComeHeading, savingsLoan ? _("Limit") : _("To come"));
    SetLabelIfChanged(ProjectedHeading, savingsLoan ? _("Available") : _("Projected"));
    // A share account's header hid the balances; a cash account shows them.
    BalancesBoxSizer->GetStaticBox()->Show();
    BalancesBoxSizer->ShowItems(true);

    // The account's row.
    const CashAccountSettings settings = ReadCashAccountSettings(*YearDatabase, account);
    AccountCurrency = settings.currency;
    const wxString storedType = settings.type;
    StatementDay = settings.statementDay;

    if (savingsLoan) {
        AccountLimit = settings.authorizedLimit;
        LoadInstrumentsForAccountType(DisplayedAccountType);
        SetLabelIfChanged(AccountLineFirstText, YearLabel);
        MemberCardsUsed = false;
        LedgerNumbersUsed = false;
    } else {
        // A base whose fiscal months are not known yet takes them from the account.
        ExercisePeriod& period = General.exercisePeriod;
        const bool monthsKnown = period.startMonth >= 1 && period.startMonth <= 12;
        const bool rowMonthsValid = settings.monthStartOfExercise >= 1 &&
                                    settings.monthStartOfExercise <= 12 && settings.monthEndOfExercise >= 1 &&
                                    settings.monthEndOfExercise <= 12;
        if (!monthsKnown && settings.found && rowMonthsValid && GeneralDatabase &&
            GeneralDatabase->IsOpen()) {
            StoreExerciseMonths(*GeneralDatabase, settings.monthStartOfExercise, settings.monthEndOfExercise);
            period.startMonth = settings.monthStartOfExercise;
            period.endMonth = settings.monthEndOfExercise;
            period.calendarYear = IsCalendarYear(period.startMonth, period.endMonth);
        }
        // The exercise caption.
        AssociationExercise = IsAssociationExercise(period.startMonth, period.endMonth);
        SetLabelIfChanged(AccountLineFirstText,
                          ExerciseCaption(YearLabel, period.startMonth, period.endMonth, MonthNames));
        MemberCardsUsed = settings.memberCards;
        LedgerNumbersUsed = settings.ledgerNumbers;
        OtherYearMessage = BuildOtherYearMessage(period.firstYear, period.lastYear, LanguageCode);
        UpdateAssociationMenu();
    }
    AccountLineSizer->Layout();

    // Rows to their side of the cut-off; the account's settings and opening balance.
    MovePendingAcrossCutoff(account, PendingCutoffDate);
    // An inactive account takes no new transaction.
    NewTransactionButton->Enable(AccountActive);

    // Columns and account line.
    // A list already laid out keeps its lines until the fill replaces them: emptied first, it would
    // lose its scroll bar and widen, then narrow again at the fill, its header repainted each time.
    if (!KeepCheckingListColumns(StatementList, false, false, &DateColumnLeft, &DateColumnRight,
                                 &CategoryColumnLeft, &CategoryColumnRight, &RecColumnLeft, &RecColumnRight,
                                 &ThirdPartyColumnLeft, &ThirdPartyColumnRight))
        SetupCheckingListColumns(StatementList, false, false, &DateColumnLeft, &DateColumnRight,
                                 &CategoryColumnLeft, &CategoryColumnRight, &RecColumnLeft, &RecColumnRight,
                                 &ThirdPartyColumnLeft, &ThirdPartyColumnRight);
    // The captions that depend on the account, as the header build writes them.
    const CashHeaderCaptions captions =
        ComputeCashHeaderCaptions(account, DisplayedAccountType, RealOpeningBalance, AccountActive);
    SetLabelIfChanged(AccountNameText, captions.accountName);
    SetLabelIfChanged(BalancesHeading, captions.firstHeading);
    SetLabelIfChanged(AccountLineSecondText,
                      DisplayedAccountType.empty() ? wxString() : wxGetTranslation(DisplayedAccountType));
    SetLabelIfChanged(AccountLineFourthText,
                      AccountCurrency.empty() ? wxString() : "(" + AccountCurrency + ")");
    // A share statement before this one reworded the search explanation.
    SetLabelIfChanged(SearchExplanationText, SearchExplanation(DisplayedAccountType));
    // Painted once the display is complete, not at each step of it.
    Layout();

    // What the transaction dialog needs of an association's books: the ledger numbers, third
    // parties and card numbers of the whole year are read when the dialog opens, not at each
    // display. The year is searched for cards and fees only once the file has changed, and for
    // fees on a savings or loan account only when the Members item is on, the one case the answer
    // changes it.
    if (savingsLoan || AssociationExercise) {
        m_display->YearListsChanged();
        // Members is offered once a card is held or a fee is recorded: it numbers the payers.
        if (!savingsLoan)
            EnableMenuItem(frameid::Members,
                           m_display->HasMemberCards(*YearDatabase) || m_display->HasMembershipFees(*YearDatabase));
        else if (MenuItemEnabled(frameid::Members) && !m_display->HasMembershipFees(*YearDatabase))
            EnableMenuItem(frameid::Members, false);
    }

    // The reorder button follows the fill: its commands, or off when nothing is listed.
    EnableMainControls(false);
    m_statement.ShowAccount(account, savingsLoan ? DisplayedAccountType : storedType, StatementOpeningBalance);
    m_statement.SetAccountActive(AccountActive);
    // A loan's "Available" is its limit plus its balance.
    if (savingsLoan) m_statement.SetAvailableLimit(AccountLimit);
    const bool listed = FillStatement(false, PendingCutoffDate);
    // Shown before any message about the statement, which the user reads under these figures.
    ShowBalances(storedType, m_statement.BalanceToDate(), m_statement.ShownProjectedBalance(),
                 m_statement.ReconciledBalance());
    // The bank-statement period of a checking account, named before its box is shown.
    const bool checking = !savingsLoan && (storedType == "Checking" || storedType == "Checking Pro");
    if (checking) {
        SetStatementPeriod(StatementDay, AccountActive);
    } else {
        m_bankStatementDate.clear();
        m_statement.SetBankStatementOffered(false);
    }
    BankStatementCheck->Show(checking);

    if (listed) {
        // Reconciliation state of the statement and of the year.
        // An inactive account's rows keep their marks: the button stays off there.
        const bool validate = m_statement.Commands().validateRecon;
        ValidateReconButton->Enable(validate);
        ValidateReconButton->SetBackgroundColour(RowColours[validate ? 3 : 6]);
        if (m_statement.AllRowsMarked() && m_statement.TickedCount() == 0) {
            const bool yearReconciled = !HasBlankReconciliationMark(*YearDatabase);
            // Update still needs the following year's file and an active account.
            wxString following;
            EnableMenuItem(frameid::NewYearUpdate, yearReconciled && NewYearTarget(*this, following).updateEnabled);
            EnableMenuItem(frameid::NewYearGeneration, yearReconciled);
        }
    } else {
        // Nothing to list: the previous account's rows and counts are gone with the fill.
        ReorderButton->Disable();
        MeasuresPending = true;
        Refresh();
        // A year without any account (made blank) has no period to speak of.
        if (!FirstStart && !account.empty()) {
            const StatementDisplay::MessageShown shown(*m_display);
            wxMessageBox(_("No transactions recorded for the period\n\n "), "Message", wxOK, this);
        }
    }

    DisplayedAccount = account;
    Layout();
    return savingsLoan ? DisplayedAccountType : storedType;
}

bool Accounts::FillStatement(bool totalsToDate, const wxString& latestDate) {
    CloseFloatingWindows();
    SetLabelIfChanged(BalancesHintText,
                      BalanceHintText(m_statement.OpeningBalance(), General.preferences.separatorComma));
    Layout();

    StatementDisplaySettings display;
    display.dateOrder = General.preferences.dateOrder;
    display.comma = General.preferences.separatorComma;
    const TransactionRowColours defaults;
    display.colours = {
        RowColourOr(RowColours[0], defaults.futureSecond), RowColourOr(RowColours[1], defaults.future),
        RowColourOr(RowColours[2], defaults.pastEven), RowColourOr(RowColours[3], defaults.pastOdd)};
    display.appended = RowColourOr(RowColours[5], display.appended);
    display.today = TodayIso;
    m_statement.SetDisplaySettings(display);

    StatementFill fill;
    fill.latestDate = latestDate;
    fill.orderTail = m_statement.OrderTail();
    fill.totalsToDate = totalsToDate;
    fill.toDate = TotalsToDateDate;
    bool listed = false;
    {
        wxBusyCursor busy;
        listed = m_statement.Fill(StatementDatabase(), fill);
    }
    ShowStatementLines();
    if (!listed) {
        MeasuresPending = true;
        Refresh();
        return false;
    }
    m_display->ScrollToEnd();

    ShowStatementBalances();
    EnableMainControls(false);
    ApplyStatementCommands(); // a fresh fill needs no reorder; a consolidation stays read-only
    return true;
}

bool Accounts::Layout() {
    if (m_display->HoldLayout()) return true;
    const bool done = wxFrame::Layout();
    m_display->NoteLayout();
    return done;
}

void Accounts::ShowStatementLines() {
    // The other year's file is held only while lines of it are shown.
    if (m_statement.RowsFile().empty()) m_display->viewDatabase.reset();
    if (StatementList) {
        if (StatementList->Source() != &m_statement)
            StatementList->ShowSource(&m_statement);
        else
            StatementList->RefreshSource();
    }
}

void Accounts::ShowStatementBalances() {
    ShowBalances(DisplayedAccountType, m_statement.BalanceToDate(), m_statement.ShownProjectedBalance(),
                 m_statement.ReconciledBalance());
}

void Accounts::ApplyStatementCommands() {
    const StatementCommands c = m_statement.Commands();
    ReorderButton->Enable(c.reorder);
    if (!m_statement.IsConsolidated()) return;
    NewTransactionButton->Disable();
    ValidateReconButton->Disable();
    ValidateReconButton->SetBackgroundColour(RowColours[6]); // nothing to validate here
    QueryButton->Disable();
    BankStatementCheck->Disable();
    PreviousMonthCheck->Disable();
}

void Accounts::ShowBalances(const wxString& type, int64_t balanceToDate, int64_t projectedBalance,
                            int64_t reconciledBalance) {
    const BalanceCells cells = ComputeBalanceCells(type, balanceToDate, projectedBalance, reconciledBalance,
                                                   General.preferences.separatorComma, RealOpeningBalance);
    auto put = [](wxStaticText* text, const BalanceCell& cell) {
        SetLabelIfChanged(text, cell.text);
        text->SetForegroundColour(cell.negative ? *wxRED : *wxBLACK);
    };
    put(BalanceToDateText, cells.first);
    put(ToComeText, cells.second);
    put(ProjectedText, cells.third);
    put(ReconciledText, cells.fourth);
    for (wxStaticText* heading : {ToComeHeading, ProjectedHeading}) {
        heading->Enable(cells.middleHeadingsEnabled);
        // The frame's black, which the headings inherit, would hide the theme's grey of a disabled
        // text: a disabled heading takes the theme's colours.
        heading->SetForegroundColour(cells.middleHeadingsEnabled ? GetForegroundColour() : wxColour());
    }
    SetLabelIfChanged(BalancesBoxSizer->GetStaticBox(), BalancesBoxTitle(RealOpeningBalance));
    m_header->FitToTexts();
}

void Accounts::EnableMainControls(bool reorderButton) {
    QueryButton->Enable();
    if (SharedLists.accountNames.GetCount() > 1) AccountsButton->Enable();
    SearchCombo->Enable();
    if (reorderButton) ReorderButton->Enable();
    for (size_t i = 0; i < kStatementTopMenus && i < MenuBar->GetMenuCount(); ++i)
        MenuBar->EnableTop(i, true);
    if (m_statement.Commands().validateRecon) ValidateReconButton->Enable();
}

void Accounts::MoveRowsAcrossCutoff(const wxString& account, const wxString& cutoffDate) {
    // No cut-off (no base open) would take every row for a later one.
    if (cutoffDate.empty()) return;
    const PendingMoveOutcome outcome = ::MovePendingAcrossCutoff(*YearDatabase, account, cutoffDate);
    for (const MoveResult* move : {&outcome.postponeResult, &outcome.bringBackResult})
        if (move->failed && !m_display->moveFailuresToldByOpening) {
            const StatementDisplay::MessageShown shown(*m_display);
            wxMessageBox(WithCause(wxGetTranslation(kMoveFailedMessage), move->error), "Message", wxOK, this);
        }
}

void Accounts::MovePendingAcrossCutoff(const wxString& account, const wxString& cutoffDate) {
    // At every display: whatever wrote a pending row since the last one (a recurring copy, the
    // pending list, a changed date, an import) leaves it on the wrong side until it is moved.
    MoveRowsAcrossCutoff(account, cutoffDate);

    const CashAccountSettings settings = ReadCashAccountSettings(*YearDatabase, account);
    // An account without a row of its own (consolidated, shares) has no provisional balance to show.
    RealOpeningBalance = !settings.found || settings.realOpeningBalance;
    // No account at all (a year made blank) takes no transaction.
    AccountActive = settings.found ? settings.active : !account.empty();
    StatementOpeningBalance = settings.openingBalance;
    CardCutoffDayText = settings.cardCutoffDay;
    CardDebitDayText = settings.cardDebitDay;
    StatementDay = settings.statementDay;
    AccountBank = settings.bank;
}

void Accounts::LoadInstrumentsForAccountType(const wxString& type) {
    ReadInstrumentsForAccountType(*YearDatabase, type, SharedLists.instrumentLabels,
                                  SharedLists.instrumentNames, SharedLists.instrumentDirections);
}

void Accounts::UpdateAssociationMenu() {
    const wxString association = _("Association");
    const bool present = MenuBar->GetMenuCount() > kAssociationMenu &&
                         MenuBar->GetMenuLabelText(kAssociationMenu) == association;
    if (AssociationExercise && !present) {
        auto* menu = new wxMenu;
        menu->Append(frameid::GeneralLedger, _("General ledger"));
        menu->Append(frameid::Members, _("Members"));
        MenuBar->Insert(kAssociationMenu, menu, association);
        AssociationMenu = menu;
    } else if (!AssociationExercise && present) {
        delete MenuBar->Remove(kAssociationMenu);
        AssociationMenu = nullptr;
    }
}

bool Accounts::MenuItemEnabled(int id) const {
    return MenuBar && MenuBar->FindItem(id) && MenuBar->IsEnabled(id);
}

void Accounts::EnableMenuItem(int id, bool enable) {
    // The Association items are gone with their menu for a calendar year.
    if (MenuBar->FindItem(id)) MenuBar->Enable(id, enable && IsItemEverEnabled(id));
}
