#!/bin/sh
# Many commands started at the same moment through the display runner each reach a server of their
# own, as the GUI suites do when ctest starts them together.
# usage: own-displays-test.sh <runner>
set -u
runner=$1
count=24
out=$(mktemp -d "${TMPDIR:-/tmp}/qx-own-displays.XXXXXX")
trap 'rm -rf "$out"' EXIT
i=0
while [ $i -lt "$count" ]; do
    sh "$runner" 320x200x24 sh -c 'xwininfo -root >/dev/null && echo "$DISPLAY"' >"$out/$i" 2>&1 &
    i=$((i + 1))
done
wait
reached=$(grep -h '^:[0-9]*$' "$out"/* | wc -l)
distinct=$(grep -h '^:[0-9]*$' "$out"/* | sort -u | wc -l)
if [ "$reached" -ne "$count" ] || [ "$distinct" -ne "$count" ]; then
    echo "$reached of $count commands reached their server, on $distinct different displays:"
    for f in "$out"/*; do echo "--- $(basename "$f")"; cat "$f"; done
    exit 1
fi
echo "$count commands on $count servers of their own"
