// Conversions run once per displayed amount: a statement of 50,000 rows calls them that often.
#include "bench/RawSqlite.h"
#include "common/Amounts.h"

#include <cstdio>

#include <benchmark/benchmark.h>

// Each side converts the same 100,000 amounts; the raw side is the C library's own formatting and
// reading of the same texts, the floor of such a conversion.
constexpr int kAmounts = 100000;

// Both sides format the same run of values, from -123456 up in steps of 7 to 576537, so negative
// amounts, amounts under one unit and positive amounts all occur.
static void BM_CentsToAmountText(benchmark::State& state) {
    RunBesideRaw(state, {[] {
                             ReadTally tally;
                             for (int32_t v = -123456, i = 0; i < kAmounts; ++i, v += 7)
                                 benchmark::DoNotOptimize(CentsToAmountText(v, true));
                             tally.rows = kAmounts;
                             return tally;
                         },
                         [] {
                             ReadTally tally;
                             char text[32];
                             for (int32_t v = -123456, i = 0; i < kAmounts; ++i, v += 7) {
                                 // Division truncates toward zero, so -4 gives whole 0 and cents 4
                                 // and would lose its sign; the "-" is therefore added by hand,
                                 // giving "-0,04". For -123456 the whole part is -1234 and prints
                                 // its own sign: "-1234,56".
                                 const int32_t whole = v / 100, cents = v < 0 ? -(v % 100) : v % 100;
                                 std::snprintf(text, sizeof text, "%s%d,%02d", v < 0 && whole == 0 ? "-" : "", whole,
                                               cents);
                                 // Keeps the compiler from dropping a text that nothing else
                                 // reads.
                                 benchmark::DoNotOptimize(text);
                             }
                             tally.rows = kAmounts;
                             return tally;
                         }});
}
BENCHMARK_BESIDE_RAW(BM_CentsToAmountText)->Unit(benchmark::kMicrosecond);

// The same text is read over and over, and the results are added up so that the calls have a
// visible use.
static void BM_AmountTextToCents(benchmark::State& state) {
    const wxString text = "1 234,56";
    RunBesideRaw(state, {[&] {
                             ReadTally tally{kAmounts, 0};
                             for (int i = 0; i < kAmounts; ++i)
                                 tally.sum += AmountTextToCents(text);
                             return tally;
                         },
                         [] {
                             ReadTally tally{kAmounts, 0};
                             for (int i = 0; i < kAmounts; ++i) {
                                 int whole = 0, thousands = 0, cents = 0;
                                 std::sscanf("1 234,56", "%d %d,%d", &thousands, &whole, &cents);
                                 // For this text the parts are 1, 234 and 56, which give (1 * 1000
                                 // + 234) * 100 + 56 = 123456 cents. Over 100,000 readings the sum
                                 // is 12,345,600,000, more than 32 bits hold.
                                 tally.sum += (thousands * 1000 + whole) * 100 + cents;
                             }
                             return tally;
                         }});
}
BENCHMARK_BESIDE_RAW(BM_AmountTextToCents)->Unit(benchmark::kMicrosecond);
