// Long work (every year of a book brought to a new format, a year's transactions given new numbers)
// says what it is doing and how far it is, between its steps: whoever waits shows it and lets its
// windows be drawn again. The core calls it; it knows nothing of windows.
#pragma once

#include <cstddef>
#include <wx/string.h>

// What shows the progress. It may redraw windows; it must not use the databases of the work, nor
// take input that could start other work.
class WorkProgressSink {
public:
    virtual ~WorkProgressSink() = default;
    // `part`: the lines that name the part of the work being done, the outermost first; `detail`:
    // where inside it (a step, a count of rows), or empty; both translated. `done`: how far the
    // whole work is, from 0 to 1.
    virtual void ShowProgress(const wxString& part, const wxString& detail, double done) = 0;
};

// A part of a long work: its span of the whole and the lines that name it. Passed down by value to
// the loops that do the part; one made without a sink says nothing.
class WorkProgress {
public:
    WorkProgress() = default;
    explicit WorkProgress(WorkProgressSink* sink) : m_sink(sink) {}

    // The part [from, to] (fractions of this part), named by `what` when it is not empty.
    WorkProgress Span(double from, double to, const wxString& what = wxString()) const;
    // Part `index` of `count` equal parts.
    WorkProgress Part(size_t index, size_t count, const wxString& what = wxString()) const;

    // This part is `fraction` done (0 to 1), `detail` saying where inside it.
    void Report(double fraction, const wxString& detail = wxString()) const;
    // `done` of `total` units (steps, rows) of this part are done.
    void Report(long long done, long long total, const wxString& detail = wxString()) const;

    bool Silent() const { return m_sink == nullptr; }

private:
    WorkProgressSink* m_sink = nullptr;
    double m_from = 0;
    double m_to = 1;
    wxString m_what;
};

// "12,345": the counts of rows a progress line shows, grouped as the locale groups thousands.
wxString ProgressCount(long long count);
