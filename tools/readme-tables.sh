#!/usr/bin/env bash
# The README's table of platforms and its table of release files, made from cmake/platforms.txt
# and the version that project() sets, so that neither is kept by hand. Checks that README.md
# holds both as made, and that every file name in it carries that version; --write puts them
# in instead:  tools/readme-tables.sh BUILD_DIR [--write]
set -euo pipefail
(($# == 1 || $# == 2)) || { echo "usage: $0 BUILD_DIR [--write]" >&2; exit 2; }
[[ $# == 1 || $2 == --write ]] || { echo "usage: $0 BUILD_DIR [--write]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/platforms.sh
source "$here/platforms.sh"
version=$(bash "$here/build-version.sh" "$1")
readme=$here/../README.md

platforms_table() {
  echo '| platform | Debian architecture | GNU triple | extended type | checked |'
  echo '|---|---|---|---|---|'
  local triple checked arch
  for triple in "${platform_triples[@]}"; do
    arch="\`${platform_debian[$triple]}\`"
    [[ ${platform_debian[$triple]} == - ]] && arch=none
    # shellcheck disable=SC2016 # Markdown's backquotes
    case ${platform_runner[$triple]} in
      native) checked='every test; again with the software type forced, under the sanitizers, and fuzzed' ;;
      node) checked='unit tests and transcripts under `node`; the page in headless Chromium and Firefox' ;;
      *) checked="unit tests and transcripts under \`${platform_runner[$triple]}\`" ;;
    esac
    echo "| ${platform_name[$triple]} | $arch | \`$triple\` |" \
      "${platform_extended[$triple]} | $checked |"
  done
}

downloads_table() {
  # shellcheck disable=SC2016 # Markdown's backquotes
  echo '| `uname -m` says | platform | Debian package | static program |'
  echo '|---|---|---|---|'
  local triple arch machines
  for triple in "${platform_triples[@]}"; do
    arch=${platform_debian[$triple]}
    [[ $arch == - ]] && continue
    # shellcheck disable=SC2016 # Markdown's backquotes
    machines=$(sed 's/[^ ]*/`&`/g; s/ /, /g' <<<"${platform_uname[$triple]}")
    echo "| $machines | ${platform_name[$triple]} | \`vantorel_${version}_$arch.deb\` |" \
      "\`vantorel-$version-linux-$arch.tar.gz\` |"
  done
}

# The README with each table put between its two marker lines.
made_readme() {
  awk -v platforms="$(platforms_table)" -v downloads="$(downloads_table)" '
    /^<!-- end of the table -->$/ { skipping = 0 }
    !skipping { print }
    /^<!-- the table of platforms,/ { print platforms; skipping = 1 }
    /^<!-- the table of release files,/ { print downloads; skipping = 1 }
  ' "$readme"
}

made=$(made_readme)
if (($# == 2)); then
  printf '%s\n' "$made" >"$readme"
  echo "README.md: tables written"
  exit 0
fi
status=0
if ! diff -u --label README.md --label 'README.md as made from cmake/platforms.txt' \
  "$readme" <(printf '%s\n' "$made"); then
  echo "README.md: its tables are not as made; run: bash tools/readme-tables.sh $1 --write" >&2
  status=1
fi
stale=$(grep -noE 'vantorel[-_][0-9]+\.[0-9]+\.[0-9]+' "$readme" | grep -vE "[-_]$version\$" || true)
if [[ -n $stale ]]; then
  echo "README.md: file names of another version than $version:" >&2
  echo "$stale" >&2
  status=1
fi
exit $status
