#!/usr/bin/env bash
# Installs what is missing, builds QV2 and starts it; arguments go to the program
# (for example a catalogue to open).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
if [ -x build/release/app/qv2/qv2 ]; then
  exec build/release/app/qv2/qv2 "$@"
fi
exec build/release/app/cli/qv2-cli "${@:---help}"
