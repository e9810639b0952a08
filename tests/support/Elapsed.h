// The time a case compares with a bound. Both ends are read from one monotonic clock (never the
// wall clock, which the system may set while a case runs), the clock is started before the thing
// timed begins (a delay the program counts from a moment of its own is never seen shorter than it
// is), and the time is kept whole: rounding it to milliseconds, as wxStopWatch does, makes a wait of
// exactly the bound look a millisecond short.
#pragma once

#include <chrono>
#include <ostream>

class Elapsed {
public:
    using Clock = std::chrono::steady_clock;

    Elapsed() : m_start(Clock::now()) {}
    Clock::time_point Start() const { return m_start; }
    Clock::duration operator()() const { return Clock::now() - m_start; }
    // The time since the start up to `moment`, read on the same clock.
    Clock::duration Until(Clock::time_point moment) const { return moment - m_start; }

private:
    Clock::time_point m_start;
};

// A duration as a case's message shows it: milliseconds with their fraction.
struct ShownMs {
    Elapsed::Clock::duration duration;
};
inline std::ostream& operator<<(std::ostream& out, ShownMs shown) {
    return out << std::chrono::duration<double, std::milli>(shown.duration).count() << " ms";
}
