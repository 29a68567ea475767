#!/usr/bin/env bash
# Proves the README on fresh systems. For each Debian suite named (default: bullseye bookworm
# trixie) it makes a minimal system with debootstrap, clones HEAD into it and runs the README's
# build-and-run line with a session piped in, checking the estimate, then the README's test line,
# each as written. With --ci it also runs .ci/run there, as CI would on a fresh machine. The
# suites run side by side.
#
# It runs as root. Each system lives in one scratch folder, which is removed at the end without
# crossing into other file systems; its proc and devpts are mounted in a private mount namespace
# only, so they vanish with it. Nothing of the host's /dev or /proc is bound in. The pristine
# minbase tree of each suite is kept as a tarball under the cache folder, so a rerun skips the
# debootstrap.
set -euo pipefail

usage() {
  echo "usage: $0 [--ci] [--keep] [SUITE...]" >&2
  exit 2
}
run_ci=false
keep=false
suites=()
for arg in "$@"; do
  case $arg in
    --ci) run_ci=true ;;
    --keep) keep=true ;;
    -*) usage ;;
    *) suites+=("$arg") ;;
  esac
done
((${#suites[@]})) || suites=(bullseye bookworm trixie)

[[ $(id -u) == 0 ]] || { echo "$0: needs root (debootstrap and chroot)" >&2; exit 1; }
for tool in debootstrap unshare chroot git; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
source "$repo/tools/debian-mirror.sh"
mirror=$debian_mirror
cache=$debian_cache
scratch=$(mktemp -d /var/tmp/vantorel-fresh.XXXXXX)
cleanup() {
  if $keep; then
    echo "kept: $scratch"
  else
    rm -rf --one-file-system "$scratch"
  fi
}
trap cleanup EXIT

build_line=$(bash "$repo/tools/readme-line.sh" '## Build and run')
test_line=$(bash "$repo/tools/readme-line.sh" '## Test')

sample=$repo/tests/end_to_end/transcripts/sample_session
expected=$(grep '^Estimated' "$sample/stdout")

# Runs a command line as root in the system at $1, in a private mount namespace of its own.
in_system() {
  local root=$1 line=$2
  # shellcheck disable=SC2016 # the inner shell's own variables
  unshare --mount --propagation private -- bash -c '
    set -e
    root=$1
    mount -t proc proc "$root/proc"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
    if [[ ! -e $root/dev/ptmx ]]; then touch "$root/dev/ptmx"; fi
    mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
    exec chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      bash -c "cd /root/vantorel && $2"
  ' bash "$root" "$line"
}

# Tries one suite; its lines go to standard output and its one-line result to
# $scratch/SUITE.result. Its status says whether it passed.
try_suite() {
  local suite=$1 root=$scratch/$1 tarball=$cache/$1-minbase.tar start status build_time test_time result
  echo "=== $suite"
  mkdir "$root"
  if [[ ! -s $tarball ]]; then
    echo "debootstrap $suite from $mirror"
    start=$SECONDS
    if ! debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$scratch/$suite-debootstrap.log" 2>&1; then
      tail -n 20 "$scratch/$suite-debootstrap.log"
      echo "$suite: debootstrap FAILED" >"$scratch/$suite.result"
      return 1
    fi
    tar --numeric-owner -C "$root" -cf "$tarball.part.$$" . && mv "$tarball.part.$$" "$tarball"
    echo "debootstrap took $((SECONDS - start)) s"
  else
    tar --numeric-owner -C "$root" -xpf "$tarball"
  fi
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  git clone -q "$repo" "$root/root/vantorel"

  echo "--- build and run: $build_line"
  start=$SECONDS
  status=0
  in_system "$root" "$build_line" <"$sample/input" >"$scratch/$suite-build.log" 2>&1 || status=$?
  build_time=$((SECONDS - start))
  if ((status != 0)) || ! grep -qF "$expected" "$scratch/$suite-build.log"; then
    tail -n 30 "$scratch/$suite-build.log"
    echo "$suite: build and run FAILED (status $status) in ${build_time} s" >"$scratch/$suite.result"
    return 1
  fi
  echo "printed the estimate, status 0, in ${build_time} s"

  echo "--- test: $test_line"
  start=$SECONDS
  status=0
  in_system "$root" "$test_line" </dev/null >"$scratch/$suite-test.log" 2>&1 || status=$?
  test_time=$((SECONDS - start))
  grep -E 'tests passed|tests failed' "$scratch/$suite-test.log" || true
  if ((status != 0)); then
    tail -n 40 "$scratch/$suite-test.log"
    echo "$suite: build and run passed in ${build_time} s; test FAILED (status $status) in ${test_time} s" >"$scratch/$suite.result"
    return 1
  fi
  result="$suite: build and run passed in ${build_time} s; test passed in ${test_time} s"

  if $run_ci; then
    echo "--- .ci/run"
    start=$SECONDS
    status=0
    in_system "$root" "CI=true VANTOREL_INSIDE_FRESH_MACHINE=1 bash .ci/run" </dev/null >"$scratch/$suite-ci.log" 2>&1 || status=$?
    tail -n 5 "$scratch/$suite-ci.log"
    if ((status != 0)); then
      tail -n 40 "$scratch/$suite-ci.log"
      result+="; .ci/run FAILED (status $status) in $((SECONDS - start)) s"
    else
      result+="; .ci/run passed in $((SECONDS - start)) s"
    fi
  fi
  echo "$result" >"$scratch/$suite.result"
  $keep || rm -rf --one-file-system "$root"
  ((status == 0))
}

# The suites run side by side: much of each is waiting on the network and the disk while
# another compiles. Each one's lines are shown whole when it ends.
pids=()
for suite in "${suites[@]}"; do
  try_suite "$suite" >"$scratch/$suite.out" 2>&1 &
  pids+=($!)
done
failed=()
summary=()
for i in "${!suites[@]}"; do
  suite=${suites[$i]}
  wait "${pids[$i]}" || failed+=("$suite")
  cat "$scratch/$suite.out"
  if [[ -f $scratch/$suite.result ]]; then
    summary+=("$(cat "$scratch/$suite.result")")
  else
    summary+=("$suite: ended without a result")
  fi
done

echo "=== summary"
printf '%s\n' "${summary[@]}"
if ((${#failed[@]})); then
  echo "failed: ${failed[*]}"
  exit 1
fi
echo "all suites passed: ${suites[*]}"
