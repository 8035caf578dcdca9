#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang-14 into build/fuzz and runs
# them at low priority, at most FUZZ_JOBS (3) at a time.
# Usage: scripts/fuzz.sh [seconds per target (60)] [target...]   e.g. scripts/fuzz.sh 600 JsonFuzz ChartFuzz
# Needs clang-14 and libclang-rt-14-dev. Corpora grow in build/fuzz/corpus/<name>/;
# an input that crashes or hangs is written to build/fuzz/findings/<name>/: once
# the fault is mended, keep it in fuzz/regressions/<name>/ so the tests replay it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
jobs="${FUZZ_JOBS:-3}"
for tool in clang-14 clang++-14; do
  command -v "$tool" >/dev/null || { echo "fuzz: $tool is missing (apt-get install clang-14 libclang-rt-14-dev)"; exit 1; }
done
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/fuzz/*Fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
build="$root/build/fuzz"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DBUILD_FUZZERS=ON >/dev/null
nice -n 19 cmake --build "$build" --target "${targets[@]}"

run() {
  local target="$1" name
  name="$(echo "${target%Fuzz}" | tr '[:upper:]' '[:lower:]')"
  local corpus="$build/corpus/$name" findings="$build/findings/$name" log="$build/logs/$name.log"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  local inputs=("$corpus")
  for kept in "$root/fuzz/seeds/$name" "$root/fuzz/regressions/$name"; do [ -d "$kept" ] && inputs+=("$kept"); done
  nice -n 19 "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" "${inputs[@]}" >"$log" 2>&1 || true
  local found
  found="$(find "$findings" -type f | wc -l)"
  echo "$target: $(grep -E '^#[0-9]+.*DONE|Done [0-9]+ runs' "$log" | tail -1) findings: $found (log $log)"
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run "$target" &
done
wait
