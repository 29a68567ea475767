#!/usr/bin/env bash
# Cross-builds the program for other platforms and runs its tests there under emulation, the
# unit tests and the transcripts: qemu-user for the Linux targets, wine for 64-bit Windows.
#   tools/cross-test.sh [TRIPLE...]         builds in build/cross-TRIPLE, then tests
#   tools/cross-test.sh --built DIR TRIPLE  tests a build of TRIPLE already made in DIR
# (toolchains in cmake/toolchains/TRIPLE.cmake). Without a triple, every cross target of
# cmake/platforms.txt. Each needs its compiler package from that table, qemu-user or wine,
# and the googletest sources.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/platforms.sh

# The differential test is long under emulation; a share of its cases is enough there.
export VANTOREL_DIFFERENTIAL_CASES=${VANTOREL_DIFFERENTIAL_CASES:-20000}
jobs=$(nproc)

# run_tests DIR TRIPLE: ctest in a build of TRIPLE, under its emulator.
run_tests() {
  if [[ $2 == *mingw* ]]; then
    # The prefix holds nothing of a run's, so it is kept between runs: making it takes a while.
    export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/vantorel-wine}
    export WINEDLLOVERRIDES="mscoree,mshtml="
    if [[ ! -d $WINEPREFIX ]]; then
      mkdir -p "$(dirname "$WINEPREFIX")"
      # A first start makes the prefix. Its status is not the verdict (once, in a fresh
      # Debian 12 system, it was 53 where other runs gave 0); the transcripts are.
      wineboot --init >/dev/null 2>&1 || echo "wineboot --init ended with status $?"
      wineserver -w || true
    fi
  fi
  (cd "$1" && ctest --output-on-failure --no-tests=error -j "$jobs")
}

if [[ ${1:-} == --built ]]; then
  (($# == 3)) || { echo "usage: $0 --built DIR TRIPLE" >&2; exit 2; }
  run_tests "$2" "$3"
  exit
fi

(($#)) || set -- "${platform_cross[@]}"
summary=()
status=0
for triple in "$@"; do
  echo "=== $triple"
  toolchain=cmake/toolchains/$triple.cmake
  [[ -f $toolchain ]] || { echo "no toolchain file $toolchain" >&2; exit 2; }
  build=build/cross-$triple
  start=$SECONDS
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DVANTOREL_WERROR=ON >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  result=passed
  run_tests "$build" "$triple" || result=FAILED
  summary+=("$triple: $result in $((SECONDS - start)) s")
  [[ $result == passed ]] || status=1
done
printf '%s\n' "${summary[@]}"
exit $status
