#!/usr/bin/env bash
# What sample_input writes is whole passes of the sample: the program answers each with the
# sample's estimate and ends after the last, having said nothing on standard error.
#
#   sample_input.sh SAMPLE_INPUT BINARY
set -uo pipefail
helper=$1
bin=$2
work=$(mktemp -d)
trap 'rm -rf --one-file-system "$work"' EXIT

# Fails, saying why, unless COUNT passes piped to the program give COUNT estimates.
check_passes() {
  local count=$1 status estimates
  "$helper" "$count" | timeout 10 "$bin" >"$work/out" 2>"$work/err"
  status=$?
  estimates=$(grep -cxF "Estimated cost for this loading is: \$0.465465" "$work/out")
  if ((status != 0)) || [[ -s $work/err ]] || ((estimates != count)); then
    echo "$count passes: status $status, $estimates estimates, stderr: $(head -c 300 "$work/err")"
    return 1
  fi
}

# Fails unless the helper refuses each of its arguments with status 2.
check_refused() {
  local status
  "$helper" "$@" >/dev/null 2>&1
  status=$?
  if ((status != 2)); then
    echo "sample_input $*: status $status, not 2"
    return 1
  fi
}

main() {
  local failed=0
  check_passes 1 || failed=1
  check_passes 3 || failed=1
  check_refused || failed=1
  check_refused 0 || failed=1
  check_refused 2x || failed=1
  check_refused 1 2 || failed=1
  return "$failed"
}

main
