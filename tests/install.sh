#!/usr/bin/env bash
# Installs the build into a scratch prefix and packages it as a .deb, and checks that both
# hold the binary and the manual page, that the page renders and the installed binary runs.
set -u
build=$1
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
fi

out=$(echo "18.5 100 27.99 1 4.5 100 24.5 8 n 22 20 n" | "$work/prefix/bin/vantorel")
[[ $out == *'Estimated cost for this loading is: $0.465465'* ]] || fail "installed binary: $out"

if ! (cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log"
  fail "cpack failed"
else
  deb=$(ls "$work"/package/*.deb)
  echo "$(basename "$deb"):"
  dpkg-deb --field "$deb"
  dpkg-deb --contents "$deb" | tee "$work/contents"
  for file in ./usr/bin/vantorel ./usr/share/man/man1/vantorel.1; do
    grep -q " $file\$" "$work/contents" || fail "not in the package: $file"
  done
fi
exit $failed
