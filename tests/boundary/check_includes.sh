#!/usr/bin/env bash
# The sealed boundary: a program (and the kit it carries) includes only the
# run time (pc/rt), the program API (pc/api), the kit and its own folder's
# headers; the machine (pc/) never includes the host (host/). Tests and fuzz
# targets may reach machine internals. Prints every offending include and
# exits 1 when there is one.
#   check_includes.sh [SOURCE_ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$root"

programs="loader kit intro part-letters part-water logo-prep part-final"
bad=0

# Tests, test helpers (they include gtest) and fuzz targets.
is_test() {
  case "$1" in
    *_test.cpp|*_test.h|*/fuzz/*|*test_program.*|*test_writer.*) return 0 ;;
  esac
  grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<gtest/' "$1"
}

for dir in $programs; do
  [ -d "$dir" ] || continue
  while IFS= read -r file; do
    is_test "$file" && continue
    while IFS= read -r line; do
      header="${line#*\"}"
      header="${header%%\"*}"
      case "$header" in
        pc/rt/*|pc/api/*|kit/*|"$dir"/*) ;;
        */*)
          echo "$file: includes \"$header\" (a program sees only pc/rt, pc/api and kit)"
          bad=1 ;;
      esac
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  done < <(find "$dir" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \))
done

while IFS= read -r hit; do
  file="${hit%%:*}"
  is_test "$file" && continue
  echo "$hit (the machine does not include the host)"
  bad=1
done < <([ -d pc ] && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"host/' pc --include='*.cpp' --include='*.h' || true)

exit $bad
