#include "statement/TransactionDialogOpening.h"

#include "common/Amounts.h"
#include "common/TransactionLines.h"
#include "datastore/FiscalYear.h"
#include "datastore/YearFiles.h"

#include <wx/intl.h>

EntryFields EntryFieldsOfRow(const MovementRow& row, bool comma) {
    EntryFields f;
    f.dateOperation = row.dateOperation;
    f.dateComptabilisation = row.dateComptabilisation;
    f.instrument = row.instrument;
    f.tier = row.tier;
    f.debitCredit = row.debitCredit == "D" ? "D" : "C";
    f.amountText = CentsTextToAmountText(row.montant, comma);
    // A valuation's amount is the difference with the previous value; the user corrects the value
    // itself, which its note records after the first ": ".
    if (row.instrument == "Update value") {
        const int colon = row.note.Find(':');
        if (colon != wxNOT_FOUND) {
            const wxString recorded = row.note.Mid(static_cast<size_t>(colon) + 1).Trim(false).Trim(true);
            if (!recorded.empty()) f.amountText = recorded;
        }
    }
    f.categorie = ShownCategory(row.categorie);
    f.rapprochement = row.rapprochement;
    f.note = row.note;
    f.numGrandLivre = row.numGrandLivre;
    f.nature = row.nature;
    f.noteDetail = row.noteDetail;
    return f;
}

StatementFollowUp NewTransactionFollowUp(int result, bool reload, const wxString& accountType,
                                         const wxString& instrument) {
    if (result == kEntryOk) {
        // A valuation changes the balances of the rows after it, and a life-insurance statement
        // is read as a whole: both are listed again.
        if (reload || accountType == "Life Insurance" || instrument == "Update value")
            return StatementFollowUp::Refill;
        return StatementFollowUp::Append;
    }
    if (result == kEntryAbandon) return reload ? StatementFollowUp::Refill : StatementFollowUp::Nothing;
    // A composite ending wrote rows of its own.
    return StatementFollowUp::Refill;
}

StatementFollowUp ModificationFollowUp(int result, bool reload, const wxString& amount) {
    if (reload) return StatementFollowUp::Refill;
    if (result == kEntryAbandon) return StatementFollowUp::Nothing;
    if (result == kEntryOk && amount != "0") return StatementFollowUp::Rewrite;
    return StatementFollowUp::Refill;
}

wxString ComponentsReplacedMessage(const wxString& note, int count) {
    wxString message = _("Transaction '*' was replaced by it $ components");
    message.Replace("$", wxString::Format("%d", count), false);
    message.Replace("*", note, false);
    return message;
}

long LineToShowAfterReplacement(long firstVisible, long line, long count, long lineCount) {
    if (lineCount <= 0) return -1;
    const long shown = firstVisible - line < count ? line - count : line + count;
    return shown < 0 ? 0 : (shown >= lineCount ? lineCount - 1 : shown);
}
