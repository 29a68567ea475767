#!/usr/bin/env bash
# The transcripts' expected files are what run_transcript.sh --write makes of their inputs.
set -u
bin=$1
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/transcripts" "$work/written"
for case_dir in "$work"/written/*/; do
  rm -f "$case_dir"/{stdout,stderr,log,status}
done
bash "$here/run_transcript.sh" --write "$bin" "$work"/written/* || exit 1
diff -r "$here/transcripts" "$work/written"
