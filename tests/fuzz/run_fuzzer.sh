#!/usr/bin/env bash
# Runs the dialogue fuzzer for VANTOREL_FUZZ_SECONDS (60 by default), seeded with the
# transcripts' inputs. Any crash, hang, leak or broken bound fails the run.
set -euo pipefail
fuzzer=$1
transcripts=$2
seconds=${VANTOREL_FUZZ_SECONDS:-60}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/findings"
for input in "$transcripts"/*/input; do
  cp "$input" "$work/corpus/$(basename "$(dirname "$input")")"
done

status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" >"$work/log" 2>&1 ||
  status=$?
# The log is long with each new input found; its end holds the verdict and the counts.
tail -n "$( ((status == 0)) && echo 12 || echo 80)" "$work/log"
if compgen -G "$work/findings/*" >/dev/null; then
  echo "the fuzzer left findings:"
  for finding in "$work/findings"/*; do
    echo "$finding"
    od -c "$finding" | head -n 10
  done
  exit 1
fi
exit $status
