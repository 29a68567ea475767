#!/usr/bin/env bash
# Installs a Debian package of the program in a minimal Debian 12 system of another
# architecture and runs the sample session there; with a static program as well, runs that
# there too:
#   tests/release/foreign_system.sh ARCH PACKAGE.deb [STATIC_PROGRAM]   (ARCH: a Debian architecture)
# The system is made with debootstrap; its second stage, dpkg and the program run through
# proot with qemu-user, so nothing on the host changes: no binfmt handler is registered,
# nothing is mounted, and the system lives in one scratch folder, removed at the end without
# crossing into other file systems. The bootstrapped system is kept as a tarball under the
# cache folder, so a rerun skips the bootstrap. Needs debootstrap, proot and qemu-user.
set -euo pipefail
(($# == 2 || $# == 3)) || { echo "usage: $0 ARCH PACKAGE.deb [STATIC_PROGRAM]" >&2; exit 2; }
arch=$1
package=$(realpath "$2")
static=${3:+$(realpath "$3")}
# shellcheck source=tools/platforms.sh
source "$(dirname "$0")/../../tools/platforms.sh"
triple=$(platform_of_debian "$arch")
qemu=${triple:+${platform_runner[$triple]}}
[[ $qemu == qemu-* ]] || { echo "$0: no qemu-user known for $arch" >&2; exit 2; }
for tool in debootstrap proot "$qemu"; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done
suite=bookworm
# shellcheck source=tools/debian-mirror.sh
source "$(dirname "$0")/../../tools/debian-mirror.sh"
mirror=$debian_mirror
cache=$debian_cache
scratch=$(mktemp -d /var/tmp/vantorel-foreign.XXXXXX)
trap 'rm -rf --one-file-system "$scratch"' EXIT
root=$scratch/root
guest() { proot -0 -q "$qemu" -r "$root" -w / /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"; }

tarball=$cache/$suite-$arch-minbase.tar
if [[ -f $tarball ]]; then
  mkdir "$root" && tar -xf "$tarball" -C "$root"
else
  echo "debootstrap $suite for $arch from $mirror"
  debootstrap --foreign --arch="$arch" --variant=minbase "$suite" "$root" "$mirror" >"$scratch/stage1.log" 2>&1 ||
    { tail -n 20 "$scratch/stage1.log"; exit 1; }
  guest DEBOOTSTRAP_DIR=/debootstrap /debootstrap/debootstrap --second-stage >"$scratch/stage2.log" 2>&1 ||
    { tail -n 20 "$scratch/stage2.log"; exit 1; }
  tar -cf "$tarball.part" -C "$root" . && mv "$tarball.part" "$tarball"
fi

echo "the system's architecture: $(guest dpkg --print-architecture 2>/dev/null)"
cp "$package" "$root/tmp/"
# The system's own dpkg installs it, and checks its dependencies against the system's packages.
guest dpkg -i "/tmp/$(basename "$package")" 2>&1 | grep -v '^proot '
# shellcheck disable=SC2016 # dpkg-query's own ${...} in its format
guest dpkg-query -W -f='${Status} ${Architecture}\n' vantorel 2>/dev/null | grep -qx "install ok installed $arch" ||
  { echo "the package did not install"; exit 1; }
sample=$(dirname "$0")/../end_to_end/transcripts/sample_session
if guest vantorel <"$sample/input" 2>&1 | cmp -s - "$sample/stdout"; then
  echo "installed on $arch and ran the sample session: $(grep '^Estimated' "$sample/stdout")"
else
  echo "the installed program on $arch printed: $(guest vantorel <"$sample/input" 2>&1)"
  exit 1
fi
if [[ -n $static ]]; then
  cp "$static" "$root/tmp/vantorel-static"
  if guest /tmp/vantorel-static <"$sample/input" 2>&1 | cmp -s - "$sample/stdout"; then
    echo "the static program ran the sample session on $arch"
  else
    echo "the static program on $arch printed: $(guest /tmp/vantorel-static <"$sample/input" 2>&1)"
    exit 1
  fi
fi
