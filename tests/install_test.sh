#!/usr/bin/env bash
# The game as players get it: `cmake --install` of BUILD into a temporary
# prefix, the .deb in DIST unpacked into a temporary root, and the .tar.gz.
# Each copy must run headless from an unrelated working folder, with nothing
# from the source or build tree, and say nothing on stderr (a missing font or
# sound is reported there). The source archive must hold no build's output.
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
data=$prefix/share/games/zindaloo
fonts=$(find "$data/assets/fonts" -name '*.otf' -o -name '*.ttf' | wc -l)
licences=$(find "$data/assets/fonts" -name '*-OFL.txt' | wc -l)
[ "$fonts" -ge 1 ] && [ "$licences" -ge 1 ] || fail "fonts or their licences not installed"
[ ! -e "$prefix/bin/data-dir.txt" ] || fail "the build tree's marker was installed"
[ -f "$prefix/share/man/man6/zindaloo.6" ] || fail "no manual page"
cmp -s "$prefix/share/doc/zindaloo/LICENSE" "$(dirname "$0")/../LICENSE" || fail "no LICENSE"
version=$("$prefix/bin/zindaloo" --version | cut -d' ' -f2)
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo's release is not $version"
run_from "$prefix/bin/zindaloo" install

# With the prefix as the per-user data folder's parent (--prefix ~/.local), the
# save still lands outside the installed data: removing one keeps the other.
home=$tmp/home
mkdir -p "$home"
(cd "$home" && env -u ZINDALOO_DATA_DIR HOME="$home" XDG_DATA_HOME="$prefix/share" SDL_AUDIODRIVER=dummy \
  "$prefix/bin/zindaloo" --headless --frames 60 2>&1) || fail "the game failed with the default save folder"
save=$(find "$prefix" -name zindaloo.ini -path '*/zindaloo/zindaloo/*')
[ -n "$save" ] || fail "no save under $prefix/share"
case "$(realpath "$save")" in
  "$(realpath "$data")"/*) fail "the save $save is inside the installed data $data" ;;
esac

# The data's path from the binary follows the install folders, whatever they are.
odd=$tmp/odd
cmake -S "$(dirname "$0")/.." -B "$odd" -G Ninja -DZL_BUILD_TESTS=OFF -DZL_INSTALL_FONTS=OFF \
  -DCMAKE_INSTALL_BINDIR=libexec/zindaloo -DZL_INSTALL_DATA_DIR=lib/zindaloo-data >/dev/null
grep -q 'ZL_DATA_FROM_BIN=[^ ]*"../../lib/zindaloo-data[^a-z/-]' "$odd/compile_commands.json" ||
  fail "the compiled-in data path does not follow the install folders"

deb=$(ls "$dist"/zindaloo_*.deb)
ls "$dist"/zindaloo-dbgsym_*.deb >/dev/null || fail "no -dbgsym package"
dpkg-deb -x "$deb" "$tmp/root"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 fonts-league-spartan fonts-comfortaa; do
  [[ $depends == *"$p"* ]] || fail ".deb does not depend on $p: $depends"
done
[ -d "$tmp/root/usr/share/games/zindaloo/assets" ] || fail ".deb has no data in /usr/share/games/zindaloo"
[ ! -d "$tmp/root/usr/share/games/zindaloo/assets/fonts" ] || fail ".deb carries fonts its dependencies hold"
[ -f "$tmp/root/usr/share/man/man6/zindaloo.6.gz" ] || fail ".deb has no manual page"
run_from "$tmp/root/usr/games/zindaloo" deb

mkdir "$tmp/tgz"
tar xzf "$(ls "$dist"/zindaloo-*-linux-*.tar.gz)" -C "$tmp/tgz"
game=$(find "$tmp/tgz" -path '*/bin/zindaloo')
top=$(dirname "$(dirname "$game")")
for f in README.txt LICENSE; do [ -f "$top/$f" ] || fail ".tar.gz has no $f at its top"; done
grep -q "libsdl2-2.0-0" "$top/README.txt" || fail "the .tar.gz's README names no system library"
[ "$(find "$top" -name '*-OFL.txt' | wc -l)" -ge 1 ] || fail ".tar.gz carries no font licence"
run_from "$game" tar.gz

listing=$(tar tzf "$(ls "$dist"/zindaloo-*-source.tar.gz)")
grep -q '/CMakeLists.txt$' <<<"$listing" || fail "the source archive has no CMakeLists.txt"
if grep -E '/(build|build-[^/]*|dist|obj-[^/]*|\.git)/' <<<"$listing" | head -3 | grep .; then
  fail "the source archive carries build output"
fi
# Configuring elsewhere, from the source archive: fontconfig finds a font that is
# not at its Debian path, and a font found nowhere stops configure, named.
mkdir "$tmp/src"
tar xzf "$(ls "$dist"/zindaloo-*-source.tar.gz)" -C "$tmp/src"
src=$(dirname "$(find "$tmp/src" -maxdepth 2 -name CMakeLists.txt)")
fonts_json=$src/assets/fonts.json
cp "$fonts_json" "$tmp/fonts.json"
sed 's#"/usr/share/fonts/truetype/comfortaa/#"/opt/elsewhere/#' "$tmp/fonts.json" >"$fonts_json"
out=$(cmake -S "$src" -B "$tmp/src-build" -G Ninja -DZL_BUILD_TESTS=OFF 2>&1) ||
  fail "configure failed with a font away from its Debian path: $out"
grep -q "Font Comfortaa-Bold.ttf: /.*/Comfortaa-Bold.ttf" <<<"$out" || fail "fontconfig did not find Comfortaa: $out"
sed 's#"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"#"/opt/elsewhere/Nowhere-Bold.ttf"#' \
  "$tmp/fonts.json" >"$fonts_json"
rm -rf "$tmp/src-build"
if out=$(cmake -S "$src" -B "$tmp/src-build" -G Ninja -DZL_BUILD_TESTS=OFF 2>&1); then
  fail "configure went on without a font"
fi
grep -q "The font Nowhere-Bold.ttf" <<<"$out" || fail "configure's error does not name the font: $out"

echo "install test: the install, the .deb and the .tar.gz run from elsewhere; the save stays outside the data"
