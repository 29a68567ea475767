#!/usr/bin/env bash
# Lines far longer than any entry, from a pipe, in bounded time and memory: blanks are
# skipped and a line of many passes is read whole, while an entry longer than the dialogue
# holds is reported and ends the run with no estimate.
set -u
# The last command of a pipeline runs in this shell, so that measured sets its variables.
shopt -s lastpipe
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
line_mb=64
# The sample session on one line, without its last answer, the no to "Again?".
sample=$(dirname "$0")/transcripts/sample_session
answers=$(tr '\n' ' ' <"$sample/input")
pass=${answers% n }
estimate=$(grep '^Estimated' "$sample/stdout")
failed=0

# Runs the binary on standard input; sets status, and rss_kb to its peak memory.
measured() {
  timeout 60 /usr/bin/time -f %M -o "$work/rss_kb" "$bin" >"$work/out" 2>"$work/err"
  status=$?
  rss_kb=$(tail -n 1 "$work/rss_kb")
}
# Well under the line's size: the line is not held.
check_memory() {
  echo "$1: ${rss_kb} kB"
  if ((rss_kb > (line_mb << 10) / 2)); then
    echo "$1 took ${rss_kb} kB"
    failed=1
  fi
}

for fill in 7 x; do
  { head -c $((line_mb << 20)) /dev/zero | tr '\0' "$fill"; printf '\n%s n\n' "$pass"; } | measured
  expected_err="vantorel: line 1: bullet box cost: cannot read an entry over 1 MiB long
vantorel: the run ends here, as input is not a terminal; no estimate was made"
  if [[ $status != 1 ]] || grep -q 'Estimated' "$work/out" || [[ $(<"$work/err") != "$expected_err" ]]; then
    echo "an entry of $line_mb MiB of '$fill': status $status, stderr: $(head -c 300 "$work/err")"
    failed=1
  fi
  check_memory "an entry of $line_mb MiB of '$fill'"
done

{ head -c $((line_mb << 20)) /dev/zero | tr '\0' ' '; printf '%s n\n' "$pass"; } | measured
if [[ $status != 0 || -s $work/err ]] || ! grep -qxF "$estimate" "$work/out"; then
  echo "$line_mb MiB of blanks, then a pass: status $status, stderr: $(head -c 300 "$work/err")"
  failed=1
fi
check_memory "$line_mb MiB of blanks, then a pass"

passes=25000
{ for ((i = 0; i < passes; ++i)); do printf '%s y ' "$pass"; done; printf '%s n\n' "$pass"; } >"$work/passes"
measured <"$work/passes"
estimates=$(grep -cxF "$estimate" "$work/out")
if [[ $status != 0 || -s $work/err || $estimates != $((passes + 1)) ]]; then
  echo "$((passes + 1)) passes on one line: status $status, $estimates estimates, stderr: $(head -c 300 "$work/err")"
  failed=1
fi
echo "$((passes + 1)) passes on one line of $(stat -c %s "$work/passes") bytes: ${rss_kb} kB"
exit $failed
