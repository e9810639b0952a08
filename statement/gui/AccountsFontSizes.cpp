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
#include <wx/wupdlock.h>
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

bool Accounts::HeaderFitsAt(int size) {
    // The statement list stays out of the layout while the header is tried in a size that may not
    // fit: the toolkit would give it less room than its scroll bars need.
    const bool listShown = StatementList && StatementList->IsShown();
    // The window is not drawn while a size is tried: a trial is never seen, least of all the window
    // without its list, and the toolkit's turn below only lays out.
    const wxWindowUpdateLocker noDrawing(this);
    if (listShown) StatementList->Hide();
    ApplyApplicationFontSize(size);
    // The toolkit measures the new texts only when it gets control back; user input stays blocked
    // meanwhile, so no second press slips in. The header's least size, not where the layout put its
    // boxes: that holds before the window has been drawn in the new font.
    wxSafeYield(this, true);
    // The command buttons' captions in the new font: the toolkit gives a button's height for its
    // font only from now on.
    FitCommandButtonsToFont();
    Layout();
    const wxSize header = HeaderSizer->CalcMin();
    if (listShown) {
        StatementList->Show();
        Layout();
    }
    return FontSizes::HeaderFits(header.GetWidth(), header.GetHeight(), WorkAreaSize.GetWidth(),
                                 WorkAreaSize.GetHeight(), ListHeightAllowance);
}

void Accounts::FitApplicationFontToWorkArea() {
    int& size = General.preferences.applicationFontSize;
    const int stored = size;
    size = FontSizes::OpeningSize(stored, [this](int candidate) { return HeaderFitsAt(candidate); });
    // A size that did not fit leaves no room for a larger one.
    if (size < stored) GeneralFontLargerButton->Disable();
}

void Accounts::FitStatementListToHeader() {
    if (!StatementList) return;
    // The header grew or shrank with the general size: the list takes what is left of the work
    // area, as at the opening.
    const int height =
        std::max(FontSizes::kLeastListHeight,
                 WorkAreaSize.GetHeight() - HeaderSizer->GetSize().GetHeight() - ListHeightAllowance);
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
        FontSizes::GeneralLarger(size, [this](int candidate) { return HeaderFitsAt(candidate); });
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
