#!/usr/bin/env bash
# Makes the README's pictures again: the main window on a small catalogue with a folder
# selected, and the scan window after a walk, under a virtual X server with a window
# manager. Run after a release build: scripts/screenshots.sh [OUTPUT-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshots}")

if [ -z "${QV2_SCREENSHOT_SESSION:-}" ]; then
  tools=(xvfb openbox imagemagick xdotool)
  missing=()
  for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
  [ -x build/release/app/qv2/qv2 ] || scripts/build.sh release
  exec env QV2_SCREENSHOT_SESSION=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

work=$(mktemp -d)
cleanup() { kill "${app:-}" "${wm:-}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME" "$out"
cli=build/release/app/cli/qv2-cli

# A few discs with folders and files of believable sizes.
make_file() { mkdir -p "$(dirname "$1")"; head -c "$2" /dev/zero > "$1"; }
make_file "$work/discs/music/rock/Highway Song.mp3" 5242880
make_file "$work/discs/music/rock/Night Drive.ogg" 4404019
make_file "$work/discs/music/rock/live/Encore.mp3" 9437184
make_file "$work/discs/music/jazz/Blue Hour.flac" 31457280
make_file "$work/discs/music/jazz/Late Set.flac" 27262976
make_file "$work/discs/music/cover.jpg" 183500
make_file "$work/discs/photos/2024/summer/beach.jpg" 3145728
make_file "$work/discs/photos/2024/summer/harbour.jpg" 2936012
make_file "$work/discs/photos/2024/winter/snow.jpg" 2621440
make_file "$work/discs/backup/letters/offer.odt" 24576
make_file "$work/discs/backup/letters/thanks.txt" 2048
make_file "$work/discs/backup/.profile" 807
cat="$work/catalogue.qvd"
"$cli" add "$cat" "$work/discs/music" --name "Music" --drive E > /dev/null
"$cli" add "$cat" "$work/discs/photos" --name "Photos 2024" --drive E > /dev/null
"$cli" add "$cat" "$work/discs/backup" --name "Backup" --drive E > /dev/null

openbox & wm=$!
sleep 1
QV2_DRIVES="E=$work/discs/photos" build/release/app/qv2/qv2 "$cat" & app=$!
window=$(xdotool search --sync --onlyvisible --name "QV2" | head -1)
sleep 2

# Open the first disc's "rock" folder from the keyboard: the tree is the second pane.
xdotool mousemove --window "$window" 355 60 click 1
sleep 0.3
xdotool key Home Right Down
sleep 1
import -window root "$out/main-window.png"

# The scan window after walking the photo disc.
xdotool key ctrl+y
scan=$(xdotool search --sync --onlyvisible --name "Scan New Discs" | head -1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$scan")"
xdotool mousemove --window "$scan" 60 $((HEIGHT - 28)) click 1
sleep 2
import -window root "$out/scan-window.png"
echo "Pictures in $out"
