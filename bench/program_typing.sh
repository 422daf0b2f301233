#!/usr/bin/env bash
# The running program's processor time per key typed into the main window:
# wordbench on a copy of the start folder users run (build/data_real), under
# a private Xvfb, with a text of WORDS words of real prose in its text pane;
# once the program is idle (its start-up work done), KEYS keys are typed
# with xdotool at the end of the text, one every DELAY ms, and the
# program's own time (utime + stime of /proc/<pid>/stat) over the typing is
# divided by the keys.
#
# TEXT "sayings" (the default): the text is the sayings of fortunes-bg
# (some 6,000 words; more words and keys than they hold are refused, never
# made of copies). TEXT "varied": varied real prose, each source taken once
# (build/bench/typing_text: the sayings, the held-out prose scripts/bench
# fetches into build/prose and the message catalogues' Bulgarian messages,
# 40 lines of each in turn), for long texts.
#
# The keys are real words, letter by letter with a space after each: the
# next words of the text's source after the text's own (words not in it
# yet), whose prefixes are unknown words. Paired with the same
# keys typed into a text of 50 words, whose run costs next to nothing: the
# editor's key alone (input, layout, painting). With MODE "on" a third
# figure types "а" five times and a space, over and over (each key makes a
# new unknown word of one to five letters), as detail.
#
# MODE "on" (the default): real time on, as the program starts. The text
# comes as a user's copy does, from the clipboard, which the program takes
# in (its "Клипборд" box is ticked at the start): every key runs the text.
# MODE "off": the text is a file named on the command line; opening a file
# stops real time, so a key runs nothing and costs the editor alone, in a
# text of that size. MODE "latency": as "on", each key timed from xdotool
# to its character on the screen (bench/key_to_screen), and the report of
# the final text timed from the last key to the program idle again.
# MODE "memory": as "on", the program's resident memory read from
# /proc/<pid>/status (VmRSS, and VmHWM, its peak) once the text is open and
# analysed (the program idle), and again after the keys, once the program
# is idle with the final text's report; the keys stop until the program is
# idle after every 100 (a user stops to read); no second text. The program
# starts twice on the copy of the folder (see per_key).
#
# The keys are typed as a Bulgarian user types them: the private X server
# gets a keyboard layout with the Cyrillic letters (setxkbmap bg,us) before
# the program starts, so xdotool finds each letter on a key. (Without it
# xdotool maps a spare key to each letter it types, and every X client,
# the program too, reloads its keymap at every key.) A client kept
# connected holds the layout (the server resets it when its last client
# goes) and watches for keymap changes: a figure typed with any is refused.
#
# With WB_TYPING_PERF=DIR, `perf record -g` of the program over the keys
# of each figure goes to DIR/<figure>.perf (perf report -i ... splits a key's
# cost between the run, X input, layout and painting;
# bench/typing_perf_split.py DIR/<figure>.perf KEYS does it by class); the
# recording adds to the figures.
#
# Usage: bench/program_typing.sh [BUILD_DIR] [WORDS] [KEYS] [DELAY] [MODE] [TEXT]
# Prints "words=... keys=... mode=... cpu_ms_per_key=...
# small_text_cpu_ms_per_key=..." and with MODE "on" "a_keys_cpu_ms_per_key=...";
# with MODE "latency" "key_to_screen_median_ms=... key_to_screen_max_ms=...
# keys_over_2s=... final_report_ms=... cpu_ms_per_key=...
# first_change_median_ms=..." (a key not shown within 2 s counts as 2 s; the
# last, the median time to the first change of any pixel, for comparison).
# A busy machine inflates both; compare them with each other, not across
# machines.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
words="${2:-5000}"
keys="${3:-40}"
delay="${4:-150}"
mode="${5:-on}"
source_text="${6:-sayings}"
case "$mode" in on | off | latency | memory) ;; *) echo "program_typing: MODE is on, off, latency or memory, not '$mode'" >&2; exit 2 ;; esac
case "$source_text" in sayings | varied) ;; *) echo "program_typing: TEXT is sayings or varied, not '$source_text'" >&2; exit 2 ;; esac
[ "$source_text" != varied ] || [ -x "$build/bench/typing_text" ] || { echo "program_typing: no $build/bench/typing_text" >&2; exit 2; }
[ "$mode" != latency ] || [ -x "$build/bench/key_to_screen" ] || { echo "program_typing: no $build/bench/key_to_screen" >&2; exit 2; }
for tool in Xvfb xdotool xev setxkbmap xclip iconv ${WB_TYPING_PERF:+perf}; do
  command -v "$tool" >/dev/null || { echo "program_typing: $tool is not installed" >&2; exit 2; }
done
if [ -n "${WB_TYPING_PERF:-}" ]; then
  mkdir -p "$WB_TYPING_PERF"
  WB_TYPING_PERF="$(cd "$WB_TYPING_PERF" && pwd)"
fi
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

# The sayings, once; the first N words, lines kept, in the program's 1251
# (the files are read to their end: no writer in the pipe is cut off).
sayings() {
  grep -hv '^%$' /usr/share/games/fortunes/bg/{bgproverb,history,bgauthors,others}
}
text_of() {
  sayings | awk -v n="$1" 'c < n { c += NF; print }' | iconv -f UTF-8 -t CP1251//TRANSLIT >"$2"
}

# The keys of real words (UTF-8, one a line, "space" for a space): the
# Cyrillic words of the sayings after the first N words, letter by
# letter, a space after each, KEYS keys in all.
word_keys_of() {
  # (Split in 1251, one byte a letter, whatever the locale.)
  sayings | awk -v n="$1" '{ c += NF } c > n' | iconv -f UTF-8 -t CP1251//TRANSLIT |
    LC_ALL=C grep -o $'[\xC0-\xFF]\\+' |
    LC_ALL=C awk -v k="$2" '{ for (i = 1; i <= length($0) && t < k; ++i) { print substr($0, i, 1); ++t }
                               if (t < k) { print "space"; ++t } }' |
    iconv -f CP1251 -t UTF-8 >"$3"
}

# CPU ticks of the process (utime + stime); fails when it is gone.
ticks() {
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
  # The name between the brackets may hold blanks: count from after it.
  awk '{ print $12 + $13 }' <<<"${stat##*) }"
}

# Bytes the process has read and written (files and sockets) and its
# major page faults (pages it waited for the disk to read), summed; fails
# when it is gone. A fault counts as a page, 4 KiB.
waits() {
  local stat io
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
  io="$(cat "/proc/$1/io" 2>/dev/null)" || return 1
  # (Summed by the shell: awk may print a large sum with an exponent.)
  local faults bytes
  faults="$(awk '{ print $10 }' <<<"${stat##*) }")"
  bytes="$(awk '$1 == "rchar:" || $1 == "wchar:" { print $2 }' <<<"$io" | paste -sd+)"
  echo $((${bytes:-0} + faults * 4096))
}

# Resident memory of the process in MiB, now and at its peak (VmRSS and
# VmHWM of /proc/<pid>/status); fails when it is gone.
memory_of() {
  local status
  status="$(cat "/proc/$1/status" 2>/dev/null)" || return 1
  awk '$1 == "VmRSS:" { r = $2 } $1 == "VmHWM:" { h = $2 } END { printf "%.1f %.1f", r / 1024, h / 1024 }' <<<"$status"
}

# Waits until the program is idle again after keys (under 10 ms of
# processor time in 200 ms) and prints the ms from `t_end` (ns) to the
# last busy moment; fails when it is busy for 120 s.
idle_after() {
  local t_end="$1" now last_busy tick_hz prev cur
  tick_hz="$(getconf CLK_TCK)"
  last_busy="$t_end"
  prev="$(ticks "$pid")" || fail "the program ended while the keys were typed"
  while :; do
    sleep 0.2
    cur="$(ticks "$pid")" || fail "the program ended after the keys"
    now="$(date +%s%N)"
    (((cur - prev) * 1000 < 10 * tick_hz)) && break
    last_busy="$now"
    prev="$cur"
    ((now - t_end < 120000000000)) || fail "the program was busy 120 s after the last key"
  done
  echo $(((last_busy - t_end) / 1000000))
}

# Says why a figure is missing, with the program's log, and fails.
fail() {
  echo "program_typing: $1; the program's log:" >&2
  cat "$work/log" >&2 2>/dev/null || true
  # The figure is taken in a subshell: its program is ended here, or it
  # would outlive the script (and a later start would hand its text over
  # to it as to a running instance).
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  exit 1
}

# per_key TEXT_FILE KEY_FILE NAME: the program started with the text
# (on the clipboard with MODE on, named on the command line with MODE off),
# keys typed (those of KEY_FILE, or with KEY_FILE empty "а" five times and
# a space, repeated); NAME names the figure.
per_key() {
  local key_file="${2:-}" typed=()
  if [ -n "$key_file" ]; then
    mapfile -t typed <"$key_file"
    ((${#typed[@]} == keys)) || fail "$keys keys wanted, ${#typed[@]} made from the sayings"
  fi
  # With MODE "memory" the program starts twice on the copy: the first
  # start makes the folder's images (a user's first start after the data
  # came) and its memory is read once the text is open; the figures are
  # the second start's, from the images, as every later start runs.
  local starts=1 start
  [ "$mode" = memory ] && starts=2
  : >"$work/memory.txt"
  for ((start = 1; start <= starts; ++start)); do
    local args=("$1")
    if [ "$mode" != off ]; then
      # (xclip serves the copy until another owner takes the clipboard; its
      # output goes nowhere, or the figure's reader would wait for it.)
      iconv -f CP1251 -t UTF-8 "$1" | xclip -selection clipboard -loops 0 >/dev/null 2>&1
      args=()
    fi
    (cd "$work/start" && exec "$build/shell/wordbench" --boxes-to-stderr "${args[@]}") >>"$work/log" 2>&1 &
    pid=$!
    local id=""
    # The main window of this process (not a window of another program, nor
    # the splash, which goes once the data is loaded): its title, shown,
    # and still there after the first run over the text.
    # (The splash's title starts the same, and a busy machine may show it
    # for long: the main window is the wide one.)
    local tries candidate
    for ((tries = 0; tries < 240; ++tries)); do
      kill -0 "$pid" 2>/dev/null || fail "the program ended before its main window showed"
      id=""
      for candidate in $(xdotool search --pid "$pid" --onlyvisible --name "Wordbench Spell Checker" 2>/dev/null); do
        (($(xdotool getwindowgeometry --shell "$candidate" 2>/dev/null | sed -n 's/^WIDTH=//p' || echo 0) >= 640)) &&
          id="$candidate"
      done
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
    # The start-up work the program leaves for after its window shows (the
    # word forms, the stores' images) may outlast the first run on a busy
    # machine: the keys wait until the program is idle (under 30 ms of
    # processor time in a second, and under 256 KiB read, written or paged
    # in), else they would pay for it. (A program
    # reading its lists or writing the stores' images on a disk the
    # machine's other work keeps busy waits for the disk more than it works:
    # its processor time alone took it for idle.)
    local idle t0 t1 w0 w1
    for ((idle = 0; idle < 300; ++idle)); do
      t0="$(ticks "$pid")" || fail "the program ended before the keys"
      w0="$(waits "$pid")" || fail "the program ended before the keys"
      sleep 1
      t1="$(ticks "$pid")" || fail "the program ended before the keys"
      w1="$(waits "$pid")" || fail "the program ended before the keys"
      (((t1 - t0) * 1000 < 30 * $(getconf CLK_TCK) && w1 - w0 < 256 * 1024)) && break
    done
    ((idle < 300)) || fail "the program was not idle in 300 s"
    if [ "$mode" = memory ]; then
      if ((start < starts)); then
        echo "first_open $(memory_of "$pid")" >>"$work/memory.txt" || fail "the program ended at its first start"
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        pid=""
        continue
      fi
      echo "open $(memory_of "$pid")" >>"$work/memory.txt" || fail "the program ended before the keys"
    fi
  done
  local before after remaps
  remaps="$(grep -c MappingNotify "$work/xev" || true)"
  before="$(ticks "$pid")" || fail "the program ended before the keys"
  local recorder=""
  if [ -n "${WB_TYPING_PERF:-}" ]; then
    perf record -g --call-graph dwarf,16384 -F 2000 -p "$pid" -o "$WB_TYPING_PERF/$3.perf" >/dev/null 2>&1 &
    recorder=$!
  fi
  local k
  if [ "$mode" = latency ]; then
    # Each key to its character on the screen: the text pane's visible
    # part (right of the list, above the bottom pane) is watched.
    "$build/bench/key_to_screen" "$id" $((WIDTH * 422 / 1000 + 4)) 70 $((WIDTH * 55 / 100)) $((HEIGHT * 91 / 100 - 70)) \
      "$delay" "$key_file" >"$work/latency.txt" || fail "key_to_screen failed"
    # The report of the final text: the time from the last key until the
    # program is idle again.
    idle_after "$(date +%s%N)" >"$work/final_ms.txt"
  else
    for ((k = 0; k < keys; ++k)); do
      if ((${#typed[@]})); then
        if [ "${typed[k]}" = space ]; then xdotool key space; else xdotool type "${typed[k]}"; fi
      elif ((k % 6 == 0)); then xdotool key space; else xdotool type "а"; fi
      sleep "$(awk -v d="$delay" 'BEGIN { print d / 1000 }')"
      # (The user stops to read now and then: the run of the text as it is
      # then ends, and is kept.)
      if [ "$mode" = memory ] && (((k + 1) % 100 == 0)); then idle_after "$(date +%s%N)" >/dev/null; fi
    done
    if [ "$mode" = memory ]; then
      idle_after "$(date +%s%N)" >/dev/null  # the final text's report
      echo "keys $(memory_of "$pid")" >>"$work/memory.txt" || fail "the program ended after the keys"
    else
      sleep 3  # the last runs
    fi
  fi
  after="$(ticks "$pid")" || fail "the program ended while the keys were typed"
  if [ -n "$recorder" ]; then
    kill -INT "$recorder"
    wait "$recorder" || true
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  (($(grep -c MappingNotify "$work/xev" || true) == remaps)) ||
    fail "the keymap changed while the keys were typed (a letter missing from the layout)"
  LC_ALL=C awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v k="$keys" 'BEGIN { printf "%.1f", t * 1000 / hz / k }'
}

export WB_XVFB_LOG=/dev/null
# The program shows its windows on the private X server, whatever platform
# the caller set for Qt (scripts/bench sets offscreen for its other rows).
unset QT_QPA_PLATFORM
# Each figure is measured in a subshell of its own, whose failure ends the
# script with its reason: never a line with a figure left empty.
run_both() {
  set -euo pipefail
  # The layout's holder and keymap watcher (see the top). The watcher saw
  # the layout come (setxkbmap names it in a property of the root window):
  # it was connected, and holds it. (A watcher that connects while the
  # server resets after setxkbmap goes is refused: another one starts.)
  holder=""
  trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; [ -n "$holder" ] && kill "$holder" 2>/dev/null' EXIT
  local tries
  for ((tries = 0; tries < 50; ++tries)); do
    if [ -z "$holder" ] || ! kill -0 "$holder" 2>/dev/null; then
      stdbuf -oL xev -root -event keyboard -event property >"$work/xev" 2>&1 &
      holder=$!
      sleep 0.3
    fi
    setxkbmap -layout bg,us || { echo "program_typing: no Bulgarian keyboard layout (setxkbmap bg,us)" >&2; exit 1; }
    sleep 0.2
    grep -q _XKB_RULES_NAMES "$work/xev" && kill -0 "$holder" 2>/dev/null && break
  done
  ((tries < 50)) || { echo "program_typing: the keyboard layout did not hold" >&2; exit 1; }
  text_of 50 "$work/small.txt"
  [ -s "$work/small.txt" ] || { echo "program_typing: no text from fortunes-bg" >&2; exit 1; }
  if [ "$source_text" = varied ]; then
    "$build/bench/typing_text" "$words" "$keys" "$build/prose/bg_held_out.txt" "$work/big.txt" "$work/word_keys.txt" \
      >"$work/varied.txt" || exit 1
  else
    text_of "$words" "$work/big.txt"
    word_keys_of "$words" "$keys" "$work/word_keys.txt"
    (($(wc -l <"$work/word_keys.txt") == keys)) ||
      { echo "program_typing: the sayings hold fewer than $words words and $keys keys after them: TEXT varied" >&2; exit 1; }
  fi
  if [ "$mode" = latency ]; then
    local cpu median slowest over
    cpu="$(per_key "$work/big.txt" "$work/word_keys.txt" latency)"
    # The first key is left out: the caret may have been blinking then. A
    # key that did not show within 2 s counts as 2 s, and is counted.
    local figures
    figures="$(tail -n +2 "$work/latency.txt" | awk '$1 < 0 { $1 = 2000; ++slow } { print $1 } END { print "slow", slow + 0 }' |
      sort -g | awk '
      $1 == "slow" { slow = $2; next }
      { v[++n] = $1 }
      END { if (n == 0) exit 1; printf "%.1f %.1f %d", v[int((n + 1) / 2)], v[n], slow }')" ||
      { echo "program_typing: no key timed" >&2; exit 1; }
    read -r median slowest over <<<"$figures"
    # Beside it, the first change of any pixel (what the row timed before):
    # its median over the keys that changed a pixel.
    local first_change
    first_change="$(tail -n +2 "$work/latency.txt" | awk '$2 >= 0 { print $2 }' | sort -g |
      awk '{ v[++n] = $1 } END { printf "%.1f", n ? v[int((n + 1) / 2)] : -1 }')"
    echo "words=$words keys=$keys mode=$mode key_to_screen_median_ms=$median key_to_screen_max_ms=$slowest" \
      "keys_over_2s=$over final_report_ms=$(cat "$work/final_ms.txt") cpu_ms_per_key=$cpu" \
      "first_change_median_ms=$first_change"
    return
  fi
  if [ "$mode" = memory ]; then
    local cpu
    cpu="$(per_key "$work/big.txt" "$work/word_keys.txt" memory)"
    echo "words=$words keys=$keys mode=$mode $(awk '{ printf "%s_rss_mib=%s %s_hwm_mib=%s ", $1, $2, $1, $3 }' "$work/memory.txt")cpu_ms_per_key=$cpu"
    return
  fi
  local big small a_keys=""
  big="$(per_key "$work/big.txt" "$work/word_keys.txt" "big_$mode")"
  small="$(per_key "$work/small.txt" "$work/word_keys.txt" "small_$mode")"
  [ "$mode" = off ] || a_keys="$(per_key "$work/big.txt" "" a_keys)"
  for figure in "$big" "$small" ${a_keys:+"$a_keys"}; do
    [[ "$figure" =~ ^[0-9]+\.[0-9]$ ]] || { echo "program_typing: no figure ('$figure')" >&2; exit 1; }
  done
  echo "words=$words keys=$keys mode=$mode cpu_ms_per_key=$big small_text_cpu_ms_per_key=$small${a_keys:+ a_keys_cpu_ms_per_key=$a_keys}"
}
export -f run_both per_key sayings text_of word_keys_of ticks waits memory_of idle_after fail
export work build words keys delay mode source_text WB_TYPING_PERF
"$root/tests/kit/with_xvfb.sh" 1280x1024x24 bash -c run_both
