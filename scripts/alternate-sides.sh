#!/usr/bin/env bash
# Runs the sides of a benchmark program in processes of their own, alternated: ours, raw, ours,
# raw … (the side that starts swaps every round), each process given --side=<side> and one
# benchmark, so that no side pays for, or profits from, the memory another side or another
# benchmark freed. Prints, per benchmark, each side's minimum and median over
# every timed turn of every process, the ratio of the medians, the turns each side timed, the load
# seen, and the other counters of each side (a window's memory after its third OK: rss_mb, hwm_mb,
# shown as their lowest–highest over the side's processes). Every process of every side must have read the
# same rows and sum, or the benchmark is marked DIFFER. A benchmark that times each process's first
# turn apart (a user's first action) gets a line "<side> first" per side: the minimum and median of
# those first turns, one a process, and ours' over each side's; and likewise "<side> second" for
# the second turns (the first to find the memory the first left); the other lines are the later
# turns. Window programs (*GuiBench) run under
# xvfb-run. The book folder is $QX_BENCH_BOOKS when set, as the programs read it.
#
#   scripts/alternate-sides.sh [options] PROGRAM
#     -r, --rounds N       processes per side and benchmark (default 5)
#     -f, --filter REGEX   passed to each process as --benchmark_filter
#     -s, --sides "A B"    the sides, in the order of the first round (default "ours raw"; a window
#                          with a floor may add "floor")
#     -l, --logs FOLDER    keep each process's whole output there (default: a new folder under /tmp)
#     -c, --cpus LIST      confine every process to those CPUs (taskset -c LIST, e.g. 0 or 0,1)
#     -h, --help
#
# Example:
#   QX_BENCH_MIN_PAIRS=2 scripts/alternate-sides.sh -r 5 -f 'BM_QueryAllYears/book:(1|2)/what:4' \
#       build-rel/bench/TransactionQueryBench
set -uo pipefail

usage() { sed -n '2,27p' "$0" | sed 's/^# \{0,1\}//'; }

rounds=5
filter=""
sides="ours raw"
logs=""
cpus=""
program=""
while [ $# -gt 0 ]; do
    case "$1" in
    -r | --rounds) rounds="$2"; shift 2 ;;
    -f | --filter) filter="$2"; shift 2 ;;
    -s | --sides) sides="$2"; shift 2 ;;
    -l | --logs) logs="$2"; shift 2 ;;
    -c | --cpus) cpus="$2"; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    -*) echo "unknown option: $1" >&2; usage >&2; exit 2 ;;
    *) program="$1"; shift ;;
    esac
done
if [ -z "$program" ] || [ ! -x "$program" ]; then
    echo "give a built benchmark program" >&2
    usage >&2
    exit 2
fi
read -r -a order <<<"$sides"
if [ -z "$logs" ]; then logs=$(mktemp -d /tmp/qx-sides-XXXXXX); fi
mkdir -p "$logs"
lines="$logs/side-runs.tsv"
: >"$lines"

name=$(basename "$program")
confine=()
[ -n "$cpus" ] && confine=(taskset -c "$cpus")
run() {
    if [[ "$name" == *GuiBench ]]; then
        "${confine[@]}" xvfb-run -a -s "-screen 0 1920x1080x24" "$program" "$@"
    else
        "${confine[@]}" "$program" "$@"
    fi
}
list=("--benchmark_list_tests=true")
[ -n "$filter" ] && list+=("--benchmark_filter=$filter")
mapfile -t benchmarks < <(run "${list[@]}" 2>/dev/null | grep -v '^benchmark book' | grep -v '^\s*$')
if [ ${#benchmarks[@]} -eq 0 ]; then
    echo "no benchmark of $program matches" >&2
    exit 2
fi
echo "program: $program; benchmarks: ${#benchmarks[@]}; rounds: $rounds; sides: ${order[*]}; cpus: ${cpus:-all}; logs: $logs"
echo "books: ${QX_BENCH_BOOKS:-(unset: the default folder)}; load at start $(cut -d' ' -f1-3 /proc/loadavg)"
failures=0
for bench in "${benchmarks[@]}"; do
    for ((round = 1; round <= rounds; ++round)); do
        for side in "${order[@]}"; do
            log="$logs/$(echo "$bench" | tr '/:' '__')-$round-$side.txt"
            run "--side=$side" "--benchmark_color=false" "--benchmark_filter=^$bench\$" >"$log" 2>&1
            rc=$?
            printf '%s round %d %-5s exit %d\n' "$bench" "$round" "$side" "$rc"
            [ "$rc" -eq 0 ] || failures=$((failures + 1))
            grep -o 'side-run	.*' "$log" >>"$lines"
        done
        # The next round starts with the side that ended this one.
        order=("${order[@]:1}" "${order[0]}")
    done
done

echo
awk -F'\t' '
    function median(list, n,    sorted, i, j, t) {
        for (i = 1; i <= n; ++i) sorted[i] = list[i]
        for (i = 2; i <= n; ++i)
            for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) { t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t }
        return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    }
    {
        bench = $2; side = $3
        sub(/\/manual_time/, "", bench)
        if (!(bench in seen)) { seen[bench] = 1; names[++benches] = bench }
        if ($4 ~ /^FAILED/) { failed[bench] = failed[bench] " " side ": " $4; next }
        tally = $4 " rows, sum " $5
        if (!(bench in first)) first[bench] = tally
        else if (first[bench] != tally) differ[bench] = differ[bench] " " side " read " tally
        rows[bench] = $4
        load = $6 + 0
        if (!(bench in loadMin) || load < loadMin[bench]) loadMin[bench] = load
        if (!(bench in loadMax) || load > loadMax[bench]) loadMax[bench] = load
        key = bench SUBSEP side
        count = split($7, turns, ",")
        for (i = 1; i <= count; ++i) times[key, ++n[key]] = turns[i] + 0
        if (NF >= 8) {
            m = split($8, pairs, " ")
            for (i = 1; i <= m; ++i) {
                split(pairs[i], kv, "=")
                # A first turn timed apart: each process gives one, the first action a user pays.
                if (kv[1] == "first_ms") { firsts[key, ++nf[key]] = kv[2] + 0; continue }
                # The second, one a process too: the first turn that finds what the first left.
                if (kv[1] == "second_ms") { seconds[key, ++ns[key]] = kv[2] + 0; continue }
                counter = key SUBSEP kv[1]
                if (!(counter in low) || kv[2] + 0 < low[counter]) low[counter] = kv[2] + 0
                if (!(counter in high) || kv[2] + 0 > high[counter]) high[counter] = kv[2] + 0
                if (!((key, kv[1]) in named)) { named[key, kv[1]] = 1; extras[key] = extras[key] " " kv[1] }
            }
        }
    }
    END {
        printf "%-44s %-10s %9s %9s %8s %6s %10s  %s\n", "benchmark", "side", "min ms", "med ms", "ours/x", "turns", "load", "rows / other"
        for (b = 1; b <= benches; ++b) {
            bench = names[b]
            if (bench in failed) { printf "%-44s FAILED:%s\n", bench, failed[bench]; bad = 1; continue }
            if (bench in differ) { printf "%-44s DIFFER: first %s;%s\n", bench, first[bench], differ[bench]; bad = 1; continue }
            oursKey = bench SUBSEP "ours"
            oursMed = n[oursKey] ? median_of(oursKey) : 0
            oursFirstMed = nf[oursKey] ? median_of_firsts(oursKey) : 0
            oursSecondMed = ns[oursKey] ? median_of_seconds(oursKey) : 0
            for (k = 1; k <= 3; ++k) {
                side = k == 1 ? "ours" : k == 2 ? "raw" : "floor"
                key = bench SUBSEP side
                if (!n[key]) continue
                other = side == "ours" ? rows[bench] " rows" : ""
                c = split(extras[key], counters, " ")
                for (i = 1; i <= c; ++i) {
                    counter = key SUBSEP counters[i]
                    other = other sprintf("%s%s %.1f-%.1f", other == "" ? "" : "; ", counters[i], low[counter], high[counter])
                }
                line(bench, side, times, key, n[key], oursMed, other)
            }
            # The first turns, one a process: the first of ours against the first of each side.
            for (k = 1; k <= 3; ++k) {
                side = k == 1 ? "ours" : k == 2 ? "raw" : "floor"
                key = bench SUBSEP side
                if (!nf[key]) continue
                line(bench, side " first", firsts, key, nf[key], oursFirstMed, "one a process")
            }
            for (k = 1; k <= 3; ++k) {
                side = k == 1 ? "ours" : k == 2 ? "raw" : "floor"
                key = bench SUBSEP side
                if (!ns[key]) continue
                line(bench, side " second", seconds, key, ns[key], oursSecondMed, "one a process")
            }
        }
        exit bad
    }
    # One line of a side: the minimum and median of its `count` values under `key`, and the median
    # of ours over its median.
    function line(bench, label, values, key, count, oursMedian, other,    i, one, med, lo, ratio) {
        for (i = 1; i <= count; ++i) one[i] = values[key, i]
        med = median(one, count)
        lo = one[1]; for (i = 2; i <= count; ++i) if (one[i] < lo) lo = one[i]
        ratio = label ~ /^ours/ ? "" : sprintf("%.2fx", oursMedian / med)
        printf "%-44s %-10s %9.2f %9.2f %8s %6d %4.1f-%-5.1f %s\n", bench, label, lo, med, ratio, count, loadMin[bench], loadMax[bench], other
    }
    function median_of(key,    i, list) { for (i = 1; i <= n[key]; ++i) list[i] = times[key, i]; return median(list, n[key]) }
    function median_of_firsts(key,    i, list) { for (i = 1; i <= nf[key]; ++i) list[i] = firsts[key, i]; return median(list, nf[key]) }
    function median_of_seconds(key,    i, list) { for (i = 1; i <= ns[key]; ++i) list[i] = seconds[key, i]; return median(list, ns[key]) }
' "$lines"
status=$?
echo
echo "load average now $(cut -d' ' -f1-3 /proc/loadavg); whole outputs in $logs"
[ "$failures" -eq 0 ] && [ "$status" -eq 0 ]
