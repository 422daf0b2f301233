# Shared by scripts/run and scripts/test: install what is missing, then build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
PACKAGES=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev libpcre2-dev libuchardet-dev pkg-config zlib1g-dev dict-freedict-eng-bul
  qt6-base-dev xvfb unrtf libespeak-ng-dev espeak-ng-data espeak-ng
  libpulse-dev libsndfile1-dev libsamplerate0-dev libsoundtouch-dev
  wbulgarian wamerican fortunes-bg gettext hunspell-bg)
# The clang build and the fuzz targets (libFuzzer is in the runtime package).
CLANG_PACKAGES=(clang libclang-rt-14-dev)

# install_missing [packages...]: the given packages, else PACKAGES.
install_missing() {
  local missing=() wanted=("$@")
  ((${#wanted[@]})) || wanted=("${PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" = 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

# build DIR [cmake options...]
build() {
  local dir="$1"
  shift
  local launcher=()
  # ccache, when present, lets several work trees share compiled objects.
  if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ROOT")}"
    export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  cmake --build "$ROOT/$dir" -j "$(nproc)"
}

# The clang build with the sanitizers and the fuzz targets.
build_clang() {
  build build-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWB_FUZZ=ON -DWB_BENCH=OFF
}

# shuffled_run DIR: every test program of DIR/tests once more, in one process
# each, with its tests in a shuffled order (an order dependence between tests
# shows here, not in ctest's one-process-per-test run). WB_TEST_SEED picks the
# seed (printed, so that a failing order can be repeated).
shuffled_run() {
  local dir="$ROOT/$1/tests"
  local seed="${WB_TEST_SEED:-$(( $(date +%s) % 100000 ))}"
  echo "Shuffled run of every test program, seed $seed (WB_TEST_SEED=$seed repeats it)"
  local logs
  logs="$(mktemp -d)"
  local failed=0
  local progs=()
  for p in "$dir"/*_tests; do [ -x "$p" ] && progs+=("$p"); done
  printf '%s\n' "${progs[@]}" |
    xargs -P "$(nproc)" -I{} sh -c \
      '"$1" --gtest_shuffle --gtest_random_seed="$2" >"$3/$(basename "$1").log" 2>&1 || echo "$1" >>"$3/failed"' \
      _ {} "$seed" "$logs"
  if [ -s "$logs/failed" ]; then
    failed=1
    while read -r p; do
      echo "FAILED in shuffled order: $(basename "$p") (seed $seed)"
      grep -E '^\[  FAILED  \]|Failure' "$logs/$(basename "$p").log" | head -20
    done <"$logs/failed"
  else
    echo "Shuffled run: ${#progs[@]} test programs passed"
  fi
  rm -rf "$logs"
  return $failed
}
