#!/usr/bin/env bash
# Regenerating the content pack gives identical files.
set -euo pipefail
binary="$1"; gamedir="$2"
generator="$(dirname "$gamedir")/tools/make_content"
[ -x "$generator" ] || { echo "no generator at $generator"; exit 1; }
again="$(mktemp -d)"
trap 'rm -rf "$again"' EXIT
"$generator" "$again"
diff -r "$gamedir/manifest" "$again/manifest"
diff -r "$gamedir/assets" "$again/assets"
# Other tests may add mods to the game folder: compare only what the pack writes.
(cd "$again" && find mods modsList.txt -type f) | while IFS= read -r file; do
  cmp "$gamedir/$file" "$again/$file"
done
echo "content pack is repeatable"
