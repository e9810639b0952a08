// The main window's commands that open the reference-list managers.
#include "mainframe/gui/Accounts.h"
#include "reference/gui/ReferenceCommands.h"

#include "common/TextHelpers.h"
#include "reference/gui/Bank.h"
#include "reference/gui/GestionTiers.h"
#include "reference/gui/Instruments.h"
#include "reference/gui/Membership.h"
#include "reference/gui/MostFrequentThirdParties.h"

#include <wx/intl.h>

void Accounts::OnThirdParties(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    CloseFloatingWindows();
    // The change of a name closes the yearly connection for a moment: no statement may hold it.
    WorkingResultSet.Finalize();
    OpeningResultSet.Finalize();
    SortIfUnsorted(SharedLists.thirdParties.Of(*YearDatabase));
    GestionTiers dialog(this, _("Third parties"), ApplicationFont);
    GestionTiersDTX& dtx = dialog.DTX;
    dtx.YearDatabase = YearDatabase.get();
    dtx.OddRowColour = RowColours[0];
    dtx.EvenRowColour = RowColours[5];
    dtx.ThirdParties = &SharedLists.thirdParties.Of(*YearDatabase);
    dtx.DatabaseFileList = &General.databaseFileList;
    dtx.GeneralDatabase = GeneralDatabase.get();
    dtx.YearFile = OpenYearFile;
    dtx.Changed = false;
    dialog.ShowModal();
    // A change is stored the moment it is made, whichever button closed the dialog.
    if (dialog.DTX.Changed) RedisplayShownAccount(*this);
}

void Accounts::OnMostFrequentThirdParties(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    MostFrequentThirdParties dialog(this, _("Most frequent third parties"), wxDefaultPosition,
                                    wxSize(280, 300), ApplicationFont);
    MostFrequentThirdPartiesDTX& dtx = dialog.DTX;
    dtx.YearDatabase = YearDatabase.get();
    dtx.Month = TodayMonth;
    dtx.Year = TodayYear;
    dtx.YearFile = OpenYearFile;
    dtx.Font = ApplicationFont;
    dtx.GeneralDatabase = GeneralDatabase.get();
    dtx.Shortlist = &SharedLists.mostUsedThirdParties;
    dialog.ShowModal();
}

void Accounts::OnInstruments(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    CloseFloatingWindows();
    Instruments dialog(this, _("Operations"), ApplicationFont);
    InstrumentsDTX& dtx = dialog.DTX;
    dtx.YearDatabase = YearDatabase.get();
    dtx.TermsEnglish = &SharedLists.termsEnglish;
    dtx.TermsTranslated = &SharedLists.termsTranslated;
    dtx.Font = ApplicationFont;
    dtx.CardPaymentSystem = General.preferences.cardPaymentSystem;
    dtx.ProgramFolder = ProgramFolder;
    dialog.ShowModal();
    // Renames and flags are stored when made: the statement and its instrument lists follow them.
    if (dialog.DTX.Refresh) RedisplayShownAccount(*this);
}

void Accounts::OnBanks(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    CloseFloatingWindows();
    Bank dialog(this, _("Banks"), wxSize(400, 300), ApplicationFont);
    dialog.DTX.YearDatabase = YearDatabase.get();
    dialog.DTX.Banks = &SharedLists.banks;
    dialog.DTX.Font = ApplicationFont;
    dialog.ShowModal();
}

void Accounts::OnMembers(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    Membership dialog(this, _("Membership"), ApplicationFont);
    MembershipDTX& dtx = dialog.DTX;
    dtx.YearDatabase = YearDatabase.get();
    dtx.Font = ApplicationFont;
    // The first calendar year of the open fiscal year.
    dtx.YearText = YearLabel.Left(4);
    dtx.ExportFolder = ExcelFolder;
    dialog.ShowModal();
}
