#!/usr/bin/env bash
# with_xvfb.sh WxHxD COMMAND...: runs COMMAND against a private X server.
# Xvfb picks a free display itself (-displayfd), so tests that start side by
# side never race for the same number, as xvfb-run -a can.
set -euo pipefail
screen="$1"
shift
fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$fifo"' EXIT
if ! read -r -t 20 display <"$fifo"; then
  echo "Xvfb did not start" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
