#!/usr/bin/env bash
# A line of several megabytes is reported and dropped in bounded time and memory, and the
# run goes on to an estimate.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for fill in 7 x; do
  { head -c 6000000 /dev/zero | tr '\0' "$fill"; printf '\n25 100 30 1 3 100 5 5 y 20 100 n\n'; } >"$work/input"
  timeout 20 /usr/bin/time -f %M -o "$work/rss_kb" "$bin" <"$work/input" >"$work/out" 2>"$work/err"
  status=$?
  rss_kb=$(tail -n 1 "$work/rss_kb")
  quoted="\"$(printf "%040d" 0 | tr 0 "$fill")...\""
  expected_err="vantorel: cannot read $quoted as a number; type digits only, such as 24.99"
  if [[ $status != 0 ]] || ! grep -q 'Estimated cost for this loading is: \$0.341429' "$work/out" ||
     [[ $(<"$work/err") != "$expected_err" ]]; then
    echo "a line of '$fill': status $status, stderr: $(head -c 300 "$work/err")"
    failed=1
  fi
  # The line itself is held while it is read; nothing may grow far beyond that.
  if ((rss_kb > 256 * 1024)); then
    echo "a line of '$fill' took ${rss_kb} kB"
    failed=1
  fi
done
exit $failed
