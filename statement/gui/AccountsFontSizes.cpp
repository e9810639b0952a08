// The "Font size" box: the general size (dialogs and header) and the list size, applied at once
// and kept in the preferences. The bounds and the writes are FontSizes'.
#include "mainframe/gui/Accounts.h"

#include "common/gui/TransactionList.h"
#include <wx/button.h>
#include <wx/gbsizer.h>
#include "statement/FontSizes.h"

#include <wx/bmpbuttn.h>
#include <wx/msgdlg.h>
#include <wx/wxsqlite3.h>

namespace {

void ShowFontWriteError(wxWindow* parent, const wxSQLite3Exception& e) {
    wxMessageBox(_("The font size could not be saved:") + "\n" + e.GetMessage(), _("Message"), wxOK, parent);
}

} // namespace

void Accounts::ApplyApplicationFontSize(int size) {
    ApplicationFont.SetPointSize(size);
    ApplyHeaderFont(HeaderSizer, ApplicationFont);
    Layout();
}

void Accounts::OnApplicationFontLarger(wxCommandEvent&) {
    int& size = General.preferences.applicationFontSize;
    const FontSizes::GeneralStep step =
        FontSizes::GeneralLarger(size, WorkAreaSize.GetWidth(), [this](int candidate) {
            ApplyApplicationFontSize(candidate);
            return GeneralFontLargerButton->GetPosition().x + GeneralFontLargerButton->GetSize().GetWidth();
        });
    size = step.size;
    GeneralFontLargerButton->Enable(step.plusEnabled);
    GeneralFontSmallerButton->Enable(FontSizes::CanShrink(size));
    if (!GeneralDatabase) return;
    try {
        FontSizes::StoreApplicationSize(*GeneralDatabase, size, step.atScreenEdge);
        if (step.atScreenEdge) General.preferences.maxApplicationFontSize = size;
    } catch (const wxSQLite3Exception& e) {
        ShowFontWriteError(this, e);
    }
}

void Accounts::OnApplicationFontSmaller(wxCommandEvent&) {
    int& size = General.preferences.applicationFontSize;
    if (!FontSizes::CanShrink(size)) return;
    ApplyApplicationFontSize(--size);
    GeneralFontSmallerButton->Enable(FontSizes::CanShrink(size));
    GeneralFontLargerButton->Enable();
    if (!GeneralDatabase) return;
    try {
        FontSizes::StoreApplicationSize(*GeneralDatabase, size, false);
    } catch (const wxSQLite3Exception& e) {
        ShowFontWriteError(this, e);
    }
}

void Accounts::StepListFontSize(int step) {
    int& size = General.preferences.listControlFontSize;
    const int next = FontSizes::Clamp(size + step);
    if (next == size) return;
    size = next;
    ListFont.SetPointSize(size);
    if (StatementList) StatementList->SetFont(ListFont);
    ListFontSmallerButton->Enable(FontSizes::CanShrink(size));
    ListFontLargerButton->Enable(FontSizes::CanGrow(size));
    if (StatementList && m_statement.Kind() != StatementKind::None && !m_statement.IsConsolidated())
        RefillStatement(m_statement.Account(), m_bankStatementView ? m_bankStatementDate : PendingCutoffDate,
                        false);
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
