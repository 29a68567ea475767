# shellcheck shell=bash
# Sourced by the scripts: reads cmake/platforms.txt, by the names of its columns, into arrays
# keyed by GNU triple.
#   platform_triples      every triple, in the table's order
#   platform_cross        every triple but the builder's own
#   platform_linux_cross  the Linux ones among them
#   platform_COLUMN[T]    each column but the triple: platform_debian[T], platform_runner[T], ...
platform_triples=()
platform_cross=()
platform_linux_cross=()
# The columns that the scripts read, declared for shellcheck, which cannot see the names that
# platforms_read takes from the table.
# shellcheck disable=SC2034 # read by the scripts that source this
declare -gA platform_debian platform_processor platform_runner platform_package \
  platform_extended platform_machine platform_interpreter platform_name platform_uname
# A function, so that its variables stay its own and leave the sourcing script's alone.
platforms_read() {
  local table line triple i
  local -a names=() fields=()
  table="$(dirname "${BASH_SOURCE[0]}")/../cmake/platforms.txt"
  while IFS= read -r line; do
    [[ -z $line || $line == \#* ]] && continue
    IFS='|' read -r -a fields <<<"$line"
    if ((${#names[@]} == 0)); then
      names=("${fields[@]}")
      for ((i = 1; i < ${#names[@]}; ++i)); do declare -gA "platform_${names[i]}"; done
      continue
    fi
    triple=${fields[0]}
    platform_triples+=("$triple")
    for ((i = 1; i < ${#names[@]}; ++i)); do
      local -n column="platform_${names[i]}"
      # shellcheck disable=SC2004,SC2034 # sets the column's associative array, keyed by $triple
      column[$triple]=${fields[i]:-}
      unset -n column
    done
    if [[ ${platform_runner[$triple]} != native ]]; then
      platform_cross+=("$triple")
      if [[ $triple == *-linux-* ]]; then platform_linux_cross+=("$triple"); fi
    fi
  done <"$table"
}
platforms_read
# The triple whose Debian architecture is $1; empty when none is.
platform_of_debian() {
  local triple
  for triple in "${platform_triples[@]}"; do
    if [[ ${platform_debian[$triple]} == "$1" ]]; then echo "$triple"; fi
  done
  return 0
}
