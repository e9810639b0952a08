// The Preferences command of the main window: the dialog stores the settings, the frame takes them
// over, moves transactions across a changed cut-off, records a new card payment system and shows
// the account again.
#include "mainframe/gui/Accounts.h"

#include "accounts/PreferencesStore.h"
#include "accounts/gui/Preferences.h"
#include "common/DatabaseHelpers.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

// Copies the stored preferences into the dialog's data and, once the dialog is accepted, copies
// them back before the open year's transactions are adjusted. FollowUpStoredPreferences compares
// old values with new ones, so each old value must be captured before it is overwritten.
void Accounts::OnPreferences(wxCommandEvent&) {
    if (!GeneralDatabase || !GeneralDatabase->IsOpen()) return;
    UserPreferences& prefs = General.preferences;
    PreferencesDTX data;
    data.GeneralDatabase = GeneralDatabase.get();
    data.DateOrder = prefs.dateOrder;
    data.CommaSeparator = prefs.separatorComma;
    data.DaysInAdvanceText = prefs.daysInAdvanceText;
    data.ShowAntiVirusPanel = prefs.displayAntiVirusMessage;
    data.ShowPageSetupDialog = prefs.displayPageSetupDialog;
    data.ApplicationFont = ApplicationFont;
    data.CardPaymentSystemText = prefs.cardPaymentSystem;
    data.PrinterFontSize = prefs.printFontSize;
    data.PrincipalCurrencyText = prefs.principalCurrency;

    const bool yearOpen = YearDatabase && YearDatabase->IsOpen();
    if (EditPreferences(this, data)) {
        PreferencesChange change;
        // Taken before prefs.cardPaymentSystem is replaced below; read later, old and new would be
        // equal and no change would be seen.
        change.oldCardSystem = prefs.cardPaymentSystem;
        prefs.separatorComma = data.CommaSeparator;
        prefs.dateOrder = data.DateOrder;
        // The date order must already be the new one here, as the header date is written again
        // from the preferences.
        if (DateText) ShowTodayInHeader();
        prefs.daysInAdvanceText = data.DaysInAdvanceText;
        long days = prefs.daysInAdvance;
        // A text that is no whole number leaves the former count in force: with 5 stored, "8"
        // gives 8 while an empty text keeps 5.
        if (data.DaysInAdvanceText.ToLong(&days)) prefs.daysInAdvance = static_cast<int>(days);
        prefs.displayAntiVirusMessage = data.ShowAntiVirusPanel;
        prefs.displayPageSetupDialog = data.ShowPageSetupDialog;
        prefs.displayTotalsToDate = data.ShowTotalsToDate;
        prefs.printFontSize = data.PrinterFontSize;
        prefs.principalCurrency = data.PrincipalCurrencyText;
        prefs.cardPaymentSystem = data.CardPaymentSystemText;

        if (yearOpen) {
            // The cut-off still in force, read before the result replaces it.
            change.oldCutoff = PendingCutoffDate;
            change.openYearLabel = YearLabel;
            change.currentYearLabel = CurrentYearLabel;
            change.todayIso = TodayIso;
            change.daysInAdvance = prefs.daysInAdvance;
            change.newCardSystem = prefs.cardPaymentSystem;
            const PreferencesFollowUp done = FollowUpStoredPreferences(*YearDatabase, SharedLists, change);
            PendingCutoffDate = done.cutoff;
            if (done.moved.failed)
                wxMessageBox(wxGetTranslation(kMoveFailedMessage) + "\n\n" + done.moved.error, "Message",
                             wxOK, this);
            if (!done.cardError.empty())
                wxMessageBox(_("The card payment system could not be added to the payment instruments.") +
                                 "\n\n" + done.cardError,
                             "Message", wxOK | wxICON_ERROR, this);
        }
    }

    // Shown again whatever the result, so that the statement and the instruments offered follow what
    // is stored now.
    if (!yearOpen) return;
    // Showing the account comes first; only when there is none, or it cannot be shown, are the
    // instruments loaded directly for the account type.
    if (DisplayedAccount.empty() || !ShowChosenAccount(DisplayedAccount))
        LoadInstrumentsForAccountType(DisplayedAccountType);
}
