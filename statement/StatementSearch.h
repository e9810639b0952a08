// Searching the shown statement for a text: each step finds the next transaction line whose third
// party, amount or note holds the text (case ignored); a text with "." also finds amounts written
// with ",". Every transaction line the statement holds is covered, rows appended since the display
// included. The search reads the model's typed rows; only an amount is written out to compare.
#pragma once

#include <wx/string.h>

class StatementModel;

class StatementSearch {
public:
    enum class Outcome {
        Found,      // `line` is the hit; the next step goes on after it
        FoundAtEnd, // `line` is the hit and the last line that could match: the end is reached too
        NotFound,   // nothing in the whole pass
        EndReached, // no further hit after an earlier one: ask whether to start again
    };
    struct Step {
        Outcome outcome = Outcome::NotFound;
        long line = -1;
    };

    // One step. A new search (the button reads "Search") starts from the first line.
    Step Next(const StatementModel& model, const wxString& text, bool newSearch);
    // The text changed: the next step starts from the first line.
    void Reset();
    // After the end of the list: a new pass from the first line.
    void Restart() { Reset(); }
    long FirstHit() const { return m_firstHit; }

    // True when the transaction line holds the text (already in lower case) or the alternative.
    static bool LineMatches(const StatementModel& model, long line, const wxString& lowered,
                            const wxString& alternative);

private:
    long m_position = 0;
    long m_firstHit = -1;
};
