#!/usr/bin/env bash
# Builds an optimised tree and runs the benchmarks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" Release bench benchmarks
cd "$root/build/bench/game" 2>/dev/null || cd "$root/build/bench"
"$root/build/bench/bench/benchmarks" "$@"
