#!/usr/bin/env bash
# Builds the picture decoder's fuzz target with clang and runs it for a
# bounded time: kit/fuzz/run.sh [SECONDS] (default 60). Exits non-zero when
# the fuzzer finds a failing input (written next to the corpus).
# KV_FUZZ_BUILD names the build folder (default build-fuzz in the tree).
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KV_FUZZ_BUILD:-$root/build-fuzz}"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DKV_FUZZ=ON -DKV_FOLDERS=kit >/dev/null
ninja -C "$build" kv_gif_decoder_fuzz

out="$build/kit/fuzz"
mkdir -p "$out/corpus"
"$out/kv_gif_decoder_fuzz" \
  -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus" "$root/kit/fuzz/seeds"
