#!/usr/bin/env bash
# Static checks: clang-format, clang-tidy, cppcheck, shellcheck and the manual page's lint.
# Each must be installed: a check that cannot run fails.
set -euo pipefail
cd "$(dirname "$0")/.."

required_tools() {
  local tool
  for tool in clang-format clang-tidy cppcheck groff em++ shellcheck; do
    command -v "$tool" >/dev/null || { echo "lint: $tool is not installed" >&2; exit 1; }
  done
}

# clang-tidy counts the warnings it suppressed in system headers on stderr; show only findings.
tidy() {
  local out
  out=$(clang-tidy --quiet "$@" 2>&1) || { grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated' <<<"$out"; return 1; }
}

check_format() {
  local -a sources
  mapfile -t sources < <(git ls-files '*.cpp' '*.h')
  echo "== clang-format"
  clang-format --dry-run --Werror "${sources[@]}"
}

check_tidy() {
  local -a units em_flags
  mapfile -t units < <(git ls-files 'src/*.cpp' 'tests/*.cpp' 'tools/*.cpp' ':!tests/fuzz/*' \
    ':!tests/unit/cost_model_reaching_dialogue.cpp' ':!tests/unit/front_reaching_the_session.cpp' \
    ':!src/web/')
  echo "== clang-tidy"
  [[ -f build/dev/compile_commands.json ]] || cmake --preset dev >/dev/null
  # One file a process, as many at once as there are cores: clang-tidy is the slowest check.
  export -f tidy
  # shellcheck disable=SC2016 # the $1 of the shell that xargs starts
  printf '%s\0' "${units[@]}" | xargs -0 -n 1 -P "$(nproc)" bash -c 'tidy -p build/dev "$1"' tidy
  # The fuzz harness is built only by clang's fuzz preset; check it with the same flags.
  tidy tests/fuzz/fuzz_dialogue.cpp -- -std=c++17 -Isrc/cost_model/include -Isrc/dialogue/include
  # So is the page's glue, by emscripten alone: with that compiler's flags.
  read -r -a em_flags <<<"$(em++ --cflags)"
  tidy src/web/page.cpp -- "${em_flags[@]}" -std=c++17 -Isrc/cost_model/include \
    -Isrc/dialogue/include
}

check_cppcheck() {
  local -a depth=()
  echo "== cppcheck"
  # Newer releases stop following branches early unless told otherwise, and say so as a finding.
  if cppcheck --help | grep -q -- '--check-level'; then depth=(--check-level=exhaustive); fi
  # The tests' parameter tables are read through GoogleTest's GetParam(), which cppcheck does not
  # follow to their members.
  # The node build's part of main is JavaScript, which cppcheck would read as C++.
  cppcheck "${depth[@]}" --library=googletest --suppress='unusedStructMember:tests/*' \
    --enable=warning,performance,portability,style --std=c++17 --error-exitcode=1 \
    --inline-suppr --quiet -U__EMSCRIPTEN__ -I src/cost_model/include -I src/dialogue/include \
    -i tests/unit/cost_model_reaching_dialogue.cpp -i tests/unit/front_reaching_the_session.cpp \
    -i tests/browser/node_modules src tests tools
}

# Every shell script that git tracks: by its extension, or by a first line that starts a shell.
shell_scripts() {
  local file
  while IFS= read -r -d '' file; do
    if [[ $file == *.sh ]]; then
      echo "$file"
    elif [[ -f $file ]] && head -n 1 "$file" | grep -qE '^#! *(/[a-z/]*)?(env +)?(ba|da|k)?sh( |$)'; then
      echo "$file"
    fi
  done < <(git ls-files -z)
}

check_shell() {
  local -a scripts
  mapfile -t scripts < <(shell_scripts)
  echo "== shellcheck (${#scripts[@]} scripts)"
  ((${#scripts[@]})) || { echo "lint: no shell script found" >&2; return 1; }
  # From the top of the tree, where the scripts' source directives name their files.
  shellcheck -x "${scripts[@]}"
}

check_manual() {
  local warnings
  echo "== manual page"
  warnings=$(groff -man -ww -z doc/vantorel.1.in 2>&1)
  if [[ -n $warnings ]]; then
    echo "$warnings"
    exit 1
  fi
}

# The page's and the tests' JavaScript, with the ESLint that tests/browser pins.
check_eslint() {
  local eslint=tests/browser/node_modules/.bin/eslint
  echo "== eslint"
  [[ -x $eslint ]] || { echo "lint: eslint is not installed: npm ci --prefix tests/browser" >&2; exit 1; }
  "$eslint" -c tests/browser/eslint.config.mjs src/web tests/browser bench/web
}

# The committed tables of character widths are what tools/unicode-tables.sh writes from the
# installed Unicode data, of the version they record.
check_unicode_tables() {
  local header=src/dialogue/unicode_tables.h made recorded installed
  echo "== Unicode tables"
  recorded=$(sed -n 's/^constexpr std::string_view unicode_version = "\(.*\)";$/\1/p' "$header")
  installed=$(sed -n '1s/^# EastAsianWidth-\([0-9.]*\)\.txt.*/\1/p' /usr/share/unicode/EastAsianWidth.txt 2>/dev/null || true)
  [[ -n $installed ]] || { echo "lint: Unicode's data is not installed: apt-get install unicode-data" >&2; exit 1; }
  if [[ $installed != "$recorded" ]]; then
    echo "lint: $header is of Unicode $recorded, the installed data of $installed;" \
      "run tools/unicode-tables.sh $header" >&2
    exit 1
  fi
  made=$(mktemp)
  bash tools/unicode-tables.sh "$made"
  if ! diff -u --label "$header" --label 'as tools/unicode-tables.sh writes it' "$header" "$made"; then
    rm -f "$made"
    echo "lint: $header is not what tools/unicode-tables.sh writes" >&2
    exit 1
  fi
  rm -f "$made"
}

# Passes are built from the table of questions (tests/support/passes.h), so that a new
# question touches no test but its own: no other code types three or more of the sample's
# answers in a row as text, between blanks, escaped line ends or the quotes of literals. The
# answers are passes.h's own, in the table's order.
check_literal_passes() {
  local -a answers files
  local i sep runs='' pattern found
  echo "== passes built from the table"
  mapfile -t answers < <(sed -n '/sample\[\] = {/,/};/p' tests/support/passes.h |
    grep -oE '\{&answers::[a-z_]+, "[^"]*"\}' | sed -E 's/.*, "(.*)"\}$/\1/; s#[]\\.*^$+?(){}|/[]#\\&#g')
  ((${#answers[@]} >= 3)) || { echo "lint: no sample answers in tests/support/passes.h" >&2; exit 1; }
  sep='([[:space:]]|\\[nt]|["'\''][[:space:]]*,?[[:space:]]*["'\''])+'
  for ((i = 0; i + 2 < ${#answers[@]}; i++)); do
    runs+="${runs:+|}${answers[i]}$sep${answers[i + 1]}$sep${answers[i + 2]}"
  done
  # Whole entries only: not the 8 of "8lb", nor the 1 of "100".
  pattern="(^|[^0-9A-Za-z_.]|\\\\[nt])($runs)(\$|[^0-9A-Za-z_.])"
  mapfile -t files < <({ git ls-files '*.cpp' '*.cc' '*.h' '*.hpp' '*.c' '*.js' '*.mjs'; shell_scripts; } |
    sort -u | grep -vxF tests/support/passes.h)
  if found=$(git grep -n -I -E -e "$pattern" -- "${files[@]}"); then
    cut -d: -f1,2 <<<"$found" | sed 's/$/: the sample'\''s answers typed out; build the pass from tests\/support\/passes.h/' >&2
    exit 1
  fi
}

required_tools
check_format
check_tidy
check_cppcheck
check_shell
check_manual
check_eslint
check_unicode_tables
check_literal_passes
echo "lint: all clean"
