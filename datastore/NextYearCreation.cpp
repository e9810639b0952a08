#include "datastore/NextYearCreation.h"

#include "common/WriteTransaction.h"
#include "datastore/AttachedYear.h"
#include "datastore/FiscalYear.h"

#include <stdexcept>
#include <wx/filefn.h>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

const char* const kNextYearCreationFailedMessage = "Create base for year plus 1 failed";

namespace {

int Exec(wxSQLite3Database& db, const wxString& sql, const wxString& value = wxString()) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    if (!value.empty()) st.Bind(1, value);
    return st.ExecuteUpdate();
}

void RemoveCopy(const wxString& path) {
    for (const wxString& file : {path, path + "-journal"})
        if (wxFileExists(file)) wxRemoveFile(file);
}

} // namespace

NextYearCreationResult CreateNextYearDatabase(wxSQLite3Database& oldDb, const NextYearCreationInput& input) {
    NextYearCreationResult result;
    if (wxFileExists(input.newPath)) {
        result.outcome = NextYearCreationResult::Outcome::AlreadyExists;
        return result;
    }
    try {
        // Pending rows follow the fiscal year; share operations the calendar year of the new label.
        const wxString pendingCut =
            NextFiscalYearStart(ExercisePeriodOfLabel(input.oldLabel, input.startMonth, input.endMonth));
        int newFirstYear = 0, newLastYear = 0;
        if (!YearsFromLabel(input.newLabel, newFirstYear, newLastYear))
            throw std::invalid_argument("not a yearly database label");
        const wxString shareCut = wxString::Format("%04d-01-01", newFirstYear);

        oldDb.Backup(input.newPath);
        {
            AttachedYear attached(oldDb, input.newPath);
            const wxString next = YearSchemaName(YearFile::Attached);
            WriteTransaction tr(oldDb);
            Exec(oldDb, "DELETE FROM " + next + ".Mouvements");
            Exec(oldDb, "DELETE FROM " + next + ".MouvementsTitres WHERE DateOperation < ?", shareCut);
            Exec(oldDb, "DELETE FROM " + next + ".MouvementsEnAttente WHERE DateOperation < ?", pendingCut);
            Exec(oldDb, "UPDATE " + next +
                            ".ComptesCourants SET SoldeInitial = 0, SoldeReel = 'N' WHERE Compte IN "
                            "(SELECT Compte FROM " +
                            next + ".TousLesComptes WHERE Type IN ('Checking', 'Checking Pro'))");
            // Exactly the rows the new file kept leave the old one.
            result.pendingPorted = Exec(oldDb, "DELETE FROM main.MouvementsEnAttente WHERE Ordinal IN "
                                               "(SELECT Ordinal FROM " +
                                                   next + ".MouvementsEnAttente)");
            result.shareOperationsPorted = Exec(oldDb, "DELETE FROM main.MouvementsTitres WHERE Ordinal IN "
                                                       "(SELECT Ordinal FROM " +
                                                           next + ".MouvementsTitres)");
            tr.Commit();
        }
        result.outcome = NextYearCreationResult::Outcome::Created;
    } catch (const wxSQLite3Exception& e) {
        result.error = e.GetMessage();
    } catch (const std::exception& e) {
        result.error = wxString::FromUTF8(e.what());
    }
    if (result.outcome == NextYearCreationResult::Outcome::Failed) {
        result.pendingPorted = result.shareOperationsPorted = 0;
        RemoveCopy(input.newPath);
    }
    return result;
}

NextYearCreationResult CreateNextYearDatabase(const NextYearCreationInput& input) {
    if (wxFileExists(input.newPath)) {
        NextYearCreationResult result;
        result.outcome = NextYearCreationResult::Outcome::AlreadyExists;
        return result;
    }
    wxSQLite3Database oldDb;
    try {
        oldDb.Open(input.oldPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    } catch (const wxSQLite3Exception& e) {
        NextYearCreationResult result;
        result.error = e.GetMessage();
        return result;
    }
    NextYearCreationResult result = CreateNextYearDatabase(oldDb, input);
    oldDb.Close();
    return result;
}

wxString NextYearCreationReport(const wxString& oldLabel, const wxString& newLabel, const wxString& newFileName) {
    wxString text = _("A new base - Quendrix*.db - was created\n");
    // The file as it is on disk: its prefix is the data folder's translated name.
    text.Replace("Quendrix*.db", newFileName);
    text += _("with the same accounts, third parties, payment instruments and categories used in %.\n\n"
              "Pending transactions (generated through the 'Repeat' mechanism) $$ ported to the new base.\n\n"
              "The initial balances of accounts in * were set to 0.\n\n"
              "Menu entry 'Generation of initial balances' will set the initial balances of * to the closing "
              "balances of % when all the transactions of % are reconciled.");
    // The labels hold neither "*" nor "%", so the order of the replacements does not matter.
    text.Replace("*", newLabel);
    text.Replace("%", oldLabel);
    text.Replace("$$", _("were"));
    return text;
}
