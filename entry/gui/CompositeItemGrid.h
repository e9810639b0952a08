// The item grid of a composite amount: nine text columns, one row per item (date "DD-MM-YYYY",
// designation, instrument as shown, category, amount with ",", nature, card number, ledger number
// and the hidden number of a stored item). The composite dialog shows its items in one; the
// transaction dialog keeps one, hidden, as the items it will write.
#pragma once

#include "entry/CompositeGroups.h"

#include <vector>

class wxFont;
class wxGrid;

constexpr int kCompositeGridColumns = 9;

// Gives the grid its nine columns (no rows, no row labels, the number column hidden) and labels.
void SetUpCompositeItemGrid(wxGrid* grid);
// The item of one row, or every row's.
CompositeItem ReadCompositeGridRow(const wxGrid* grid, int row);
std::vector<CompositeItem> ReadCompositeGrid(const wxGrid* grid);
// Writes columns 0 to 7 of the row (its stored number stays as it is), date centred and amount right.
void WriteCompositeGridRow(wxGrid* grid, int row, const CompositeItem& item);
// Makes the grid hold exactly `items`, one row each, stored numbers included.
void FillCompositeItemGrid(wxGrid* grid, const std::vector<CompositeItem>& items);
