#!/usr/bin/env bash
# engine/ is a stack of one-way layers: the check passes on this tree, and
# fails, naming the file, the line and both folders, once a folder includes
# one above it again.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
check="$root/scripts/check-layers.sh"
bash "$check" "$root/engine"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/engine" "$scratch/engine"
tree="$scratch/engine"

# Folders on one level may include each other; the test driver may include anything.
printf '#include "sys/FileSystem.h"\n' >> "$tree/lime/system/Clipboard.cpp"
printf '#include "app/Engine.h"\n' >> "$tree/test/TestDriver.cpp"
bash "$check" "$tree"

# The renderer knowing the framework's shader again.
line=$(( $(wc -l < "$tree/render/Renderer.h") + 1 ))
printf '  #  include "flixel/graphics/tile/FlxGraphicsShader.h"  // again\n' >> "$tree/render/Renderer.h"
if out="$(bash "$check" "$tree")"; then
  echo "an include of a higher layer went unnoticed"; exit 1
fi
expected="engine/render/Renderer.h:$line: render/ includes flixel/"
case "$out" in
  "$expected"*) ;;
  *) echo "expected \"$expected\", got: $out"; exit 1 ;;
esac
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || { echo "more reported than the one include: $out"; exit 1; }
echo "engine layers in order"
