# shellcheck shell=bash
# Sourced by the scripts that make Debian systems with debootstrap: the Debian archive this
# machine's apt is set up with, and the folder where bootstrapped systems are kept as tarballs,
# so that a rerun skips the bootstrap.
# shellcheck disable=SC2016 # apt's own $(...) in its format
debian_mirror=$(apt-get indextargets 'Origin: Debian' 'Label: Debian' --format '$(REPO_URI)' 2>/dev/null |
  head -n 1)
debian_mirror=${debian_mirror:-http://deb.debian.org/debian/}
debian_cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantorel-fresh-machine
mkdir -p "$debian_cache"
