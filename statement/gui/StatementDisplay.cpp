#include "statement/gui/StatementDisplay.h"

#include "common/gui/LayoutPrint.h"
#include "common/gui/TransactionList.h"

#include <wx/window.h>
#include <wx/wxsqlite3.h>

bool StatementDisplay::HoldLayout() {
    if (m_batch == 0) return false;
    m_layoutWanted = true;
    return true;
}

void StatementDisplay::NoteLayout() {
    m_layoutPrint = SizerLayoutPrint(m_frame.GetSizer());
    m_layoutClientSize = m_frame.GetClientSize();
}

bool StatementDisplay::LayoutWouldChange() const {
    return m_frame.GetClientSize() != m_layoutClientSize || SizerLayoutPrint(m_frame.GetSizer()) != m_layoutPrint;
}

void StatementDisplay::Flush() {
    const int batch = m_batch;
    m_batch = 0;
    // A layout gives the list its size again, even an unchanged one, and the list then sets its
    // scroll bars and paints at once; the scroll to the end paints it again. Frozen, it is painted
    // once, as it ends.
    if (m_list) m_list->Freeze();
    if (m_layoutWanted) {
        m_layoutWanted = false;
        if (LayoutWouldChange()) m_frame.Layout();
    }
    if (m_scrollToEndWanted) {
        m_scrollToEndWanted = false;
        ScrollToEnd();
    }
    if (m_list) m_list->Thaw();
    m_batch = batch;
}

void StatementDisplay::ScrollToEnd() {
    if (m_batch > 0) {
        m_scrollToEndWanted = true;
        return;
    }
    if (!m_list) return;
    const long lineCount = m_list->GetItemCount();
    // The scroll paints the list at once, and the fill's own paint follows: frozen, the list is
    // painted once, at the new place. Its new lines are laid out here too, not at the next idle
    // time: until then the list skips any paint and asks for another, so that the first paint after
    // a click would show no row and the next one draw them all. (The list's Update() would lay them
    // out as well, but it also paints the whole window at once, before the header is laid out.)
    m_list->Freeze();
    if (lineCount > 1) m_list->EnsureVisible(lineCount - 1);
    m_list->OnInternalIdle(); // what the list does at idle time: lays its lines out
    m_list->Thaw();
}

wxArrayString& StatementDisplay::LedgerNumbersInUse(wxSQLite3Database* yearDb) {
    if (m_ledgerNumbersToRead && yearDb && yearDb->IsOpen()) {
        m_ledgerNumbers = ReadUsedLedgerNumbers(*yearDb);
        m_ledgerNumbersToRead = false;
    }
    return m_ledgerNumbers;
}

void StatementDisplay::ReadThirdPartiesWhenDue(wxSQLite3Database* yearDb, OpenYearThirdParties& thirdParties,
                                               wxArrayString& cardNumbers) {
    if (!m_thirdPartiesToRead || !yearDb || !yearDb->IsOpen()) return;
    m_thirdParties.Read(*yearDb, thirdParties.Refilled(), cardNumbers);
    m_thirdPartiesToRead = false;
}
