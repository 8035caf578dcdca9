#!/usr/bin/env bash
# Starts the real binary headless for a few seconds of frames and expects a clean exit.
set -euo pipefail
binary="$1"; gamedir="$2"
saves="$(mktemp -d)"
trap 'rm -rf "$saves"' EXIT
cd "$gamedir"
"$binary" --headless --frames 120 --save-root="$saves"
