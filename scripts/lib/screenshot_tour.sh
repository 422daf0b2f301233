#!/usr/bin/env bash
# The tour of scripts/screenshots, run with DISPLAY on a private X server:
#   screenshot_tour.sh SOURCE_ROOT OUT_DIR
# The steps run on a fresh copy of build/data_real (the program writes into
# its start folder), so the first-run message shows: --boxes-to-stderr
# sends it, and every other box, to the log. A step whose window shows no
# text fails the run.
set -euo pipefail
root="$1"
out="$2"
work="$(mktemp -d)"
# The dictionary window shows the start folder's path (the input file's
# field): the folder lies at a neutral place, not in the checkout (whose
# path names a developer's folders) nor under a random name. One tour at a
# time has it.
start="/tmp/wordbench"
exec 9>"/tmp/wordbench.tour.lock"
flock -n 9 || { echo "screenshots: another tour is running (/tmp/wordbench.tour.lock)" >&2; exit 1; }
wordbench_pid=""

finish() {
  [ -z "$wordbench_pid" ] || kill "$wordbench_pid" 2>/dev/null || true
  rm -rf "$work" "$start"
}
trap finish EXIT

# Our own text, with two misspelt words and a missing comma before "но".
BULGARIAN_TEXT="Къщата на баба ми е в малко село до реката. Всяко лято ходим там с цялото семейство.
Вчера отидохме на пазар и купихне хляб, сирене и домати. Времето беше хубаво но децата се уморихя бързо.
Вечерта седнахме в градината и баба ни разказа как е живяла като млада."

# fresh_start [KEY VALUE]...: a new copy of the start folder with the given
# settings, kept in the sorted order the settings reader expects.
fresh_start() {
  rm -rf "$start"
  mkdir -p "$(dirname "$start")"
  cp -r "$root/build/data_real" "$start"
  python3 - "$start/settings.txt" "$@" <<'PY'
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

# A runtime folder of its own: a copy of the program running elsewhere for
# the same user does not make this one stop with "It's already running!".
start_wordbench() {
  mkdir -p -m 700 "$work/run"
  (cd "$start" && XDG_RUNTIME_DIR="$work/run" exec "$root/build/shell/wordbench" --boxes-to-stderr) \
    >>"$work/wordbench.log" 2>&1 &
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

# filled WINDOW WHAT X Y W H: fails unless the part of the window at X,Y
# (per cent of its width and height), W by H per cent, shows text: an empty
# pane is one colour, a line of text brings dozens of shades.
filled() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local x=$((WIDTH * $3 / 100)) y=$((HEIGHT * $4 / 100)) w=$((WIDTH * $5 / 100)) h=$((HEIGHT * $6 / 100))
  import -window "$1" -crop "${w}x$h+$x+$y" +repage "$work/part.png"
  local shades
  shades="$(identify -format %k "$work/part.png")"
  if [ "$shades" -lt 32 ]; then
    echo "screenshots: $2 is empty ($shades colours); the program's log:" >&2
    cat "$work/wordbench.log" >&2
    exit 1
  fi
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

# The steps of README.md's tour, on one fresh start folder as a new user
# has it. Step 2: a Bulgarian text on the clipboard is taken into the text
# pane (left edge at 42.2 % of the window's width) and analysed.
fresh_start
# (xclip stays behind to serve it; its complaint when the server ends is
# dropped.)
printf '%s' "$BULGARIAN_TEXT" | xclip -selection clipboard 2>/dev/null
start_wordbench
main="$(window "Wordbench Spell Checker")"
sleep 4
filled "$main" "the main window's text pane" 43 11 50 8
filled "$main" "the main window's result list" 5 11 35 20
shot "$main" main-window

# Step 4: Modules › "Английско-български речник" (the menu's first item),
# then an English word typed into the dictionary window's look-up field
# (at 66-75 % of its width, in its first row). Its neighbourhood fills the
# list below the field, its entry the pane at the left.
xdotool mousemove --window "$main" 189 8 click 1
sleep 1
xdotool mousemove --window "$main" 280 28 click 1
dictionary="$(window "Wordbench Dictionary")"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$dictionary")"
xdotool mousemove --window "$dictionary" $((WIDTH * 70 / 100)) 36 click 1
xdotool type --delay 80 "house"
sleep 3
filled "$dictionary" "the dictionary window's list" 67 12 30 40
filled "$dictionary" "the dictionary window's entry" 3 52 50 8
shot "$dictionary" dictionary-window

# Step 5: the first word of the text double-clicked in the text pane (its
# first line 96 pixels down), then "инфо" pressed (the fifth button of the
# second row, 257 pixels across). A Bulgarian word fills the info window's
# lower pane (the upper holds English entries). The main window is brought
# up over the dictionary window first, as a click on it would with a window
# manager.
xdotool windowraise "$main"
xdotool windowfocus "$main"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" $((WIDTH * 422 / 1000 + 20)) 96 click --repeat 2 --delay 120 1
sleep 1
xdotool mousemove --window "$main" 257 51 click 1
info="$(window "инфо")"
sleep 4
filled "$info" "the info window's lower pane" 2 62 80 15
shot "$info" info-window 60
stop_wordbench
