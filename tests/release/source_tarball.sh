#!/usr/bin/env bash
# The release tarball holds the sources alone, and the program builds and runs from it.
set -u
build=$1
version=$(bash "$(dirname "$0")/../../tools/build-version.sh" "$build")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

if ! (cd "$build" && cpack --config CPackSourceConfig.cmake -B "$work" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log"
  echo "cpack of the sources failed"
  exit 1
fi
tarball=$work/vantorel-$version.tar.gz
[[ -f $tarball ]] || { echo "no $tarball"; ls "$work"; exit 1; }
tar -tzf "$tarball" >"$work/list"
echo "$(basename "$tarball"): $(wc -l <"$work/list") entries"
for file in CMakeLists.txt LICENSE CHANGELOG.md README.md src/dialogue/dialogue.cpp doc/vantorel.1.in; do
  grep -qx "vantorel-$version/$file" "$work/list" || fail "not in the tarball: $file"
done
if grep -E "^vantorel-$version/(build|\.git)(/|\$)|/CMakeCache\.txt\$" "$work/list"; then
  fail "the tarball holds a build tree or the repository"
fi
grep -qv "^vantorel-$version/" "$work/list" && fail "entries outside vantorel-$version/"

mkdir "$work/unpacked"
tar -xzf "$tarball" -C "$work/unpacked"
source_dir=$work/unpacked/vantorel-$version
if ! { cmake -S "$source_dir" -B "$work/build" -DBUILD_TESTING=OFF &&
       cmake --build "$work/build"; } >"$work/build.log" 2>&1; then
  tail -n 30 "$work/build.log"
  fail "the tarball does not build"
else
  sample=$(dirname "$0")/../end_to_end/transcripts/sample_session
  "$work/build/vantorel" <"$sample/input" | cmp -s - "$sample/stdout" ||
    fail "built from the tarball, the program does not run the sample session"
fi
exit $failed
