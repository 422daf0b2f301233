#!/usr/bin/env bash
# The running program's processor time per key typed into the main window:
# wordbench on a copy of the start folder users run (build/data_real), under
# a private Xvfb, with a text of WORDS words of real prose (fortunes-bg)
# opened; KEYS keys are typed with xdotool at the end of the text, one
# every DELAY ms, and the program's own time (utime + stime of
# /proc/<pid>/stat) over the typing is divided by the keys. Paired with the
# same keys typed into a text of 50 words, whose run costs next to
# nothing: the editor's key alone (input, layout, painting).
#
# Usage: bench/program_typing.sh [BUILD_DIR] [WORDS] [KEYS] [DELAY]
# Prints "words=... keys=... cpu_ms_per_key=... small_text_cpu_ms_per_key=...".
# A busy machine inflates both; compare them with each other, not across
# machines.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
words="${2:-5000}"
keys="${3:-40}"
delay="${4:-150}"
for tool in Xvfb xdotool iconv; do
  command -v "$tool" >/dev/null || { echo "program_typing: $tool is not installed" >&2; exit 2; }
done
[ -x "$build/shell/wordbench" ] || { echo "program_typing: no $build/shell/wordbench" >&2; exit 2; }
[ -d "$build/data_real/alt" ] || { echo "program_typing: no start folder $build/data_real" >&2; exit 2; }
[ -d /usr/share/games/fortunes/bg ] || { echo "program_typing: fortunes-bg is not installed" >&2; exit 2; }

work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# A copy of the start folder (the program writes into it); the recorded
# pack, only read, is linked.
mkdir -p "$work/start"
(cd "$build/data_real" && find . -type d -exec mkdir -p "$work/start/{}" \; &&
  find . -type f ! -path ./alt/audio8/audio -exec cp {} "$work/start/{}" \;)
if [ -e "$build/data_real/alt/audio8/audio" ]; then
  ln "$build/data_real/alt/audio8/audio" "$work/start/alt/audio8/audio" 2>/dev/null ||
    ln -s "$build/data_real/alt/audio8/audio" "$work/start/alt/audio8/audio"
fi

# The first N words of the sayings, lines kept, in the program's 1251 (the
# files are read to their end: no writer in the pipe is cut off).
text_of() {
  grep -hv '^%$' /usr/share/games/fortunes/bg/{bgproverb,history,bgauthors,others} |
    awk -v n="$1" 'c < n { c += NF; print }' |
    iconv -f UTF-8 -t CP1251//TRANSLIT >"$2"
}

# CPU ticks of the process (utime + stime); fails when it is gone.
ticks() {
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
  # The name between the brackets may hold blanks: count from after it.
  awk '{ print $12 + $13 }' <<<"${stat##*) }"
}

# Says why a figure is missing, with the program's log, and fails.
fail() {
  echo "program_typing: $1; the program's log:" >&2
  cat "$work/log" >&2 2>/dev/null || true
  exit 1
}

# cpu_ms_per_key TEXT_FILE: the program started on the text, keys typed.
per_key() {
  (cd "$work/start" && exec "$build/shell/wordbench" --boxes-to-stderr "$1") >>"$work/log" 2>&1 &
  pid=$!
  local id=""
  # The main window of this process (not a window of another program, nor
  # the splash, which goes once the data is loaded): its title, shown,
  # and still there after the first run over the text.
  local tries
  for ((tries = 0; tries < 240; ++tries)); do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its main window showed"
    id="$(xdotool search --pid "$pid" --onlyvisible --name "Wordbench Spell Checker" 2>/dev/null | tail -1)" || true
    if [ -n "$id" ]; then
      sleep 5  # the first run over the text
      xdotool getwindowname "$id" >/dev/null 2>&1 && break
      id=""
    else
      sleep 0.5
    fi
  done
  [ -n "$id" ] || fail "no main window of the program in 120 s"
  # A click into the text pane (its left edge at 42.2 % of the window's
  # width, its first line 96 pixels down), the caret to the end.
  local geometry WIDTH=""
  geometry="$(xdotool getwindowgeometry --shell "$id")" || fail "the main window went"
  eval "$geometry"
  [ -n "$WIDTH" ] || fail "the main window has no size"
  xdotool mousemove --window "$id" $((WIDTH * 422 / 1000 + 20)) 96 click 1 || fail "no click into the window"
  sleep 1
  xdotool key --delay 100 ctrl+End
  sleep 3
  local before after
  before="$(ticks "$pid")" || fail "the program ended before the keys"
  local k
  for ((k = 0; k < keys; ++k)); do
    if ((k % 6 == 0)); then xdotool key space; else xdotool type "а"; fi
    sleep "$(awk -v d="$delay" 'BEGIN { print d / 1000 }')"
  done
  sleep 3  # the last runs
  after="$(ticks "$pid")" || fail "the program ended while the keys were typed"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  LC_ALL=C awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v k="$keys" 'BEGIN { printf "%.1f", t * 1000 / hz / k }'
}

export WB_XVFB_LOG=/dev/null
# Each figure is measured in a subshell of its own, whose failure ends the
# script with its reason: never a line with a figure left empty.
run_both() {
  set -euo pipefail
  trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
  text_of "$words" "$work/big.txt"
  text_of 50 "$work/small.txt"
  [ -s "$work/big.txt" ] && [ -s "$work/small.txt" ] || { echo "program_typing: no text from fortunes-bg" >&2; exit 1; }
  local big small
  big="$(per_key "$work/big.txt")"
  small="$(per_key "$work/small.txt")"
  for figure in "$big" "$small"; do
    [[ "$figure" =~ ^[0-9]+\.[0-9]$ ]] || { echo "program_typing: no figure ('$figure')" >&2; exit 1; }
  done
  echo "words=$words keys=$keys cpu_ms_per_key=$big small_text_cpu_ms_per_key=$small"
}
export -f run_both per_key text_of ticks fail
export work build words keys delay
"$root/tests/kit/with_xvfb.sh" 1280x1024x24 bash -c run_both
