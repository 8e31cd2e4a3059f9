#!/bin/sh
# Installs the build into a temporary prefix and plays the installed copy headless through the
# console. One installed text is changed first, so the answer shows that the copy reads the assets
# installed beside it and not the build's.
set -eu
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/toyring share/toyring/scenes/Menu.json share/toyring/fonts/DejaVuSans.ttf \
    share/applications/org.toyring.toyring.desktop share/metainfo/org.toyring.toyring.metainfo.xml \
    share/icons/hicolor/256x256/apps/org.toyring.toyring.png; do
  [ -f "$work/prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
sed -i 's/"menu.open": "[^"]*"/"menu.open": "Installed toys"/' "$work/prefix/share/toyring/lang/en.json"

# Moved after the install: the copy finds its assets from where it stands.
mv "$work/prefix" "$work/moved"
answers="$(printf 'step 3\nget MenuOpenCanvas/KnotMenuOpenButton/Text Label text\nquit\n' |
  "$work/moved/bin/toyring" --headless --console --data-dir "$work/data")"
echo "$answers"
echo "$answers" | grep -q '^{"frame":3,' || { echo "no answer to step" >&2; exit 1; }
echo "$answers" | grep -q '^{"text":"Installed toys"}$' || { echo "the installed assets were not read" >&2; exit 1; }
