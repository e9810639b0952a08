#include "accounts/PreferencesStore.h"

#include "common/WriteTransaction.h"
#include "datastore/YearFiles.h"

#include <algorithm>
#include <wx/wxsqlite3.h>

const char* const kEndOfMonthDaysText = "-1";

namespace {

const char* YesNo(bool value) {
    return value ? "Y" : "N";
}

// The days of a stored or held setting: "-1", or a count the field accepts; otherwise the fallback.
int DaysOfSetting(const wxString& text, int fallback) {
    if (text == kEndOfMonthDaysText) return -1;
    int days = 0;
    return ParseDaysInAdvance(text, days) ? days : fallback;
}

} // namespace

bool ParseDaysInAdvance(const wxString& text, int& days) {
    size_t i = text.StartsWith("+") ? 1 : 0;
    if (i == text.length()) return false;
    long value = 0;
    for (; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > kMaxDaysInAdvance) return false;
    }
    days = static_cast<int>(value);
    return true;
}

PreferencesForm::PreferencesForm(const UserPreferences& stored, const wxString& daysText)
    : row(stored), m_heldDays(daysText) {
    if (daysText == kEndOfMonthDaysText)
        m_endOfMonth = true;
    else
        DaysTyped(daysText);
    row.printFontSize = std::clamp(row.printFontSize, kMinPrintFontSize, kMaxPrintFontSize);
}

void PreferencesForm::DaysTyped(const wxString& text) {
    m_daysField = text;
    m_endOfMonth = false;
    int days = 0;
    m_okEnabled = text.empty() || ParseDaysInAdvance(text, days);
}

void PreferencesForm::EndOfMonthClicked(bool ticked) {
    m_endOfMonth = ticked;
    if (!ticked) return;
    m_daysField.clear();
    m_heldDays = kEndOfMonthDaysText;
    // The field is empty now, which OK accepts whatever was typed before.
    m_okEnabled = true;
}

void PreferencesForm::StepPrintFontSize(int step) {
    row.printFontSize = std::clamp(row.printFontSize + step, kMinPrintFontSize, kMaxPrintFontSize);
}

UserPreferences PreferencesForm::Result() const {
    UserPreferences result = row;
    const wxString text = m_daysField.empty() ? m_heldDays : m_daysField;
    result.daysInAdvance = DaysOfSetting(text, row.daysInAdvance);
    result.daysInAdvanceText = wxString::Format("%d", result.daysInAdvance);
    return result;
}

void StorePreferences(wxSQLite3Database& generalDb, const UserPreferences& row) {
    WriteTransaction tr(generalDb);
    wxSQLite3Statement st = generalDb.PrepareStatement(
        "UPDATE Preferences SET SeparatorComma = ?, DateYYYYMMDD = ?, DaysInAdvance = ?, "
        "DisplayAntiVirusMessage = ?, DisplayPageSetupDialog = ?, ListControlFontSize = ?, PrintFontSize = "
        "?, "
        "DisplayTotalsToDate = ?, PrincipalCurrency = ?, CardPaymentSystem = ?");
    st.Bind(1, YesNo(row.separatorComma));
    st.Bind(2, row.dateOrder);
    st.Bind(3, row.daysInAdvance);
    st.Bind(4, YesNo(row.displayAntiVirusMessage));
    st.Bind(5, YesNo(row.displayPageSetupDialog));
    st.Bind(6, row.listControlFontSize);
    st.Bind(7, row.printFontSize);
    st.Bind(8, YesNo(row.displayTotalsToDate));
    st.Bind(9, row.principalCurrency);
    st.Bind(10, row.cardPaymentSystem);
    st.ExecuteUpdate();
    tr.Commit();
}

void StoreFutureTransactionWarning(wxSQLite3Database& generalDb, bool enabled) {
    WriteTransaction tr(generalDb);
    wxSQLite3Statement st =
        generalDb.PrepareStatement("UPDATE Preferences SET DisplayFutureTransactionWarning = ?");
    st.Bind(1, YesNo(enabled));
    st.ExecuteUpdate();
    tr.Commit();
}

CardInstrument AddCardPaymentInstrument(wxSQLite3Database& yearDb, const wxString& name) {
    if (wxString(name).Trim(true).Trim(false).empty()) return CardInstrument::EmptyName;
    WriteTransaction tr(yearDb);
    wxSQLite3Statement known =
        yearDb.PrepareStatement("SELECT COUNT(*) FROM Instruments WHERE Instrument = ?");
    known.Bind(1, name);
    if (known.ExecuteScalar() > 0) return CardInstrument::AlreadyInstrument;
    wxSQLite3Statement instrument =
        yearDb.PrepareStatement("INSERT INTO Instruments (Instrument, Sens, Display, Checking, 'Checking "
                                "Pro', 'Life Insurance', Savings, "
                                "Stocks, Loan) VALUES (?, 'D', 'Y', 'Y', 'Y', 'N', 'N', 'N', 'N')");
    instrument.Bind(1, name);
    instrument.ExecuteUpdate();
    // A term left behind by an instrument deleted since keeps its translation.
    wxSQLite3Statement term = yearDb.PrepareStatement(
        "INSERT INTO DBTerms (en, fr) SELECT ?1, ?1 WHERE NOT EXISTS (SELECT 1 FROM DBTerms WHERE en = ?1)");
    term.Bind(1, name);
    term.ExecuteUpdate();
    tr.Commit();
    return CardInstrument::Added;
}

PreferencesFollowUp FollowUpStoredPreferences(wxSQLite3Database& yearDb, const SharedLists& lists,
                                              const PreferencesChange& change) {
    PreferencesFollowUp result;
    result.cutoff = PendingCutoffForYear(change.openYearLabel, change.currentYearLabel, change.todayIso,
                                         change.daysInAdvance);
    if (result.cutoff != change.oldCutoff)
        result.moved = ApplyPendingCutoff(yearDb, change.oldCutoff, result.cutoff, lists);

    if (change.newCardSystem != change.oldCardSystem) {
        result.cardChanged = true;
        try {
            result.card = AddCardPaymentInstrument(yearDb, change.newCardSystem);
        } catch (const wxSQLite3Exception& e) {
            result.cardError = e.GetMessage();
        }
    }
    return result;
}
