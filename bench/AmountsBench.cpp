// Conversions run once per displayed amount: a statement of 50,000 rows calls them that often.
#include "common/Amounts.h"

#include <benchmark/benchmark.h>

static void BM_CentsToAmountText(benchmark::State& state) {
    int32_t v = -123456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CentsToAmountText(v, true));
        v += 7;
    }
}
BENCHMARK(BM_CentsToAmountText);

static void BM_AmountTextToCents(benchmark::State& state) {
    const wxString text = "1 234,56";
    for (auto _ : state) benchmark::DoNotOptimize(AmountTextToCents(text));
}
BENCHMARK(BM_AmountTextToCents);
