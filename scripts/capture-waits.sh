#!/usr/bin/env bash
# Pictures every 100 ms of two starts the user waits on, on a copy of the 10-year bench book, each
# with a close asked of the main window during the wait (bench/WaitCapture):
#   putback  a year put back from a backup, whose numbers the book holds, renumbered while another
#            program holds its read lock for 6 s;
#   nocache  a start that knows none of the book's years (its list of checked years is empty).
#   creation Management > New year > Creation typed once the start is over, while another program
#            holds the general database's write lock for 6 s; the Year menu's title clicked and a
#            close asked during the wait, the report answered with Return.
#   update   the same with New year > Update, another program holding next year's file
#            exclusively for 6 s.
# usage: scripts/capture-waits.sh [build folder] [out folder] [case...]
# The pictures (PNG) and each start's timeline.txt go to <out folder>/<case>/. The book is made under
# $QX_BENCH_BOOKS (or /tmp/qx-bench-books) when missing, by a run of the benchmarks.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
out=${2:-/tmp/qx-wait-captures}
shift $(( $# > 2 ? 2 : $# ))
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(putback nocache)
books=${QX_BENCH_BOOKS:-/tmp/qx-bench-books}
close_at=${QX_CAPTURE_CLOSE_AT:-2000}

# The plain 10-year book (a variant with more third parties is named with more after its sizes).
# None yet is no failure (ls's status would end the script under pipefail): the book is made below.
find_book() { ls -d "$books"/book*-10y-100000t-8a-300p-[0-9][0-9][0-9][0-9]/Quendrix 2>/dev/null | head -1 || true; }
book=$(find_book)
if [ -z "$book" ]; then
  "$build/bench/OpeningBench" --benchmark_filter=BM_CheckYearsWithNoCache >/dev/null
  book=$(find_book)
fi
echo "book: $book"

scratch=$(mktemp -d /tmp/qx-wait-capture.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# A fresh copy of the book in $scratch/root/Quendrix, its cache of checked years in $scratch/cache.
copy_book() {
  rm -rf "$scratch/root" "$scratch/cache"
  mkdir -p "$scratch/root/Quendrix" "$scratch/cache"
  cp "$book"/Quendrix*.db "$scratch/root/Quendrix/"
}

run() { # out-dir capture-options...
  local dir=$1; shift
  rm -rf "$dir"; mkdir -p "$dir"
  QUENDRIX_DRIVES="C=$scratch/root" LANG=C XDG_CACHE_HOME="$scratch/cache" \
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$build/bench/WaitCapture" "$@" "$dir" "$build/quendrix"
}

for case in "${cases[@]}"; do
  copy_book
  years=($(cd "$scratch/root/Quendrix" && ls Quendrix20*.db | sort))
  case $case in
  putback)
    # One start joins the years and records them as the program left them; it is closed as a user
    # closes it, once its rows are up.
    run "$scratch/first" --close-at 5000 --for 30000 >/dev/null
    first=${years[0]#Quendrix}; first=${first%.db}
    putback="$scratch/root/Quendrix/Quendrix$((first - 1)).db"
    # Last full year's file, as a copy of the book taken before that start left it, put back under a
    # year the folder lacks: its numbers are the book's, and it takes new ones.
    cp "$book/${years[8]}" "$putback"
    run "$out/putback" --read-lock "$putback" --lock-ms 6000 --close-at "$close_at" --for 15000
    ;;
  nocache)
    # The cache filled by nothing: every year is checked.
    run "$out/nocache" --close-at "$close_at" --for 15000
    ;;
  creation|update)
    # A first start checks the years and records them, as any start after the first finds them.
    run "$scratch/first" --close-at 5000 --for 30000 >/dev/null
    last=${years[${#years[@]}-1]#Quendrix}; last=${last%.db}
    next="$scratch/root/Quendrix/Quendrix$((last + 1)).db"
    # The command is typed once the start is over (its rows drawn); the lock is taken just before.
    at=${QX_CAPTURE_COMMAND_AT:-8000}
    if [ "$case" = creation ]; then
      command="alt+m,w,c"; locked="$scratch/root/Quendrix/Quendrix.db"; kind=write
    else
      # Next year's file made as a user makes it, with the program closed after the report.
      run "$scratch/made" --keys-at "$at" "alt+m,w,c" --answer "" --close-at $((at + 3000)) \
        --for 30000 >/dev/null
      [ -f "$next" ] || { echo "next year's file was not made"; exit 1; }
      command="alt+m,w,u"; locked=$next; kind=exclusive
    fi
    run "$out/$case" --read-lock "$locked" --lock-kind "$kind" --lock-at $((at - 200)) --lock-ms 6000 \
      --keys-at "$at" "$command" --click-at $((at + 1000)) 20,12 --close-at $((at + 1500)) \
      --answer "" --for $((at + 14000))
    ;;
  *) echo "unknown case $case"; exit 2 ;;
  esac
  for ppm in "$out/$case"/*.ppm; do
    convert "$ppm" "${ppm%.ppm}.png" && rm "$ppm"
  done
  echo "$case: $out/$case"
  cat "$out/$case/timeline.txt"
done
