#!/usr/bin/env bash
# Makes the English start folder: a copy of the sample folder that also
# holds Debian's English-Bulgarian dictionary as converted by the build, in
# the dictionary edition (the dictionary window opens at start). The list
# store's capacity is set to what the folder needs with room for the words
# a user adds, so that the start gives no size advice.
#
#   scripts/lib/english_folder.sh BUILD_DIR OUT_FOLDER
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$1"
start="$2"
list="$build/data_en/b_en_bg.txt"
[ -f "$list" ] || { echo "No converted dictionary at $list (is dict-freedict-eng-bul installed?)" >&2; exit 1; }
rm -rf "$start"
cp -r "$root/data/sample" "$start"
cp "$list" "$start/alt/"
"$build/tools/pack_list" "$start/alt/b_en_bg.txt" >/dev/null
settings="$start/settings.txt"
set_key() { sed -i "s/^$1 .*/$1 $2/" "$settings"; }
set_key SPELL_CHECKER 0
# Loaded once with room to spare, the store says how many slots it fills.
set_key MAX_TOKENS_IN_ALL_DICTIONARIES 2000000
needed=$("$build/devtools/wbdev" --words --start "$start" the 2>&1 |
  sed -n 's|.*slots \([0-9]*\)/.*|\1|p' | head -n 1)
[ -n "$needed" ] || { echo "Cannot measure the word lists of $start" >&2; exit 1; }
set_key MAX_TOKENS_IN_ALL_DICTIONARIES $((needed + 10000))
