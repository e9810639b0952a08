// The "Font size" box: the general size (dialogs and header) and the list size, applied at once
// and kept in the preferences. The bounds and the writes are FontSizes'.
#include "mainframe/gui/Accounts.h"

#include "common/gui/TransactionList.h"
#include <wx/button.h>
#include <wx/gbsizer.h>
#include "statement/FontSizes.h"
#include "statement/gui/HeaderLayout.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>
#include <wx/wxsqlite3.h>

namespace {

// Called after the new size is already on screen and in the preferences in memory, so a failed
// write costs only the saved value: the size stays in force.
void ShowFontWriteError(wxWindow* parent, const wxSQLite3Exception& e) {
    wxMessageBox(_("The font size could not be saved:") + "\n" + e.GetMessage(), _("Message"), wxOK, parent);
}

} // namespace

// FontSizes picks the size while the header, through the callback, answers whether a candidate
// fits. `size` is a reference into the preferences, so assigning it changes the setting itself.
void Accounts::OnApplicationFontLarger(wxCommandEvent&) {
    int& size = General.preferences.applicationFontSize;
    const FontSizes::GeneralStep step =
        FontSizes::GeneralLarger(size, [this](int candidate) { return m_header->FitsAt(candidate); });
    size = step.size;
    GeneralFontLargerButton->Enable(step.plusEnabled);
    GeneralFontSmallerButton->Enable(FontSizes::CanShrink(size));
    m_header->FitStatementList();
    if (!GeneralDatabase) return;
    // A size past the stored maximum was just found to fit: it is the maximum now, or the next
    // opening would take the size back to the old one.
    const bool asMaximum = step.atScreenEdge || size > General.preferences.maxApplicationFontSize;
    try {
        FontSizes::StoreApplicationSize(*GeneralDatabase, size, asMaximum);
        // Set only once the write has succeeded. With a maximum of 12 and a size of 13, a failed
        // write leaves 12 here, so a later step to 14 still counts as past the maximum and is
        // written as such.
        if (asMaximum) General.preferences.maxApplicationFontSize = size;
    } catch (const wxSQLite3Exception& e) {
        ShowFontWriteError(this, e);
    }
}

void Accounts::OnApplicationFontSmaller(wxCommandEvent&) {
    int& size = General.preferences.applicationFontSize;
    if (!FontSizes::CanShrink(size)) return;
    // Decremented before the call: from 10, both the header and the preferences get 9.
    m_header->ChangeGeneralSize(--size);
    GeneralFontSmallerButton->Enable(FontSizes::CanShrink(size));
    GeneralFontLargerButton->Enable();
    m_header->FitStatementList();
    if (!GeneralDatabase) return;
    try {
        // False because a step down must leave the stored maximum alone.
        FontSizes::StoreApplicationSize(*GeneralDatabase, size, false);
    } catch (const wxSQLite3Exception& e) {
        ShowFontWriteError(this, e);
    }
}

// Both list buttons come here with -1 or +1. At a bound the clamp gives back the same size, and
// nothing is redrawn or written.
void Accounts::StepListFontSize(int step) {
    int& size = General.preferences.listControlFontSize;
    const int next = FontSizes::Clamp(size + step);
    if (next == size) return;
    size = next;
    ListFont.SetPointSize(size);
    if (StatementList) StatementList->SetFont(ListFont);
    ListFontSmallerButton->Enable(FontSizes::CanShrink(size));
    ListFontLargerButton->Enable(FontSizes::CanGrow(size));
    // The refill takes a single account, so a consolidated statement gets the new font only. In
    // bank-statement mode the statement's own date replaces the pending cut-off.
    if (StatementList && m_statement.Kind() != StatementKind::None && !m_statement.IsConsolidated())
        RefillStatement(m_statement.Account(), m_statement.BankStatementMode() ? m_bankStatementDate : PendingCutoffDate,
                        false);
    if (m_statement.BankStatementMode() && StatementList && StatementList->GetItemCount() > 0)
        StatementList->EnsureVisible(0);
    if (!GeneralDatabase) return;
    try {
        FontSizes::StoreListSize(*GeneralDatabase, size);
    } catch (const wxSQLite3Exception& e) {
        ShowFontWriteError(this, e);
    }
}

void Accounts::OnListFontSmaller(wxCommandEvent&) {
    StepListFontSize(-1);
}
void Accounts::OnListFontLarger(wxCommandEvent&) {
    StepListFontSize(+1);
}
