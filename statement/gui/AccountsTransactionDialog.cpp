// The statement's openers of the transaction dialog: a new transaction of the shown account, and
// the recorded transaction of a statement line. They fill the dialog's data object from the
// frame's state and bring the statement up to date after the dialog has ended.
#include "mainframe/gui/Accounts.h"
#include "statement/gui/StatementDisplay.h"
#include "statement/gui/StatementList.h"

#include "common/gui/TransactionList.h"
#include "common/TextHelpers.h"
#include "datastore/FiscalYear.h"
#include "datastore/YearFiles.h"
#include "entry/StoredTransaction.h"
#include "statement/PendingCutoff.h"
#include "statement/RowActions.h"
#include "entry/gui/MouvementCC.h"
#include "statement/TransactionDialogOpening.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/wxsqlite3.h>

namespace {

// What both openers hand over: the account, the connections, the settings, the year and the
// shared lists (by pointer: the dialog extends them after its commit).
void FillCommonDialogData(Accounts& f, MouvementCCDTX& d) {
    d.Compte = f.DisplayedAccount;
    d.AccountType = f.DisplayedAccountType;
    d.YearDb = f.YearDatabase.get();
    d.GeneralDb = f.GeneralDatabase.get();
    d.ReloadStatement = false;
    d.AccountBank = f.AccountBank;
    d.CardCutoffDay = f.CardCutoffDayText;
    d.CardDebitDay = f.CardDebitDayText;
    d.BalanceToDate = f.Statement().BalanceToDate();
    d.Font = f.ApplicationFont;
    d.CommaSeparator = f.General.preferences.separatorComma;
    d.DateOrder = f.General.preferences.dateOrder;
    d.DaysInAdvance = f.General.preferences.daysInAdvanceText;
    d.CardPaymentSystem = f.General.preferences.cardPaymentSystem;
    d.FileNamePrefix = f.DataFolderName;
    d.DataFolder = f.DataFolder;
    const wxString following = FollowingYearLabel(f.YearLabel);
    if (!following.empty() && !f.DataFolder.empty())
        d.NextYearDatabase = YearFilePath(f.DataFolder, f.DataFolderName, following);
    d.Today = f.TodayIso;
    d.YearLabel = f.YearLabel;
    d.YearLabelCopy = f.YearLabel;
    d.NewestYearLabel = f.YearLabels.empty() ? f.YearLabel : f.YearLabels.Last();
    d.YearLabels = &f.YearLabels;
    const ExercisePeriod& period = f.General.exercisePeriod;
    d.FirstMonth = period.startMonth >= 1 && period.startMonth <= 12 ? period.startMonth : 1;
    d.LastMonth = period.endMonth >= 1 && period.endMonth <= 12 ? period.endMonth : 12;
    // The open year's calendar years bound the dates offered, whatever year today is in.
    int first = period.firstYear, last = period.lastYear;
    if (!YearsFromLabel(f.YearLabel, first, last)) {
        first = period.firstYear;
        last = period.lastYear;
    }
    d.FirstYear = first;
    d.LastYear = last;
    d.AssociationYear = f.AssociationExercise;
    d.MemberCards = f.MemberCardsUsed;
    d.GeneralLedger = f.LedgerNumbersUsed;
    d.LedgerNumbersInUse = &f.Display().LedgerNumbersInUse(f.YearDatabase.get());
    f.Display().ReadThirdPartiesWhenDue(f.YearDatabase.get(), f.SharedLists.thirdParties, f.UsedCardNumbers);
    d.CardNumbersInUse = &f.UsedCardNumbers;
    d.Hint = f.OtherYearMessage;
    d.BankStatementView = f.Statement().BankStatementMode();
    d.DisplayWidth = f.WorkAreaSize.GetWidth();

    ::SharedLists& lists = f.SharedLists;
    d.InstrumentLabels = &lists.instrumentLabels;
    d.InstrumentNames = &lists.instrumentNames;
    d.InstrumentDirections = &lists.instrumentDirections;
    d.Banks = &lists.banks;
    d.PrototypeThirdParties = &lists.prototypeThirdParties;
    d.PrototypeInstruments = &lists.prototypeInstruments;
    d.PrototypeCategories = &lists.prototypeCategories;
    d.PrototypeBanks = &lists.prototypeBanks;
    d.Accounts = &lists.cashAccounts;
    d.Categories = &lists.categories;
    // Read by the dialog once it is on screen: a book's names are first read when the first dialog
    // opens, and 20,000 of them held it back.
    d.ThirdParties = &lists.thirdParties.AsItStands();
    d.ThirdPartiesToRead = &lists.thirdParties;
    d.MostUsedThirdParties = &lists.mostUsedThirdParties;
    d.EnglishTerms = &lists.termsEnglish;
    d.TranslatedTerms = &lists.termsTranslated;
}

} // namespace

bool Accounts::CashTransactionDialogAllowed() {
    if (!StatementList || !YearDatabase || !YearDatabase->IsOpen() || !GeneralDatabase ||
        !GeneralDatabase->IsOpen() || m_statement.Kind() != StatementKind::Cash)
        return false;
    if (!AccountActive) {
        wxMessageBox(_("Account is not modifiable"), "Message", wxOK, this);
        return false;
    }
    return true;
}

namespace {

// True when a pending row of a listed account has fallen due since the statement was listed (a
// row another program wrote): a recorded row is then listed by a refill, not appended alone.
bool DueRowsWaitToBeListed(wxSQLite3Database& yearDb, const StatementModel& statement, const wxString& cutoff) {
    if (cutoff.empty()) return false;
    try {
        for (const wxString& listed : statement.ListedAccounts())
            if (HasDuePendingRows(yearDb, listed, cutoff)) return true;
    } catch (const wxSQLite3Exception&) {
        return true; // unread: the refill that follows says what it finds
    }
    return false;
}

} // namespace

void Accounts::OpenNewCashTransaction() {
    if (SharesStatementShown) {
        OpenShareOperationDialog(-1);
        return;
    }
    if (!CashTransactionDialogAllowed()) return;
    CloseFloatingWindows();

    MouvementCCDTX data;
    FillCommonDialogData(*this, data);
    data.Ordinal = "-1";
    data.NewTransaction = true;
    data.PreviousMonth = PreviousMonthCheck && PreviousMonthCheck->IsChecked();
    const int result = RunTransactionDialog(this, data);

    long ordinal = 0;
    const bool numbered = data.Ordinal.ToLong(&ordinal) && ordinal > 0;
    StatementFollowUp next =
        NewTransactionFollowUp(result, data.ReloadStatement, DisplayedAccountType, data.Instrument);
    if (next == StatementFollowUp::Append && !numbered) next = StatementFollowUp::Refill;
    if (next == StatementFollowUp::Append) {
        // The row joins the end of the statement until the next sort; a row the statement does not
        // list (another file's view, an item) is shown by listing the statement again.
        if (m_statement.RowsFile().empty() && !DueRowsWaitToBeListed(*YearDatabase, m_statement, PendingCutoffDate) &&
            m_statement.AppendTransaction(*YearDatabase, ordinal)) {
            ShowStatementLines();
            ShowStatementBalances();
            const bool validate = m_statement.Commands().validateRecon;
            ValidateReconButton->Enable(validate);
            ValidateReconButton->SetBackgroundColour(RowColours[validate ? 3 : 6]);
            ApplyStatementCommands();
            const long shown = m_statement.FindOrdinal(ordinal);
            if (shown >= 0) StatementList->EnsureVisible(shown);
        } else {
            next = StatementFollowUp::Refill;
        }
    }
    if (next == StatementFollowUp::Refill) {
        if (numbered && result == kEntryOk) m_statement.NoteAppended();
        // Rows the dialog wrote besides its own are found in date order; otherwise the order stays.
        if (data.ReloadStatement) m_statement.ResetOrder();
        RefillStatement(m_statement.Account(), wxString(), false);
    }
    if (result != kEntryOk && result != kEntryAbandon)
        wxMessageBox(_("Updatefailed. Please retry"), "Message", wxOK, this);
    // The report commands follow what the year now holds; a life-insurance row changes none.
    if (result == kEntryOk && DisplayedAccountType != "Life Insurance")
        UpdateReportAvailability(*YearDatabase);
}

void Accounts::OpenCashTransactionForRow(long line) {
    if (SharesStatementShown) {
        OpenShareOperationDialog(line);
        return;
    }
    if (!StatementList || line < 0 || line >= m_statement.LineCount() ||
        m_statement.KindOf(line) != LineKind::Transaction)
        return;
    if (!CashTransactionDialogAllowed()) return;
    // The line's number names a row of the open year's file only: a view listing another year's
    // rows would open a different transaction with the same number.
    if (!m_statement.RowsFile().empty() || m_statement.View() == StatementView::FormerStatement) {
        wxMessageBox(_("Uncheck Bank statement to modify this transaction"), "Message", wxOK, this);
        return;
    }
    const long firstVisible = StatementList->GetTopItem();
    CloseFloatingWindows();

    const std::optional<MovementRow> stored = RowActions::StoredRowOf(*YearDatabase, m_statement, line);
    if (!stored || stored->compte != m_statement.Account()) {
        // Gone or moved meanwhile: the statement shows the file again.
        RefillStatement(m_statement.Account(), wxString(), false);
        return;
    }

    MouvementCCDTX data;
    FillCommonDialogData(*this, data);
    const EntryFields fields = EntryFieldsOfRow(*stored, General.preferences.separatorComma);
    data.Ordinal = stored->ordinal;
    data.NewTransaction = false;
    data.PreviousMonth = false;
    data.Table = "Mouvements";
    data.DateOperation = fields.dateOperation;
    data.DateComptabilisation = fields.dateComptabilisation;
    data.Instrument = fields.instrument;
    data.Tier = fields.tier;
    data.DebitCredit = fields.debitCredit;
    data.Montant = fields.amountText;
    data.Rapprochement = fields.rapprochement;
    data.Categorie = fields.categorie;
    data.Note = fields.note;
    data.NumGrandLivre = fields.numGrandLivre;
    data.Nature = fields.nature;
    data.NoteDetail = fields.noteDetail;
    wxRect rect;
    if (StatementList->GetItemRect(line, rect)) {
        data.RowPosition = StatementList->ClientToScreen(rect.GetTopLeft()).y;
        data.RowHeight = rect.GetHeight();
    }
    const int result = RunTransactionDialog(this, data);

    StatementFollowUp next = ModificationFollowUp(result, data.ReloadStatement, data.Montant);
    if (next == StatementFollowUp::Rewrite) {
        bool rewritten = false;
        try {
            rewritten = m_statement.RewriteTransaction(*YearDatabase, line);
        } catch (const wxSQLite3Exception&) {
            rewritten = false; // the statement is listed again from the file
        }
        if (rewritten) {
            // The row keeps its place and background until the next sort (a changed date is listed
            // again by the dialog's reload flag).
            ShowReconciliationState();
            ApplyStatementCommands();
            StatementList->EnsureVisible(line);
            UpdateReportAvailability(*YearDatabase);
        } else {
            next = StatementFollowUp::Refill;
        }
    }
    if (next == StatementFollowUp::Refill) {
        // A changed date moves the row and every balance after it: the statement is listed again,
        // with the rows the user was looking at kept in view. A row now dated after the cut-off goes
        // to the pending transactions, as a new one does, instead of leaving the statement unseen.
        long number = 0;
        const bool numbered = result == kEntryOk && data.Ordinal.ToLong(&number) && number > 0;
        if (numbered && !PendingCutoffDate.empty() && data.DateOperation > PendingCutoffDate)
            m_statement.NoteAppended();
        RefillStatement(m_statement.Account(), wxString(), false);
        const long count = StatementList->GetItemCount();
        if (firstVisible >= 0 && firstVisible < count) StatementList->EnsureVisible(firstVisible);
        if (numbered && data.Montant != "0") {
            const long shown = m_statement.FindOrdinal(number);
            if (shown >= 0) StatementList->EnsureVisible(shown);
        }
        if (result == kEntryReplaced && data.ComponentCount > 0) {
            // The row's items now follow it: the view moves by their number, then says so.
            const long shown = LineToShowAfterReplacement(firstVisible, line, data.ComponentCount, count);
            if (shown >= 0) StatementList->EnsureVisible(shown);
            wxMessageBox(ComponentsReplacedMessage(stored->note, data.ComponentCount), _("Message"), wxOK,
                         this);
        }
        if (result == kEntryOk || result == kEntryReplaced || result == kEntryGroupDeleted)
            UpdateReportAvailability(*YearDatabase);
    }
    long ordinal = 0;
    LeaveRowAfterDialog(*this, line, data.Ordinal.ToLong(&ordinal) ? ordinal : 0);
    Layout();
    Refresh();
}
