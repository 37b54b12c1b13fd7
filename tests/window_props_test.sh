#!/usr/bin/env bash
# The window as docks and window lists see it, under Xvfb: its class is the
# desktop entry's StartupWMClass (and the entry's own name), and it carries our
# icon at the size of assets/icon.png.
#   tests/window_props_test.sh GAME DESKTOP_ENTRY ICON_PNG
set -euo pipefail
game=$1 entry=$2 icon=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "window test: $*" >&2
  exit 1
}

class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$class" ] || fail "$entry has no StartupWMClass"
[ "$(basename "$entry" .desktop)" = "$class" ] || fail "the entry's name is not $class"
read -r w h < <(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$icon")

# The game runs until the properties are read (or it stops on its own).
export GAME=$game TMP=$tmp
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  SDL_AUDIODRIVER=dummy "$GAME" --save-dir "$TMP/save" --frames 36000 2>"$TMP/stderr" &
  pid=$!
  while kill -0 $pid 2>/dev/null; do
    # The icon as its first two numbers, its width and height.
    if xprop -name Zindaloo WM_CLASS >"$TMP/props" 2>/dev/null &&
      xprop -name Zindaloo -len 16 -f _NET_WM_ICON 32c " = \$0, \$1\n" _NET_WM_ICON >>"$TMP/props" &&
      grep -q "^_NET_WM_ICON(CARDINAL) = [0-9]" "$TMP/props"; then
      break
    fi
    sleep 0.1
  done
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true'
cat "$tmp/props"
grep -qxF "WM_CLASS(STRING) = \"$class\", \"$class\"" "$tmp/props" ||
  fail "the window's class is not $class: $(grep WM_CLASS "$tmp/props")"
grep -qxF "_NET_WM_ICON(CARDINAL) = $w, $h" "$tmp/props" ||
  fail "no ${w}x$h icon on the window: $(grep _NET_WM_ICON "$tmp/props")"
[ ! -s "$tmp/stderr" ] || fail "the game complained: $(cat "$tmp/stderr")"
echo "window test: class $class, a ${w}x$h icon"
