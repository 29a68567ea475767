#!/usr/bin/env bash
# Static checks: clang-format, clang-tidy, cppcheck and the manual page's lint.
# Each must be installed: a check that cannot run fails.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in clang-format clang-tidy cppcheck groff em++; do
  command -v "$tool" >/dev/null || { echo "lint: $tool is not installed" >&2; exit 1; }
done

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
mapfile -t units < <(git ls-files 'src/*.cpp' 'tests/*.cpp' 'tools/*.cpp' ':!tests/fuzz/*' \
  ':!tests/unit/cost_model_reaching_dialogue.cpp' ':!src/web/')

echo "== clang-format"
clang-format --dry-run --Werror "${sources[@]}"

echo "== clang-tidy"
[[ -f build/dev/compile_commands.json ]] || cmake --preset dev >/dev/null
# clang-tidy counts the warnings it suppressed in system headers on stderr; show only findings.
tidy() {
  local out
  out=$(clang-tidy --quiet "$@" 2>&1) || { grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated' <<<"$out"; return 1; }
}
# One file a process, as many at once as there are cores: clang-tidy is the slowest check.
export -f tidy
printf '%s\0' "${units[@]}" | xargs -0 -n 1 -P "$(nproc)" bash -c 'tidy -p build/dev "$1"' tidy
# The fuzz harness is built only by clang's fuzz preset; check it with the same flags.
tidy tests/fuzz/fuzz_dialogue.cpp -- -std=c++17 -Isrc/cost_model/include -Isrc/dialogue/include
# So is the page's glue, by emscripten alone: with that compiler's flags.
tidy src/web/page.cpp -- $(em++ --cflags) -std=c++17 -Isrc/cost_model/include \
  -Isrc/dialogue/include

echo "== cppcheck"
# Newer releases stop following branches early unless told otherwise, and say so as a finding.
depth=()
if cppcheck --help | grep -q -- '--check-level'; then depth=(--check-level=exhaustive); fi
# The tests' parameter tables are read through GoogleTest's GetParam(), which cppcheck does not
# follow to their members.
# The node build's part of main is JavaScript, which cppcheck would read as C++.
cppcheck "${depth[@]}" --library=googletest --suppress='unusedStructMember:tests/*' \
  --enable=warning,performance,portability,style --std=c++17 --error-exitcode=1 \
  --inline-suppr --quiet -U__EMSCRIPTEN__ -I src/cost_model/include -I src/dialogue/include \
  -i tests/unit/cost_model_reaching_dialogue.cpp -i tests/browser/node_modules src tests tools

echo "== manual page"
warnings=$(groff -man -ww -z doc/vantorel.1.in 2>&1)
if [[ -n $warnings ]]; then
  echo "$warnings"
  exit 1
fi

echo "== eslint"
# The page's and the tests' JavaScript, with the ESLint that tests/browser pins.
eslint=tests/browser/node_modules/.bin/eslint
[[ -x $eslint ]] || { echo "lint: eslint is not installed: npm ci --prefix tests/browser" >&2; exit 1; }
"$eslint" -c tests/browser/eslint.config.mjs src/web tests/browser

echo "lint: all clean"
