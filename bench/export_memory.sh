#!/usr/bin/env bash
# Peak memory of `wbdev export` per exported input byte, on big varied real
# text: the translations of the installed message catalogues of the
# Cyrillic locales and fortunes-bg (different texts joined, no copies).
# The exporter takes the first MAX_WORDS_IN_FILE tokens; a second, much
# bigger input (the same text followed by every other locale's
# translations) must give the same figure: only what is exported is read.
#
#   bench/export_memory.sh [BUILD_DIR]     (default: build)
#
# Each line: the input's size, wbdev's own line (peak memory, the memory
# held once the start folder is loaded, the exported bytes, and the peak
# over the loaded world per exported byte) and the load average.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
wbdev="$build/devtools/wbdev"
start="$build/data_real"
[ -x "$wbdev" ] || { echo "no $wbdev: build first" >&2; exit 1; }
[ -d "$start/alt" ] || { echo "no start folder $start: build first" >&2; exit 1; }
command -v msgunfmt >/dev/null || { echo "msgunfmt (gettext) is needed" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The translations (msgstr texts) of every catalogue of the given locales.
translations() {
  for locale in "$@"; do
    for mo in /usr/share/locale/"$locale"/LC_MESSAGES/*.mo; do
      [ -f "$mo" ] || continue
      msgunfmt --no-wrap "$mo" 2>/dev/null | sed -n 's/^msgstr\(\[[0-9]*\]\)\{0,1\} "\(.*\)"$/\2/p'
    done
  done
}

cyrillic=(bg ru uk mk sr be)
{
  cat /usr/share/games/fortunes/bg/*.u8 2>/dev/null || true
  translations "${cyrillic[@]}"
} >"$work/cyrillic.txt"
others=()
for d in /usr/share/locale/*/; do
  l="$(basename "$d")"
  [[ " ${cyrillic[*]} " == *" $l "* ]] || others+=("$l")
done
{
  cat "$work/cyrillic.txt"
  translations "${others[@]}"
} >"$work/all.txt"

for input in cyrillic all; do
  size=$(stat -c %s "$work/$input.txt")
  line=$("$wbdev" export --start "$start" --results "$work/out_$input" "$work/$input.txt" 2>/dev/null | grep '^peak memory')
  echo "$input.txt ($size bytes): $line; load $(cut -d' ' -f1-3 /proc/loadavg)"
done
