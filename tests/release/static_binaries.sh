#!/usr/bin/env bash
# Runs the release's static programs where no C or C++ library of theirs is: the x86-64 one in
# a root that holds nothing but the program and in a minimal Debian 11 system (glibc 2.31,
# libstdc++ 10, nothing installed but the base), each other one under its qemu-user from
# outside. Each must write the sample session's bytes, as the amd64 package's program does. (tests/release/foreign_system.sh runs the arm64 one in
# an arm64 Debian system.) Needs root, debootstrap, unshare, chroot and qemu-user.
#   tests/release/static_binaries.sh RELEASE_DIR
set -u
(($# == 1)) || { echo "usage: $0 RELEASE_DIR" >&2; exit 2; }
release=$(realpath "$1")
cd "$(dirname "$0")/../.."
source tools/debian-mirror.sh
sample=$PWD/tests/end_to_end/transcripts/sample_session
work=$(mktemp -d /var/tmp/vantorel-static.XXXXXX)
trap 'rm -rf --one-file-system "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# The program of the tarball for Debian architecture $1, unpacked into the work folder.
program() {
  local archive
  archive=$(ls "$release"/vantorel-*-linux-"$1".tar.gz 2>/dev/null | head -n 1)
  [[ -n $archive ]] || return 1
  mkdir -p "$work/$1" && tar -xzf "$archive" -C "$work/$1" --strip-components=1
  echo "$work/$1/vantorel"
}
# Runs a command with the sample session's input and compares what it writes.
gives_the_sample() {
  "$@" <"$sample/input" >"$work/out" 2>"$work/err" && cmp -s "$work/out" "$sample/stdout"
}
in_root() {  # in_root ROOT PROGRAM: chrooted, in a mount namespace of its own
  unshare --mount --propagation private chroot "$@"
}

amd64=$(program amd64) || { echo "no static amd64 tarball in $release"; exit 1; }

empty=$work/empty-root
mkdir "$empty" && cp "$amd64" "$empty/vantorel"
if [[ $(ls -A "$empty") == vantorel ]] && gives_the_sample in_root "$empty" /vantorel; then
  echo "amd64: ran the sample session in a root that holds nothing but the program"
else
  fail "amd64 in an empty root: $(cat "$work/err")"
fi

suite=bullseye
root=$work/$suite
tarball=$debian_cache/$suite-minbase.tar
mkdir "$root"
if [[ ! -s $tarball ]]; then
  echo "debootstrap $suite from $debian_mirror"
  if debootstrap --variant=minbase "$suite" "$root" "$debian_mirror" >"$work/debootstrap.log" 2>&1; then
    tar --numeric-owner -C "$root" -cf "$tarball.part" . && mv "$tarball.part" "$tarball"
  else
    tail -n 20 "$work/debootstrap.log"
    fail "debootstrap $suite"
  fi
else
  tar --numeric-owner -C "$root" -xpf "$tarball"
fi
if [[ -x $root/bin/sh ]]; then
  cp "$amd64" "$root/usr/local/bin/vantorel"
  libc=$(in_root "$root" /usr/bin/ldd --version 2>/dev/null | head -n 1)
  if gives_the_sample in_root "$root" /usr/local/bin/vantorel; then
    echo "amd64: ran the sample session in Debian 11 ($libc)"
  else
    fail "amd64 in Debian 11: $(cat "$work/err")"
  fi
fi

# The .deb's own program on this machine, for the digits the static ones must match.
dpkg-deb --extract "$(ls "$release"/vantorel_*_amd64.deb | head -n 1)" "$work/deb" &&
  gives_the_sample "$work/deb/usr/bin/vantorel" || fail "the amd64 package's program"

# Every other architecture's static program under its qemu-user, from outside: no -L, no
# library of the target's is there for it.
source tools/platforms.sh
for triple in "${platform_linux_cross[@]}"; do
  arch=${platform_debian[$triple]}
  if ! binary=$(program "$arch"); then
    fail "no static $arch tarball in $release"
  elif gives_the_sample "${platform_runner[$triple]}" "$binary"; then
    echo "$arch: ran the sample session under ${platform_runner[$triple]}"
  else
    fail "$arch under ${platform_runner[$triple]}: $(cat "$work/err")"
  fi
done
exit $failed
