#!/usr/bin/env bash
# Builds the fuzz preset and fuzzes one target for a while:
#   scripts/fuzz.sh TARGET [SECONDS] [WORKERS]
# New inputs go to build/fuzz/corpus/TARGET (the seed corpus stays as it is), crashes
# to build/fuzz/findings/TARGET. A run longer than the timeout counts as a finding:
# no input of a few megabytes may take seconds to read.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: scripts/fuzz.sh TARGET [SECONDS] [WORKERS]}"
seconds="${2:-900}"
workers="${3:-1}"

scripts/build.sh fuzz >/dev/null
binary=$(find build/fuzz/fuzz -type f -name "$target" -perm -u+x | head -n 1)
seeds="$(dirname "$(find fuzz -name CMakeLists.txt -exec grep -l "qv2_add_fuzzer($target " {} +)")/corpus"
work="build/fuzz/corpus/$target"
findings="build/fuzz/findings/$target"
mkdir -p "$work" "$findings"

# 8 MiB holds the crafted settings of a million keys; 10 s is a hundred times what
# such a file takes to read in the fuzz build.
options=(-timeout=10 -max_len=8388608 -rss_limit_mb=4096 -max_total_time="$seconds" -print_final_stats=1
         -artifact_prefix="$findings/")
# Several workers run as child processes that log to fuzz-N.log here.
if [ "$workers" -gt 1 ]; then options+=(-jobs="$workers" -workers="$workers"); fi
"$binary" "${options[@]}" "$work" "$seeds"
