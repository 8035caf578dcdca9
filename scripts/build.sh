#!/usr/bin/env bash
# Configures and builds one build type into build/<dir>.
# Usage: scripts/build.sh <build-type> <dir> [targets...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
type="$1"; dir="$2"; shift 2
bash "$root/scripts/setup.sh"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S "$root" -B "$root/build/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$root/build/$dir" --target "$@"
else
  cmake --build "$root/build/$dir"
fi
