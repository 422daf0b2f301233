#!/usr/bin/env bash
# with_xvfb.sh WxHxD COMMAND...: runs COMMAND against a private X server.
# Xvfb picks a free display itself (-displayfd); servers started at the same
# time take turns until each holds its display. ctest still runs the X tests
# one at a time (RESOURCE_LOCK xvfb): clients of servers started side by side
# were refused now and then. WB_XVFB_LOG names a file for the server's own
# messages.
# The rest of the session is private too: a runtime folder of its own and no
# session bus. Without a bus address, libdbus (through Qt's accessibility
# bridge) forks dbus-launch from one of Qt's threads, and a child forked from
# a busy threaded process (the sanitized tests under load) can hang before
# its exec while the parent waits on it for good.
# WB_HANG_SECONDS: after that many seconds COMMAND's threads' stacks are
# printed (by gdb, where installed) and it is stopped, so that a hang shows
# where it is before the test runner's own timeout.
set -euo pipefail
screen="$1"
shift
fifo="$(mktemp -u)"
runtime="$(mktemp -d)"
mkfifo "$fifo"
exec 9>"${TMPDIR:-/tmp}/wordbench-xvfb.lock"
flock 9
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo" 9>&- 2>"${WB_XVFB_LOG:-/dev/null}" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$fifo"; rm -rf "$runtime"' EXIT
if ! read -r -t 20 display <"$fifo"; then
  echo "Xvfb did not start" >&2
  exit 1
fi
flock -u 9
exec 9>&-
export DISPLAY=":$display" XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS="disabled:"
if [ -z "${WB_HANG_SECONDS:-}" ]; then
  "$@"
  exit
fi

# The stacks of every process under pid, then each is stopped.
show_stacks() {
  local pid="$1" kids
  kids="$(pgrep -P "$pid" || true)"
  if command -v gdb >/dev/null; then
    echo "--- stacks of $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) (pid $pid)" >&2
    gdb -batch -nx -p "$pid" -ex "thread apply all bt 40" 2>&1 | grep -v '^\[New LWP' >&2 || true
  fi
  for kid in $kids; do show_stacks "$kid"; done
}

"$@" &
child=$!
for ((tenths = 0; tenths < WB_HANG_SECONDS * 10; ++tenths)); do
  kill -0 "$child" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$child" 2>/dev/null; then
  echo "still running after ${WB_HANG_SECONDS} s: $*" >&2
  command -v gdb >/dev/null || echo "(gdb is not installed: no stacks)" >&2
  show_stacks "$child"
  pkill -KILL -P "$child" 2>/dev/null || true
  kill -KILL "$child" 2>/dev/null || true
fi
wait "$child"
