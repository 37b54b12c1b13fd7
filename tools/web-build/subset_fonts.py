#!/usr/bin/python3
"""Cuts the game's fonts down to the characters it draws, for the web page.

Usage: subset_fonts.py OUT_DIR FONT...
Each FONT (an absolute path) is written to OUT_DIR/FONT. The text the game
draws is its own English plus player names; the subsets keep Basic Latin,
Latin-1, Latin Extended-A and the common punctuation, with their kerning and
hinting, so that they render as the whole fonts do. A subset is a modified
version under the fonts' licence (SIL OFL 1.1), which keeps reserved font
names for the originals: the subsets carry a name of their own.
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

UNICODES = [*range(0x20, 0x7F), *range(0xA0, 0x180), *range(0x2010, 0x2028), 0x20AC, 0xFFFD]


def rename(font, family):
    name = font["name"]
    style = name.getDebugName(2) or "Regular"
    for rec in list(name.names):
        if rec.nameID in (1, 3, 4, 6, 16, 17, 18, 21, 22):
            name.removeNames(nameID=rec.nameID)
    ps = (family + "-" + style).replace(" ", "")
    for nid, text in ((1, family), (2, style), (3, ps + "-web"), (4, f"{family} {style}"), (6, ps)):
        name.setName(text, nid, 3, 1, 0x409)
        name.setName(text, nid, 1, 0, 0)


def main():
    out, fonts = pathlib.Path(sys.argv[1]), sys.argv[2:]
    opts = subset.Options()
    opts.layout_features = ["*"]
    opts.hinting = True
    opts.name_IDs = ["*"]
    opts.name_languages = ["*"]
    opts.notdef_outline = True
    for i, path in enumerate(sorted(set(fonts))):
        font = TTFont(path)
        s = subset.Subsetter(opts)
        s.populate(unicodes=UNICODES)
        s.subset(font)
        rename(font, f"Zindaloo Web {i + 1}")
        dest = out / path.lstrip("/")
        dest.parent.mkdir(parents=True, exist_ok=True)
        font.save(dest)
        print(f"{path}: {pathlib.Path(path).stat().st_size} -> {dest.stat().st_size} bytes")


if __name__ == "__main__":
    main()
