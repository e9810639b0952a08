// What a virtual transaction list asks of whatever holds its lines: how many there are, the text
// of one cell and the colours of one line, made only for the lines in view. The statement's model
// answers it from compact typed rows, so a list of tens of thousands of lines keeps no texts.
#pragma once

#include "common/TransactionLines.h"

#include <vector>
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

// The lines of a vector the caller keeps alive, for code that reads any line source (the printout,
// the month export) when the lines are not a model's.
class VectorLineSource : public TransactionLineSource {
public:
    explicit VectorLineSource(const std::vector<TransactionLine>& lines) : m_lines(lines) {}
    long LineCount() const override { return static_cast<long>(m_lines.size()); }
    LineKind KindOf(long line) const override { return m_lines.at(static_cast<size_t>(line)).kind; }
    wxString CellText(long line, int column) const override {
        if (column < 0 || column >= kLineCellCount) return wxString();
        return m_lines.at(static_cast<size_t>(line)).cells[static_cast<size_t>(column)];
    }
    LineColours ColoursOf(long line) const override {
        const TransactionLine& l = m_lines.at(static_cast<size_t>(line));
        return {l.hasBackground, l.background, l.hasTextColour, l.textColour};
    }

private:
    const std::vector<TransactionLine>& m_lines;
};
