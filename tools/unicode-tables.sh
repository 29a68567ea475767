#!/usr/bin/env bash
# Makes src/dialogue/unicode_tables.h, the tables of characters that the messages count in a
# terminal's columns and the currency signs they recognise, from Unicode's own data as
# Debian's unicode-data package installs it. The program reads no file: the header is
# committed, and tools/lint.sh checks that it is what this writes from the installed data.
#
#   tools/unicode-tables.sh [OUTPUT]     (default: standard output)
set -euo pipefail

data=${VANTOREL_UNICODE_DATA:-/usr/share/unicode}

need() {
  local file
  for file in "$@"; do
    [[ -r $data/$file ]] || {
      echo "unicode-tables: $data/$file is missing; install Debian's unicode-data package" >&2
      exit 1
    }
  done
}

# The version the data files name in their first line, as "# EastAsianWidth-15.0.0.txt".
unicode_version() {
  sed -n '1s/^# EastAsianWidth-\([0-9.]*\)\.txt.*/\1/p' "$data/EastAsianWidth.txt"
}

# The code point ranges of a file's lines whose value field is one of the given values, as
# "first last" in decimal, one a line. The files' lines are "XXXX[..YYYY] ; value # comment".
ranges_of() {
  local file=$1
  shift
  awk -v wanted="$*" '
    function hex(text,    i, n, c) {
      n = 0
      for (i = 1; i <= length(text); i++) {
        c = index("0123456789ABCDEF", toupper(substr(text, i, 1)))
        n = n * 16 + c - 1
      }
      return n
    }
    BEGIN { count = split(wanted, values, " "); for (i = 1; i <= count; i++) want[values[i]] = 1 }
    /^[0-9A-Fa-f]/ {
      line = $0
      sub(/#.*/, "", line)
      split(line, fields, ";")
      points = fields[1]; value = fields[2]
      gsub(/[ \t]/, "", points); gsub(/[ \t]/, "", value)
      if (!(value in want)) next
      dots = index(points, "..")
      if (dots > 0) {
        print hex(substr(points, 1, dots - 1)), hex(substr(points, dots + 2))
      } else {
        print hex(points), hex(points)
      }
    }' "$data/$file"
}

# Sorted ranges, those that touch or overlap merged, as C++ initialisers, four a line.
merged() {
  sort -n -k1,1 | awk '
    function flush() {
      if (!started) return
      text = sprintf("{0x%04X, 0x%04X},", first, last)
      if (column > 0 && column + 1 + length(text) > 96) { printf "\n"; column = 0 }
      if (column == 0) { printf "    %s", text; column = 4 + length(text) }
      else { printf " %s", text; column += 1 + length(text) }
    }
    {
      if (started && $1 <= last + 1) { if ($2 > last) last = $2; next }
      flush()
      first = $1; last = $2; started = 1
    }
    END { flush(); if (column > 0) printf "\n" }'
}

table() {
  local name=$1 comment=$2
  shift 2
  printf '// %s\n' "$comment"
  printf 'constexpr range %s[] = {\n' "$name"
  "$@" | merged
  printf '};\n\n'
}

# Marks that combine with the character before, format characters such as joiners, and the
# vowels and final consonants that join a Hangul syllable's first jamo: as terminals do.
zero_width_ranges() {
  ranges_of extracted/DerivedGeneralCategory.txt Mn Me Cf
  echo "$((0x1160)) $((0x11FF))"
}
wide_ranges() {
  ranges_of EastAsianWidth.txt W F
  ranges_of emoji/emoji-data.txt Emoji_Presentation
}
emoji_ranges() { ranges_of emoji/emoji-data.txt Emoji; }
currency_ranges() { ranges_of extracted/DerivedGeneralCategory.txt Sc; }

header() {
  local version
  version=$(unicode_version)
  [[ -n $version ]] || { echo "unicode-tables: no version in EastAsianWidth.txt" >&2; exit 1; }
  cat <<EOF
// Made by tools/unicode-tables.sh from the data of Unicode $version (Debian's unicode-data
// package); do not edit. Each table is sorted, its ranges apart and inclusive.
#ifndef VANTOREL_UNICODE_TABLES_H
#define VANTOREL_UNICODE_TABLES_H

#include <string_view>

namespace unicode_tables {

constexpr std::string_view unicode_version = "$version";

struct range {
    char32_t first;
    char32_t last;
};

// clang-format off
EOF
  table zero_width "Characters that take no column of their own (Mn, Me, Cf; U+1160 to U+11FF)." \
    zero_width_ranges
  table wide "Characters that take two columns: East Asian Wide or Fullwidth, or emoji by default." \
    wide_ranges
  table emoji "Emoji, which a variation selector 16 after them shows as a picture of two columns." \
    emoji_ranges
  table currency "Currency signs (Sc)." currency_ranges
  cat <<EOF
// clang-format on

}  // namespace unicode_tables

#endif
EOF
}

main() {
  need EastAsianWidth.txt emoji/emoji-data.txt extracted/DerivedGeneralCategory.txt
  if (($# == 0)); then
    header
  else
    header >"$1"
  fi
}

main "$@"
