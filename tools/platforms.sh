# Sourced by the scripts: reads cmake/platforms.txt into arrays keyed by GNU triple.
#   platform_triples      every triple, in the table's order
#   platform_cross        every triple but the builder's own
#   platform_linux_cross  the Linux ones among them
#   platform_debian[T] platform_processor[T] platform_runner[T] platform_package[T]
#   platform_extended[T] platform_machine[T] platform_interpreter[T] platform_name[T]
#   platform_uname[T]
platform_triples=()
platform_cross=()
platform_linux_cross=()
declare -A platform_debian platform_processor platform_runner platform_package platform_extended \
  platform_machine platform_interpreter platform_name platform_uname
# A function, so that its variables stay its own and leave the sourcing script's alone.
platforms_read() {
  local triple debian processor runner package extended machine interpreter name uname
  while IFS='|' read -r triple debian processor runner package extended machine interpreter name \
    uname; do
    [[ -z $triple || $triple == \#* ]] && continue
    platform_triples+=("$triple")
    platform_debian[$triple]=$debian
    platform_processor[$triple]=$processor
    platform_runner[$triple]=$runner
    platform_package[$triple]=$package
    platform_extended[$triple]=$extended
    platform_machine[$triple]=$machine
    platform_interpreter[$triple]=$interpreter
    platform_name[$triple]=$name
    platform_uname[$triple]=$uname
    if [[ $runner != native ]]; then
      platform_cross+=("$triple")
      if [[ $triple == *-linux-* ]]; then platform_linux_cross+=("$triple"); fi
    fi
  done <"$(dirname "${BASH_SOURCE[0]}")/../cmake/platforms.txt"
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
