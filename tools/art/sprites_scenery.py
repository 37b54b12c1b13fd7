"""Scenery art: sky tiles, ground tiles, rope textures and rope end knobs.

Tiles must repeat seamlessly, so every decoration layer is drawn through
tile(), which repeats it one tile over in each direction; anything crossing an
edge then comes back in on the other side.
"""
import math
import random

from build import Sprite

INK = "#2d2a32"
T = 256  # tile size


# ---------------------------------------------------------------- helpers

def rgb(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v))) for v in c)


def hexrgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """Blend two '#rrggbb' colours, t=0 gives a, t=1 gives b."""
    ca, cb = hexrgb(a), hexrgb(b)
    return rgb(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def shade(c, t=0.22):
    return mix(c, "#000000", t)


def light(c, t=0.35):
    return mix(c, "#ffffff", t)


def tile(frag, vert=True, w=T, h=T):
    """Repeat a fragment at neighbouring tile offsets so edges wrap."""
    out = []
    for dy in ((-h, 0, h) if vert else (0,)):
        for dx in (-w, 0, w):
            out.append(f'<g transform="translate({dx},{dy})">{frag}</g>')
    return "".join(out)


def pts(points):
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in points)


def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    p = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180 / n)
        p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts(p)


def blob(circles, fill, dark, ink=INK, sw=5, lift=None):
    """A cartoon lump made of overlapping circles: outline, shade, lit top."""
    lift = sw * 1.2 if lift is None else lift
    o = "".join(f'<circle cx="{x}" cy="{y}" r="{r + sw / 2}" fill="{ink}"/>' for x, y, r in circles)
    s = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{dark}"/>' for x, y, r in circles)
    f = "".join(f'<circle cx="{x}" cy="{y - lift}" r="{max(1, r - lift)}" fill="{fill}"/>'
                for x, y, r in circles)
    return o + s + f


def pdist(a, b, period=T):
    d = abs(a - b) % period
    return min(d, period - d)


def edge(fn, step=2):
    """Points of a periodic curve y = fn(x) spanning a little past the tile."""
    return [(x, fn(x)) for x in range(-8, T + 9, step)]


def band(fn, fill, top=-10):
    p = edge(fn)
    return f'<polygon points="{p[0][0]},{top} {pts(p)} {p[-1][0]},{top}" fill="{fill}"/>'


def curve(fn, stroke, sw, dy=0):
    p = [(x, y + dy) for x, y in edge(fn)]
    return (f'<polyline points="{pts(p)}" fill="none" stroke="{stroke}" stroke-width="{sw}" '
            f'stroke-linejoin="round" stroke-linecap="round"/>')


def bumps(centres, amp, sigma):
    """Periodic sum of smooth bumps (for drips and lumps along an edge)."""
    def f(x):
        return sum(a * math.exp(-(pdist(x, c) / s) ** 2)
                   for c, a, s in zip(centres, amp if isinstance(amp, list) else [amp] * len(centres),
                                      sigma if isinstance(sigma, list) else [sigma] * len(centres)))
    return f


def layered_edge(fn, fill, dark, hi, ink=INK, shade_off=7, top_line=True):
    """Top-of-ground strip: body, darker lower rim, highlight line, outlines."""
    out = band(fn, dark)
    out += band(lambda x: fn(x) - shade_off, fill)
    out += f'<rect x="0" y="4" width="{T}" height="3" rx="1.5" fill="{hi}"/>'
    out += curve(fn, ink, 5)
    if top_line:
        out += f'<rect x="0" y="0" width="{T}" height="3" fill="{ink}"/>'
    return out


def specks(rng, n, colours, rmin, rmax, box=(0, 0, T, T)):
    x0, y0, x1, y1 = box
    out = []
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = rng.uniform(rmin, rmax)
        out.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{r * 1.3:.1f}" ry="{r:.1f}" '
                   f'fill="{rng.choice(colours)}"/>')
    return "".join(out)


def poisson(rng, n, mind, box=(0, 0, T, T), tries=4000):
    """Spread-out points in a box, wrapping distances so tiles stay even."""
    x0, y0, x1, y1 = box
    got = []
    for _ in range(tries):
        if len(got) >= n:
            break
        p = (rng.uniform(x0, x1), rng.uniform(y0, y1))
        if all(math.hypot(pdist(p[0], q[0]), pdist(p[1], q[1])) >= mind for q in got):
            got.append(p)
    return got


def pebble(rng, x, y, r, fill, ink, sw=3):
    n = 7
    p = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * rng.uniform(0.8, 1.1)
        p.append((x + rr * math.cos(a) * 1.3, y + rr * math.sin(a)))
    lit = [(x + (px - x) * 0.7, y + (py - y) * 0.6 - r * 0.25) for px, py in p]
    return (f'<polygon points="{pts(p)}" fill="{shade(fill, 0.18)}" stroke="{ink}" stroke-width="{sw}" '
            f'stroke-linejoin="round"/>'
            f'<polygon points="{pts(lit)}" fill="{fill}" stroke="{fill}" stroke-width="{r * 0.3:.1f}" '
            f'stroke-linejoin="round"/>')


# ---------------------------------------------------------------- skies

def sky_bright():
    out = f'<rect width="{T}" height="{T}" fill="#8fd4f7"/>'
    # faint horizontal light bands keep the sky from looking flat
    out += tile(f'<rect x="0" y="150" width="{T}" height="60" fill="#a4ddf9"/>'
                f'<rect x="0" y="30" width="{T}" height="18" fill="#9bd9f8"/>')
    clouds = ""
    for cx, cy, s in ((60, 60, 1.0), (190, 150, 1.25), (230, 30, 0.6), (100, 215, 0.7)):
        circ = [(cx + dx * s, cy + dy * s, r * s) for dx, dy, r in
                ((-30, 6, 16), (-12, -6, 22), (12, -10, 24), (32, 4, 17), (0, 10, 18), (-20, 12, 13), (22, 12, 14))]
        clouds += blob(circ, "#ffffff", "#d5ecfa", ink="#6fb6e0", sw=3, lift=4)
    out += tile(clouds)
    return out


def sky_brick():
    rng = random.Random(2)
    mortar = "#d7c4a8"
    out = f'<rect width="{T}" height="{T}" fill="{mortar}"/>'
    bw, bh, gap = 64, 32, 4
    bricks = ""
    for row in range(T // bh):
        off = (bw // 2) * (row % 2)
        for col in range(T // bw):
            x, y = col * bw + off + gap / 2, row * bh + gap / 2
            base = rng.choice(["#c0583f", "#b44f38", "#c96447", "#ad4a36"])
            w, h = bw - gap, bh - gap
            bricks += (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="4" fill="{shade(base, 0.2)}"/>'
                       f'<rect x="{x}" y="{y}" width="{w - 3}" height="{h - 5}" rx="4" fill="{base}"/>'
                       f'<rect x="{x + 5}" y="{y + 3}" width="{rng.randint(10, 22)}" height="3" rx="1.5" '
                       f'fill="{light(base, 0.35)}"/>')
            if rng.random() < 0.35:
                sx, sy = x + rng.uniform(12, w - 12), y + rng.uniform(8, h - 8)
                bricks += f'<circle cx="{sx:.1f}" cy="{sy:.1f}" r="2" fill="{shade(base, 0.25)}"/>'
    out += tile(bricks, vert=False)
    return out


def sky_metal():
    base = "#9aa6b5"
    out = f'<rect width="{T}" height="{T}" fill="#5d6673"/>'
    for px in (0, 128):
        for py in (0, 128):
            x, y, s = px + 3, py + 3, 122
            c = base if (px + py) % 256 == 0 else "#a7b2c0"
            out += (f'<rect x="{x}" y="{y}" width="{s}" height="{s}" rx="6" fill="{shade(c, 0.2)}"/>'
                    f'<rect x="{x}" y="{y}" width="{s - 5}" height="{s - 5}" rx="6" fill="{c}"/>'
                    f'<rect x="{x + 3}" y="{y + 3}" width="{s - 14}" height="4" rx="2" fill="{light(c, 0.4)}"/>'
                    f'<rect x="{x + 3}" y="{y + 3}" width="4" height="{s - 14}" rx="2" fill="{light(c, 0.3)}"/>')
            # diagonal brushed streaks
            for k in range(3):
                o = 30 + k * 28
                out += (f'<line x1="{x + o}" y1="{y + 20}" x2="{x + o + 30}" y2="{y + 50}" '
                        f'stroke="{light(c, 0.18)}" stroke-width="5" stroke-linecap="round"/>')
            for rx in (x + 14, x + s - 18):
                for ry in (y + 14, y + s - 18):
                    out += (f'<circle cx="{rx}" cy="{ry + 1.5}" r="6" fill="{shade(c, 0.35)}"/>'
                            f'<circle cx="{rx}" cy="{ry}" r="5" fill="{light(c, 0.15)}"/>'
                            f'<circle cx="{rx - 1.5}" cy="{ry - 1.5}" r="1.8" fill="#ffffff"/>')
    return out


def sky_egg():
    out = ""
    bands = ["#f9c9d6", "#c4ead6", "#fff0ad", "#d9cbf3"]
    for i, c in enumerate(bands):
        out += f'<rect x="0" y="{i * 64}" width="{T}" height="64" fill="{c}"/>'
    deco = ""
    # band 0: dots in two staggered rows
    for k in range(8):
        deco += f'<circle cx="{k * 32 + 16}" cy="20" r="6" fill="#ffffff"/>'
        deco += f'<circle cx="{k * 32}" cy="44" r="4" fill="#f08aa9"/>'
    # band 1: filled zigzag teeth
    teeth = [(0, 100)]
    for k in range(8):
        teeth += [(k * 32 + 16, 76), (k * 32 + 32, 100)]
    deco += f'<polygon points="{pts(teeth + [(256, 108), (0, 108)])}" fill="#7fcfa6"/>'
    deco += f'<polyline points="{pts(teeth)}" fill="none" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>'
    # band 2: wavy line with little diamonds
    wave = [(x, 160 + 9 * math.sin(2 * math.pi * x / 64)) for x in range(-4, 261, 4)]
    deco += f'<polyline points="{pts(wave)}" fill="none" stroke="#f5b73b" stroke-width="5" stroke-linecap="round"/>'
    for k in range(4):
        cx = k * 64 + 48
        deco += f'<polygon points="{cx},{140} {cx + 6},{148} {cx},{156} {cx - 6},{148}" fill="#ff8717"/>'
        deco += f'<polygon points="{cx - 32},{166} {cx - 26},{174} {cx - 32},{182} {cx - 38},{174}" fill="#ffffff"/>'
    # band 3: little flowers
    for k in range(4):
        cx, cy = k * 64 + 32, 224
        for a in range(5):
            ang = math.radians(a * 72 - 90)
            deco += f'<circle cx="{cx + 8 * math.cos(ang):.1f}" cy="{cy + 8 * math.sin(ang):.1f}" r="5.5" fill="#ffffff"/>'
        deco += f'<circle cx="{cx}" cy="{cy}" r="4.5" fill="#b07fd6"/>'
        deco += f'<circle cx="{cx - 32}" cy="{cy}" r="3" fill="#b07fd6"/>'
    # band borders: cream piping
    for y in (0, 64, 128, 192):
        deco += f'<rect x="0" y="{y - 3}" width="{T}" height="6" fill="#fffaf0"/>'
        deco += f'<rect x="0" y="{y + 3}" width="{T}" height="2" fill="#00000014"/>'
    out += tile(deco)
    return out


def sky_toys():
    # mid-tone board and blocks: the white score and pause button sit on this sky
    out = f'<rect width="{T}" height="{T}" fill="#8a6a52"/>'
    cols = [shade(c, 0.3) for c in ("#ff6a3d", "#ffd635", "#7cd344", "#3fa9f0", "#9a6fd1", "#ff9a3c")]
    blocks = ""
    shapes = ["circle", "tri", "star", "square", "heart"]
    for row in range(4):
        off = 32 * (row % 2)
        for col in range(4):
            x, y = col * 64 + off + 4, row * 64 + 4
            c = cols[(row * 4 + col * 5 + row) % len(cols)]
            s = 56
            blocks += (f'<rect x="{x}" y="{y}" width="{s}" height="{s}" rx="8" fill="{shade(c, 0.5)}"/>'
                       f'<rect x="{x + 2}" y="{y + 2}" width="{s - 4}" height="{s - 4}" rx="7" fill="{shade(c, 0.15)}"/>'
                       f'<rect x="{x + 2}" y="{y + 2}" width="{s - 9}" height="{s - 9}" rx="7" fill="{c}"/>'
                       f'<rect x="{x + 8}" y="{y + 8}" width="{s - 21}" height="{s - 21}" rx="5" fill="{light(c, 0.12)}"/>')
            cx, cy = x + 25, y + 25
            ink = shade(c, 0.3)
            sh = shapes[(row * 3 + col) % len(shapes)]
            if sh == "circle":
                blocks += f'<circle cx="{cx}" cy="{cy}" r="10" fill="{ink}"/>'
            elif sh == "tri":
                blocks += f'<polygon points="{cx},{cy - 11} {cx + 12},{cy + 9} {cx - 12},{cy + 9}" fill="{ink}" stroke="{ink}" stroke-width="3" stroke-linejoin="round"/>'
            elif sh == "star":
                blocks += f'<polygon points="{star_pts(cx, cy + 1, 13, 6)}" fill="{ink}" stroke="{ink}" stroke-width="2" stroke-linejoin="round"/>'
            elif sh == "square":
                blocks += f'<rect x="{cx - 9}" y="{cy - 9}" width="18" height="18" rx="3" fill="{ink}"/>'
            else:
                blocks += (f'<path d="M{cx},{cy + 10} C{cx - 16},{cy - 2} {cx - 8},{cy - 14} {cx},{cy - 5} '
                           f'C{cx + 8},{cy - 14} {cx + 16},{cy - 2} {cx},{cy + 10} Z" fill="{ink}"/>')
    out += tile(blocks, vert=False)
    return out


def sky_underground():
    rng = random.Random(5)
    base = "#4a3426"
    out = f'<rect width="{T}" height="{T}" fill="{base}"/>'
    out += tile(specks(rng, 70, ["#3d2b1f", "#57402f"], 2, 5))
    rocks = ""
    for x, y in poisson(rng, 9, 70):
        rocks += pebble(rng, x, y, rng.uniform(10, 18), rng.choice(["#6d5c50", "#7a6658", "#605148"]), "#241a14")
    roots = ""
    for i in range(4):
        x = 30 + i * 64 + rng.uniform(-10, 10)
        y = rng.uniform(0, T)
        p = [(x + 14 * math.sin(k * 0.7 + i), y + k * 12) for k in range(12)]
        d = "M" + " L".join(f"{a:.1f},{b:.1f}" for a, b in p)
        bx, by = p[5]
        br = f"M{bx:.1f},{by:.1f} q18,6 26,26 t14,20"
        for w, c in ((9, "#241a14"), (5, "#8a5a34")):
            roots += (f'<path d="{d}" fill="none" stroke="{c}" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"/>'
                      f'<path d="{br}" fill="none" stroke="{c}" stroke-width="{w * 0.7:.1f}" stroke-linecap="round"/>')
    out += tile(roots) + tile(rocks)
    return out


def ear_planet(x, y, s):
    outer = ("M10,30 C10,8 30,0 42,4 C58,9 63,30 55,45 C49,55 45,58 45,68 "
             "C45,80 31,85 24,77 C19,71 26,66 24,60 C22,52 10,46 10,30 Z")
    helix = "M21,31 C20,17 33,12 42,16 C50,21 49,34 43,41 C38,46 35,49 35,56"
    ring = (f'<ellipse cx="34" cy="44" rx="44" ry="10" transform="rotate(-18 34 44)" fill="none" '
            f'stroke="{{c}}" stroke-width="{{w}}"/>')
    back = f'<clipPath id="earback"><rect x="-20" y="-20" width="110" height="64"/></clipPath>'
    g = (f'<g transform="translate({x},{y}) scale({s})">'
         f'<defs>{back}</defs>'
         f'<g clip-path="url(#earback)">{ring.format(c=INK, w=8)}{ring.format(c="#c9a3f0", w=4)}</g>'
         f'<path d="{outer}" fill="#f2a27f" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
         f'<path d="M55,45 C49,55 45,58 45,68 C45,80 31,85 24,77 C32,78 38,70 38,62 C38,54 50,48 55,45 Z" fill="#d9805f"/>'
         f'<path d="{helix}" fill="none" stroke="#b9644a" stroke-width="5" stroke-linecap="round"/>'
         f'<circle cx="47" cy="22" r="3.5" fill="#d9805f"/><circle cx="18" cy="42" r="2.5" fill="#d9805f"/>'
         f'<ellipse cx="24" cy="14" rx="6" ry="3" transform="rotate(-35 24 14)" fill="#ffd9c7"/>'
         f'<g transform="translate(0,0)"><path d="M-10,44 A44,10 0 0 0 78,44" transform="rotate(-18 34 44)" fill="none" '
         f'stroke="{INK}" stroke-width="8"/><path d="M-10,44 A44,10 0 0 0 78,44" transform="rotate(-18 34 44)" '
         f'fill="none" stroke="#c9a3f0" stroke-width="4"/></g>'
         f'</g>')
    return g


def sky_space():
    rng = random.Random(9)
    out = f'<rect width="{T}" height="{T}" fill="#1d1a3d"/>'
    out += tile(f'<ellipse cx="60" cy="200" rx="90" ry="40" fill="#272252"/>'
                f'<ellipse cx="210" cy="60" rx="70" ry="30" fill="#241f4a"/>')
    stars = ""
    for _ in range(60):
        x, y = rng.uniform(0, T), rng.uniform(0, T)
        r = rng.choice([1, 1, 1.3, 1.6, 2])
        stars += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="{rng.choice(["#ffffff", "#cfd8ff", "#fff2b3"])}"/>'
    for x, y, r in ((30, 40, 7), (200, 200, 9), (120, 235, 5), (236, 110, 6), (20, 150, 5)):
        stars += (f'<path d="M{x},{y - r} Q{x},{y} {x + r},{y} Q{x},{y} {x},{y + r} Q{x},{y} {x - r},{y} '
                  f'Q{x},{y} {x},{y - r} Z" fill="#ffffff"/>')
    out += tile(stars)
    out += ear_planet(110, 80, 0.9)
    return out


# ---------------------------------------------------------------- grounds
# Each ground is (fill tile, top strip). The strip sits over the first fill
# row; the jumper's feet touch its top edge, so it draws nothing above y=0.

def g_dirt():
    rng = random.Random(21)
    base = "#9a6234"
    fill = f'<rect width="{T}" height="{T}" fill="{base}"/>'
    fill += tile(specks(rng, 60, ["#87552c", "#a8703f"], 2, 5))
    fill += tile("".join(pebble(rng, x, y, rng.uniform(6, 10), rng.choice(["#c0956a", "#b08560", "#8d8478"]), "#4a2c16")
                         for x, y in poisson(rng, 8, 60)))
    fn = lambda x: 30 + 7 * abs(math.sin(math.pi * x / 32)) + 3 * math.sin(2 * math.pi * x / 128)
    top = layered_edge(fn, "#7cd344", "#55a632", "#b2ee84")
    blades = ""
    for k in range(16):
        x = k * 16 + 8
        blades += (f'<path d="M{x - 4},{13} l4,-5 l4,5" fill="none" stroke="#55a632" stroke-width="3" '
                   f'stroke-linecap="round" stroke-linejoin="round"/>')
    top += tile(blades, vert=False)
    return fill, top


def g_custard():
    rng = random.Random(22)
    base = "#ffd84f"
    fill = f'<rect width="{T}" height="{T}" fill="{base}"/>'
    swirls = ""
    for x, y in poisson(rng, 7, 70):
        swirls += (f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="22" ry="9" fill="#ffe483"/>'
                   f'<ellipse cx="{x + 6:.1f}" cy="{y + 4:.1f}" rx="10" ry="3" fill="#f2c53c"/>')
    bubbles = "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rng.uniform(3, 6):.1f}" fill="none" stroke="#e8b52e" stroke-width="2"/>'
                      for x, y in poisson(rng, 14, 40))
    fill += tile(swirls + bubbles)
    cs = [20, 70, 110, 170, 215]
    fn_d = bumps(cs, [14, 22, 10, 26, 12], [6, 7, 5, 7, 6])
    fn = lambda x: 22 + 3 * math.sin(2 * math.pi * x / 64) + fn_d(x)
    top = layered_edge(fn, "#b8682a", "#8f4b1c", "#e29a55", shade_off=6)
    # glossy blobs on the caramel drips
    top += tile("".join(f'<ellipse cx="{c - 2}" cy="{18 + 0.5 * a}" rx="2.5" ry="{2 + a / 8:.1f}" fill="#e29a55"/>'
                        for c, a in zip(cs, [14, 22, 10, 26, 12])), vert=False)
    return fill, top


def g_ash():
    rng = random.Random(23)
    base = "#6f6a73"
    fill = f'<rect width="{T}" height="{T}" fill="{base}"/>'
    fill += tile(specks(rng, 90, ["#5b5760", "#827d86", "#625e67"], 2, 6))
    embers = "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="3.5" fill="#ff8717"/><circle cx="{x - 1:.1f}" cy="{y - 1:.1f}" r="1.5" fill="#ffd635"/>'
                     for x, y in poisson(rng, 5, 90))
    fill += tile(embers)
    fill += tile("".join(pebble(rng, x, y, rng.uniform(6, 10), "#57535c", "#2d2a32")
                         for x, y in poisson(rng, 6, 80)))
    fn = lambda x: 28 + 5 * math.sin(2 * math.pi * x / 128) + 4 * math.sin(2 * math.pi * 3 * x / 256 + 1)
    top = layered_edge(fn, "#a39ea6", "#87828b", "#cac6cc")
    top += tile("".join(f'<circle cx="{x}" cy="{14 + (x % 3)}" r="2.5" fill="#ff8717"/>' for x in (40, 150, 210)), vert=False)
    return fill, top


def g_hooville():
    # deep candy stripes rather than pastel ones: the white HUD text sits on this ground
    fill = f'<rect width="{T}" height="{T}" fill="#b0508a"/>'
    stripes = ""
    cols = ["#d8609e", "#a8468a", "#3f9e82", "#a8468a"]
    # diagonal bands: period 64 along x+y, so they close up over 256 px
    for k in range(-8, 17):
        c = cols[k % 4]
        o = k * 32
        stripes += f'<polygon points="{o},0 {o + 32},0 {o + 32 - T},{T} {o - T},{T}" fill="{c}"/>'
    fill += stripes
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="#f0a0cc"/>' for x in range(16, 256, 64) for y in range(16, 256, 64))
    fill += tile(dots)
    cs = [30, 95, 150, 205]
    fn_d = bumps(cs, [16, 10, 20, 12], 9)
    fn = lambda x: 24 + 4 * abs(math.sin(math.pi * x / 16)) + fn_d(x)
    top = layered_edge(fn, "#ffffff", "#f2c9e6", "#ffffff", shade_off=6)
    rng = random.Random(24)
    spr = ""
    for k in range(14):
        x, y = k * 18 + rng.uniform(0, 8), rng.uniform(9, 17)
        a = rng.uniform(0, 180)
        c = ["#ff4500", "#24a0ed", "#7cd344", "#ffd635", "#8e44ad"][k % 5]
        spr += f'<rect x="{x - 4:.1f}" y="{y - 1.5:.1f}" width="8" height="3" rx="1.5" fill="{c}" transform="rotate({a:.0f} {x:.1f} {y:.1f})"/>'
    top += tile(spr, vert=False)
    return fill, top


def g_construction():
    rng = random.Random(25)
    base = "#aaa7a1"
    fill = f'<rect width="{T}" height="{T}" fill="{base}"/>'
    fill += tile(specks(rng, 80, ["#97948e", "#bcb9b3", "#8c8984"], 1.5, 3.5))
    seams = ""
    for y in (0, 128):
        seams += f'<rect x="0" y="{y - 2}" width="{T}" height="4" fill="#8a8781"/><rect x="0" y="{y + 2}" width="{T}" height="2" fill="#c3c0ba"/>'
    for x, y in ((64, 64), (192, 64), (0, 192), (128, 192)):
        seams += (f'<circle cx="{x}" cy="{y}" r="6" fill="#6f6c67"/><circle cx="{x}" cy="{y}" r="3" fill="#55524e"/>'
                  f'<path d="M{x - 5},{y + 4} A6,6 0 0 0 {x + 5},{y + 4}" fill="none" stroke="#c3c0ba" stroke-width="2"/>')
    crack = "M150,20 l10,14 l-6,12 l14,18 l-4,10"
    seams += f'<path d="{crack}" fill="none" stroke="#7a7772" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"/>'
    fill += tile(seams)
    top = f'<rect x="0" y="0" width="{T}" height="34" fill="#ffd635"/>'
    stripes = "".join(f'<polygon points="{x},0 {x + 16},0 {x - 18},34 {x - 34},34" fill="{INK}"/>' for x in range(0, 256 + 64, 32))
    top += tile(stripes, vert=False)
    top += (f'<rect x="0" y="27" width="{T}" height="7" fill="#00000033"/>'
            f'<rect x="0" y="5" width="{T}" height="3" fill="#ffffff55"/>'
            f'<rect x="0" y="0" width="{T}" height="3" fill="{INK}"/>'
            f'<rect x="0" y="33" width="{T}" height="5" fill="{INK}"/>')
    return fill, top


def g_beach():
    rng = random.Random(26)
    base = "#f3d488"
    fill = f'<rect width="{T}" height="{T}" fill="{base}"/>'
    fill += tile(specks(rng, 90, ["#e3c274", "#f9e3a8", "#dcb867"], 1.2, 2.8))
    ripples = ""
    for x, y in poisson(rng, 6, 80):
        ripples += f'<path d="M{x - 20:.1f},{y:.1f} q10,-6 20,0 t20,0" fill="none" stroke="#e0bd6c" stroke-width="3" stroke-linecap="round"/>'
    shells = ""
    for x, y in poisson(rng, 3, 110):
        shells += (f'<path d="M{x - 9:.1f},{y + 5:.1f} Q{x - 10:.1f},{y - 8:.1f} {x:.1f},{y - 9:.1f} Q{x + 10:.1f},{y - 8:.1f} {x + 9:.1f},{y + 5:.1f} Z" '
                   f'fill="#ffb3a0" stroke="#8a4b3c" stroke-width="2.5" stroke-linejoin="round"/>'
                   f'<path d="M{x:.1f},{y + 4:.1f} v-10 M{x - 4:.1f},{y + 4:.1f} l-2,-9 M{x + 4:.1f},{y + 4:.1f} l2,-9" stroke="#d97f6a" stroke-width="1.5"/>')
    fill += tile(ripples + shells)
    fn = lambda x: 28 + 5 * math.sin(2 * math.pi * x / 128) + 3 * math.sin(2 * math.pi * x / 32 + 0.5)
    top = layered_edge(fn, "#d8b061", "#c49b4e", "#fff6dc")
    foam = "".join(f'<circle cx="{x}" cy="{12 + 3 * math.sin(x)}" r="{2 + (x % 3)}" fill="#fff6dc"/>' for x in range(10, 256, 23))
    top += tile(foam, vert=False)
    return fill, top


def crater(x, y, r, base):
    return (f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{r * 1.35 + 3:.1f}" ry="{r + 3:.1f}" fill="{light(base, 0.25)}"/>'
            f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{r * 1.35:.1f}" ry="{r:.1f}" fill="{shade(base, 0.28)}"/>'
            f'<ellipse cx="{x + r * 0.2:.1f}" cy="{y + r * 0.25:.1f}" rx="{r * 1.05:.1f}" ry="{r * 0.7:.1f}" fill="{shade(base, 0.12)}"/>')


def g_moon():
    rng = random.Random(27)
    base = "#a7a7b8"
    fill = f'<rect width="{T}" height="{T}" fill="{base}"/>'
    fill += tile(specks(rng, 50, ["#9a9aab", "#b5b5c4"], 2, 4))
    fill += tile("".join(crater(x, y, rng.uniform(7, 20), base) for x, y in poisson(rng, 9, 70)))
    fn = lambda x: 26 + 6 * math.sin(2 * math.pi * x / 256 * 2) + 4 * abs(math.sin(math.pi * x / 42.667))
    top = layered_edge(fn, "#c6c6d4", "#aeaebf", "#ececf4")
    top += tile(crater(70, 14, 4, "#c6c6d4") + crater(190, 13, 3, "#c6c6d4"), vert=False)
    return fill, top


def g_farm():
    rng = random.Random(28)
    base = "#7a4a2a"
    fill = f'<rect width="{T}" height="{T}" fill="{base}"/>'
    rows = ""
    for k in range(8):
        y = k * 32
        ridge = [(x, y + 4 * math.sin(2 * math.pi * x / 256 + k)) for x in range(-4, 261, 4)]
        rows += f'<polyline points="{pts([(a, b + 16) for a, b in ridge])}" fill="none" stroke="#8d5933" stroke-width="14"/>'
        rows += f'<polyline points="{pts([(a, b + 11) for a, b in ridge])}" fill="none" stroke="#a06a3f" stroke-width="4" stroke-linecap="round"/>'
        rows += f'<polyline points="{pts([(a, b + 25) for a, b in ridge])}" fill="none" stroke="#5b3720" stroke-width="4"/>'
    fill += tile(rows)
    fill += tile(specks(rng, 40, ["#6a3f23", "#9a6a44"], 1.5, 3))
    fn = lambda x: 22 + 3 * math.sin(2 * math.pi * x / 64)
    top = layered_edge(fn, "#7cd344", "#55a632", "#b2ee84", shade_off=5)
    sprouts = ""
    for k in range(8):
        x = k * 32 + 16
        y = 28 + 3 * math.sin(2 * math.pi * x / 64)
        sprouts += (f'<path d="M{x},{y + 4:.1f} v-8" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
                    f'<path d="M{x},{y - 2:.1f} q-10,2 -11,-7 q8,-1 11,7 Z M{x},{y - 2:.1f} q10,2 11,-7 q-8,-1 -11,7 Z" '
                    f'fill="#7cd344" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                    f'<path d="M{x},{y + 4:.1f} v-7" stroke="#55a632" stroke-width="2.5" stroke-linecap="round"/>')
    top += tile(sprouts, vert=False)
    return fill, top


def crystal(x, y, s, c, ang=0):
    hi = light(c, 0.5)
    return (f'<g transform="translate({x:.1f},{y:.1f}) rotate({ang}) scale({s})">'
            f'<polygon points="0,-16 7,-7 7,10 0,15 -7,10 -7,-7" fill="{c}" stroke="#1e1b24" stroke-width="3" stroke-linejoin="round"/>'
            f'<polygon points="0,-16 7,-7 7,10 0,15" fill="{shade(c, 0.2)}"/>'
            f'<polygon points="-3,-8 0,-12 0,6 -3,8" fill="{hi}"/></g>')


def g_caverns():
    rng = random.Random(29)
    base = "#3b3547"
    fill = f'<rect width="{T}" height="{T}" fill="{base}"/>'
    fill += tile(specks(rng, 50, ["#332e3e", "#463f54"], 2, 6))
    fill += tile("".join(pebble(rng, x, y, rng.uniform(9, 16), rng.choice(["#544b63", "#4b4358"]), "#1e1b24")
                         for x, y in poisson(rng, 8, 70)))
    cr = ""
    for i, (x, y) in enumerate(poisson(rng, 4, 100)):
        c = ["#b07ff0", "#4fd6e8"][i % 2]
        cr += crystal(x, y, 0.9, c, -20) + crystal(x + 9, y + 3, 0.65, c, 25)
    fill += tile(cr)
    fn = lambda x: 26 + 4 * abs(math.sin(math.pi * x / 21.333)) + bumps([60, 180], 10, 6)(x)
    top = layered_edge(fn, "#5c5270", "#4a425a", "#7d7294", ink="#1e1b24")
    top += tile(crystal(120, 16, 0.6, "#4fd6e8", 80) + crystal(230, 16, 0.55, "#b07ff0", -80), vert=False)
    return fill, top


GROUNDS = [g_dirt, g_custard, g_ash, g_hooville, g_construction, g_beach, g_moon, g_farm, g_caverns]


# ---------------------------------------------------------------- ropes
# 256x8, stretched once along the whole rope; u runs left to right.

RW, RH = 256, 8


def rope_edges(ink="#2d2a32aa"):
    return (f'<rect x="0" y="0" width="{RW}" height="1.5" fill="{ink}"/>'
            f'<rect x="0" y="6.5" width="{RW}" height="1.5" fill="{ink}"/>')


def rope_frames():
    fr = []
    # 0 striped candy
    s = f'<rect width="{RW}" height="{RH}" fill="#ffffff"/>'
    s += "".join(f'<polygon points="{x},0 {x + 8},0 {x + 4},8 {x - 4},8" fill="#ff4500"/>' for x in range(0, RW + 8, 16))
    s += f'<rect y="1.5" width="{RW}" height="1.2" fill="#ffffff88"/>' + rope_edges()
    fr.append(s)
    # 1 boxed: alternating blocks with dark joints
    s = ""
    for i, x in enumerate(range(0, RW, 16)):
        c = ["#ff8717", "#24a0ed"][i % 2]
        s += (f'<rect x="{x}" y="0" width="16" height="8" fill="{c}"/>'
              f'<rect x="{x}" y="5" width="16" height="3" fill="{shade(c, 0.25)}"/>'
              f'<rect x="{x + 2}" y="1.5" width="10" height="1.5" fill="{light(c, 0.5)}"/>'
              f'<rect x="{x}" y="0" width="2" height="8" fill="{INK}"/>')
    fr.append(s + rope_edges())
    # 2 dark: charcoal cord with a faint twist
    s = f'<rect width="{RW}" height="{RH}" fill="#3a3640"/>'
    s += "".join(f'<line x1="{x}" y1="1" x2="{x + 5}" y2="7" stroke="#57525e" stroke-width="1.5"/>' for x in range(0, RW + 6, 6))
    s += f'<rect y="2" width="{RW}" height="1" fill="#7b7584"/>' + rope_edges("#15131a")
    fr.append(s)
    # 3 oldschool twisted hemp
    s = f'<rect width="{RW}" height="{RH}" fill="#d9b77c"/>'
    for x in range(-8, RW + 8, 8):
        s += (f'<path d="M{x},0 L{x + 8},8" stroke="#a8844a" stroke-width="3"/>'
              f'<path d="M{x + 2},0 L{x + 6},4" stroke="#f0d8a6" stroke-width="1.2"/>')
    fr.append(s + rope_edges("#6b4c22"))
    # 4 chain: face links and edge-on links alternate
    s = ""
    for i, x in enumerate(range(0, RW + 16, 16)):
        if i % 2 == 0:
            s += (f'<rect x="{x - 3}" y="3" width="22" height="2" rx="1" fill="#4b515b"/>'
                  f'<rect x="{x - 3}" y="3.2" width="22" height="0.8" fill="#c2c9d3"/>')
    for i, x in enumerate(range(0, RW + 16, 16)):
        if i % 2 == 1:
            s += (f'<rect x="{x - 4}" y="0.5" width="24" height="7" rx="3.5" fill="#8d96a3" stroke="{INK}" stroke-width="1"/>'
                  f'<rect x="{x + 1}" y="3" width="14" height="2" rx="1" fill="{INK}"/>'
                  f'<rect x="{x - 1}" y="1.3" width="16" height="1" rx="0.5" fill="#eef2f6"/>'
                  f'<rect x="{x - 1}" y="5.6" width="18" height="1" rx="0.5" fill="#5d6470"/>')
    fr.append(s)
    # 5 vine with leaves
    s = (f'<rect y="2" width="{RW}" height="4" fill="#27ae60"/><rect y="2.8" width="{RW}" height="1" fill="#7cd344"/>'
         f'<rect y="1.5" width="{RW}" height="0.8" fill="#1b5e35"/><rect y="5.7" width="{RW}" height="0.8" fill="#1b5e35"/>')
    for i, x in enumerate(range(8, RW, 16)):
        cy, rot = (2.6, -12) if i % 2 == 0 else (5.4, 12)
        s += (f'<ellipse cx="{x}" cy="{cy}" rx="5.5" ry="2.4" transform="rotate({rot} {x} {cy})" '
              f'fill="#8fe05a" stroke="#1b5e35" stroke-width="0.9"/>'
              f'<line x1="{x - 4}" y1="{cy}" x2="{x + 4}" y2="{cy}" transform="rotate({rot} {x} {cy})" stroke="#55a632" stroke-width="0.6"/>')
    fr.append(s)
    # 6 festive: red/green/white with gold beads
    s = ""
    for i, x in enumerate(range(0, RW, 10)):
        c = ["#c0392b", "#ffffff", "#27ae60", "#ffffff"][i % 4]
        s += f'<polygon points="{x},0 {x + 10},0 {x + 6},8 {x - 4},8" fill="{c}"/>'
    s += f'<polygon points="{RW},0 {RW + 10},0 {RW + 6},8 {RW - 4},8" fill="#c0392b"/>'
    s += "".join(f'<circle cx="{x}" cy="4" r="2" fill="#ffd635" stroke="#b8860b" stroke-width="0.6"/>' for x in range(20, RW, 40))
    fr.append(s + rope_edges())
    # 7 futuristic: glowing cyan core in dark casing
    s = f'<rect width="{RW}" height="{RH}" fill="#1a2340"/>'
    s += f'<rect y="2" width="{RW}" height="4" fill="#1fd2ff"/><rect y="3.2" width="{RW}" height="1.6" fill="#e9fdff"/>'
    s += "".join(f'<rect x="{x}" y="0" width="3" height="8" fill="#0e1426"/><rect x="{x + 3}" y="0" width="1" height="8" fill="#6ff0ff"/>'
                 for x in range(0, RW, 32))
    fr.append(s)
    # 8 checkered two rows
    s = f'<rect width="{RW}" height="{RH}" fill="#ffffff"/>'
    s += "".join(f'<rect x="{x}" y="{0 if (x // 8) % 2 == 0 else 4}" width="8" height="4" fill="{INK}"/>' for x in range(0, RW, 8))
    fr.append(s + rope_edges())
    # 9 rainbow bands along the rope
    cols = ["#ff4500", "#ff8717", "#ffd635", "#7cd344", "#24a0ed", "#6161ff", "#8e44ad"]
    s = ""
    bw = RW / len(cols)
    for i, c in enumerate(cols):
        s += f'<rect x="{i * bw:.2f}" y="0" width="{bw + 0.5:.2f}" height="8" fill="{c}"/>'
    s += f'<rect y="1.5" width="{RW}" height="1.5" fill="#ffffff66"/><rect y="5.5" width="{RW}" height="1.5" fill="#00000033"/>'
    fr.append(s + rope_edges("#2d2a3288"))
    return fr


# ---------------------------------------------------------------- rope ends

def end_frames():
    c = 24
    wood = (f'<circle cx="{c}" cy="{c}" r="19" fill="#8a4f22" stroke="{INK}" stroke-width="5"/>'
            f'<circle cx="{c - 2}" cy="{c - 2}" r="14" fill="#b8733a"/>'
            f'<circle cx="{c - 2}" cy="{c - 2}" r="8" fill="none" stroke="#9a5a2a" stroke-width="2.5"/>'
            f'<circle cx="{c - 2}" cy="{c - 2}" r="3" fill="#9a5a2a"/>'
            f'<ellipse cx="{c - 8}" cy="{c - 10}" rx="4.5" ry="2.5" transform="rotate(-35 {c - 8} {c - 10})" fill="#f2c08a"/>')
    # pinwheel: four folded blades, cut like a paper square
    blades = ""
    cols = ["#ff4500", "#ffd635", "#24a0ed", "#7cd344"]
    for i, col in enumerate(cols):
        rot = f'transform="rotate({i * 90} {c} {c})"'
        blades += (f'<path d="M{c},{c} L{c},{c - 20} Q{c + 12},{c - 22} {c + 19},{c - 19} Z" fill="{col}" '
                   f'stroke="{INK}" stroke-width="3.5" stroke-linejoin="round" {rot}/>'
                   f'<path d="M{c + 1.5},{c - 4} L{c + 1.5},{c - 17} Q{c + 8},{c - 18} {c + 14},{c - 16} Z" '
                   f'fill="{light(col, 0.25)}" {rot}/>')
    pin = (blades + f'<circle cx="{c}" cy="{c}" r="5" fill="#ecf0f1" stroke="{INK}" stroke-width="3"/>')
    star = (f'<polygon points="{star_pts(c, c + 1, 21, 10)}" fill="#e0a800" stroke="{INK}" stroke-width="4.5" stroke-linejoin="round"/>'
            f'<polygon points="{star_pts(c - 1, c - 0.5, 16, 7.5)}" fill="#ffd635" stroke="#ffd635" stroke-width="2" stroke-linejoin="round"/>'
            f'<circle cx="{c}" cy="{c + 1}" r="4" fill="#ff8717" stroke="{INK}" stroke-width="2.5"/>'
            f'<ellipse cx="{c - 5}" cy="{c - 8}" rx="2" ry="4" transform="rotate(30 {c - 5} {c - 8})" fill="#ffffff"/>')
    return [wood, pin, star]


def sprites():
    grounds = [g() for g in GROUNDS]
    # Skies and grounds are one file per frame: a scene decodes only its own.
    return {
        "sBack": Sprite(T, T, 0, 0, [sky_bright(), sky_brick(), sky_metal(), sky_egg(), sky_toys(),
                                     sky_underground(), sky_space()], part_frames=1),
        "sGroundBottom": Sprite(T, T, 0, 0, [f for f, _ in grounds], part_frames=1),
        # Each top frame carries its soil as well: in the scene it covers the same
        # soil tile exactly, and on its own (the shop's preview) it is a whole square.
        "sGroundTop": Sprite(T, T, 0, 0, [f + t for f, t in grounds], part_frames=1),
        "sRope": Sprite(RW, RH, 0, 0, rope_frames()),
        "sEnd": Sprite(48, 48, 24, 24, end_frames()),
    }
