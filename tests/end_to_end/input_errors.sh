#!/usr/bin/env bash
# How the binary treats a standard input that cannot be read: a failure with the system's
# reason, not an end of input.
set -u
bin=$1
failed=0
err=$(timeout 10 "$bin" </ 2>&1 >/dev/null)
status=$?
if [[ $status != 1 || $err != "vantorel: cannot read standard input: Is a directory" ]]; then
  echo "a directory as input: status $status, stderr '$err'; expected 1 and the read error"
  failed=1
fi
exit $failed
