#!/usr/bin/env bash
# Makes the release twice, in two folders at two times, and checks it: every file is there and
# is what its name says (format, architecture, contents), the platforms' own checkers accept
# the packages (lintian, rpmlint), SHA256SUMS matches the files, and both runs wrote the same
# SHA256SUMS. With --on-systems it also runs the static programs where none of their libraries
# is (tests/release/static_binaries.sh), and installs the arm64 package in a Debian arm64 system run
# through qemu-user (tests/release/foreign_system.sh) and runs it and the arm64 static program there.
# With --test the first release runs each cross build's tests before packing it (the second,
# without tests, must still give the same files).
#   tests/release/check_release.sh [--test] [--on-systems]
set -u
cd "$(dirname "$0")/../.." || exit 1
on_systems=false
first_release=()
for option in "$@"; do
  case $option in
    --on-systems) on_systems=true ;;
    --test) first_release=(--test) ;;
    *) echo "usage: $0 [--test] [--on-systems]" >&2; exit 2 ;;
  esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# Debian architecture, what file(1) says of its ELF binary, and its program interpreter.
source tools/platforms.sh
debian_arches=()
for triple in "${platform_triples[@]}"; do
  if [[ ${platform_debian[$triple]} == - ]]; then continue; fi
  debian_arches+=("${platform_debian[$triple]}|${platform_machine[$triple]}|${platform_interpreter[$triple]}")
done

# The two releases: the first (with the tests, given --test) in $work/first, whose log names
# the version; the second, afresh, in $work/second. Either failing ends the check.
make_releases() {
  bash packaging/make-release.sh "${first_release[@]}" "$work/first" >"$work/first.log" 2>&1 ||
    { cat "$work/first.log"; fail "the release"; exit 1; }
  cat "$work/first.log"
  version=$(sed -n 's/^version: //p' "$work/first.log")
  sleep 2  # another time: the files' timestamps must not follow the clock
  # Compiled afresh, so that a compiler cache cannot make the two the same.
  CCACHE_DISABLE=1 bash packaging/make-release.sh "$work/second" >"$work/second.log" 2>&1 ||
    { cat "$work/second.log"; fail "the second release"; exit 1; }
  out=$work/first
}

# The set: exactly these files, each in SHA256SUMS and matching it, and the same SHA256SUMS
# from both runs.
check_the_set() {
  local expected=("vantorel-$version.tar.gz" "vantorel-$version-1.x86_64.rpm"
    "vantorel-$version-win64.zip" "vantorel-$version-web.html"
    "vantorel-$version-web.tar.gz") entry listed
  for entry in "${debian_arches[@]}"; do
    expected+=("vantorel_${version}_${entry%%|*}.deb" "vantorel-$version-linux-${entry%%|*}.tar.gz")
  done
  listed=$(cd "$out" && printf '%s\n' * | grep -vx SHA256SUMS | sort)
  [[ $listed == "$(printf '%s\n' "${expected[@]}" | sort)" ]] ||
    fail "the release holds ${listed//$'\n'/ }, not $(printf '%s ' "${expected[@]}")"
  [[ $(awk '{print $2}' "$out/SHA256SUMS" | sort) == "$listed" ]] || fail "SHA256SUMS does not list every file"
  (cd "$out" && sha256sum --check --quiet SHA256SUMS) || fail "a file does not match SHA256SUMS"
  if cmp -s "$out/SHA256SUMS" "$work/second/SHA256SUMS"; then
    echo "reproducible: both runs wrote the same SHA256SUMS"
  else
    diff "$out/SHA256SUMS" "$work/second/SHA256SUMS"
    fail "two runs of the release differ"
  fi
}

# Each .deb: its architecture, its binary's, its contents, and lintian.
check_debs() {
  local entry arch machine interpreter deb depends file described
  for entry in "${debian_arches[@]}"; do
    IFS='|' read -r arch machine interpreter <<<"$entry"
    deb=$out/vantorel_${version}_$arch.deb
    [[ -f $deb ]] || continue
    [[ $(dpkg-deb --field "$deb" Architecture) == "$arch" ]] || fail "$deb: Architecture is not $arch"
    depends=$(dpkg-deb --field "$deb" Depends)
    [[ $depends == *"libc6 (>= "* && $depends == *"libstdc++6 (>= "* && $depends != *:* ]] ||
      fail "$deb: Depends: $depends"
    dpkg-deb --contents "$deb" >"$work/contents"
    for file in ./usr/bin/vantorel ./usr/share/man/man1/vantorel.1.gz \
                ./usr/share/doc/vantorel/copyright ./usr/share/doc/vantorel/changelog.gz; do
      grep -q " $file\$" "$work/contents" || fail "$deb lacks $file"
    done
    rm -rf "$work/unpacked" && dpkg-deb --extract "$deb" "$work/unpacked"
    described=$(file -b "$work/unpacked/usr/bin/vantorel")
    [[ $described == *"$machine"* && $described == *"interpreter $interpreter"* && $described == *", stripped"* ]] ||
      fail "$deb: the binary is $described"
    lintian "$deb" 2>/dev/null >"$work/lintian"
    if grep -qE '^[EW]: ' "$work/lintian"; then
      cat "$work/lintian"
      fail "lintian on $deb"
    else
      echo "$(basename "$deb"): $arch, Depends: $depends; lintian: clean"
    fi
  done
}

# Each static tarball: one folder holding the program, its manual page, the licence and the
# README; the program is its architecture's and statically linked: no loader, no library.
check_static_tarballs() {
  local entry arch machine interpreter name archive listing binary described
  for entry in "${debian_arches[@]}"; do
    IFS='|' read -r arch machine interpreter <<<"$entry"
    name=vantorel-$version-linux-$arch
    archive=$out/$name.tar.gz
    [[ -f $archive ]] || continue
    listing=$(tar -tzf "$archive" | sort)
    [[ $listing == "$(printf '%s\n' "$name/" "$name/LICENSE" "$name/README.md" "$name/vantorel" "$name/vantorel.1" | sort)" ]] ||
      fail "$archive holds: $listing"
    rm -rf "$work/static" && mkdir "$work/static" && tar -xzf "$archive" -C "$work/static"
    binary=$work/static/$name/vantorel
    described=$(file -b "$binary")
    [[ $described == *"$machine"* && $described == *"statically linked"* && $described == *", stripped"* ]] ||
      fail "$archive: the program is $described"
    readelf -d "$binary" 2>&1 | grep -q 'There is no dynamic section' || fail "$archive: the program is dynamic"
    if readelf -l "$binary" | grep -q INTERP; then fail "$archive: the program asks for a loader"; fi
    echo "$(basename "$archive"): $described"
  done
}

# The RPM: x86-64, its files and changelog, and rpmlint with the project's settings.
check_rpm() {
  local rpm=$out/vantorel-$version-1.x86_64.rpm files file
  [[ -f $rpm ]] || return 0
  [[ $(rpm -qp --queryformat '%{ARCH} %{LICENSE}' "$rpm" 2>/dev/null) == "x86_64 MIT" ]] ||
    fail "$rpm: not an x86_64 package under MIT"
  files=$(rpm -qpl "$rpm" 2>/dev/null)
  for file in /usr/bin/vantorel /usr/share/man/man1/vantorel.1.gz /usr/share/licenses/vantorel/LICENSE; do
    grep -qx "$file" <<<"$files" || fail "$rpm lacks $file"
  done
  rpm -qp --changelog "$rpm" 2>/dev/null | grep -q "^\* .* - $version-1\$" || fail "$rpm: no changelog entry for $version"
  rpmlint -c packaging/rpmlint.toml "$rpm" >"$work/rpmlint" 2>&1
  tail -n 1 "$work/rpmlint"
  grep -q ' 0 errors' "$work/rpmlint" || { cat "$work/rpmlint"; fail "rpmlint on $rpm"; }
}

# The ZIP: the Windows program, its manual as text and the licence.
check_zip() {
  local zip=$out/vantorel-$version-win64.zip exe file
  [[ -f $zip ]] || return 0
  [[ $(file -b "$zip") == "Zip archive data"* ]] || fail "$zip is not a ZIP"
  rm -rf "$work/zip" && mkdir "$work/zip" && (cd "$work/zip" && cmake -E tar xf "$zip")
  exe=$work/zip/vantorel-$version-win64/vantorel.exe
  [[ $(file -b "$exe") == "PE32+ executable (console) x86-64"* ]] || fail "$zip: vantorel.exe is $(file -b "$exe")"
  for file in vantorel.txt LICENSE; do
    [[ -f $work/zip/vantorel-$version-win64/$file ]] || fail "$zip lacks $file"
  done
  # The C++ runtime is linked in: the program needs nothing beside Windows' own DLLs.
  if x86_64-w64-mingw32-objdump -p "$exe" | grep -i 'DLL Name' | grep -viE 'KERNEL32|msvcrt|api-ms-win'; then
    fail "$zip: vantorel.exe needs DLLs of its own"
  fi
}

# The page: one HTML file that refers to no other. A style's url( is written in lower case;
# the script's URL( objects are its own, as the browser tests show that it asks for nothing.
check_page() {
  local page=$out/vantorel-$version-web.html
  [[ -f $page ]] || return 0
  [[ $(file -b "$page") == "HTML document"* ]] || fail "$page is $(file -b "$page")"
  grep -q "<title>Vantorel $version</title>" "$page" || fail "$page does not name version $version"
  if grep -qiE '<(link|img|iframe|object|embed)[ >]|<script[^>]* src=' "$page" ||
    grep -qE 'url\(' "$page"; then
    fail "$page refers to another file"
  fi
  echo "$(basename "$page"): $(wc -c <"$page") bytes"
}

# The web folder: the page, its manifest, icons and service worker, under one folder.
check_web_folder() {
  local web=$out/vantorel-$version-web.tar.gz folder=vantorel-$version-web
  [[ -f $web ]] || return 0
  [[ $(tar -tzf "$web" | sort | tr '\n' ' ') == "$folder/ $folder/icon-192.png $folder/icon-512.png $folder/index.html $folder/manifest.webmanifest $folder/sw.js " ]] ||
    fail "$web holds $(tar -tzf "$web" | tr '\n' ' ')"
}

# The source tarball: the sources alone, under one folder.
check_source_tarball() {
  local tarball=$out/vantorel-$version.tar.gz
  [[ -f $tarball ]] || return 0
  tar -tzf "$tarball" >"$work/sources" || fail "$tarball is not a gzipped tar"
  grep -qx "vantorel-$version/CMakeLists.txt" "$work/sources" || fail "$tarball lacks CMakeLists.txt"
  if grep -qv "^vantorel-$version/" "$work/sources"; then fail "$tarball has entries outside vantorel-$version/"; fi
}

# With --on-systems: the static programs where their libraries are not, and the arm64 package
# and static program in an arm64 system.
check_on_systems() {
  bash tests/release/static_binaries.sh "$out" || fail "the static programs"
  rm -rf "$work/arm64" && mkdir "$work/arm64" &&
    tar -xzf "$out/vantorel-$version-linux-arm64.tar.gz" -C "$work/arm64" --strip-components=1
  bash tests/release/foreign_system.sh arm64 "$out/vantorel_${version}_arm64.deb" "$work/arm64/vantorel" ||
    fail "the arm64 package and static program in an arm64 system"
}

main() {
  make_releases
  check_the_set
  check_debs
  check_static_tarballs
  check_rpm
  check_zip
  check_page
  check_web_folder
  check_source_tarball
  if $on_systems; then check_on_systems; fi
  ((failed == 0)) && echo "release: all checks passed"
  exit $failed
}
main
