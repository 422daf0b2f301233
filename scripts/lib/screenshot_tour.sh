#!/usr/bin/env bash
# The tour of scripts/screenshots, run with DISPLAY on a private X server:
#   screenshot_tour.sh SOURCE_ROOT OUT_DIR
# Each picture comes from a fresh copy of build/data_real (the program
# writes into its start folder), so the first-run message shows every time:
# --boxes-to-stderr sends it, and every other box, to the log.
set -euo pipefail
root="$1"
out="$2"
work="$(mktemp -d)"
wordbench_pid=""

finish() {
  [ -z "$wordbench_pid" ] || kill "$wordbench_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# Our own text, with two misspelt words and a missing comma before "но".
BULGARIAN_TEXT="Къщата на баба ми е в малко село до реката. Всяко лято ходим там с цялото семейство.
Вчера отидохме на пазар и купихне хляб, сирене и домати. Времето беше хубаво но децата се уморихя бързо.
Вечерта седнахме в градината и баба ни разказа как е живяла като млада."

# fresh_start [KEY VALUE]...: a new copy of the start folder with the given
# settings, kept in the sorted order the settings reader expects.
fresh_start() {
  rm -rf "$work/start"
  cp -r "$root/build/data_real" "$work/start"
  python3 - "$work/start/settings.txt" "$@" <<'PY'
import sys
path, pairs = sys.argv[1], sys.argv[2:]
lines = open(path, encoding="cp1251").read().splitlines()
comments = [l for l in lines if l.startswith("/")]
keys = {l.split(" ", 1)[0]: l for l in lines if l and not l.startswith("/")}
for key, value in zip(pairs[::2], pairs[1::2]):
    keys[key] = f"{key} {value}"
body = [keys[k] for k in sorted(keys, key=str.lower)]
open(path, "w", encoding="cp1251", newline="\r\n").write("\n".join(comments + body) + "\n")
PY
}

start_wordbench() {
  (cd "$work/start" && exec "$root/build/shell/wordbench" --boxes-to-stderr) >>"$work/wordbench.log" 2>&1 &
  wordbench_pid=$!
}

stop_wordbench() {
  kill "$wordbench_pid" 2>/dev/null || true
  wait "$wordbench_pid" 2>/dev/null || true
  wordbench_pid=""
}

# window TITLE: the id of the visible window whose title holds TITLE, waited
# for up to 60 s (the start-up loads the whole folder first).
window() {
  local id=""
  for _ in $(seq 120); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  echo "no window \"$1\"; the program's log:" >&2
  cat "$work/wordbench.log" >&2
  return 1
}

# shot WINDOW NAME [FROM]: the window's picture, made small, as
# OUT_DIR/NAME.png; with FROM (a percentage) only what lies below that
# share of its height.
shot() {
  local crop=()
  if [ -n "${3:-}" ]; then
    eval "$(xdotool getwindowgeometry --shell "$1")"
    local top=$((HEIGHT * $3 / 100))
    crop=(-crop "${WIDTH}x$((HEIGHT - top))+0+$top" +repage)
  fi
  import -window "$1" "${crop[@]}" "$work/$2.png"
  pngquant --force --skip-if-larger --quality 40-80 --output "$out/$2.png" "$work/$2.png" ||
    cp "$work/$2.png" "$out/$2.png"
}

# The main window: the text on the clipboard at start is taken into the
# text pane and analysed.
fresh_start
printf '%s' "$BULGARIAN_TEXT" | xclip -selection clipboard
start_wordbench
main="$(window "Wordbench Spell Checker")"
sleep 4
shot "$main" main-window
stop_wordbench

# The dictionary window (the dictionary edition): an English word typed
# into the look-up field, which has the focus at start.
fresh_start SPELL_CHECKER 0
start_wordbench
dictionary="$(window "Wordbench Dictionary")"
sleep 2
xdotool type --delay 80 "house"
sleep 3
shot "$dictionary" dictionary-window
stop_wordbench

# The info window (opened at start): the first word of the text
# double-clicked in the text pane, whose left edge lies at 42.2 % of the
# window's width, its first line 96 pixels down. A Bulgarian word fills the
# lower pane only (the upper holds English entries).
fresh_start SHOW_INFO 1
printf '%s' "$BULGARIAN_TEXT" | xclip -selection clipboard
start_wordbench
main="$(window "Wordbench Spell Checker")"
info="$(window "инфо")"
sleep 4
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" $((WIDTH * 422 / 1000 + 20)) 96 click --repeat 2 --delay 120 1
sleep 4
shot "$info" info-window 60
stop_wordbench
