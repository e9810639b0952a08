// The row actions of a share statement: the share operation dialog for a new or a recorded
// operation, and Delete/Move of an operation with its cash side.
#include "mainframe/gui/Accounts.h"

#include "common/Amounts.h"
#include "common/gui/TransactionList.h"
#include "entry/MoveOrDeleteRules.h"
#include "entry/gui/MoveOrDeleteMovement.h"
#include "reference/gui/Categories.h"
#include "datastore/HeldShares.h"
#include "shares/ShareOperations.h"
#include "shares/gui/MouvementCT.h"
#include "shares/gui/ShareMenuItems.h"
#include "statement/ShareStatementRows.h"
#include "statement/gui/StatementList.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace {

// The first and last calendar years of a year label: "2024", or "2023-2024".
void YearsOfLabel(const wxString& label, int& first, int& last) {
    // Both ends of the label are read as four characters. "2023-2024" gives 2023 and 2024; "2024"
    // is its own left and right end and gives 2024 twice.
    long a = 0, b = 0;
    label.Left(4).ToLong(&a);
    label.Right(4).ToLong(&b);
    first = static_cast<int>(a);
    // When the right end yields no number, the first year serves as the last one too.
    last = static_cast<int>(b ? b : a);
}

// The number of the operation on a line of the share statement.
wxString OrdinalOf(const StatementModel& statement, long line) {
    // The cast makes the argument match %lld whatever integer type the ordinal has.
    return wxString::Format("%lld", static_cast<long long>(statement.Row(line).ordinal));
}

} // namespace

// Opens the dialog for a new operation when row is negative, otherwise for the recorded one on
// that line. Returns the dialog's result, or wxID_CANCEL when it could not be opened.
int Accounts::OpenShareOperationDialog(long row) {
    if (!SharesStatementShown || !StatementList || !YearDatabase || !YearDatabase->IsOpen() ||
        !GeneralDatabase || !GeneralDatabase->IsOpen())
        return wxID_CANCEL;
    // Negative rows pass on purpose, since they stand for a new operation.
    if (row >= m_statement.LineCount()) return wxID_CANCEL;

    MouvementCTDTX data;
    data.NewOperation = row < 0;
    data.YearDb = YearDatabase.get();
    data.GeneralDb = GeneralDatabase.get();
    data.ShareAccount = DisplayedAccount;
    data.CashAccount = AssociatedCashAccount;
    data.DialogFont = ApplicationFont;
    data.CommaSeparator = General.preferences.separatorComma;
    data.DateOrder = General.preferences.dateOrder;
    const ExercisePeriod& period = General.exercisePeriod;
    // Fiscal months that are not set fall back to the calendar year, January to December.
    data.ExerciseStartMonth = period.startMonth > 0 ? period.startMonth : 1;
    data.ExerciseEndMonth = period.endMonth > 0 ? period.endMonth : 12;
    YearsOfLabel(YearLabel, data.ExerciseFirstYear, data.ExerciseLastYear);
    data.CurrentYearText = CurrentYearText;
    data.Today = TodayIso;
    data.DisplayWidth = WorkAreaSize.GetWidth();
    // This list and the ones below are handed over as pointers, so the dialog works on the
    // window's own lists and they must outlive it.
    data.ShareNames = &General.shareCatalog.names;
    data.TermsTranslated = &SharedLists.termsTranslated;
    data.TermsEnglish = &SharedLists.termsEnglish;
    data.Categories = &SharedLists.categories;
    data.ShareAccounts = &SharedLists.shareAccounts;
    data.DataFolder = DataFolder;
    data.YearFiles = General.databaseFileList;
    data.DataFolderName = DataFolderName;
    // The category manager as picker: the category added last is taken.
    data.ChooseCategory = [this](wxWindow* parent, wxArrayString* categories) {
        if (!categories) return wxString();
        // The picker runs while the dialog is open, so this window and the year file are still
        // there. Leaving it unfinished yields an empty category.
        const CategoryPickerResult picked =
            PickCategory(parent, *YearDatabase, *categories, ApplicationFont, DataFolder, false);
        return picked.finished ? picked.category : wxString();
    };
    if (row >= 0) {
        data.Ordinal = OrdinalOf(m_statement, row);
        wxRect rect;
        // Without a rectangle for the row, the dialog keeps its default anchor.
        if (StatementList->GetItemRect(row, rect)) {
            data.AnchorY = StatementList->ClientToScreen(rect.GetTopLeft()).y;
            data.LineHeight = rect.GetHeight();
        }
    }

    MouvementCT dialog(this, _("Stocks account operation"), wxDefaultPosition, wxSize(400, 300));
    dialog.Data.CopyFrom(data);
    const int result = dialog.ShowModal();
    try {
        if (result == wxID_OK) {
            // After OK the rows are read again in the order they had; a cancelled dialog leaves
            // the list alone.
            FillShareRows(m_statement.OrderTail());
            ShowAssociatedAccountTitle();
        }
        // Runs after a cancelled dialog as well as after OK.
        FollowShareLists(*GeneralDatabase, General, MenuBar);
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
    }
    return result;
}

// Deletes or moves a recorded share operation. The database work comes first, and the line leaves
// the model after it has succeeded, so an error or a refusal never removes a line that is still
// stored.
void Accounts::DeleteOrMoveShareRow(long row) {
    if (!SharesStatementShown || !StatementList || row < 0 || row >= m_statement.LineCount()) return;
    // The operation is looked up by its number rather than trusted from the list, which may be
    // behind the file; when it is gone, the list is filled again.
    const std::optional<ShareOperationRow> stored = ReadShareOperation(*YearDatabase, OrdinalOf(m_statement, row));
    if (!stored) {
        wxMessageBox(_("The share operation is no longer in the file."), "Message", wxOK, this);
        FillShareRows(m_statement.OrderTail());
        return;
    }

    MoveOrDeleteMovementDTX data;
    data.YearConnection = YearDatabase.get();
    data.AccountTypeText = "Stocks";
    // One side of a share transfer moved alone would leave its other side naming the wrong account:
    // it is deleted as a pair, never moved.
    const bool movable = SharedLists.shareAccounts.size() >= 2 && !IsShareTransfer(*stored);
    // An empty source and a null list are what the cash rows pass as well when no move is
    // possible.
    data.SourceAccount = movable ? DisplayedAccount : wxString();
    data.OfferedAccounts = movable ? &SharedLists.shareAccounts : nullptr;
    data.DialogFont = ApplicationFont;
    data.CommaSeparator = General.preferences.separatorComma;
    data.DateText = m_statement.CellText(row, kShareColDate);
    data.AnchorX = 300;
    wxRect rect;
    if (StatementList->GetItemRect(row, rect)) {
        data.AnchorY = StatementList->ClientToScreen(rect.GetTopLeft()).y;
        data.RowHeight = rect.GetHeight();
    }
    // The stored operation name is compared untranslated. A dividend shows its amount, while other
    // operations show a share name and a quantity.
    if (stored->operation == "Dividends") {
        data.InstrumentLabel = _("Instrument");
        data.PartyLabel = _("Share");
        data.OperationText = stored->operation;
        data.PartyText = stored->titre;
        data.AmountText = m_statement.CellText(row, kShareColDividends);
    } else {
        data.InstrumentLabel = _("Share name");
        data.PartyLabel = _("Quantity");
        data.ShareNameText = stored->titre;
        // The statement shows a sale's quantity as stored, negative; the view shows how many shares.
        wxString quantity = m_statement.CellText(row, kShareColQuantity);
        // A sale stored as "-25" is shown as "25"; the stored operation itself is not changed.
        if (quantity.StartsWith("-")) quantity.Remove(0, 1);
        data.QuantityText = quantity;
    }
    MoveOrDeleteMovement view(this, _("Move or Delete Movement"));
    view.Data.CopyFrom(data);
    const int result = view.ShowModal();

    wxString message;
    try {
        if (result == kMoveOrDeleteDelete) {
            const ShareDeleteOutcome outcome =
                DeleteShareOperation(*YearDatabase, *GeneralDatabase, stored->ordinal, AssociatedCashAccount);
            // The two messages tell a missing cash row from a failed share deletion; in both cases
            // the line stays in the statement.
            if (outcome.status != ShareDeleteStatus::Deleted) {
                wxMessageBox(
                    outcome.status == ShareDeleteStatus::CashRowMissing
                        ? _("Delete of corresponding cash transaction failed.\n\nNothing was deleted.")
                        : _("Delete of stocks transaction failed.\n\nNothing was deleted."),
                    _("Delete stocks transaction"), wxOK | wxICON_EXCLAMATION, this);
                return;
            }
            for (const wxString& account : outcome.alsoDeletedIn) {
                wxString line = _("The corresponding transaction in account '*' was also deleted.");
                line.Replace("*", account);
                // One sentence for each account, with a line break between them and none before
                // the first.
                message += (message.empty() ? wxString() : wxString("\n")) + line;
            }
        } else if (result == kMoveOrDeleteMove) {
            const wxString target = view.Data.TargetAccount;
            // A refused move fills the rows again from the file, so the list shows what is really
            // stored.
            if (!MoveShareOperation(*YearDatabase, stored->ordinal, target)) {
                FillShareRows(m_statement.OrderTail());
                return;
            }
            message = _("Transaction transferred to account '*'");
            message.Replace("*", target);
        } else {
            LeaveRowAfterDialog(*this, row);
            return;
        }
    } catch (const wxSQLite3Exception& e) {
        // Returning here keeps the line in the model, since the deletion or move did not complete.
        ReportDatabaseError(e);
        return;
    }

    // The rows below the removed one keep the alternation of the statement.
    m_statement.RemoveLine(row);
    // After the removal this index stands for the line that followed, which must not inherit the
    // selection.
    StatementList->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    // The removed line may have been the last ticked one, so the validate button is worked out
    // again along with the lines.
    ShowReconciliationState();
    try {
        ShowAssociatedAccountTitle();
        FollowShareLists(*GeneralDatabase, General, MenuBar);
    } catch (const wxSQLite3Exception& e) {
        // The operation is already deleted or moved at this point, so an error here is reported
        // and the closing message still follows.
        ReportDatabaseError(e);
    }
    // Shown once the window is up to date. It is empty, and nothing is shown, when a deletion
    // touched no other account.
    if (!message.empty()) wxMessageBox(message + "\n\n", "Message", wxOK, this);
}
