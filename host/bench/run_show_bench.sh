#!/usr/bin/env bash
# The whole show headless: its virtual duration against the wall time, with
# and without every frame hashed into the trace, and the peak memory; then
# the real-time run's CPU share under Xvfb (skipped without xvfb-run).
#   run_show_bench.sh BUILD_DIR [REALTIME_SECONDS]     (default 60)
set -euo pipefail
build=$(cd "${1:?usage: run_show_bench.sh BUILD_DIR [REALTIME_SECONDS]}" && pwd)
realtime_seconds=${2:-60}
runner=$build/show/kalvorendium
# Space in every part that waits for it, late enough that each plays a while.
keys=${KV_BENCH_KEYS:-'@!kv.{1}+2500:Space+,@!kv.{1}+2505:Space-,@!kv.{2}+2500:Space+,@!kv.{2}+2505:Space-,@!kv.{3}+2500:Space+,@!kv.{3}+2505:Space-,@!kv.{0}#2+600:Space+,@!kv.{0}#2+605:Space-'}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One headless run with the given options: prints "<wall s> <peak KB>".
headless() {
  /usr/bin/time -f '%e %M' -o "$tmp/time" "$runner" --headless --keys "$keys" "$@" >/dev/null
  cat "$tmp/time"
}

report() {  # label frames wall peak
  awk -v label="$1" -v frames="$2" -v wall="$3" -v peak="$4" 'BEGIN {
    virtual = frames / 70.086
    printf "%-26s %7d frames  %7.1f s virtual  %6.2f s wall  %5.0fx real time  %5.1f MB peak\n",
           label, frames, virtual, wall, virtual / (wall > 0 ? wall : 0.01), peak / 1024 }'
}

cd "$build/show"
read -r wall_traced peak_traced < <(headless --trace "$tmp/trace.jsonl")
frames=$(grep -c '"frame"' "$tmp/trace.jsonl")
read -r wall peak < <(headless)
report "headless" "$frames" "$wall" "$peak"
report "headless, trace of frames" "$frames" "$wall_traced" "$peak_traced"

if command -v xvfb-run >/dev/null; then
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_VIDEODRIVER=x11
  unset WAYLAND_DISPLAY
  /usr/bin/time -f '%U %S %e' -o "$tmp/rt" timeout -s INT "$realtime_seconds" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
    "$runner" --keys "$keys" >/dev/null 2>&1 || true
  tail -n 1 "$tmp/rt" | awk '{ printf "%-26s %5.1f%% of one core over %.0f s (runner and Xvfb)\n", "real time", 100 * ($1 + $2) / $3, $3 }'
fi
