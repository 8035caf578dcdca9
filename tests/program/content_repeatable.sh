#!/usr/bin/env bash
# Regenerating the content pack gives identical files.
set -euo pipefail
binary="$1"; gamedir="$2"
generator="$(dirname "$gamedir")/tools/make_content"
[ -x "$generator" ] || { echo "no generator at $generator"; exit 1; }
again="$(mktemp -d)"
trap 'rm -rf "$again"' EXIT
"$generator" "$again"
for entry in manifest assets mods modsList.txt; do
  diff -r "$gamedir/$entry" "$again/$entry"
done
echo "content pack is repeatable"
