#!/usr/bin/env bash
# The sealed boundary: a program (and the kit it carries) includes only the
# run time (pc/rt), the program API (pc/api), the kit and its own folder's
# headers; the machine (pc/) never includes the host (host/). Tests may
# reach machine internals: a file is test code when its name says test, it
# is a fuzz target, it includes gtest, or it is a header that only test
# code includes. Prints every offending include and exits 1 when there is
# one.
#   check_includes.sh [SOURCE_ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$root"

programs="loader kit intro part-letters part-water logo-prep part-final"
bad=0

quoted_includes() {
  grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$1" | sed -E 's/^[^"]*"([^"]*)".*/\1/' || true
}

declare -A test_code includes
files=()
for dir in $programs; do
  [ -d "$dir" ] || continue
  while IFS= read -r file; do
    files+=("$file")
    includes["$file"]="$(quoted_includes "$file")"
    case "$file" in
      *test*|*/fuzz/*) test_code["$file"]=1 ;;
      *) grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<gtest/' "$file" && test_code["$file"]=1 ;;
    esac
  done < <(find "$dir" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) | sort)
done

# Headers that only test code includes are test code too.
changed=1
while [ "$changed" = 1 ]; do
  changed=0
  for header in "${files[@]}"; do
    [ -n "${test_code[$header]:-}" ] && continue
    case "$header" in *.h|*.hpp) ;; *) continue ;; esac
    included=0
    only_tests=1
    for file in "${files[@]}"; do
      if [[ $'\n'"${includes[$file]}"$'\n' == *$'\n'"$header"$'\n'* ]]; then
        included=1
        [ -n "${test_code[$file]:-}" ] || only_tests=0
      fi
    done
    if [ "$included" = 1 ] && [ "$only_tests" = 1 ]; then
      test_code["$header"]=1
      changed=1
    fi
  done
done

for file in "${files[@]}"; do
  [ -n "${test_code[$file]:-}" ] && continue
  dir="${file%%/*}"
  while IFS= read -r header; do
    case "$header" in
      ""|pc/rt/*|pc/api/*|kit/*|"$dir"/*) ;;
      */*)
        echo "$file: includes \"$header\" (a program sees only pc/rt, pc/api and kit)"
        bad=1 ;;
    esac
  done <<< "${includes[$file]}"
done

while IFS= read -r hit; do
  case "${hit%%:*}" in *test*) continue ;; esac
  echo "$hit (the machine does not include the host)"
  bad=1
done < <([ -d pc ] && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"host/' pc --include='*.cpp' --include='*.h' || true)

exit $bad
