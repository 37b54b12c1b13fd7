#!/usr/bin/env python3
"""Builds the game's sprite sheets from the SVG drawings in this folder.

Every module named sprites_*.py here defines sprites() returning a dict
name -> Sprite. Each frame is an SVG fragment drawn in a w x h box. Frames are
laid out in a grid (at most 4096 px wide) inside one SVG, rendered with
rsvg-convert to assets/sprites/<name>.png, and the metadata of all sprites is
written to assets/sprites.json. A sprite with part_frames set is split into
files of that many frames each (<name>_00.png, ...), so that the game decodes
only the parts it draws: one character of the cast, not all of them.

Usage: tools/art/build.py [name ...]   (no names: build everything)
"""
import fcntl
import importlib
import json
import pathlib
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
OUT = ROOT / "assets" / "sprites"
META = ROOT / "assets" / "sprites.json"
KEY_ORDER = ("file", "w", "h", "frames", "cols", "parts", "part_frames", "xorig", "yorig")
MAX_SHEET_W = 4096


@dataclass
class Sprite:
    w: int
    h: int
    xorig: float
    yorig: float
    frames: list = field(default_factory=list)  # SVG fragments, one per frame
    defs: str = ""  # shared <defs> content (gradients, filters)
    part_frames: int = 0  # frames per file; 0: one file


def sheet_svg(s: Sprite):
    cols = max(1, min(len(s.frames), MAX_SHEET_W // s.w))
    rows = (len(s.frames) + cols - 1) // cols
    parts = [
        f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{cols * s.w}" height="{rows * s.h}" viewBox="0 0 {cols * s.w} {rows * s.h}">'
    ]
    if s.defs:
        parts.append(f"<defs>{s.defs}</defs>")
    for i, body in enumerate(s.frames):
        x, y = (i % cols) * s.w, (i // cols) * s.h
        parts.append(
            f'<svg x="{x}" y="{y}" width="{s.w}" height="{s.h}" viewBox="0 0 {s.w} {s.h}" '
            f'overflow="hidden">{body}</svg>'
        )
    parts.append("</svg>")
    return "".join(parts), cols


def render(spr: Sprite, png: pathlib.Path):
    """Renders the sprite's frames into one PNG; returns its columns."""
    svg, cols = sheet_svg(spr)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-o", str(png), f.name], check=True)
    pathlib.Path(f.name).unlink()
    return cols


def collect():
    sprites = {}
    sys.path.insert(0, str(HERE))
    for mod_path in sorted(HERE.glob("sprites_*.py")):
        try:
            mod = importlib.import_module(mod_path.stem)
        except Exception as err:  # a module being edited must not stop the others
            print(f"skipping {mod_path.name}: {err}", file=sys.stderr)
            continue
        for name, spr in mod.sprites().items():
            if name in sprites:
                raise SystemExit(f"sprite {name} defined twice")
            sprites[name] = spr
    return sprites


def main(argv):
    sprites = collect()
    wanted = set(argv) or set(sprites)
    missing = wanted - set(sprites)
    if missing:
        raise SystemExit(f"unknown sprite(s): {', '.join(sorted(missing))}")
    OUT.mkdir(parents=True, exist_ok=True)
    built = {}
    for name in sorted(wanted):
        spr = sprites[name]
        entry = {"w": spr.w, "h": spr.h, "frames": len(spr.frames)}
        if spr.part_frames:
            n = spr.part_frames
            parts = []
            for k in range(0, len(spr.frames), n):
                part = Sprite(spr.w, spr.h, spr.xorig, spr.yorig, spr.frames[k:k + n], spr.defs)
                file = f"{name}_{k // n:02d}.png"
                entry["cols"] = render(part, OUT / file)
                parts.append(f"sprites/{file}")
            entry.update({"parts": parts, "part_frames": n})
            (OUT / f"{name}.png").unlink(missing_ok=True)
        else:
            entry["file"] = f"sprites/{name}.png"
            entry["cols"] = render(spr, OUT / f"{name}.png")
            for old in OUT.glob(f"{name}_[0-9][0-9].png"):
                old.unlink()
        entry.update({"xorig": spr.xorig, "yorig": spr.yorig})
        # One key order, whatever order they were filled in: a rebuild that
        # changes nothing leaves the file byte for byte as it was.
        built[name] = {k: entry[k] for k in KEY_ORDER if k in entry}
        print(f"{name}: {len(spr.frames)} frame(s) {spr.w}x{spr.h}")
    # Several builds may run at once: merge into the metadata under a lock.
    with open(META.with_suffix(".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        meta = json.loads(META.read_text()) if META.exists() else {}
        meta.update(built)
        meta = {k: meta[k] for k in sorted(meta)}
        META.write_text(json.dumps(meta, indent=1) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
