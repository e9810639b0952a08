/*
 * Shows the recorded operations of one share account, or of all of them, in a read-only grid of
 * twelve columns. The constructor builds the controls; TransferDataToWindow loads the rows from
 * the database files and sizes the window, so m_data must be filled before the dialog is shown. A
 * database error or an unreadable file is reported in a message, and the dialog still opens with
 * whatever was loaded.
 */
#include "shares/gui/SharesAccountHistory.h"

#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/ScreenMetrics.h"
#include "shares/ShareHistory.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/wxsqlite3.h>

namespace {
const int kHistoryDialogId = 10504;
const int kHistoryGridId = 10505;
const int kFinishedButtonId = 10506;
} // namespace

SharesAccountHistory::SharesAccountHistory(wxWindow* parent, const wxString& title)
    : wxDialog(parent, kHistoryDialogId, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* box = new wxBoxSizer(wxVERTICAL);
    m_grid = new wxGrid(this, kHistoryGridId);
    m_grid->CreateGrid(1, 12);
    m_grid->SetDefaultColSize(50);
    m_grid->SetDefaultRowSize(25);
    m_grid->SetColLabelSize(25);
    m_grid->SetRowLabelSize(50);
    m_grid->EnableEditing(false);
    box->Add(m_grid, 1, wxALL | wxEXPAND, 5);
    auto* finished = new wxButton(this, kFinishedButtonId, _("Finished"));
    box->Add(finished, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    finished->SetDefault();
    // Escape acts as a press of this button, so both ways of leaving end the modal loop with
    // wxID_OK.
    SetEscapeId(kFinishedButtonId);
    finished->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    SetSizer(box);
    SetIcon(CompiledIcon("ecb32.xpm"));
    Centre();
}

bool SharesAccountHistory::TransferDataToWindow() {
    if (m_data.Font.IsOk()) ApplyFontRecursively(this, m_data.Font);
    // The choice of all accounts is recognised by its translated text, so the opener must pass
    // exactly that translation.
    const bool all = m_data.Account == _("All stock accounts");
    // The account is appended to the title given to the constructor, which should therefore not
    // contain it already.
    SetTitle(GetTitle() + _(": ") + m_data.Account);

    m_grid->SetRowLabelSize(0);
    // The grid draws cells and headings in fonts of its own, which the font set on the window does
    // not change.
    if (m_data.Font.IsOk()) {
        m_grid->SetDefaultCellFont(m_data.Font);
        m_grid->SetLabelFont(m_data.Font);
    }
    // Labels, alignments and the cells of a history row share one column order; a change in one
    // must be made in the others.
    const char* labels[12] = {wxTRANSLATE("Transaction date"),
                              wxTRANSLATE("Share name"),
                              wxTRANSLATE("Quantity"),
                              wxTRANSLATE("Quote"),
                              wxTRANSLATE("Transaction"),
                              wxTRANSLATE("Shares cost"),
                              wxTRANSLATE("Fees"),
                              wxTRANSLATE("Category"),
                              wxTRANSLATE("Rec"),
                              wxTRANSLATE("Dividends"),
                              wxTRANSLATE("Note"),
                              wxTRANSLATE("Pamp")};
    const int alignments[12] = {wxALIGN_CENTRE, wxALIGN_LEFT,  wxALIGN_CENTRE, wxALIGN_CENTRE,
                                wxALIGN_LEFT,   wxALIGN_RIGHT, wxALIGN_RIGHT,  wxALIGN_LEFT,
                                wxALIGN_CENTRE, wxALIGN_RIGHT, wxALIGN_LEFT,   wxALIGN_RIGHT};
    for (int c = 0; c < 12; ++c)
        m_grid->SetColLabelValue(c, wxGetTranslation(labels[c]));
    // The height is computed at this call, so it has to follow the label font and the translated
    // texts.
    m_grid->SetColLabelSize(wxGRID_AUTOSIZE);
    m_grid->EnableEditing(false);

    // Takes the place of a file or share list the opener left null.
    static const wxArrayString none;
    ShareHistory history;
    // If loading throws, history keeps its initial empty state and the grid ends up without rows.
    try {
        const wxArrayString& files = m_data.DatabaseFiles ? *m_data.DatabaseFiles : none;
        history = LoadShareHistory(files, m_data.DataFolderName, m_data.Account, all,
                                   m_data.ShareNames ? *m_data.ShareNames : none, m_data.CommaSeparator);
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(e.GetMessage(), "Message", wxOK, this);
    }
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    m_grid->AppendRows(static_cast<int>(history.rows.size()));
    for (size_t r = 0; r < history.rows.size(); ++r) {
        const int row = static_cast<int>(r);
        for (int c = 0; c < 12; ++c) {
            m_grid->SetCellAlignment(row, c, alignments[c], wxALIGN_CENTRE);
            // Rows 0, 2, 4 and so on get the given colour, the others keep the grid's default
            // background.
            if (r % 2 == 0) m_grid->SetCellBackgroundColour(row, c, m_data.RowColour);
            m_grid->SetCellValue(row, c, history.rows[r].cells[c]);
        }
    }
    m_grid->AutoSize();
    Fit();
    // Long names and notes can make the columns wider than the screen: the grid then scrolls.
    const wxSize area = DisplayWorkArea();
    // Each side is limited separately: 2300 x 700 on a 1920 x 1040 work area becomes 1920 x 700.
    // The sizer gives the loss to the grid, so the button stays visible.
    const wxSize fitted = GetSize();
    if (fitted.x > area.x || fitted.y > area.y)
        SetSize(std::min(fitted.x, area.x), std::min(fitted.y, area.y));
    // Centred again, as the size has changed since the constructor did it.
    Centre();
    if (!history.skippedFiles.IsEmpty()) {
        wxString names;
        for (const wxString& path : history.skippedFiles)
            names += "\n" + path;
        wxMessageBox(_("These files could not be read and are left out of the history:") + names, "Message",
                     wxOK, this);
    }
    return true;
}
