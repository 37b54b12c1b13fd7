#!/usr/bin/env bash
# The game as players get it: `cmake --install` of BUILD into a temporary
# prefix, the .deb in DIST unpacked into a temporary root, and the .tar.gz.
# Each copy must run headless from an unrelated working folder, with nothing
# from the source or build tree, and say nothing on stderr (a missing font or
# sound is reported there).
#   tests/install_test.sh BUILD DIST
set -euo pipefail
build=$(realpath "$1")
dist=$(realpath "$2")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
id=com.zindaloo.game
fail() {
  echo "install test: $*" >&2
  exit 1
}

# Runs the game at $1 from a folder of its own and checks the dump.
run_from() {
  local game=$1 name=$2
  local cwd=$tmp/cwd-$name
  mkdir -p "$cwd/save"
  (cd "$cwd" && env -u ZINDALOO_DATA_DIR SDL_AUDIODRIVER=dummy "$game" --headless --frames 300 \
    --seed 1 --save-dir "$cwd/save" --dump-state "$cwd/dump.json" 2>"$cwd/stderr") ||
    fail "$name: the game failed: $(cat "$cwd/stderr")"
  [ ! -s "$cwd/stderr" ] || fail "$name: the game complained: $(cat "$cwd/stderr")"
  grep -q '"oControl"' "$cwd/dump.json" || fail "$name: no controller in the dump"
  [ -f "$cwd/save/zindaloo.ini" ] || fail "$name: no save written"
}

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "metainfo: $(appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml")"
for size in 16 24 32 48 64 128 256 512; do
  [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no ${size}px icon"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
fonts=$(find "$prefix/share/zindaloo/assets/fonts" -name '*.otf' -o -name '*.ttf' | wc -l)
licences=$(find "$prefix/share/zindaloo/assets/fonts" -name '*.copyright' | wc -l)
[ "$fonts" -ge 1 ] && [ "$licences" -ge 1 ] || fail "fonts or their licences not installed"
[ ! -e "$prefix/bin/data-dir.txt" ] || fail "the build tree's marker was installed"
run_from "$prefix/bin/zindaloo" install

deb=$(ls "$dist"/*.deb)
dpkg-deb -x "$deb" "$tmp/root"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 fonts-league-spartan fonts-comfortaa; do
  [[ $depends == *"$p"* ]] || fail ".deb does not depend on $p: $depends"
done
[ ! -d "$tmp/root/usr/share/zindaloo/assets/fonts" ] || fail ".deb carries fonts its dependencies hold"
run_from "$tmp/root/usr/bin/zindaloo" deb

mkdir "$tmp/tgz"
tar xzf "$(ls "$dist"/*.tar.gz)" -C "$tmp/tgz"
game=$(find "$tmp/tgz" -path '*/bin/zindaloo')
run_from "$game" tar.gz
echo "install test: the install, the .deb and the .tar.gz run from elsewhere"
