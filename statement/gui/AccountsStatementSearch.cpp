// The search box of the main window: each press finds the statement's next line holding the text.
#include "mainframe/gui/Accounts.h"
#include "statement/gui/StatementDisplay.h"

#include "common/gui/TransactionList.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

// Drives the statement's text search from the combo box and its button. Editing the text enables
// or disables the button and resets the search kept in m_display; Enter and the button both go
// through SearchStatement, which asks that search for its next step and selects the line found.
// The button's caption carries state between presses: "Search" begins a new search, "Next" goes
// on.
void Accounts::OnSearchText(wxCommandEvent&) {
    const wxString text = SearchCombo->GetValue();
    if ((text.empty() && SearchCombo->GetCount() == 0) || text == _("Search...")) {
        SearchButton->Disable();
        return;
    }
    if (FrameFont.IsOk()) SearchCombo->SetFont(FrameFont);
    SearchButton->Enable();
    m_display->search.Reset();
}

void Accounts::OnSearchEnterWindow(wxMouseEvent& event) {
    event.Skip();
    if (SearchCombo->GetValue() == _("Search...")) SearchCombo->SetValue(wxString());
    SearchCombo->SetFocus();
}

void Accounts::OnSearchEnter(wxCommandEvent&) {
    const wxString text = SearchCombo->GetValue();
    if (text.empty() || text == _("Search...")) return;
    SearchStatement(text);
}

void Accounts::OnSearchButton(wxCommandEvent&) {
    const wxString text = SearchCombo->GetValue();
    if (text.empty() || text == _("Search...")) return;
    bool known = false;
    // The comparison ignores case, so "Rent" typed after "rent" adds no second entry.
    for (unsigned i = 0; i < SearchCombo->GetCount() && !known; ++i)
        known = SearchCombo->GetString(i).IsSameAs(text, false);
    if (!known) SearchCombo->Insert(text, 0);
    SearchStatement(text);
}

void Accounts::SearchStatement(const wxString& text) {
    if (!StatementList) return;
    const bool newSearch = SearchButton->GetLabel() == _("Search");
    StatementSearch::Step step = m_display->search.Next(m_statement, text, newSearch);
    for (;;) {
        // A step can carry both a line and an end outcome, so the hit is selected before the
        // outcome is examined.
        if (step.line >= 0) {
            // Clears the selection first, leaving the hit as the one selected line.
            for (long selected = StatementList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
                 selected >= 0;
                 selected = StatementList->GetNextItem(selected, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
                StatementList->SetItemState(selected, 0, wxLIST_STATE_SELECTED);
            StatementList->SetItemState(step.line, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            StatementList->EnsureVisible(step.line);
            SearchButton->SetLabel(_("Next"));
        }
        if (step.outcome == StatementSearch::Outcome::Found) return;
        if (step.outcome == StatementSearch::Outcome::NotFound) {
            // The token is replaced after translation, so a translated message must keep "V*alue"
            // exactly.
            wxString message = _("'V*alue' not found");
            message.Replace("V*alue", text);
            wxMessageBox(message, "Message", wxOK, this);
            return;
        }
        // The end of the list, right after a hit on its last line or after the last hit.
        const int answer = wxMessageBox(_("Reached the end of the list.\n\nReturn to first occurrence?"),
                                        "Message", wxYES_NO, this);
        // Restarts before the answer is examined, so declining also leaves the search rewound.
        m_display->search.Restart();
        if (answer != wxYES) {
            SearchButton->SetLabel(_("Search"));
            return;
        }
        step = m_display->search.Next(m_statement, text, false);
        // With a sole hit on the last line, answering Yes gives FoundAtEnd again; treated as
        // Found, it ends the loop instead of repeating the question.
        if (step.outcome == StatementSearch::Outcome::FoundAtEnd)
            step.outcome = StatementSearch::Outcome::Found;
    }
}
