#!/bin/sh
# A command whose server cannot end when asked (here: stopped, as a hung server would be) still
# ends through the display runner, with the command's own status and a word on what happened,
# instead of holding the run until ctest's time limit.
# usage: stopped-display-test.sh <runner>
set -u
runner=$1
out=$(mktemp -d "${TMPDIR:-/tmp}/qx-stopped-display.XXXXXX")
trap 'rm -rf "$out"' EXIT
# The runner's server is the other child of the runner's shell; stopped, it keeps a TERM pending.
# Found through /proc: "pid (name) state parent ..." of each process.
cat >"$out/stop-server.sh" <<'COMMAND'
xwininfo -root >/dev/null || exit 1
for stat in /proc/[0-9]*/stat; do
    set -- $(cat "$stat" 2>/dev/null)
    [ "${2:-}" = "(Xvfb)" ] && [ "${4:-}" = "$PPID" ] && kill -STOP "$1"
done
exit 7
COMMAND
sh "$runner" 320x200x24 sh "$out/stop-server.sh" >"$out/output" 2>&1
status=$?
if [ "$status" -ne 7 ] || ! grep -q "did not end within 10 s" "$out/output"; then
    echo "the runner ended with $status:"
    cat "$out/output"
    exit 1
fi
echo "a server that did not end was stopped, and the command's status kept"
