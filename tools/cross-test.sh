#!/usr/bin/env bash
# Cross-builds the program for other platforms and runs its tests there under emulation, the
# unit tests and the transcripts: qemu-user for the Linux targets, wine for 64-bit Windows
# (and there the ZIP package's contents).
#   tools/cross-test.sh [TRIPLE...]   (toolchains in cmake/toolchains/TRIPLE.cmake)
# Without a triple, every cross target of cmake/platforms.txt. Each needs its compiler
# package from that table, qemu-user or wine, and the googletest sources.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/platforms.sh
(($#)) || set -- "${platform_cross[@]}"

# The differential test is long under emulation; a share of its cases is enough there.
export VANTOREL_DIFFERENTIAL_CASES=${VANTOREL_DIFFERENTIAL_CASES:-20000}
jobs=$(nproc)
summary=()
status=0
for triple in "$@"; do
  echo "=== $triple"
  toolchain=cmake/toolchains/$triple.cmake
  [[ -f $toolchain ]] || { echo "no toolchain file $toolchain" >&2; exit 2; }
  build=build/cross-$triple
  if [[ $triple == *mingw* ]]; then
    export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$PWD/build/wine-prefix}
    export WINEDLLOVERRIDES="mscoree,mshtml="
    if [[ ! -d $WINEPREFIX ]]; then
      # A first start makes the prefix. Its status is not the verdict (once, in a fresh
      # Debian 12 system, it was 53 where other runs gave 0); the transcripts are.
      wineboot --init >/dev/null 2>&1 || echo "wineboot --init ended with status $?"
      wineserver -w || true
    fi
  fi
  start=$SECONDS
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DVANTOREL_WERROR=ON >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  result=passed
  (cd "$build" && ctest --output-on-failure --no-tests=error -j "$jobs") || result=FAILED
  if [[ $triple == *mingw* ]]; then
    (cd "$build" && cpack -G ZIP >/dev/null) || result=FAILED
    version=$(bash tools/build-version.sh "$build")
    zip=$build/vantorel-$version-win64.zip
    if [[ -f $zip ]]; then
      contents=$(cd "$build" && cmake -E tar tf "$(basename "$zip")")
      echo "$contents"
      for file in vantorel.exe vantorel.txt LICENSE; do
        grep -q "/$file\$" <<<"$contents" || { echo "not in the ZIP: $file"; result=FAILED; }
      done
    else
      echo "no $zip"
      result=FAILED
    fi
    # The C++ runtime is linked in: the program needs nothing beside Windows' own DLLs.
    if x86_64-w64-mingw32-objdump -p "$build/vantorel.exe" | grep -i 'DLL Name' | grep -viE 'KERNEL32|msvcrt|api-ms-win'; then
      echo "vantorel.exe needs DLLs of its own"
      result=FAILED
    fi
  fi
  summary+=("$triple: $result in $((SECONDS - start)) s")
  [[ $result == passed ]] || status=1
done
printf '%s\n' "${summary[@]}"
exit $status
