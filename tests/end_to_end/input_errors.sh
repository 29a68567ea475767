#!/usr/bin/env bash
# How the binary treats a standard input that cannot be read: a failure with the system's
# reason, not an end of input. The message's words are the messages unit's own; here it is
# enough that the system's reason reaches it.
set -u
bin=$1
failed=0
err=$(timeout 10 "$bin" </ 2>&1 >/dev/null)
status=$?
if [[ $status != 1 || $err != vantorel:*"Is a directory" ]]; then
  echo "a directory as input: status $status, stderr '$err'; expected 1 and the read error"
  failed=1
fi
exit $failed
