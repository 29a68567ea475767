# Sourced by the scripts: reads cmake/platforms.txt, by the names of its columns, into arrays
# keyed by GNU triple.
#   platform_triples      every triple, in the table's order
#   platform_cross        every triple but the builder's own
#   platform_linux_cross  the Linux ones among them
#   platform_COLUMN[T]    each column but the triple: platform_debian[T], platform_runner[T], ...
platform_triples=()
platform_cross=()
platform_linux_cross=()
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
