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
# The server is asked to end, and made to if it has not within ten seconds: a run whose cases have
# all ended must never wait on its server until ctest's time limit.
stop() {
    if [ -n "$server" ] && kill "$server" 2>/dev/null; then
        waited=0
        while kill -0 "$server" 2>/dev/null && [ $waited -lt 100 ]; do
            sleep 0.1
            waited=$((waited + 1))
        done
        if kill -0 "$server" 2>/dev/null; then
            echo "the X server did not end within 10 s of being asked to: stopped" >&2
            kill -KILL "$server" 2>/dev/null || true
        fi
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap 'code=$?; stop; exit $code' EXIT
trap 'exit 143' INT TERM
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# The server takes every cookie of its file whatever display the entry names: the number is not
# known before it starts.
: >"$dir/auth"
xauth -q -f "$dir/auth" add :0 . "$cookie"
mkfifo "$dir/number"
# -noreset: the server does not start over when its last client leaves, which is the moment the
# run asks it to end (a request that comes in the middle of that new start can be lost).
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -auth "$dir/auth" 3>"$dir/number" >"$dir/server.log" 2>&1 &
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
