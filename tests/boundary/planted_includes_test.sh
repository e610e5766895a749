#!/usr/bin/env bash
# The boundary check fails on each kind of bad include planted in a scratch
# tree, and passes on the allowed ones.
#   planted_includes_test.sh CHECK_SCRIPT
set -uo pipefail
check="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

plant() {  # plant FILE INCLUDE
  rm -rf "$scratch"/*
  mkdir -p "$scratch/$(dirname "$1")"
  printf '#include "%s"\n' "$2" > "$scratch/$1"
}

status=0
expect() {  # expect RC FILE INCLUDE
  plant "$2" "$3"
  bash "$check" "$scratch" > /dev/null
  rc=$?
  if [ "$rc" != "$1" ]; then
    echo "FAIL: $2 including $3: check exited $rc, expected $1"
    status=1
  fi
}

expect 1 loader/voice_setup.cpp pc/sound/driver_image.h
expect 1 intro/opening.cpp pc/core/machine.h
expect 1 kit/retrace.cpp host/cp437.h
expect 1 part-final/final.h pc/dos/dos.h
expect 1 pc/core/machine.cpp host/key_script.h
expect 0 loader/voice_setup.cpp pc/api/voice_driver_image.h
expect 0 intro/opening.cpp kit/retrace.h
expect 0 part-water/water.cpp part-water/water.h
expect 0 loader/loader_test.cpp pc/core/machine.h
expect 0 kit/fuzz/gif_decoder_fuzz.cpp pc/core/machine.h
# A test helper is known by its gtest include, its header by being
# included by test code only; included by program code it is program code.
plant part-letters/part_run.cpp pc/core/machine.h
printf '#include <gtest/gtest.h>\n' >> "$scratch/part-letters/part_run.cpp"
printf '#include "pc/core/machine.h"\n' > "$scratch/part-letters/part_run.h"
printf '#include "part-letters/part_run.h"\n' > "$scratch/part-letters/first_part_test.cpp"
bash "$check" "$scratch" > /dev/null || { echo "FAIL: a test helper was refused"; status=1; }
printf '#include "part-letters/part_run.h"\n' > "$scratch/part-letters/first_part.cpp"
bash "$check" "$scratch" > /dev/null && { echo "FAIL: a header that a program includes passed"; status=1; }
exit $status
