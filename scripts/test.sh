#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: all tests in the optimised
# build, all of them again in a build of everything under AddressSanitizer and
# UndefinedBehaviorSanitizer with leak detection, and the fuzz targets over their
# seed corpora.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

scripts/build.sh release
ctest --preset release -j "$jobs"

scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -j "$jobs"

scripts/build.sh fuzz
ctest --preset fuzz
echo "All tests passed."
