#!/usr/bin/env bash
# Installs the build into a scratch prefix and packages it as a .deb, and checks that both
# hold the binary and the manual page, that the page renders and the installed binary runs.
set -u
build=$1
version=$(bash "$(dirname "$0")/../../tools/build-version.sh" "$build")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install failed"
for file in bin/vantorel share/man/man1/vantorel.1; do
  [[ -f $work/prefix/$file ]] || fail "not installed: $file"
done
[[ -x $work/prefix/bin/vantorel ]] || fail "bin/vantorel is not executable"

if ! command -v man >/dev/null; then
  fail "man is not installed"
elif ! MANWIDTH=80 man -l "$work/prefix/share/man/man1/vantorel.1" 2>&1 | grep -q '^EXIT STATUS'; then
  fail "the manual page does not render"
elif ! MANWIDTH=80 man -l "$work/prefix/share/man/man1/vantorel.1" 2>/dev/null | grep -q "^vantorel $version "; then
  fail "the manual page does not give the version $version"
fi

sample=$(dirname "$0")/../end_to_end/transcripts/sample_session
"$work/prefix/bin/vantorel" <"$sample/input" | cmp -s - "$sample/stdout" ||
  fail "the installed binary does not run the sample session"

if ! (cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log"
  fail "cpack failed"
else
  deb=$(ls "$work"/package/*.deb)
  echo "$(basename "$deb"):"
  dpkg-deb --field "$deb"
  dpkg-deb --contents "$deb" | tee "$work/contents"
  # Debian's layout: the page gzipped, a copyright file and a changelog, the binary stripped.
  for file in ./usr/bin/vantorel ./usr/share/man/man1/vantorel.1.gz \
              ./usr/share/doc/vantorel/copyright ./usr/share/doc/vantorel/changelog.gz; do
    grep -q " $file\$" "$work/contents" || fail "not in the package: $file"
  done
  dpkg-deb --extract "$deb" "$work/unpacked"
  file "$work/unpacked/usr/bin/vantorel" | grep -q ', stripped' || fail "the packaged binary is not stripped"
  zcat "$work/unpacked/usr/share/doc/vantorel/changelog.gz" | head -n 1 | grep -qF "vantorel ($version) " ||
    fail "the package's changelog does not start with the $version entry"
  # Debian's own check of the package: any error or warning fails.
  if ! command -v lintian >/dev/null; then
    fail "lintian is not installed"
  else
    lintian "$deb" 2>/dev/null | tee "$work/lintian"
    if grep -qE '^[EW]: ' "$work/lintian"; then fail "lintian reports errors or warnings"; fi
  fi
fi
exit $failed
