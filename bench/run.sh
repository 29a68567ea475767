#!/usr/bin/env bash
# Times the dialogue against bench/plain_dialogue.c, a plain C program that writes the same
# bytes with the same flushes and reads the same entries through stdio: 10,000 and 100,000
# passes of the README's sample piped in (written by tests/support/sample_input.cpp from the
# table of questions, as the tests' passes are), and start-up (empty input: the banner and the
# first prompt, then input ends). Each figure is the program's time over the C program's, as
# the median of pairs of runs made side by side, so that a machine whose speed drifts still
# compares the two fairly. Before it times anything it checks that both write the same bytes,
# make the same number of writes, and that the program makes no system call per entry beyond
# its reads and writes.
#
#   bench/run.sh BUILD_DIR [--quick]
#
# BUILD_DIR is a CMake build of the program; the C program is built with the C compiler that
# goes with the build's C++ compiler (CC overrides it), at -O2, and the writer of the input
# with that C++ compiler (CXX where the build names none): a build without its tests has no
# such writer. When BUILD_DIR also holds vantorel-static (--target vantorel_static), its
# start-up is timed against the C program linked statically, and against the program. --quick
# checks the same and times small runs, to see in a few seconds that the benchmark works; its
# ratios mean little.
#
# Needs hyperfine, strace, a C and a C++ compiler, cmp and awk (Debian: hyperfine strace gcc
# g++ diffutils gawk); it installs nothing. A whole run takes about four minutes. On a shared
# machine pin it to a quiet core (taskset -c 13 bench/run.sh build) and quote the ratios, not
# the times. PAIRS sets the number of pairs (default 21, 3 with --quick). OUTPUT=null sends
# the output to /dev/null instead of a pipe that hyperfine reads, which leaves the writes
# cheaper and the program's own work a larger share of the time.
set -euo pipefail
export LC_ALL=C

usage() { echo "usage: $0 BUILD_DIR [--quick]" >&2; exit 2; }
(($# >= 1 && $# <= 2)) || usage
build=$1
quick=0
if (($# == 2)); then
  [[ $2 == --quick ]] || usage
  quick=1
fi
here=$(cd "$(dirname "$0")" && pwd)
program=$build/vantorel
[[ -x $program ]] || { echo "no program at $program: build it first" >&2; exit 2; }
for tool in hyperfine strace cmp awk; do
  command -v "$tool" >/dev/null || { echo "$0 needs $tool" >&2; exit 2; }
done

# The C compiler of the build's C++ compiler: g++-12 goes with gcc-12, clang++ with clang.
c_compiler_for() {
  local cxx dir base
  cxx=$(readlink -f "$(command -v "$1")")
  dir=$(dirname "$cxx")
  base=$(basename "$cxx")
  case $base in
    *clang++*) base=${base/clang++/clang} ;;
    *g++*) base=${base/g++/gcc} ;;
    *c++) base=${base%c++}cc ;;
    *) return 1 ;;
  esac
  [[ -x $dir/$base ]] && echo "$dir/$base"
}
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
cc=${CC:-}
if [[ -z $cc ]]; then
  [[ -n $cxx ]] || { echo "no C++ compiler named in $build/CMakeCache.txt; set CC" >&2; exit 2; }
  cc=$(c_compiler_for "$cxx") || { echo "no C compiler found beside $cxx; set CC" >&2; exit 2; }
fi
if [[ -n $cxx ]] && { [[ $("$cc" -dumpmachine) != $("$cxx" -dumpmachine) ]] ||
                      [[ $("$cc" -dumpversion) != $("$cxx" -dumpversion) ]]; }; then
  echo "warning: $cc is not the same compiler as the build's $cxx" >&2
fi

work=$(mktemp -d)
trap 'rm -rf --one-file-system "$work"' EXIT
baseline=$work/plain_dialogue
"$cc" -O2 -o "$baseline" "$here/plain_dialogue.c"
static_program=$build/vantorel-static
if [[ -x $static_program ]]; then
  "$cc" -O2 -static -o "$baseline-static" "$here/plain_dialogue.c"
fi
sample_input=$work/sample_input
"${cxx:-${CXX:-c++}}" -std=c++17 -O2 -I"$here/../src/cost_model/include" \
  -I"$here/../src/dialogue/include" -I"$here/../tests/support" -o "$sample_input" \
  "$here/../tests/support/sample_input.cpp"

if ((quick)); then
  small=10 large=100 pairs=${PAIRS:-3} small_runs=1 startup_runs=5
else
  small=10000 large=100000 pairs=${PAIRS:-21} small_runs=3 startup_runs=30
fi
output=${OUTPUT:-pipe}
[[ $output == pipe || $output == null ]] || { echo "OUTPUT is pipe or null" >&2; exit 2; }

# N passes of the README's sample, each answered "y" to Again? but the last.
passes() { "$sample_input" "$1"; }
passes 1 >"$work/in.1"
passes "$small" >"$work/in.$small"
passes "$large" >"$work/in.$large"
: >"$work/in.empty"

echo "program:  $program (built by ${cxx:-?}, $(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true))"
echo "baseline: $cc -O2 $here/plain_dialogue.c ($("$cc" -dumpfullversion 2>/dev/null || "$cc" -dumpversion))"
echo "cpus:     $(taskset -pc $$ 2>/dev/null | sed 's/.*: //' || echo '?'); output to $output"

# The same bytes and the same exit status, for every input the timing uses. Input comes
# through a pipe, as it does when timed.
failed=0
# shellcheck disable=SC2002
for input in 1 "$small" "$large" empty; do
  set +e
  cat "$work/in.$input" | "$program" >"$work/out.program" 2>"$work/err.program"
  program_status=$?
  cat "$work/in.$input" | "$baseline" >"$work/out.baseline" 2>"$work/err.baseline"
  baseline_status=$?
  set -e
  if ! cmp -s "$work/out.program" "$work/out.baseline"; then
    echo "FAIL: the outputs for input $input differ:" >&2
    cmp "$work/out.program" "$work/out.baseline" >&2 || true
    failed=1
  elif ((program_status != baseline_status)); then
    echo "FAIL: input $input: program exits $program_status, baseline $baseline_status" >&2
    failed=1
  elif [[ -s $work/err.program ]]; then
    echo "FAIL: input $input: the program wrote to standard error:" >&2
    head -3 "$work/err.program" >&2
    failed=1
  fi
done
if [[ -x $static_program ]]; then
  for input in 1 empty; do
    if ! cmp -s <("$static_program" <"$work/in.$input") <("$baseline-static" <"$work/in.$input"); then
      echo "FAIL: the static programs' outputs for input $input differ" >&2
      failed=1
    fi
  done
fi
((failed == 0)) || exit 1
echo "same bytes and status on 1, $small and $large passes and on empty input"

# System calls as strace counts them, the input coming through a pipe: the writes on
# standard output, the reads of standard input, and all the others.
count_calls() {  # COMMAND INPUT -> "writes reads others"
  # shellcheck disable=SC2002
  cat "$work/in.$2" | strace -qq -o "$work/trace" "$1" >/dev/null 2>&1 || true
  awk '/^write\(1,/ { w++; next } /^read\(0,/ { r++; next } /^\+\+\+/ { next } { o++ }
       END { printf "%d %d %d\n", w, r, o }' "$work/trace"
}
read -r program_writes program_reads program_others_large < <(count_calls "$program" "$small")
read -r baseline_writes baseline_reads _ < <(count_calls "$baseline" "$small")
read -r _ _ program_others_one < <(count_calls "$program" 1)
echo "on $small passes: program $program_writes writes and $program_reads reads," \
  "baseline $baseline_writes writes and $baseline_reads reads"
if ((program_writes != baseline_writes)); then
  echo "FAIL: the program and the baseline make different numbers of writes" >&2
  exit 1
fi
# Start-up makes the same calls whatever the input; any that grow with it are work per entry.
if ((program_others_large != program_others_one)); then
  echo "FAIL: the program makes $program_others_one system calls other than reads and writes" \
    "on 1 pass and $program_others_large on $small" >&2
  exit 1
fi
echo "system calls other than reads and writes: $program_others_one, on 1 pass and on $small"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# Times COMMAND_A and COMMAND_B in PAIRS calls of hyperfine, RUNS runs of each a call, their
# order swapped each time, and prints A's time over B's, the median of each call's, as a
# median over the calls: the wall time, and the processor time (user and system, hyperfine's
# means) beside it. SHELL is "sh" for a pipeline, or "none" for a command alone, whose input
# hyperfine makes empty.
pairs_of() {  # LABEL RUNS WARMUP SHELL COMMAND_A COMMAND_B
  local label=$1 runs=$2 warmup=$3 shell=$4 a=$5 b=$6 i first second
  : >"$work/pairs"
  : >"$work/warnings"
  for ((i = 1; i <= pairs; i++)); do
    if ((i % 2)); then first=$a second=$b; else first=$b second=$a; fi
    hyperfine --runs "$runs" --warmup "$warmup" --shell "$shell" --output "$output" \
      --style none --export-csv "$work/times.csv" "$first" "$second" >/dev/null 2>>"$work/warnings"
    # The rows follow the header in the order the commands were given: the median wall time
    # is column 4, the user and system times 5 and 6. Each pair gives: wall ratio, processor
    # time ratio, A's wall time, B's.
    awk -F, -v swapped=$((1 - i % 2)) '
      NR == 2 { x = $4; xc = $5 + $6 } NR == 3 { y = $4; yc = $5 + $6 }
      END { if (swapped) { t = x; x = y; y = t; t = xc; xc = yc; yc = t }
            print x / y, xc / yc, x, y }' "$work/times.csv" >>"$work/pairs"
  done
  median_of() { awk -v c="$1" '{ print $c }' "$work/pairs" | median; }
  printf '%-24s %.3f  (min %.3f, max %.3f; processor time %.3f; %d pairs of %d run(s) each;' \
    "$label" "$(median_of 1)" "$(awk '{ print $1 }' "$work/pairs" | sort -g | head -1)" \
    "$(awk '{ print $1 }' "$work/pairs" | sort -g | tail -1)" "$(median_of 2)" "$pairs" "$runs"
  printf ' medians %.2f ms and %.2f ms)\n' "$(median_of 3 | awk '{ print $1 * 1000 }')" \
    "$(median_of 4 | awk '{ print $1 * 1000 }')"
  # hyperfine's warnings, the first sentence of each kind once: outliers say the machine
  # was busy.
  sed -n 's/^ *Warning: \([^.(]*\).*/\1/p' "$work/warnings" | sort | uniq -c |
    awk '{ n = $1; $1 = ""; printf "    hyperfine warned %d time(s):%s\n", n, $0 }'
}

# The commands as hyperfine's shell, or its own splitting into words, reads them.
program_word=$(printf '%q' "$program")
baseline_word=$(printf '%q' "$baseline")
piped() { printf 'cat %q | %s' "$work/in.$1" "$2"; }
echo "program / baseline, median of pairs:"
pairs_of "$small passes piped" "$small_runs" 1 sh "$(piped "$small" "$program_word")" \
  "$(piped "$small" "$baseline_word")"
pairs_of "$large passes piped" 1 0 sh "$(piped "$large" "$program_word")" \
  "$(piped "$large" "$baseline_word")"
pairs_of "start-up" "$startup_runs" 3 none "$program_word" "$baseline_word"
if [[ -x $static_program ]]; then
  static_word=$(printf '%q' "$static_program")
  pairs_of "start-up, both static" "$startup_runs" 3 none "$static_word" \
    "$(printf '%q' "$baseline-static")"
  echo "static program / program:"
  pairs_of "start-up" "$startup_runs" 3 none "$static_word" "$program_word"
fi
