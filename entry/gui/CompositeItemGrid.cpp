/*
 * Moves composite items between CompositeItem structs and the rows of a wxGrid. A grid goes
 * through SetUpCompositeItemGrid first, because the writers address columns by fixed number and
 * count on all nine being there. The labels, the reader and the writer each list the fields in the
 * same order, so a column moved in one has to move in the others.
 */
#include "entry/gui/CompositeItemGrid.h"

#include <wx/grid.h>
#include <wx/intl.h>

void SetUpCompositeItemGrid(wxGrid* grid) {
    if (grid->GetNumberCols() < kCompositeGridColumns)
        grid->AppendCols(kCompositeGridColumns - grid->GetNumberCols());
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    grid->SetRowLabelSize(0);
    // "Date", "Instrument" and "Nature" are shown as they are in every language.
    const wxString labels[kCompositeGridColumns] = {"Date",        _("Designation"),  "Instrument",
                                                    _("Category"), _("Amount"),       "Nature",
                                                    _("Card #"),   _("Gen Ledger #"), wxString()};
    for (int c = 0; c < kCompositeGridColumns; ++c)
        grid->SetColLabelValue(c, labels[c]);
    // Zero width hides the ordinal from the user, yet its cell still holds the text that
    // ReadCompositeGridRow picks up.
    grid->SetColSize(8, 0);
    grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
}

CompositeItem ReadCompositeGridRow(const wxGrid* grid, int row) {
    CompositeItem item;
    wxString* cells[kCompositeGridColumns] = {&item.date,       &item.designation,  &item.instrument,
                                              &item.category,   &item.amount,       &item.nature,
                                              &item.cardNumber, &item.ledgerNumber, &item.ordinal};
    // A grid with fewer columns leaves the remaining fields empty.
    for (int c = 0; c < kCompositeGridColumns && c < grid->GetNumberCols(); ++c)
        *cells[c] = grid->GetCellValue(row, c);
    return item;
}

std::vector<CompositeItem> ReadCompositeGrid(const wxGrid* grid) {
    std::vector<CompositeItem> items;
    for (int r = 0; r < grid->GetNumberRows(); ++r)
        items.push_back(ReadCompositeGridRow(grid, r));
    return items;
}

void WriteCompositeGridRow(wxGrid* grid, int row, const CompositeItem& item) {
    const wxString* cells[8] = {&item.date,   &item.designation, &item.instrument, &item.category,
                                &item.amount, &item.nature,      &item.cardNumber, &item.ledgerNumber};
    for (int c = 0; c < 8; ++c)
        grid->SetCellValue(row, c, *cells[c]);
    grid->SetCellAlignment(row, 0, wxALIGN_CENTRE, wxALIGN_CENTRE);
    grid->SetCellAlignment(row, 4, wxALIGN_RIGHT, wxALIGN_CENTRE);
}

void FillCompositeItemGrid(wxGrid* grid, const std::vector<CompositeItem>& items) {
    // Repainting waits until the rows are written, so the grid is not drawn row by row.
    grid->BeginBatch();
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    if (!items.empty()) grid->AppendRows(static_cast<int>(items.size()));
    for (size_t r = 0; r < items.size(); ++r) {
        WriteCompositeGridRow(grid, static_cast<int>(r), items[r]);
        // WriteCompositeGridRow stops at column 7; without this line, reading the grid back would
        // lose the ordinal.
        grid->SetCellValue(static_cast<int>(r), 8, items[r].ordinal);
    }
    grid->EndBatch();
}
