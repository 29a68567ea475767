#!/usr/bin/env bash
# Writes a file of answers for PASSES estimates: the sample's answers, y to "Again?" between
# passes, n after the last.
#   bench/web/answers_file.sh PASSES > FILE
set -euo pipefail
(($# == 1)) || { echo "usage: $0 PASSES" >&2; exit 2; }
answers=$(sed '$d' "$(dirname "$0")/../../tests/end_to_end/transcripts/sample_session/input")
for ((i = 1; i <= $1; ++i)); do
  printf '%s\n' "$answers"
  if ((i < $1)); then echo y; else echo n; fi
done
