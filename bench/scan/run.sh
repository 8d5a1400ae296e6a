#!/bin/sh
# Scan benchmark: walks a generated disc of 100,000 files in 5,000 folders with
# qv2-cli add and with the scan window's walk, and times both against
#   find ROOT -printf '%s %p\n' > /dev/null
# on the same (cached) tree. Usage: run.sh BUILD_DIR [RUNS]
set -eu
build=${1:?usage: run.sh BUILD_DIR [RUNS]}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/scan/qv2_make_scan_tree" "$work/disc" >/dev/null
find "$work/disc" >/dev/null  # warm the cache

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
timeit() {  # prints the median wall time of RUNS runs of "$@" in seconds
    i=0
    while [ "$i" -lt "$runs" ]; do
        rm -f "$work/c.qvd"
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s.%N)
        echo "$end - $start" | bc
        i=$((i + 1))
    done | median
}

find_s=$(timeit find "$work/disc" -printf '%s %p\n')
cli_s=$(timeit "$build/app/cli/qv2-cli" add "$work/c.qvd" "$work/disc" --drive e)
echo "find:         $find_s s"
echo "qv2-cli add:  $cli_s s   ratio $(echo "scale=2; $cli_s / $find_s" | bc)"
if [ -x "$build/bench/scan/qv2_bench_scan_window" ]; then
    win_s=$(timeit env QT_QPA_PLATFORM=offscreen QV2_DRIVES="E=$work/disc" "$build/bench/scan/qv2_bench_scan_window")
    echo "scan window:  $win_s s   ratio $(echo "scale=2; $win_s / $find_s" | bc)"
fi
