#!/usr/bin/env bash
# Makes a release of the committed sources (HEAD) into one folder:
#   packaging/make-release.sh [--test] OUT
# With --test, each cross build is made with its tests as well, and they run under emulation
# (tools/cross-test.sh) before it is packed: the packages are then of a build that passed.
# OUT receives the source tarball, for every Linux architecture of cmake/platforms.txt a
# Debian package and a tarball of the statically linked program, the x86-64 RPM, the Windows
# ZIP, the page (vantorel-VERSION-web.html, from the WebAssembly build), the web folder for a
# static host (vantorel-VERSION-web.tar.gz) and SHA256SUMS over
# them, and the list is printed. Timestamps
# come from SOURCE_DATE_EPOCH, by default the last commit's time, so that two runs of the
# same commit write the same files wherever and whenever they run.
# Needs cmake, g++, dpkg-dev, file and rpm, and the cross compilers of cmake/platforms.txt;
# .ci/run installs them (with --test, also the browsers and the browser tests' packages).
set -euo pipefail
testing=false
if [[ ${1:-} == --test ]]; then
  testing=true
  shift
fi
(($# == 1)) || { echo "usage: $0 [--test] OUT" >&2; exit 2; }
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
mkdir -p "$1"
out=$(cd "$1" && pwd)

# Every platform of the table: the builder's own here, the rest cross-built.
source "$repo/tools/platforms.sh"

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$repo" log -1 --format=%ct)}
# Nothing of the builder's locale, time zone or umask reaches the files.
export LC_ALL=C TZ=UTC
umask 022
jobs=$(nproc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The release is made of what is committed, whatever else the work tree holds.
git -C "$repo" -c tar.umask=022 archive --format=tar HEAD | tar -x -C "$work" --one-top-level=source
source=$work/source
# Where a compiler cache is used, the release's folder is new each run: hash paths below it as
# relative ones.
export CCACHE_BASEDIR=$work

build() {  # build DIR [CMAKE OPTIONS...]: the program alone, unless the options turn tests on
  local dir=$1
  shift
  # A later -D wins over an earlier one.
  cmake -S "$source" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" >/dev/null
}
build_cross() {  # build_cross TRIPLE: in $work/TRIPLE, with its tests run when testing
  local dir=$work/$1 start=$SECONDS
  local options=(-DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchains/$1.cmake")
  if $testing; then
    echo "=== $1"
    options+=(-DBUILD_TESTING=ON -DVANTOREL_WERROR=ON)
    # The page's browser tests drive the browsers with the packages installed in the work tree,
    # and keep their screenshots there, in build/screenshots.
    if [[ $1 == *-emscripten ]]; then
      options+=(-DVANTOREL_BROWSER_PACKAGES="$repo/tests/browser"
                -DVANTOREL_SCREENSHOTS="$repo/build/screenshots")
    fi
  fi
  build "$dir" "${options[@]}"
  $testing || return 0
  bash "$repo/tools/cross-test.sh" --built "$dir" "$1" ||
    { echo "release: the tests of $1 failed" >&2; exit 1; }
  echo "=== $1: built and tested in $((SECONDS - start)) s"
}
pack() {  # pack DIR GENERATOR
  (cd "$1" && cpack -G "$2" -B "$1/packages" >"$1/cpack-$2.log" 2>&1) ||
    { cat "$1/cpack-$2.log" >&2; echo "release: cpack -G $2 failed in $1" >&2; exit 1; }
}

echo "release of $(git -C "$repo" describe --always --dirty) at SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"
build "$work/native"
echo "version: $(bash "$repo/tools/build-version.sh" "$work/native")"
pack "$work/native" DEB
pack "$work/native" RPM
(cd "$work/native" && cpack --config CPackSourceConfig.cmake -B "$work/native/packages" \
  >"$work/native/cpack-source.log" 2>&1) ||
  { cat "$work/native/cpack-source.log" >&2; echo "release: the source tarball failed" >&2; exit 1; }
for triple in "${platform_cross[@]}"; do
  build_cross "$triple"
  case $triple in
    *-linux-*) pack "$work/$triple" DEB ;;
    *-emscripten) ;;  # its build makes the page, copied below
    *) pack "$work/$triple" ZIP ;;
  esac
done

# A tarball of the static program for each Linux architecture, linked in the build that made
# its package: one download that runs on any distribution, old or new, glibc or not. It holds
# the program, its manual page, the licence and the README, with the release's timestamps and
# no owner of the builder's.
pack_static() {  # pack_static BUILD_DIR DEBIAN_ARCH
  local dir=$1 version name strip
  cmake --build "$dir" --target vantorel_static -j "$jobs" >/dev/null
  version=$(bash "$repo/tools/build-version.sh" "$dir")
  name=vantorel-$version-linux-$2
  strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$dir/CMakeCache.txt")
  mkdir -p "$dir/$name" "$dir/packages"
  "$strip" -o "$dir/$name/vantorel" "$dir/vantorel-static"
  chmod 755 "$dir/$name/vantorel"
  install -m 644 "$dir/vantorel.1" "$source/LICENSE" "$source/README.md" "$dir/$name/"
  tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner --format=gnu \
    -C "$dir" -cf - "$name" | gzip -n -9 >"$dir/packages/$name.tar.gz"
}
for triple in "${platform_triples[@]}"; do
  if [[ $triple != *-linux-* ]]; then continue; fi
  if [[ ${platform_runner[$triple]} == native ]]; then
    pack_static "$work/native" "${platform_debian[$triple]}"
  else
    pack_static "$work/$triple" "${platform_debian[$triple]}"
  fi
done

# The web folder, for a static host (the page as index.html, its manifest, icons and service
# worker), in one tarball made as the static programs' are.
for triple in "${platform_cross[@]}"; do
  if [[ $triple != *-emscripten ]]; then continue; fi
  for folder in "$work/$triple"/vantorel-*-web; do
    mkdir -p "$work/$triple/packages"
    tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner --format=gnu \
      --mode=u=rwX,go=rX -C "$work/$triple" -cf - "$(basename "$folder")" |
      gzip -n -9 >"$work/$triple/packages/$(basename "$folder").tar.gz"
  done
done

rm -f "$out"/*.deb "$out"/*.rpm "$out"/*.zip "$out"/*.tar.gz "$out"/*.html "$out"/SHA256SUMS
find "$work" -mindepth 3 -maxdepth 3 -path "$work/*/packages/*" -type f \
  \( -name '*.deb' -o -name '*.rpm' -o -name '*.zip' -o -name '*.tar.gz' \) -exec cp {} "$out"/ \;
find "$work" -mindepth 2 -maxdepth 2 -type f -name 'vantorel-*-web.html' -exec cp {} "$out"/ \;
(cd "$out" && sha256sum -- *.tar.gz *.deb *.rpm *.zip *.html >SHA256SUMS)
echo "in $out:"
(cd "$out" && ls -l -- *.tar.gz *.deb *.rpm *.zip *.html SHA256SUMS)
