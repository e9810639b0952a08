#!/usr/bin/env bash
# Runs the benchmark programs already built in a build folder (it builds nothing) and prints one table
# of every benchmark: ours and raw SQLite, minimum and median of each, their ratio, the pairs timed
# and the load average; a window measured beside a bare one also gives a line "... vs floor".
# Window benchmarks (*GuiBench) run under xvfb-run. The book folder is $QX_BENCH_BOOKS when set,
# as the programs read it.
#
#   scripts/run-benches.sh [options] [build folder]        (the folder defaults to build-rel)
#     -o, --only REGEX     run only the programs whose name matches (extended regex; may be repeated)
#     -f, --filter REGEX   passed to each program as --benchmark_filter
#     -l, --logs FOLDER    keep each program's whole output there (default: a new folder under /tmp)
#     -h, --help
#
# Examples:
#   QX_BENCH_BOOKS=/var/tmp/qx-books scripts/run-benches.sh build-rel
#   scripts/run-benches.sh -o 'NewYearUpdate|Startup' -o GlobalValuation build-rel
set -uo pipefail

usage() { sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; }

build="build-rel"
only=()
filter=""
logs=""
while [ $# -gt 0 ]; do
    case "$1" in
    -o | --only) only+=("$2"); shift 2 ;;
    -f | --filter) filter="$2"; shift 2 ;;
    -l | --logs) logs="$2"; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    -*) echo "unknown option: $1" >&2; usage >&2; exit 2 ;;
    *) build="$1"; shift ;;
    esac
done

bench_dir="$build/bench"
if [ ! -d "$bench_dir" ]; then
    echo "no folder $bench_dir: build the benchmarks first (cmake --build $build --target <Name>Bench)" >&2
    exit 2
fi

programs=()
for path in "$bench_dir"/*Bench; do
    [ -x "$path" ] && [ -f "$path" ] || continue
    name=$(basename "$path")
    if [ ${#only[@]} -gt 0 ]; then
        keep=0
        for pattern in "${only[@]}"; do
            if [[ "$name" =~ $pattern ]]; then keep=1; fi
        done
        [ $keep -eq 1 ] || continue
    fi
    programs+=("$name")
done
if [ ${#programs[@]} -eq 0 ]; then
    echo "no benchmark program in $bench_dir matches" >&2
    exit 2
fi

if [ -z "$logs" ]; then logs=$(mktemp -d /tmp/qx-benches-XXXXXX); fi
mkdir -p "$logs"
table="$logs/table.txt"
: >"$table"

echo "books: ${QX_BENCH_BOOKS:-(unset: each program uses its default folder)}"
echo "logs:  $logs"
echo "programs: ${#programs[@]}"
started=$(date +%s)
failures=0
for name in "${programs[@]}"; do
    log="$logs/$name.txt"
    args=()
    [ -n "$filter" ] && args+=("--benchmark_filter=$filter")
    t0=$(date +%s)
    printf '%-28s ' "$name"
    if [[ "$name" == *GuiBench ]]; then
        xvfb-run -a -s "-screen 0 1920x1080x24" "$bench_dir/$name" "${args[@]}" >"$log" 2>&1
    else
        "$bench_dir/$name" "${args[@]}" >"$log" 2>&1
    fi
    rc=$?
    t1=$(date +%s)
    printf '%4ds  exit %d\n' $((t1 - t0)) "$rc"
    # The closing table each program prints after its line "beside raw SQLite (ms) ...", then the
    # one of the windows measured beside a bare window ("beside a bare window (ms) ..."), whose
    # lines come as "<benchmark> vs floor" with the floor's figures in the raw columns.
    awk -v program="$name" '
        /^beside raw SQLite \(ms\)/ { inside = 1; floor = ""; next }
        /^beside a bare window \(ms\)/ { inside = 1; floor = " vs floor"; next }
        inside && NF == 0 { next }
        inside && $2 == "FAILED:" { bench = $1; sub(/^[^ ]+ +FAILED: */, ""); printf "%s\t%s\tFAILED: %s\n", program, bench, $0; next }
        inside && $2 == "(not" { printf "%s\t%s\tnot run beside raw\n", program, $1; next }
        inside && NF == 8 { printf "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", program, $1 floor, $2, $3, $4, $5, $6, $7, $8; next }
    ' "$log" >>"$table"
    if [ "$rc" -ne 0 ]; then
        failures=$((failures + 1))
        printf '%s\t(program)\tEXIT %d: %s\n' "$name" "$rc" "$(grep -v '^\s*$' "$log" | tail -1 | cut -c1-100)" >>"$table"
    elif ! grep -q "^$name	" "$table"; then
        printf '%s\t(program)\tno table in its output\n' "$name" >>"$table"
    fi
done
finished=$(date +%s)

echo
printf '%-24s %-62s %10s %10s %10s %10s %8s %5s %6s\n' program benchmark "ours min" "ours med" "raw min" \
    "raw med" ratio pairs load
awk -F'\t' '{
    bench = $2
    sub(/\/manual_time/, "", bench)
    if (NF == 9) printf "%-24s %-62s %10s %10s %10s %10s %8s %5s %6s\n", $1, bench, $3, $4, $5, $6, $7, $8, $9
    else printf "%-24s %-62s %s\n", $1, bench, $3
}' "$table"
echo
echo "$(wc -l <"$table") lines from ${#programs[@]} programs in $((finished - started)) s;" \
    "load average now $(cut -d' ' -f1-3 /proc/loadavg); whole outputs in $logs"
[ "$failures" -eq 0 ]
