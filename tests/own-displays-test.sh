#!/bin/sh
# Many commands started at the same moment through the display runner each reach a server of their
# own, as the GUI suites do when ctest starts them together.
# usage: own-displays-test.sh <runner>
set -u
runner=$1
count=24
out=$(mktemp -d "${TMPDIR:-/tmp}/qx-own-displays.XXXXXX")
trap 'rm -rf "$out"' EXIT
mkdir "$out/displays" "$out/reached"
# Each command keeps its server until every one has reached its own (or a minute has passed): a
# server that ended before another started would free its number for it, as on a loaded machine
# where the starts spread out.
i=0
while [ $i -lt "$count" ]; do
    sh "$runner" 320x200x24 sh -c '
        xwininfo -root >/dev/null && echo "$DISPLAY" || exit 1
        : >"$1/reached/$2"
        waited=0
        while [ "$(ls "$1/reached" | wc -l)" -lt "$3" ] && [ $waited -lt 600 ]; do
            sleep 0.1
            waited=$((waited + 1))
        done' sh "$out" $i "$count" >"$out/displays/$i" 2>&1 &
    i=$((i + 1))
done
wait
reached=$(grep -h '^:[0-9]*$' "$out"/displays/* | wc -l)
distinct=$(grep -h '^:[0-9]*$' "$out"/displays/* | sort -u | wc -l)
if [ "$reached" -ne "$count" ] || [ "$distinct" -ne "$count" ]; then
    echo "$reached of $count commands reached their server, on $distinct different displays:"
    for f in "$out"/displays/*; do echo "--- $(basename "$f")"; cat "$f"; done
    exit 1
fi
echo "$count commands on $count servers of their own"
