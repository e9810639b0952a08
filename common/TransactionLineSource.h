// What a virtual transaction list asks of whatever holds its lines: how many there are, the text
// of one cell and the colours of one line, made only for the lines in view. The statement's model
// answers it from compact typed rows, so a list of tens of thousands of lines keeps no texts.
#pragma once

#include "common/TransactionLines.h"

#include <wx/string.h>

struct LineColours {
    bool hasBackground = false;
    RgbColour background;
    bool hasTextColour = false;
    RgbColour textColour;
};

class TransactionLineSource {
public:
    virtual ~TransactionLineSource() = default;
    virtual long LineCount() const = 0;
    virtual LineKind KindOf(long line) const = 0;
    // Column positions of the cash layout (TransactionColumn); an empty text out of range.
    virtual wxString CellText(long line, int column) const = 0;
    virtual LineColours ColoursOf(long line) const = 0;
};
