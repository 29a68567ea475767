#!/usr/bin/env bash
# Prints the first fenced code block under a README heading, which must be one line:
#   tools/readme-line.sh '## Test'
# CI and tools/fresh-machine.sh run the README's own lines through this, so what they prove is
# what a reader types.
set -euo pipefail
heading=$1
readme=${2:-$(dirname "$0")/../README.md}
line=$(awk -v heading="$heading" '
  $0 == heading { inside = 1; next }
  inside && /^## / { exit }
  inside && /^```/ { if (fence) exit; fence = 1; next }
  fence { print }
' "$readme")
if [[ -z $line || $line == *$'\n'* ]]; then
  echo "$0: the first block under '$heading' in $readme must be one command line" >&2
  exit 1
fi
printf '%s\n' "$line"
