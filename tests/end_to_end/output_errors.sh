#!/usr/bin/env bash
# How the binary treats an output it cannot write to: a failure with the system's reason,
# after the input is read to its end. The message's words are the messages unit's own.
set -u
bin=$1
pass="25 100 30 1 3 100 5 5 y 20 100"
failed=0

err=$(timeout 10 "$bin" <<<"$pass n" 2>&1 >/dev/full)
status=$?
if [[ $status != 1 || $err != vantorel:*"No space left on device" ]]; then
  echo "full disk: status $status, stderr '$err'; expected 1 and the write error with its reason"
  failed=1
fi

# A reader that goes away ends the program at once through the default SIGPIPE; env
# restores that default in case whoever started the tests ignores the signal.
start=$SECONDS
yes "$pass y" | env --default-signal=PIPE timeout 10 "$bin" 2>/dev/null | head -c 100 >/dev/null
statuses=("${PIPESTATUS[@]}")
if [[ ${statuses[1]} != 141 ]] || ((SECONDS - start > 5)); then
  echo "closed pipe: status ${statuses[1]} after $((SECONDS - start)) s; expected 141 at once"
  failed=1
fi
# With SIGPIPE ignored the writes fail instead: the rest of the input is still read, then the
# error is reported with the system's reason. The output is far larger than a pipe holds, so
# writes go on after the reader has gone.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{ for _ in $(seq 200); do echo "$pass y"; done; echo "$pass n"; } >"$work/input"
env --ignore-signal=PIPE timeout 10 "$bin" <"$work/input" 2>"$work/err" | head -c 100 >/dev/null
status=${PIPESTATUS[0]}
err=$(<"$work/err")
if [[ $status != 1 || $err != vantorel:*"Broken pipe" ]]; then
  echo "ignored SIGPIPE: status $status, stderr '$err'; expected 1 and the broken pipe"
  failed=1
fi
exit $failed
