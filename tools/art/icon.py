#!/usr/bin/python3
"""Builds the desktop icon: the first jumper in mid-jump over the candy rope,
on a rounded sky square. Writes the SVG and PNG renderings at the hicolor
theme's usual sizes under packaging/linux/icons/ (committed, so building and
installing need no SVG renderer), the window's icon, assets/icon.png, and the
Windows installer's pictures under packaging/windows/ (BMP, as NSIS wants them).

Usage: tools/art/icon.py
"""
import pathlib
import shutil
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import sprites_characters as chars  # noqa: E402

APP_ID = "com.zindaloo.game"
ICONS = HERE.parent.parent / "packaging" / "linux" / "icons" / "hicolor"
# The game sets it on its window, for docks and window lists that do not read
# the desktop entry; large enough for a dock on a high-density screen.
WINDOW_ICON = HERE.parent.parent / "assets" / "icon.png"
WINDOW_ICON_SIZE = 128
INSTALLER = HERE.parent.parent / "packaging" / "windows"
SKY_TOP, SKY_BOTTOM = (0x8F, 0xD4, 0xF7), (0x4F, 0xB3, 0xEA)


def installer_pictures():
    """The welcome and finish pages' side picture (164x314) and the other pages'
    header (150x57): the icon on the icon's sky."""
    from PIL import Image  # Debian's python3-pil

    def sky(w, h):
        img = Image.new("RGB", (w, h))
        for y in range(h):
            t = y / max(1, h - 1)
            c = tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM))
            img.paste(c, (0, y, w, y + 1))
        return img

    def icon(n):
        return Image.open(ICONS / f"{n}x{n}" / "apps" / f"{APP_ID}.png").convert("RGBA")

    INSTALLER.mkdir(parents=True, exist_ok=True)
    side = sky(164, 314)
    big = icon(128)
    side.paste(big, ((164 - 128) // 2, 60), big)
    side.save(INSTALLER / "installer-side.bmp")
    header = Image.new("RGB", (150, 57), (255, 255, 255))
    small = icon(48)
    header.paste(small, ((150 - 48) // 2, (57 - 48) // 2), small)
    header.save(INSTALLER / "installer-header.bmp")
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
INK = chars.INK


def icon_svg():
    jumper = chars.character(chars.CAST[0], "jump")
    # The rope's bottom pass sweeps under the jumper's feet, front half drawn last.
    back = "M40,150 C40,40 216,40 216,150"
    front = "M40,150 C40,236 216,236 216,150"

    def rope(d):
        return (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
                f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>'
                f'<path d="{d}" fill="none" stroke="#ff4500" stroke-width="8" stroke-linecap="round" '
                f'stroke-dasharray="8 8"/>')

    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
        '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#8fd4f7"/><stop offset="1" stop-color="#4fb3ea"/>'
        '</linearGradient></defs>'
        f'<rect x="8" y="8" width="240" height="240" rx="44" fill="url(#sky)" stroke="{INK}" stroke-width="6"/>'
        f'<g opacity="0.55">{rope(back)}</g>'
        '<g transform="translate(128 120) scale(0.78) translate(-128 -140)">'
        f'{jumper}</g>'
        f'{rope(front)}'
        '</svg>\n'
    )


def main():
    svg = ICONS / "scalable" / "apps" / f"{APP_ID}.svg"
    svg.parent.mkdir(parents=True, exist_ok=True)
    svg.write_text(icon_svg())
    for n in SIZES:
        png = ICONS / f"{n}x{n}" / "apps" / f"{APP_ID}.png"
        png.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["rsvg-convert", "-w", str(n), "-h", str(n), "-o", str(png), str(svg)], check=True)
    installer_pictures()
    shutil.copyfile(ICONS / f"{WINDOW_ICON_SIZE}x{WINDOW_ICON_SIZE}" / "apps" / f"{APP_ID}.png", WINDOW_ICON)
    print(f"icon: {svg.relative_to(HERE.parent.parent)} and {len(SIZES)} PNG sizes, {WINDOW_ICON.name}")


if __name__ == "__main__":
    main()
