/*
 * Narrows a share of the whole work step by step, so that a loop deep inside reports its own 0 to
 * 1 and the sink receives the place in the whole.
 */
#include "common/WorkProgress.h"

#include <algorithm>
#include <wx/numformatter.h>

namespace {

double Clamped(double fraction) {
    return std::clamp(fraction, 0.0, 1.0);
}

} // namespace

WorkProgress WorkProgress::Span(double from, double to, const wxString& what) const {
    WorkProgress part(*this);
    const double width = m_to - m_from;
    // Within a part that runs from 0.5 to 1, Span(0.5, 1) gives 0.75 to 1.
    part.m_from = m_from + width * Clamped(from);
    // An end before the start gives an empty span, not one that runs backwards.
    part.m_to = m_from + width * Clamped(std::max(from, to));
    if (!what.empty()) part.m_what = m_what.empty() ? what : m_what + "\n" + what;
    return part;
}

WorkProgress WorkProgress::Part(size_t index, size_t count, const wxString& what) const {
    if (count == 0) return Span(0, 1, what);
    return Span(static_cast<double>(index) / count, static_cast<double>(index + 1) / count, what);
}

void WorkProgress::Report(double fraction, const wxString& detail) const {
    if (!m_sink) return;
    m_sink->ShowProgress(m_what, detail, m_from + (m_to - m_from) * Clamped(fraction));
}

void WorkProgress::Report(long long done, long long total, const wxString& detail) const {
    // A total of zero or less reports the start of the part, without dividing.
    Report(total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0.0, detail);
}

wxString ProgressCount(long long count) {
    return wxNumberFormatter::ToString(static_cast<wxLongLong_t>(count), wxNumberFormatter::Style_WithThousandsSep);
}
