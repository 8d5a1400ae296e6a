#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing QV2 need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libcurl4-openssl-dev libcdio-dev libcdio-utils libssl-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev time bc
  libdiscid-dev genisoimage fuseiso fuse3
  adwaita-icon-theme hicolor-icon-theme shared-mime-info
  tidy python3 desktop-file-utils libglib2.0-bin file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq || true
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
