#!/usr/bin/env bash
# The page's size and its time to the first prompt in headless Chromium, beside the console
# program's start-up (the banner and the first prompt, then input ends at once), natively and
# under node; then a file of 1000 passes chosen with "Answers from a file" in headless Chromium
# and Firefox (file_passes.mjs), beside the console program under node reading the same file:
#   bench/web/run.sh WEB_BUILD NATIVE_BUILD [RUNS]
# WEB_BUILD is a build with cmake/toolchains/wasm32-unknown-emscripten.cmake, NATIVE_BUILD a
# plain one. Needs chromium, firefox-esr, hyperfine and the browser tests' packages (npm ci
# --prefix tests/browser). A measurement, not a test: it fails only when it cannot measure.
# FILE_RUNS (default 5) is the number of tabs for the file of 1000 passes in each browser.
set -euo pipefail
(($# == 2 || $# == 3)) || { echo "usage: $0 WEB_BUILD NATIVE_BUILD [RUNS]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
web=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
runs=${3:-30}
for tool in chromium firefox-esr hyperfine node; do
  command -v "$tool" >/dev/null || { echo "$0: needs $tool" >&2; exit 1; }
done
page=$(ls "$web"/vantorel-*-web.html)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m }'; }
spread() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f to %.1f", v[1], v[NR] }'; }

echo "page: $(basename "$page"), $(wc -c <"$page") bytes" \
  "(module $(wc -c <"$web/vantorel_page.wasm") bytes, $(($(wc -c <"$web/vantorel_page.wasm") * 4 / 3)) in base64)"

node "$here/first_prompt.mjs" "$(command -v chromium)" "$page" "$((runs + 1))" \
  "$here/../../tests/browser" >"$work/page"
# The first tab also starts the browser's own machinery; it is left out.
tail -n +2 "$work/page" >"$work/page.warm"
echo "first prompt in headless Chromium, from the start of navigation, $runs tabs:" \
  "median $(median <"$work/page.warm") ms, $(spread <"$work/page.warm") ms; first tab $(head -n 1 "$work/page") ms"

# hyperfine gives each run an empty standard input; without a shell between, nothing but the
# program is timed.
hyperfine -N --style basic --warmup 3 --runs "$runs" --output pipe --export-json "$work/console.json" \
  -n "console program, native" "'$native/vantorel'" \
  -n "console program under node" "node '$web/vantorel.js'" >"$work/hyperfine.log"
# shellcheck disable=SC2016 # JavaScript, whose ${} are its own
node -e '
  const results = require(process.argv[1]).results;
  for (const r of results) {
    const ms = (s) => (s * 1000).toFixed(1);
    console.log(`${r.command}: median ${ms(r.median)} ms, ${ms(r.min)} to ${ms(r.max)} ms (${r.times.length} runs)`);
  }' "$work/console.json"

# A file of 1000 passes: in each browser, from the file control's change to the frame after the
# outcome; the console program under node, from its start to its end, its output to a pipe.
file_runs=${FILE_RUNS:-5}
bash "$here/answers_file.sh" 1000 >"$work/passes.txt"
for browser in chromium firefox-esr; do
  node "$here/file_passes.mjs" "${browser%-esr}" "$(command -v "$browser")" "$work/passes.txt" "$page" \
    "$file_runs" "$here/../../tests/browser" >"$work/$browser.file"
  echo "1000 passes from a file in headless $browser, $file_runs tabs:" \
    "median $(median <"$work/$browser.file") ms, $(spread <"$work/$browser.file") ms"
done
hyperfine --style basic --warmup 1 --runs "$file_runs" --export-json "$work/file.json" \
  -n "console program under node, 1000 passes from the file" \
  "node '$web/vantorel.js' < '$work/passes.txt' | cat >/dev/null" >"$work/hyperfine-file.log"
# shellcheck disable=SC2016 # JavaScript, whose ${} are its own
node -e '
  for (const r of require(process.argv[1]).results) {
    const ms = (s) => (s * 1000).toFixed(1);
    console.log(`${r.command}: median ${ms(r.median)} ms, ${ms(r.min)} to ${ms(r.max)} ms (${r.times.length} runs)`);
  }' "$work/file.json"
