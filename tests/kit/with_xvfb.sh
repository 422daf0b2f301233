#!/usr/bin/env bash
# with_xvfb.sh WxHxD COMMAND...: runs COMMAND against a private X server.
# Xvfb picks a free display itself (-displayfd); servers started at the same
# time take turns until each holds its display. ctest still runs the X tests
# one at a time (RESOURCE_LOCK xvfb): clients of servers started side by side
# were refused now and then. WB_XVFB_LOG names a file for the server's own
# messages.
set -euo pipefail
screen="$1"
shift
fifo="$(mktemp -u)"
mkfifo "$fifo"
exec 9>"${TMPDIR:-/tmp}/wordbench-xvfb.lock"
flock 9
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo" 9>&- 2>"${WB_XVFB_LOG:-/dev/null}" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$fifo"' EXIT
if ! read -r -t 20 display <"$fifo"; then
  echo "Xvfb did not start" >&2
  exit 1
fi
flock -u 9
exec 9>&-
DISPLAY=":$display" "$@"
