// The "Font size" box: the general size (dialogs and header) and the list size, applied at once
// and kept in the preferences. The bounds and the writes are FontSizes'.
#include "mainframe/gui/Accounts.h"

#include "common/gui/TransactionList.h"
#include <wx/button.h>
#include <wx/gbsizer.h>
#include "statement/FontSizes.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

namespace {

// Where the header ends on the right: the "Font size" box, whose last control is the plus button
// (its right edge as the layout has just set it; the toolkit's own positions of the controls follow
// only once the window has been redrawn, too late for the press that moved them), or, once the
// header has folded that box under the balances to fit a narrow screen, the width the header needs.
int HeaderRightEdge(wxSizer* header, const wxSizer* fontBox) {
    return std::max(fontBox->GetPosition().x + fontBox->GetSize().GetWidth(),
                    header->GetPosition().x + header->CalcMin().GetWidth());
}

void ShowFontWriteError(wxWindow* parent, const wxSQLite3Exception& e) {
    wxMessageBox(_("The font size could not be saved:") + "\n" + e.GetMessage(), _("Message"), wxOK, parent);
}

} // namespace

void Accounts::ApplyApplicationFontSize(int size) {
    ApplicationFont.SetPointSize(size);
    ApplyHeaderFont(HeaderSizer, ApplicationFont);
    Layout();
}

void Accounts::FitStatementListToHeader() {
    if (!StatementList) return;
    // The header grew or shrank with the general size: the list takes what is left of the work
    // area, as at the opening.
    const int height =
        std::max(100, WorkAreaSize.GetHeight() - HeaderSizer->GetSize().GetHeight() - ListHeightAllowance);
    const wxSize size(StatementList->GetSize().GetWidth(), height);
    StatementList->SetMinSize(size);
    StatementList->SetSize(size);
    if (MainSizer) MainSizer->Layout();
    const long lines = StatementList->GetItemCount();
    if (m_statement.BankStatementMode() && lines > 0)
        StatementList->EnsureVisible(0);
    else if (lines >= 2)
        StatementList->EnsureVisible(lines - 1);
}

void Accounts::OnApplicationFontLarger(wxCommandEvent&) {
    int& size = General.preferences.applicationFontSize;
    const FontSizes::GeneralStep step =
        FontSizes::GeneralLarger(size, WorkAreaSize.GetWidth(), [this](int candidate) {
            ApplyApplicationFontSize(candidate);
            // The toolkit measures the new texts only when it gets control back; user input stays
            // blocked meanwhile, so no second press slips in.
            wxSafeYield(this, true);
            Layout();
            return HeaderRightEdge(HeaderSizer, FontSizeBoxSizer);
        });
    size = step.size;
    GeneralFontLargerButton->Enable(step.plusEnabled);
    GeneralFontSmallerButton->Enable(FontSizes::CanShrink(size));
    FitStatementListToHeader();
    if (!GeneralDatabase) return;
    // A size past the stored maximum was just found to fit: it is the maximum now, or the next
    // opening would take the size back to the old one.
    const bool asMaximum = step.atScreenEdge || size > General.preferences.maxApplicationFontSize;
    try {
        FontSizes::StoreApplicationSize(*GeneralDatabase, size, asMaximum);
        if (asMaximum) General.preferences.maxApplicationFontSize = size;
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
    FitStatementListToHeader();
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
