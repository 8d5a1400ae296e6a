#!/usr/bin/env bash
# Installs QV2 into a temporary prefix and checks its desktop integration as a desktop
# sees it: the launcher (desktop-file-validate), the .qvd type by name and by content
# (update-mime-database, then GLib's lookup), the icons in the hicolor sizes.
# Usage: check_install.sh BUILD_DIR WORK_DIR QV2_CLI
set -u
build=$1
work=$2
cli=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in desktop-file-validate update-mime-database gio; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
done

rm -rf "$work"
mkdir -p "$work/nohome"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; exit 1; }

share=$prefix/share
for file in bin/qv2 bin/qv2-cli libexec/qv2/qv2-cli-all share/qv2/qv2-help.html share/applications/qv2.desktop \
            share/mime/packages/qv2-document.xml share/icons/hicolor/scalable/apps/qv2.svg; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/qv2.png
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
  elif ! file "$icon" | grep -q "PNG image data, $size x $size"; then
    fail "the ${size}x${size} icon is $(file -b "$icon")"
  fi
done

# The installed qv2-cli finds the program with every command where it was installed.
"$prefix/bin/qv2-cli" --help 2>&1 | grep -q '^  import ' || fail "the installed qv2-cli does not reach qv2-cli-all"

desktop=$share/applications/qv2.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects qv2.desktop"
grep -qx 'Exec=qv2 %f' "$desktop" || fail "the launcher does not start qv2 with the file"
grep -qx 'Icon=qv2' "$desktop" || fail "the launcher names no qv2 icon"
grep -qx 'MimeType=application/x-qv2-document;' "$desktop" || fail "the launcher does not open .qvd files"

update-mime-database "$share/mime" || fail "update-mime-database"

# Catalogues: a real one (one disc), the same without its extension, an empty one
# without extension; and bytes that only look alike.
mkdir -p "$work/disc"
echo "hello" > "$work/disc/readme.txt"
"$cli" add "$work/music.qvd" "$work/disc" --drive E > /dev/null || fail "qv2-cli add"
cp "$work/music.qvd" "$work/music-copy"
printf '\x00\x00\x00\x00\x03\x00\x0bSearchCombo\xff\xff\x00\x00\x0b\x00CStringList\x00\x00' > "$work/empty-copy"
printf '\x05\x00\xff\xff\x00\x00\x07\x00CQVDis' > "$work/not-a-catalogue"

type_of() {
  XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$work/nohome" gio info -a standard::content-type "$1" 2> /dev/null |
    sed -n 's/^ *standard::content-type: //p'
}
for sample in music.qvd music-copy empty-copy; do
  found=$(type_of "$work/$sample")
  [ "$found" = application/x-qv2-document ] || fail "$sample is taken as '$found'"
done
found=$(type_of "$work/not-a-catalogue")
[ "$found" != application/x-qv2-document ] || fail "not-a-catalogue is taken as a catalogue"

[ "$failures" -eq 0 ] && echo "desktop integration: all checks passed"
exit $((failures > 0))
