#!/usr/bin/env bash
# A line far longer than the dialogue holds, from a pipe, is reported and ends the run in
# bounded time and memory, with no estimate. (At a terminal it is skipped and the question
# asked again; the unit tests show that.)
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
line_mb=64
failed=0
for fill in 7 x; do
  { head -c $((line_mb << 20)) /dev/zero | tr '\0' "$fill"; printf '\n25 100 30 1 3 100 5 5 y 20 100 n\n'; } |
    timeout 60 /usr/bin/time -f %M -o "$work/rss_kb" "$bin" >"$work/out" 2>"$work/err"
  status=$?
  rss_kb=$(tail -n 1 "$work/rss_kb")
  expected_err="vantorel: cost/box of bullets: cannot read an input line longer than 1048576 bytes
vantorel: input is not a terminal, so the run ends at this entry; no estimate was made"
  if [[ $status != 1 ]] || grep -q 'Estimated' "$work/out" || [[ $(<"$work/err") != "$expected_err" ]]; then
    echo "a line of '$fill': status $status, stderr: $(head -c 300 "$work/err")"
    failed=1
  fi
  # Well under the line's size: the line is not held.
  if ((rss_kb > (line_mb << 10) / 2)); then
    echo "a ${line_mb} MiB line of '$fill' took ${rss_kb} kB"
    failed=1
  fi
  echo "a ${line_mb} MiB line of '$fill': ${rss_kb} kB"
done
exit $failed
