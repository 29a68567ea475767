#!/usr/bin/env bash
# What a test does when it cannot run here. On a developer's machine it is skipped: it says
# what it needs and exits 77, which ctest takes as a skip (SKIP_RETURN_CODE). In CI (CI set,
# to anything but false or 0) nothing may be skipped: it fails, saying the same.
#   source tests/support/skip.sh; skip_test "needs X"   in a shell test
#   bash tests/support/skip.sh "needs X"                 a placeholder for a test that cannot run
#   bash tests/support/skip.sh --run COMMAND [ARG...]    runs COMMAND, whose status 77 is a skip
# tests/support/skip.h is the same rule for the unit tests.

in_ci() {
  [[ -n ${CI:-} && ${CI,,} != false && $CI != 0 ]]
}

# Exits: 77 with "skipped: REASON", or in CI 1 with "FAILED: ... REASON".
skip_test() {
  if in_ci; then
    echo "FAILED: in CI (CI=$CI) this test may not be skipped, and it cannot run: $*" >&2
    exit 1
  fi
  echo "skipped: $*"
  exit 77
}

# Runs a test that exits 77 when it cannot run; its own last "skipped: " line is the reason.
run_or_skip() {
  local log status reason
  log=$(mktemp) || exit 1
  "$@" >"$log" 2>&1
  status=$?
  if ((status != 77)); then
    cat "$log"
    rm -f "$log"
    exit "$status"
  fi
  # Said once, by skip_test.
  grep -v '^skipped: ' "$log"
  reason=$(sed -n 's/^skipped: //p' "$log" | tail -n 1)
  rm -f "$log"
  skip_test "${reason:-$1 exited 77 and said nothing of why}"
}

# Run rather than sourced: a placeholder, or --run.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  if (($# == 0)); then
    echo "usage: $0 REASON | --run COMMAND [ARG...]" >&2
    exit 2
  elif [[ $1 == --run ]]; then
    shift
    run_or_skip "$@"
  else
    skip_test "$*"
  fi
fi
