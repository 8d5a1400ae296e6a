#!/bin/sh
# Shared-links benchmark: LEVELS folders, each reached from the level above through two
# symbolic links and once as a real folder of the root, one file at the bottom. Times
# qv2-cli add over it and prints what it recorded. Usage: shared-links.sh BUILD_DIR [LEVELS]
set -eu
build=${1:?usage: shared-links.sh BUILD_DIR [LEVELS]}
levels=${2:-16}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/disc"
i=1
while [ "$i" -le "$levels" ]; do
    mkdir "$work/disc/L$i"
    i=$((i + 1))
done
: > "$work/disc/L$levels/bottom.txt"
ln -s L1 "$work/disc/a"
ln -s L1 "$work/disc/b"
i=1
while [ "$i" -lt "$levels" ]; do
    ln -s "../L$((i + 1))" "$work/disc/L$i/a"
    ln -s "../L$((i + 1))" "$work/disc/L$i/b"
    i=$((i + 1))
done
start=$(date +%s.%N)
"$build/app/cli/qv2-cli" add "$work/c.qvd" "$work/disc" --drive e
end=$(date +%s.%N)
echo "levels: $levels   qv2-cli add: $(echo "$end - $start" | bc) s"
