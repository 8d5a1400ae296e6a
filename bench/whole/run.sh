#!/bin/sh
# Whole-process figures on one set of data, against the plain tools that do the same
# amount of input and output:
#   qv2-cli info      vs  cat FILE > /dev/null
#   qv2-cli rewrite   vs  cp FILE OUT && sync -d OUT       (a copy flushed to the disk)
#   qv2-cli add       vs  find ROOT -printf '%s %p\n'   (a disc of 100,000 files, new catalogue)
#   the window's start with the catalogue until the tree shows (when built)
# Each is run RUNS times after a warm-up; min and median wall time and the median peak
# memory are printed, with the ratio of the medians. Needs /usr/bin/time (package time).
# Usage: run.sh BUILD_DIR [RUNS] [DISCS] [FILES_PER_DISC]
set -eu
build=${1:?usage: run.sh BUILD_DIR [RUNS] [DISCS] [FILES_PER_DISC]}
runs=${2:-7}
discs=${3:-2000}
files=${4:-500}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/catalogue/qv2-generate-catalogue" --discs "$discs" --files "$files" "$work/c.qvd"
"$build/bench/scan/qv2_make_scan_tree" "$work/disc" >/dev/null

# Prints "MIN MEDIAN PEAK_MIB" over RUNS runs of the command (after one warm-up): wall
# time from the clock, the peak from /usr/bin/time.
measure() {
    "$@" >/dev/null 2>&1 || true
    i=0
    while [ "$i" -lt "$runs" ]; do
        rm -f "$work/add.qvd"
        start=$(date +%s%N)
        /usr/bin/time -f '%M' -o "$work/t" "$@" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        echo "$(( (end - start) / 1000 )) $(cat "$work/t")"
        i=$((i + 1))
    done | awk '{ t[NR] = $1 / 1e6; m[NR] = $2 / 1024 } END {
        n = NR; mid = int((n + 1) / 2)
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) {
            if (t[j] < t[i]) { x = t[i]; t[i] = t[j]; t[j] = x }
            if (m[j] < m[i]) { x = m[i]; m[i] = m[j]; m[j] = x }
        }
        printf "%.4f %.4f %.1f\n", t[1], t[mid], m[mid] }'
}

row() {  # NAME "MIN MEDIAN PEAK" [BASE_MEDIAN]
    set -- "$1" $2 "${3:-}"
    if [ -n "$5" ]; then
        printf '%-28s min %7.4f s  median %7.4f s  peak %7.1f MiB  ratio %6.2f\n' "$1" "$2" "$3" "$4" \
            "$(echo "$3 / $5" | bc -l)"
    else
        printf '%-28s min %7.4f s  median %7.4f s  peak %7.1f MiB\n' "$1" "$2" "$3" "$4"
    fi
}

echo "catalogue: $(du -h "$work/c.qvd" | cut -f1), $discs discs x $files files; scan tree: $(find "$work/disc" -type f | wc -l) files"
cat_f=$(measure cat "$work/c.qvd")
info_f=$(measure "$build/app/cli/qv2-cli" info "$work/c.qvd")
row "cat" "$cat_f"
row "qv2-cli info" "$info_f" "$(echo "$cat_f" | cut -d' ' -f2)"

cp_f=$(measure sh -c 'cp "$1" "$2" && sync -d "$2"' sh "$work/c.qvd" "$work/copy.qvd")
rewrite_f=$(measure "$build/app/cli/qv2-cli" rewrite "$work/c.qvd" "$work/out.qvd")
cmp -s "$work/c.qvd" "$work/out.qvd" || echo "warning: the rewritten catalogue differs from its input"
row "cp + fdatasync" "$cp_f"
row "qv2-cli rewrite" "$rewrite_f" "$(echo "$cp_f" | cut -d' ' -f2)"

find_f=$(measure find "$work/disc" -printf '%s %p\n')
add_f=$(measure "$build/app/cli/qv2-cli" add "$work/add.qvd" "$work/disc" --drive e)
row "find" "$find_f"
row "qv2-cli add (new catalogue)" "$add_f" "$(echo "$find_f" | cut -d' ' -f2)"

if [ -x "$build/bench/ui/qv2_bench_window_start" ]; then
    window_f=$(measure env QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
        "$build/bench/ui/qv2_bench_window_start" "$work/c.qvd")
    row "window start with the tree" "$window_f"
fi
