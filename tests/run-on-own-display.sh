#!/bin/sh
# Runs a command on an X server of its own: run-on-own-display.sh WIDTHxHEIGHTxDEPTH command [argument...]
#
# The server picks a free display number itself and says which (-displayfd). xvfb-run -a first looks
# for a number nobody holds and then starts the server on it, so two suites that ctest starts at the
# same moment can pick the same number: the second one's tests then reach the first one's server
# with the wrong cookie and fail with "Authorization required".
set -eu
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/qx-display.XXXXXX")
server=
stop() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap stop EXIT
trap 'exit 143' INT TERM
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# The server takes every cookie of its file whatever display the entry names: the number is not
# known before it starts.
: >"$dir/auth"
xauth -q -f "$dir/auth" add :0 . "$cookie"
mkfifo "$dir/number"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -auth "$dir/auth" 3>"$dir/number" >"$dir/server.log" 2>&1 &
server=$!
number=
read -r number <"$dir/number" || true
if [ -z "$number" ]; then
    echo "the X server did not start:" >&2
    cat "$dir/server.log" >&2
    exit 1
fi
xauth -q -f "$dir/auth" add ":$number" . "$cookie"
status=0
DISPLAY=":$number" XAUTHORITY="$dir/auth" "$@" || status=$?
exit "$status"
