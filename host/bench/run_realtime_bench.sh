#!/usr/bin/env bash
# Runs the real-time front end's benchmark under Xvfb, with SDL's sound going
# to its dummy driver (or SDL_AUDIODRIVER=disk, written to /dev/null).
#   run_realtime_bench.sh BUILD_DIR [SECONDS]     (default 60)
set -euo pipefail
build=${1:?usage: run_realtime_bench.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export SDL_DISKAUDIOFILE=${SDL_DISKAUDIOFILE:-/dev/null}
export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
  "$build/host/bench/kv_realtime_bench" --seconds "$seconds"
