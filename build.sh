#!/usr/bin/env bash
# Installs what is missing (Debian), builds, and runs the show or the tests.
#   bash build.sh run [kalvorendium options and ARGS]   build and run the show
#   bash build.sh test                                  build and run every test
#   bash build.sh test-sanitize                         the tests under ASan and UBSan
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ pkg-config libgtest-dev libpng-dev zlib1g-dev libdeflate-dev libsdl2-dev
          libsamplerate0-dev libfreetype-dev fonts-dejavu-core espeak-ng libespeak-ng-dev
          xvfb xauth clang libfuzzer-14-dev libclang-rt-14-dev)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build() {  # build DIR [cmake options]
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  ninja -C "$dir"
}

jobs=$(nproc 2>/dev/null || echo 4)
cmd=${1:-run}
[ $# -gt 0 ] && shift
case "$cmd" in
  run)
    install_missing
    build build
    exec build/show/kalvorendium "$@"
    ;;
  test)
    install_missing
    build build
    (cd build && ctest --output-on-failure -j "$jobs")
    ;;
  test-sanitize)
    install_missing
    build build-sanitize -DKV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    (cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
       ctest --output-on-failure -j "$jobs")
    ;;
  *)
    echo "usage: bash build.sh run [ARGS] | test | test-sanitize" >&2
    exit 2
    ;;
esac
