#!/usr/bin/env bash
# Runs the release's static programs where no C or C++ library of theirs is: the x86-64 one in
# a root that holds nothing but the program and in a minimal Debian 11 system (glibc 2.31,
# libstdc++ 10, nothing installed but the base), each other one under its qemu-user from
# outside. Each must write the sample session's bytes, as the amd64 package's program does.
# (tests/release/foreign_system.sh runs the arm64 one in an arm64 Debian system.) Every step
# that does not happen is a failure. Needs root, debootstrap, unshare, chroot and qemu-user.
#   tests/release/static_binaries.sh RELEASE_DIR
set -u
(($# == 1)) || { echo "usage: $0 RELEASE_DIR" >&2; exit 2; }
release=$(realpath "$1")
cd "$(dirname "$0")/../.." || exit 1
source tools/debian-mirror.sh
source tools/platforms.sh
sample=$PWD/tests/end_to_end/transcripts/sample_session
work=$(mktemp -d /var/tmp/vantorel-static.XXXXXX) || exit 1
trap 'rm -rf --one-file-system "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# The one file of the release that the glob $1 names; fails unless there is exactly one.
release_file() {
  local -a found
  mapfile -t found < <(compgen -G "$release/$1")
  ((${#found[@]} == 1)) || { echo "${#found[@]} files $1 in $release" >&2; return 1; }
  echo "${found[0]}"
}
# The program of the tarball for Debian architecture $1, unpacked into the work folder.
program() {
  local archive
  archive=$(release_file "vantorel-*-linux-$1.tar.gz") || return 1
  mkdir -p "$work/$1" || return 1
  tar -xzf "$archive" -C "$work/$1" --strip-components=1 || { echo "cannot unpack $archive" >&2; return 1; }
  [[ -x $work/$1/vantorel ]] || { echo "$archive holds no program vantorel" >&2; return 1; }
  echo "$work/$1/vantorel"
}
# Runs a command with the sample session's input and compares what it writes.
gives_the_sample() {
  "$@" <"$sample/input" >"$work/out" 2>"$work/err" && cmp -s "$work/out" "$sample/stdout"
}
in_root() {  # in_root ROOT PROGRAM: chrooted, in a mount namespace of its own
  unshare --mount --propagation private chroot "$@"
}

# $1: the amd64 program, alone in an otherwise empty root.
in_an_empty_root() {
  local empty=$work/empty-root
  if ! { mkdir "$empty" && cp "$1" "$empty/vantorel" && [[ $(ls -A "$empty") == vantorel ]]; }; then
    fail "amd64: could not make a root that holds nothing but the program"
  elif gives_the_sample in_root "$empty" /vantorel; then
    echo "amd64: ran the sample session in a root that holds nothing but the program"
  else
    fail "amd64 in an empty root: $(cat "$work/err")"
  fi
}

# A minimal system of Debian suite $1 in the folder $2, from the cache or bootstrapped (and
# then cached for the next run).
minimal_system() {
  local suite=$1 root=$2 tarball=$debian_cache/$1-minbase.tar
  mkdir "$root" || return 1
  if [[ -s $tarball ]]; then
    tar --numeric-owner -C "$root" -xpf "$tarball" || { echo "cannot unpack $tarball"; return 1; }
    return 0
  fi
  echo "debootstrap $suite from $debian_mirror"
  if ! debootstrap --variant=minbase "$suite" "$root" "$debian_mirror" >"$work/debootstrap.log" 2>&1; then
    tail -n 20 "$work/debootstrap.log"
    return 1
  fi
  if ! { tar --numeric-owner -C "$root" -cf "$tarball.part" . && mv "$tarball.part" "$tarball"; }; then
    echo "cannot keep $suite in $tarball"
    return 1
  fi
}

# $1: the amd64 program, in a minimal Debian 11 system.
in_debian_11() {
  local root=$work/bullseye libc
  if ! minimal_system bullseye "$root" || [[ ! -x $root/bin/sh ]]; then
    fail "no Debian 11 system to run the amd64 program in"
  elif ! cp "$1" "$root/usr/local/bin/vantorel"; then
    fail "amd64: could not copy the program into Debian 11"
  elif gives_the_sample in_root "$root" /usr/local/bin/vantorel; then
    libc=$(in_root "$root" /usr/bin/ldd --version 2>/dev/null | head -n 1)
    echo "amd64: ran the sample session in Debian 11 ($libc)"
  else
    fail "amd64 in Debian 11: $(cat "$work/err")"
  fi
}

# The .deb's own program on this machine, for the digits the static ones must match.
the_package_program() {
  local deb
  if ! deb=$(release_file "vantorel_*_amd64.deb") || ! dpkg-deb --extract "$deb" "$work/deb"; then
    fail "no amd64 package's program to run"
  elif gives_the_sample "$work/deb/usr/bin/vantorel"; then
    echo "amd64: the package's program ran the sample session"
  else
    fail "the amd64 package's program: $(cat "$work/err")"
  fi
}

# Every other architecture's static program under its qemu-user, from outside: no -L, no
# library of the target's is there for it.
under_qemu_user() {
  local triple arch binary
  ((${#platform_linux_cross[@]})) || fail "cmake/platforms.txt names no other Linux platform"
  for triple in "${platform_linux_cross[@]}"; do
    arch=${platform_debian[$triple]}
    if ! binary=$(program "$arch"); then
      fail "no static $arch program in $release"
    elif gives_the_sample "${platform_runner[$triple]}" "$binary"; then
      echo "$arch: ran the sample session under ${platform_runner[$triple]}"
    else
      fail "$arch under ${platform_runner[$triple]}: $(cat "$work/err")"
    fi
  done
}

main() {
  local amd64
  amd64=$(program amd64) || { echo "FAILED: no static amd64 program in $release"; exit 1; }
  in_an_empty_root "$amd64"
  in_debian_11 "$amd64"
  the_package_program
  under_qemu_user
  exit $failed
}
main
