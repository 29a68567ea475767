#!/usr/bin/env bash
# tests/support/skip.sh holds to its rule: a test that cannot run is skipped (77) and says what
# it needs, but fails in CI; a test that runs keeps its own status and output.
#   tests/support/skip_rule.sh
set -u
skip=$(dirname "$0")/skip.sh
failed=0

# check CI_VALUE STATUS OUTPUT ARG...: skip.sh ARG... with CI=CI_VALUE ("unset": without CI)
# exits STATUS and writes OUTPUT, its streams together.
check() {
  local ci=$1 status=$2 expected=$3 out got
  shift 3
  if [[ $ci == unset ]]; then
    out=$(env -u CI bash "$skip" "$@" 2>&1)
  else
    out=$(CI=$ci bash "$skip" "$@" 2>&1)
  fi
  got=$?
  if [[ $got != "$status" || $out != "$expected" ]]; then
    echo "FAILED: CI=$ci skip.sh $*: status $got, wrote \"$out\"; expected $status, \"$expected\""
    failed=1
  fi
}

in_ci() { echo "FAILED: in CI (CI=$1) this test may not be skipped, and it cannot run: $2"; }

main() {
  local ci
  # A placeholder: skipped off CI, whatever CI says there.
  for ci in unset "" false FALSE 0; do
    check "$ci" 77 "skipped: needs lintian" "needs lintian"
  done
  for ci in true TRUE 1 yes; do
    check "$ci" 1 "$(in_ci "$ci" "needs lintian")" "needs lintian"
  done
  # A test run through it: its reason is its own last "skipped: " line.
  check unset 77 $'setting up\nskipped: needs node' \
    --run bash -c 'echo setting up; echo "skipped: needs node"; exit 77'
  check true 1 $'setting up\n'"$(in_ci true "needs node")" \
    --run bash -c 'echo setting up; echo "skipped: needs node"; exit 77'
  check true 1 "$(in_ci true "bash exited 77 and said nothing of why")" --run bash -c 'exit 77'
  # One that runs, passing or failing, is left as it is, in CI or not.
  for ci in unset true; do
    check "$ci" 0 "passed" --run bash -c 'echo passed'
    check "$ci" 3 "skipped: is not the status" --run bash -c 'echo "skipped: is not the status"; exit 3'
  done
  check unset 2 "usage: $skip REASON | --run COMMAND [ARG...]"
  ((failed == 0)) && echo "skip.sh: every case as expected"
  exit $failed
}
main
