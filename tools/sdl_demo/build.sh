#!/bin/sh
# Builds the backend demo by hand (the demo is not part of the CMake build).
# Usage: tools/sdl_demo/build.sh [outdir]   (default /tmp/sdl_demo)
set -e
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=${1:-/tmp/sdl_demo}
mkdir -p "$OUT"
FLAGS="-std=c++20 -O2 -g -Wall -Wextra -Wpedantic -Werror -I$ROOT/src $(pkg-config --cflags sdl2 SDL2_image SDL2_ttf SDL2_mixer)"
for f in "$ROOT"/src/platform/sdl/*.cpp "$ROOT"/src/platform/text_layout.cpp "$ROOT"/src/platform/assets.cpp \
         "$ROOT"/src/platform/colour.cpp "$ROOT"/src/platform/real.cpp "$ROOT"/tools/sdl_demo/demo.cpp; do
  o="$OUT/$(basename "$f" .cpp).o"
  g++ $FLAGS -c "$f" -o "$o" &
  PIDS="$PIDS $!"
done
for p in $PIDS; do wait "$p"; done
g++ -o "$OUT/sdl_demo" "$OUT"/*.o $(pkg-config --libs sdl2 SDL2_image SDL2_ttf SDL2_mixer)
echo "$OUT/sdl_demo"
