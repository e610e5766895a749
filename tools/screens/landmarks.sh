#!/usr/bin/env bash
# The README's pictures: landmark frames of the whole show, headless, with
# Space in every part that waits for it, as PNG files.
#   tools/screens/landmarks.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$(cd "${1:?usage: landmarks.sh BUILD_DIR OUT_DIR}" && pwd)
mkdir -p "${2:?usage: landmarks.sh BUILD_DIR OUT_DIR}"
out=$(cd "$2" && pwd)
keys='@!kv.{1}+1500:Space+,@!kv.{1}+1505:Space-,@!kv.{2}+1500:Space+,@!kv.{2}+1505:Space-,@!kv.{3}+2500:Space+,@!kv.{3}+2505:Space-,@!kv.{0}#2+600:Space+,@!kv.{0}#2+605:Space-'
# frame:name
landmarks=(300:opening 1700:tunnel 2700:sunset 4400:letters 4970:title 6000:water
           8600:final 9800:closing)
frames=$(printf '%s\n' "${landmarks[@]}" | cut -d: -f1 | paste -sd,)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$build/show" && ./kalvorendium --headless --keys "$keys" --png "$tmp" --png-frames "$frames" >/dev/null)
for l in "${landmarks[@]}"; do
  printf -v file 'frame-%06d.png' "${l%%:*}"
  cp "$tmp/$file" "$out/${l#*:}.png"
done
echo "${#landmarks[@]} pictures in $out"
