#!/usr/bin/env bash
# Runs the real-time front end's benchmark under an Xvfb of its own (so that
# its CPU time can be read too), at 960x720, with SDL's sound going to its
# dummy driver (or SDL_AUDIODRIVER=disk, written to /dev/null).
#   run_realtime_bench.sh [BUILD_DIR] [SECONDS]     (default build, 60)
set -euo pipefail
build=${1:-build}
seconds=${2:-60}
bench=$build/host/bench/kv_realtime_bench
[ -x "$bench" ] || { echo "run_realtime_bench.sh: no $bench (build first)" >&2; exit 2; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export SDL_DISKAUDIOFILE=${SDL_DISKAUDIOFILE:-/dev/null}
export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY

tmp=$(mktemp -d)
server=
stop_server() {
  if [ -n "$server" ] && kill -TERM "$server" 2>/dev/null; then
    for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$server" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap stop_server EXIT
mkfifo "$tmp/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/displayfd" >/dev/null 2>&1 &
server=$!
read -r -t 10 number <"$tmp/displayfd" || { echo "run_realtime_bench.sh: Xvfb did not start" >&2; exit 2; }
export DISPLAY=:$number
"$bench" --seconds "$seconds" --server-pid "$server" --launched "$(date +%s%N)"
