#!/usr/bin/env bash
# Checks that engine/ reads as a stack: each folder includes only itself and
# the folders below it. Prints one line per include that reaches up
# (file:line: folder includes a folder above it) and exits 1 when there is any.
# Usage: check-layers.sh [engine folder]   (default: the engine/ of this tree)
set -euo pipefail
engine="${1:-$(cd "$(dirname "$0")/.." && pwd)/engine}"
[ -d "$engine" ] || { echo "no engine folder: $engine" >&2; exit 2; }
cd "$engine"
# Bottom to top; folders on one line share a level and may include each other.
# test/ is the test driver and may include everything.
find . -name '*.h' -o -name '*.cpp' -o -name '*.hpp' -o -name '*.inl' | LC_ALL=C sort |
awk '
BEGIN {
    split("core platform audio render sys,lime openfl flixel app test", levels, " ")
    for (i = 1; i in levels; i++) {
        n = split(levels[i], names, ",")
        for (j = 1; j <= n; j++) level[names[j]] = i
    }
    bad = 0
}
{
    file = substr($0, 3)
    split(file, parts, "/")
    own = parts[1]
    if (!(own in level)) next
    line = 0
    while ((getline text < $0) > 0) {
        line++
        if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
        target = text
        sub(/^[^"]*"/, "", target)
        sub(/".*$/, "", target)
        if (index(target, "/") == 0) continue
        split(target, to, "/")
        folder = to[1]
        if (!(folder in level)) continue
        if (level[folder] > level[own])
            { printf "engine/%s:%d: %s/ includes %s/ (\"%s\"), a layer above it\n", file, line, own, folder, target; bad = 1 }
    }
    close($0)
}
END { exit bad }
'
