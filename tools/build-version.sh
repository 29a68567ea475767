#!/usr/bin/env bash
# Prints the program's version as a configured build has it from project() in CMakeLists.txt,
# the one place it is set:  tools/build-version.sh BUILD_DIR
set -euo pipefail
(($# == 1)) || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt")
[[ -n $version ]] || { echo "$0: no version in $1/CMakeCache.txt" >&2; exit 1; }
echo "$version"
