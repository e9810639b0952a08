/*
 * Moves transactions between MouvementsEnAttente and Mouvements according to their date.
 * PostDuePendingTransactions first lists the due rows and decides which file each goes to, then
 * locks the files, reserves the numbers and moves the rows in a single transaction; when that
 * fails it returns the due counts per account. Those counts, set against what DuePendingByAccount
 * finds later, let PostingFailureMessage tell posted rows from waiting ones. ApplyPendingCutoff
 * handles a changed cut-off in either direction through MoveTransactionsBetweenTables.
 */
#include "datastore/PendingPosting.h"

#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "common/WriteTransaction.h"
#include "datastore/AttachedYear.h"
#include "datastore/CarriedRows.h"
#include "datastore/YearFiles.h"
#include "datastore/MovementMove.h"
#include "datastore/SharedLists.h"

#include <map>
#include <memory>
#include <vector>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {

struct DueRow {
    long long ordinal;
    // Decided while the list is read: true sends the row to the attached next year's file, false
    // to Mouvements of the open year.
    bool nextYear;
};

std::vector<wxString> Ordinals(wxSQLite3Database& db, const char* sql, const wxString& cutoff) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    st.Bind(1, cutoff);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    std::vector<wxString> ordinals;
    while (rs.NextRow())
        ordinals.push_back(rs.GetAsString(0));
    return ordinals;
}

} // namespace

PostingResult PostDuePendingTransactions(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                         const wxString& cutoffDate, const ExercisePeriod& openYear,
                                         const wxString& nextYearPath) {
    const wxString nextYearStart = NextFiscalYearStart(openYear);
    const bool nextYearExists = !nextYearPath.empty() && wxFileExists(nextYearPath);
    std::vector<DueRow> due;
    std::map<wxString, long long> dueByAccount;
    {
        wxSQLite3Statement st =
            yearDb.PrepareStatement("SELECT Ordinal, DateOperation, Compte FROM MouvementsEnAttente WHERE "
                                    "DateOperation <= ? ORDER BY Ordinal");
        st.Bind(1, cutoffDate);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        while (rs.NextRow()) {
            // Without a next year's file, rows dated in that year go into the open year. With one,
            // and a next year starting on 2025-01-01, a row dated 2025-01-03 goes there and one
            // dated 2024-12-31 does not, by text comparison.
            due.push_back({rs.GetInt64(0).GetValue(), nextYearExists && rs.GetAsString(1) >= nextYearStart});
            // Counted now because a failure has to report the due rows per account; the map also
            // keeps them sorted by name.
            ++dueByAccount[rs.GetAsString(2)];
        }
    }
    PostingResult result;
    if (due.empty()) return result;
    bool anyNextYear = false;
    for (const DueRow& row : due)
        anyNextYear = anyNextYear || row.nextYear;

    try {
        // Declared first, detached last: after the transaction and its statements have ended.
        std::unique_ptr<AttachedYear> nextYear;
        // A row posted into the next year's file leaves this one: the move is recorded there and in
        // the general base, in the same commit, so that a backup of this year put back later is known
        // for a copy of it (CarriedRows.h). The numbers are then taken in that commit too.
        std::unique_ptr<AttachedGeneralBase> general;
        const wxString generalPath = generalDb.IsOpen() ? MainFileOf(generalDb) : wxString();
        // The other files are attached only when a row needs them. If the general base has no
        // path, general stays null and the move is recorded in the next year alone.
        if (anyNextYear) {
            nextYear = std::make_unique<AttachedYear>(yearDb, nextYearPath);
            if (!generalPath.empty()) general = std::make_unique<AttachedGeneralBase>(yearDb, generalPath);
        }
        // The files' write locks first: another program holding one costs no number.
        WriteTransaction tr(yearDb, WXSQLITE_TRANSACTION_IMMEDIATE);
        {
            const MovementPlace pending{YearFile::Open, MovementTable::Pending};
            MovementMover toOpenYear(yearDb, {YearFile::Open, MovementTable::Posted}, pending);
            std::unique_ptr<MovementMover> toNextYear;
            std::unique_ptr<MoveRecorder> recordMove;
            // A row posted within the year takes a new number there: recorded in the year's file, it
            // travels with the posted row when Update moves it on (CarriedRows.h).
            const wxString label = YearLabelEndingName(MainFileOf(yearDb));
            MoveRecorder recordPosting(yearDb, "MouvementsEnAttente", "main", "main", "", label, label,
                                       "Mouvements");
            if (anyNextYear) {
                toNextYear = std::make_unique<MovementMover>(
                    yearDb, MovementPlace{YearFile::Attached, MovementTable::Posted}, pending);
                recordMove = std::make_unique<MoveRecorder>(
                    yearDb, "MouvementsEnAttente", "main", YearSchemaName(YearFile::Attached),
                    general ? AttachedGeneralBase::Schema() : "", label, YearLabelEndingName(nextYearPath),
                    "Mouvements");
            }
            // The numbers one at a time would give, taken as one block in one commit of the
            // general base: a commit per row made an opening with many due rows wait for minutes.
            const long long count = static_cast<long long>(due.size());
            // An immediate transaction locks attached files too, so with the general base attached
            // the numbers must come through yearDb: generalDb, another connection, would meet that
            // lock. A rollback then gives them back. Otherwise generalDb commits the block by
            // itself, and a later failure leaves those numbers unused.
            long long number = general ? TakeOrdinalBlock(yearDb, count, AttachedGeneralBase::Schema())
                                       : TakeOrdinalBlock(generalDb, count);
            int inOpen = 0, inNext = 0;
            // Record comes first, while the row still sits in MouvementsEnAttente under its old
            // number, and both calls get the same new one because the increment happens in Move's
            // argument. Old numbers 7, 9 and 12 with a block starting at 501 become 501, 502 and
            // 503.
            for (const DueRow& row : due) {
                (row.nextYear ? *recordMove : recordPosting).Record(row.ordinal, number);
                (row.nextYear ? *toNextYear : toOpenYear).Move(row.ordinal, number++);
                ++(row.nextYear ? inNext : inOpen);
            }
            recordPosting.Arrived();
            if (recordMove) recordMove->Arrived();
            result.postedInOpenYear = inOpen;
            result.postedInNextYear = inNext;
        }
        tr.Commit();
    } catch (const wxSQLite3Exception& e) {
        // Stack unwinding has already ended the transaction and detached the files when this runs.
        // The result is reset because its counts may have been filled in before the commit failed.
        result = PostingResult();
        result.failed = true;
        result.error = FailureCause(e, yearDb);
        for (const auto& [account, count] : dueByAccount)
            result.due.push_back({account, count});
    }
    return result;
}

std::vector<DueInAccount> DuePendingByAccount(wxSQLite3Database& yearDb, const wxString& cutoffDate) {
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "SELECT Compte, COUNT(*) FROM MouvementsEnAttente WHERE DateOperation <= ? GROUP BY Compte ORDER BY Compte");
    st.Bind(1, cutoffDate);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    std::vector<DueInAccount> due;
    while (rs.NextRow())
        due.push_back({rs.GetAsString(0), rs.GetInt64(1).GetValue()});
    return due;
}

namespace {

// "'Name' (count)" for each account, one after the other.
wxString AccountCounts(const std::vector<DueInAccount>& counts) {
    wxString text;
    for (const DueInAccount& c : counts) {
        if (!text.empty()) text << ", ";
        text << "'" << c.account << "' (" << wxString::Format("%lld", c.count) << ")";
    }
    return text;
}

} // namespace

wxString PostingFailureMessage(const std::vector<DueInAccount>& due, const std::vector<DueInAccount>& left,
                               const wxString& cause) {
    if (left.empty()) return wxString();
    std::vector<DueInAccount> posted;
    for (const DueInAccount& before : due) {
        // An account absent from left has nothing pending, hence the start at 0. With 5 due before
        // and 2 left, 3 count as posted; with 5 and 5 the account is not listed as posted.
        long long still = 0;
        for (const DueInAccount& after : left)
            if (after.account == before.account) still = after.count;
        if (before.count > still) posted.push_back({before.account, before.count - still});
    }
    if (posted.empty())
        return WithCause(_("The pending transactions now due could not be posted: they stay pending, and will be "
                           "posted at a later opening."),
                         cause);
    wxString text = _("Not every pending transaction now due could be posted.\n\nPosted, per account: "
                      "P*osted.\nStill pending, to be posted at a later opening: W*aiting.");
    // The star inside each mark keeps it apart from the ordinary words of the sentence, such as
    // the "Posted" before it; a translation has to keep both marks unchanged for the lists to
    // appear.
    text.Replace("P*osted", AccountCounts(posted));
    text.Replace("W*aiting", AccountCounts(left));
    return WithCause(text, cause);
}

CutoffMoveResult ApplyPendingCutoff(wxSQLite3Database& yearDb, const wxString& oldCutoff,
                                    const wxString& newCutoff, const SharedLists& lists) {
    CutoffMoveResult result;
    std::vector<wxString> ordinals;
    wxString to, from;
    // Moving the cut-off from 2024-03-31 to 2024-04-30 posts a pending row of 2024-04-15; moving
    // it back returns that row to pending. An equal cut-off takes the second branch.
    if (newCutoff > oldCutoff) {
        ordinals =
            Ordinals(yearDb, "SELECT Ordinal FROM MouvementsEnAttente WHERE DateOperation <= ?", newCutoff);
        to = "Mouvements";
        from = "MouvementsEnAttente";
    } else {
        if (lists.cashAccounts.IsEmpty()) return result;
        ordinals = Ordinals(yearDb, "SELECT Ordinal FROM Mouvements WHERE DateOperation > ?", newCutoff);
        to = "MouvementsEnAttente";
        from = "Mouvements";
    }
    if (ordinals.empty()) return result;
    const MoveResult move = MoveTransactionsBetweenTables(yearDb, ordinals, to, from);
    result.failed = move.failed;
    result.error = move.error;
    if (!move.failed) result.moved = ordinals.size();
    return result;
}
