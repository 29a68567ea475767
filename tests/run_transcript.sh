#!/usr/bin/env bash
# Runs the binary on one transcript case and compares what it writes, byte for byte.
# A case folder holds: input (standard input), stdout and stderr (expected output),
# status (expected exit status) and, optionally, args (command-line arguments, one a line).
set -u
bin=$1
case_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

args=()
if [[ -f $case_dir/args ]]; then
  mapfile -t args <"$case_dir/args"
fi
timeout 10 "$bin" "${args[@]}" <"$case_dir/input" >"$work/stdout" 2>"$work/stderr"
status=$?

failed=0
for stream in stdout stderr; do
  if ! cmp -s "$case_dir/$stream" "$work/$stream"; then
    echo "$stream differs from $case_dir/$stream:"
    diff <(od -c "$case_dir/$stream") <(od -c "$work/$stream") | head -n 20
    failed=1
  fi
done
expected_status=$(<"$case_dir/status")
if [[ $status != "$expected_status" ]]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi
exit $failed
