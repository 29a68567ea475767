#!/usr/bin/env bash
# Runs the binary on transcript cases and compares what it writes, byte for byte.
#
#   run_transcript.sh [--write] BINARY CASE_DIR...
#
# A case folder holds: input (standard input), stdout and stderr (expected output), log (the
# expected output when both streams go into one file, as with > log 2>&1), status (expected
# exit status) and, optionally, args (command-line arguments, one a line). The log is checked
# twice: with both streams in one file, and in one pipe.
#
# --write writes the expected files from what the binary does instead: review them as a diff.
#
# VANTOREL_EMULATOR, when set, starts the program (qemu-user, wine or node for a cross build),
# and VANTOREL_PLATFORM=windows allows the two differences that are Windows' own.
set -u
write=0
if [[ ${1:-} == --write ]]; then
  write=1
  shift
fi
bin=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
read -r -a emulator <<<"${VANTOREL_EMULATOR:-}"

# Runs one case's program with the input of the case and the streams as the caller redirects
# them; its status is the program's.
run() {
  local case_dir=$1
  local args=()
  if [[ -f $case_dir/args ]]; then
    mapfile -t args <"$case_dir/args"
  fi
  timeout 60 "${emulator[@]}" "$bin" "${args[@]}" <"$case_dir/input"
}

# Windows' text streams end each line with CR LF: every line end must be one, and is then
# compared as a line end. Its number formatting spells not-a-number "nan", sign or not: the
# estimate and the message about it may say so.
windows_to_posix() {
  local actual=$1 expected=$2
  local lines cr_lines
  lines=$(tr -cd '\n' <"$actual" | wc -c)
  cr_lines=$(grep -c $'\r$' "$actual")
  if ((lines != cr_lines)); then
    echo "$(basename "$actual"): $((lines - cr_lines)) of $lines line ends without CR"
    return 1
  fi
  sed -i 's/\r$//' "$actual"
  sed -i -e 's/^\(Estimated cost for this loading is: \$\)-nan$/\1nan/' \
    -e 's/^\(vantorel: the estimate is \)-nan (/\1nan (/' \
    -e 's/^\(vantorel: line [0-9]*: the estimate is \)-nan (/\1nan (/' "$expected"
}

failed=0
for case_dir in "$@"; do
  name=$(basename "$case_dir")
  run "$case_dir" >"$work/stdout" 2>"$work/stderr"
  status=$?
  run "$case_dir" >"$work/log" 2>&1
  run "$case_dir" 2>&1 | cat >"$work/piped"
  if ((write)); then
    cp "$work/stdout" "$case_dir/stdout"
    cp "$work/stderr" "$case_dir/stderr"
    cp "$work/log" "$case_dir/log"
    echo "$status" >"$case_dir/status"
    if ! cmp -s "$work/log" "$work/piped"; then
      echo "$name: the log written through a pipe differs from the one written to a file"
      failed=1
    fi
    continue
  fi
  for check in stdout:stdout stderr:stderr log:log piped:log; do
    actual=${check%%:*}
    expected=${check#*:}
    cp "$case_dir/$expected" "$work/expected_$actual"
    if [[ ${VANTOREL_PLATFORM:-} == windows ]]; then
      windows_to_posix "$work/$actual" "$work/expected_$actual" || failed=1
    fi
    if ! cmp -s "$work/expected_$actual" "$work/$actual"; then
      echo "$name: $actual differs from $case_dir/$expected:"
      diff <(od -c "$work/expected_$actual") <(od -c "$work/$actual") | head -n 20
      failed=1
    fi
  done
  expected_status=$(<"$case_dir/status")
  if [[ $status != "$expected_status" ]]; then
    echo "$name: exit status $status, expected $expected_status"
    failed=1
  fi
done
exit $failed
