#!/usr/bin/env bash
# Runs the binary on one transcript case and compares what it writes, byte for byte.
# A case folder holds: input (standard input), stdout and stderr (expected output),
# status (expected exit status) and, optionally, args (command-line arguments, one a line).
# VANTOREL_EMULATOR, when set, starts the program (qemu-user or wine for a cross build), and
# VANTOREL_PLATFORM=windows allows the two differences that are Windows' own.
set -u
bin=$1
case_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

args=()
if [[ -f $case_dir/args ]]; then
  mapfile -t args <"$case_dir/args"
fi
read -r -a emulator <<<"${VANTOREL_EMULATOR:-}"
timeout 60 "${emulator[@]}" "$bin" "${args[@]}" <"$case_dir/input" >"$work/stdout" 2>"$work/stderr"
status=$?

failed=0
for stream in stdout stderr; do
  cp "$case_dir/$stream" "$work/expected_$stream"
  if [[ ${VANTOREL_PLATFORM:-} == windows ]]; then
    # Windows' text streams end each line with CR LF: every line end must be one, and is
    # then compared as a line end. Its number formatting spells not-a-number "nan", sign or
    # not: the estimate and the message about it may say so.
    lines=$(tr -cd '\n' <"$work/$stream" | wc -c)
    cr_lines=$(grep -c $'\r$' "$work/$stream")
    if ((lines != cr_lines)); then
      echo "$stream: $((lines - cr_lines)) of $lines line ends without CR"
      failed=1
    fi
    sed -i 's/\r$//' "$work/$stream"
    sed -i -e 's/^\(Estimated cost for this loading is: \$\)-nan$/\1nan/' \
      -e 's/^\(vantorel: the estimate is \)-nan (/\1nan (/' "$work/expected_$stream"
  fi
  if ! cmp -s "$work/expected_$stream" "$work/$stream"; then
    echo "$stream differs from $case_dir/$stream:"
    diff <(od -c "$work/expected_$stream") <(od -c "$work/$stream") | head -n 20
    failed=1
  fi
done
expected_status=$(<"$case_dir/status")
if [[ $status != "$expected_status" ]]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi
exit $failed
