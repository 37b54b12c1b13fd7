"""Item and interface art: logos, coins, piggy bank, buttons and badges.

Sprites marked tintable are drawn in white and greys (outline near-black) so
the game's colour multiply shows cleanly on them.
"""
import math

from build import Sprite
from sprites_scenery import INK, light, pts, shade, star_pts

W = "#ffffff"
G1 = "#d9d9df"  # tintable shade
G2 = "#b4b4bd"  # tintable deeper shade
GOLD, GOLD_D, GOLD_L = "#ffd635", "#e39b00", "#fff1a8"


def stroke_path(d, inner, width, ink=INK, ow=5, cap="round", extra=""):
    """A thick stroke with a dark outline: the outline is a wider stroke under it."""
    return (f'<path d="{d}" fill="none" stroke="{ink}" stroke-width="{width + 2 * ow}" stroke-linecap="{cap}" '
            f'stroke-linejoin="round" {extra}/>'
            f'<path d="{d}" fill="none" stroke="{inner}" stroke-width="{width}" stroke-linecap="{cap}" '
            f'stroke-linejoin="round" {extra}/>')


def arc_d(cx, cy, r, a0, a1):
    """Arc path from angle a0 to a1 (degrees, clockwise on screen)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return f"M{x0:.1f},{y0:.1f} A{r},{r} 0 {large} 1 {x1:.1f},{y1:.1f}"


def arrow_head(x, y, ang, size, fill, ink=INK, sw=5):
    """Triangle pointing along ang (degrees) with its tip at (x, y)."""
    a = math.radians(ang)
    bx, by = x - size * math.cos(a), y - size * math.sin(a)
    px, py = -math.sin(a) * size * 0.75, math.cos(a) * size * 0.75
    p = [(x, y), (bx + px, by + py), (bx - px, by - py)]
    return f'<polygon points="{pts(p)}" fill="{fill}" stroke="{ink}" stroke-width="{sw}" stroke-linejoin="round"/>'


def sparkle(x, y, r, fill=W):
    return (f'<path d="M{x},{y - r} Q{x},{y} {x + r},{y} Q{x},{y} {x},{y + r} Q{x},{y} {x - r},{y} '
            f'Q{x},{y} {x},{y - r} Z" fill="{fill}"/>')


# ---------------------------------------------------------------- credits
# The intro writes a two-line caption 96 px below each logo's centre, which is
# 216 px down this 240 px frame: the art keeps to the band above it.
CAPTION_CLEAR = 178


def fit_above_caption(out, top, bottom, cx=200):
    """Scales art spanning top..bottom (frame y) about cx into 4..CAPTION_CLEAR."""
    k = min(1.0, (CAPTION_CLEAR - 4) / (bottom - top))
    return (f'<g transform="translate({cx},4) scale({k:.4f}) translate({-cx},{-top})">{out}</g>')


def logo_upper():
    cx, cy = 200, 112
    out = ""
    # side ribbon behind the badge
    for sgn in (-1, 1):
        x0 = cx + sgn * 84
        x1 = cx + sgn * 150
        out += (f'<polygon points="{x0},{cy + 40} {x1},{cy + 40} {x1 - sgn * 18},{cy + 62} {x1},{cy + 84} {x0},{cy + 84}" '
                f'fill="#c0392b" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    # badge
    out += (f'<circle cx="{cx}" cy="{cy}" r="98" fill="#e06a00" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="{cx - 3}" cy="{cy - 4}" r="90" fill="#ff8717"/>'
            f'<circle cx="{cx}" cy="{cy}" r="74" fill="#ffe58a" stroke="{INK}" stroke-width="5"/>'
            f'<path d="M{cx - 70},{cy + 24} A74,74 0 0 0 {cx + 70},{cy + 24} A80,64 0 0 1 {cx - 70},{cy + 24} Z" fill="#ffd14a"/>')
    # dots round the rim
    for i in range(16):
        a = math.radians(i * 22.5)
        out += f'<circle cx="{cx + 84 * math.cos(a):.1f}" cy="{cy + 84 * math.sin(a):.1f}" r="3.5" fill="#ffe58a"/>'
    # rope loop: back half behind the star, front half over it
    loop_back = f"M{cx - 60},{cy + 6} C{cx - 60},{cy - 92} {cx + 60},{cy - 92} {cx + 60},{cy + 6}"
    loop_front = f"M{cx - 60},{cy + 6} C{cx - 58},{cy + 36} {cx + 58},{cy + 36} {cx + 60},{cy + 6}"
    out += stroke_path(loop_back, "#ecf0f1", 7, ow=4)
    out += f'<path d="{loop_back}" fill="none" stroke="#ff4500" stroke-width="7" stroke-dasharray="9 9"/>'
    out += (f'<polygon points="{star_pts(cx, cy + 8, 50, 22)}" fill="#e0a800" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
            f'<polygon points="{star_pts(cx - 2, cy + 5, 41, 18)}" fill="{GOLD}" stroke="{GOLD}" stroke-width="4" stroke-linejoin="round"/>'
            f'<ellipse cx="{cx - 12}" cy="{cy - 18}" rx="5" ry="10" transform="rotate(30 {cx - 12} {cy - 18})" fill="#ffffff"/>')
    out += stroke_path(loop_front, "#ecf0f1", 7, ow=4)
    out += f'<path d="{loop_front}" fill="none" stroke="#ff4500" stroke-width="7" stroke-dasharray="9 9"/>'
    # handles at the loop ends
    for sgn in (-1, 1):
        hx = cx + sgn * 60
        out += (f'<rect x="{hx - 9}" y="{cy + 4}" width="18" height="38" rx="9" fill="#24a0ed" stroke="{INK}" stroke-width="5" '
                f'transform="rotate({-sgn * 18} {hx} {cy + 6})"/>'
                f'<rect x="{hx - 4}" y="{cy + 10}" width="5" height="18" rx="2.5" fill="#8fd0f7" '
                f'transform="rotate({-sgn * 18} {hx} {cy + 6})"/>')
    for x, y, r in ((52, 40, 12), (352, 52, 9), (330, 196, 11), (70, 180, 8)):
        out += sparkle(x, y, r + 3, INK) + sparkle(x, y, r, GOLD)
    return fit_above_caption(out, 10, 214)


def logo_lower():
    cx, cy = 200, 118
    out = ""
    # sound waves either side
    for sgn in (-1, 1):
        for k, r in enumerate((96, 124)):
            a0, a1 = (-35, 35) if sgn > 0 else (145, 215)
            out += stroke_path(arc_d(cx, cy, r, a0, a1), ["#24a0ed", "#8e44ad"][k], 12, ow=5)
    # speaker body: rounded box with a cone
    out += (f'<rect x="{cx - 70}" y="{cy - 82}" width="140" height="164" rx="30" fill="#4848d8" stroke="{INK}" stroke-width="6"/>'
            f'<rect x="{cx - 67}" y="{cy - 79}" width="128" height="150" rx="26" fill="#6161ff"/>'
            f'<rect x="{cx - 54}" y="{cy - 70}" width="60" height="8" rx="4" fill="#9a9aff"/>'
            f'<circle cx="{cx}" cy="{cy + 24}" r="42" fill="#2d2a32"/>'
            f'<circle cx="{cx}" cy="{cy + 24}" r="34" fill="#8e44ad" stroke="#5c2a75" stroke-width="4"/>'
            f'<circle cx="{cx}" cy="{cy + 24}" r="13" fill="#ffd635" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="{cx - 4}" cy="{cy + 20}" r="4" fill="#ffffff"/>'
            f'<circle cx="{cx}" cy="{cy - 44}" r="16" fill="{INK}"/><circle cx="{cx}" cy="{cy - 44}" r="10" fill="#24a0ed"/>'
            f'<circle cx="{cx - 3}" cy="{cy - 47}" r="3" fill="#ffffff"/>')
    # a bouncing note over the corner
    nx, ny = cx + 66, cy - 62
    note = (f'<path d="M{nx},{ny + 30} V{ny - 20} L{nx + 30},{ny - 28} V{ny + 20}" fill="none" stroke="{INK}" stroke-width="16" stroke-linejoin="round"/>'
            f'<ellipse cx="{nx - 9}" cy="{ny + 32}" rx="15" ry="11" fill="{INK}" transform="rotate(-20 {nx - 9} {ny + 32})"/>'
            f'<ellipse cx="{nx + 21}" cy="{ny + 22}" rx="15" ry="11" fill="{INK}" transform="rotate(-20 {nx + 21} {ny + 22})"/>'
            f'<path d="M{nx},{ny + 30} V{ny - 20} L{nx + 30},{ny - 28} V{ny + 20}" fill="none" stroke="#ff4500" stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="M{nx},{ny - 12} L{nx + 30},{ny - 20}" stroke="#ff4500" stroke-width="8"/>'
            f'<ellipse cx="{nx - 9}" cy="{ny + 32}" rx="10" ry="7" fill="#ff4500" transform="rotate(-20 {nx - 9} {ny + 32})"/>'
            f'<ellipse cx="{nx + 21}" cy="{ny + 22}" rx="10" ry="7" fill="#ff4500" transform="rotate(-20 {nx + 21} {ny + 22})"/>'
            f'<ellipse cx="{nx - 12}" cy="{ny + 29}" rx="3" ry="2" fill="#ffb199"/>')
    out += f'<g transform="rotate(12 {nx} {ny})">{note}</g>'
    for x, y, r in ((60, 48, 10), (340, 200, 9)):
        out += sparkle(x, y, r + 3, INK) + sparkle(x, y, r, GOLD)
    return fit_above_caption(out, 18, 212)


def psst():
    # a shy blue buddy peeking round the left edge, hand at its mouth
    body = "#24a0ed"
    out = (f'<ellipse cx="18" cy="100" rx="78" ry="86" fill="#1780c4" stroke="{INK}" stroke-width="6"/>'
           f'<ellipse cx="12" cy="92" rx="70" ry="76" fill="{body}"/>'
           f'<ellipse cx="40" cy="34" rx="14" ry="6" transform="rotate(20 40 34)" fill="#8fd0f7"/>')
    # tuft of hair
    out += (f'<path d="M20,16 q4,-18 18,-12 q-8,2 -6,12 q10,-12 20,-2" fill="{body}" stroke="{INK}" stroke-width="5" '
            f'stroke-linejoin="round" stroke-linecap="round"/>')
    # eye looking right, brow raised
    out += (f'<ellipse cx="52" cy="76" rx="20" ry="24" fill="#ffffff" stroke="{INK}" stroke-width="5"/>'
            f'<circle cx="60" cy="80" r="10" fill="{INK}"/><circle cx="63" cy="75" r="3.5" fill="#ffffff"/>'
            f'<path d="M34,42 q18,-12 36,-2" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
            f'<ellipse cx="26" cy="118" rx="11" ry="7" fill="#ff8fb8" opacity="0.8"/>')
    # small round mouth and a cupped hand beside it
    out += (f'<ellipse cx="70" cy="124" rx="7" ry="8" fill="#7a1f2b" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M78,104 q22,-6 22,18 q0,24 -22,20 q-6,-2 -4,-8 q10,-2 10,-12 q0,-10 -10,-8 q-4,-6 4,-10 Z" '
            f'fill="#1780c4" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M84,108 q12,0 12,10" fill="none" stroke="#8fd0f7" stroke-width="3" stroke-linecap="round"/>')
    # whisper lines
    for a, l in ((-28, 18), (0, 22), (28, 18)):
        r = math.radians(a)
        x0, y0 = 112 + 6 * math.cos(r), 122 + 14 * math.sin(r)
        x1, y1 = x0 + l * math.cos(r), y0 + l * math.sin(r)
        out += (f'<line x1="{x0:.1f}" y1="{y0:.1f}" x2="{x1:.1f}" y2="{y1:.1f}" stroke="{INK}" stroke-width="5" '
                f'stroke-linecap="round"/>')
    return out


# ---------------------------------------------------------------- items

def dust():
    puffs = [(32, 38, 15), (18, 40, 11), (46, 40, 12), (26, 27, 11), (40, 26, 10), (32, 46, 10)]
    rim = "#c9c1b6"
    out = "".join(f'<circle cx="{x}" cy="{y}" r="{r + 2.5}" fill="{rim}"/>' for x, y, r in puffs)
    out += "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ddd6cc"/>' for x, y, r in puffs)
    out += "".join(f'<circle cx="{x - 1.5}" cy="{y - 2.5}" r="{r - 2.5}" fill="#f4f1ec"/>' for x, y, r in puffs)
    out += '<circle cx="22" cy="34" r="3" fill="#ffffff"/><circle cx="36" cy="21" r="2.5" fill="#ffffff"/>'
    return out


def white_star(cx, cy, ro, ri, sw):
    return (f'<polygon points="{star_pts(cx, cy, ro, ri)}" fill="{G2}" stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round"/>'
            f'<polygon points="{star_pts(cx - 1, cy - 1.5, ro * 0.8, ri * 0.8)}" fill="{W}" stroke="{W}" stroke-width="{sw * 0.6}" '
            f'stroke-linejoin="round"/>')


def star48():
    return white_star(24, 25.5, 20, 9, 4) + '<ellipse cx="19" cy="17" rx="1.8" ry="3.5" transform="rotate(30 19 17)" fill="#ffffff"/>'


def coin_frame(k):
    """Coin spun k/8 of a half turn; both faces look alike, so 8 frames loop."""
    th = math.pi * k / 8
    sx = math.cos(th)
    a = abs(sx)
    side = 5 * math.sin(th) * (1 if sx >= 0 else -1)  # rim shows on the trailing side
    cx, cy, r = 32, 32, 26
    rx = max(r * a, 0.01)
    out = ""
    # outline + rim (edge) as a hull between the face and its offset copy
    ex = cx + side
    hull = (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx:.2f}" ry="{r}" />'
            f'<ellipse cx="{ex:.2f}" cy="{cy}" rx="{rx:.2f}" ry="{r}" />'
            f'<rect x="{min(cx, ex):.2f}" y="{cy - r}" width="{abs(side):.2f}" height="{2 * r}" />')
    out += f'<g fill="{INK}" stroke="{INK}" stroke-width="5">{hull}</g>'
    out += (f'<g fill="{GOLD_D}"><ellipse cx="{ex:.2f}" cy="{cy}" rx="{rx:.2f}" ry="{r}"/>'
            f'<rect x="{min(cx, ex):.2f}" y="{cy - r}" width="{abs(side):.2f}" height="{2 * r}"/></g>')
    if a > 0.05:
        out += f'<ellipse cx="{cx}" cy="{cy}" rx="{rx:.2f}" ry="{r}" fill="#f5b700"/>'
        out += f'<ellipse cx="{cx - 1.2 * a:.2f}" cy="{cy - 1.5}" rx="{max(rx - 3 * a, 0.01):.2f}" ry="{r - 3}" fill="{GOLD}"/>'
        out += (f'<ellipse cx="{cx}" cy="{cy}" rx="{max(rx - 8 * a, 0.01):.2f}" ry="{r - 8}" fill="none" '
                f'stroke="{GOLD_D}" stroke-width="{max(2.5 * a, 1):.2f}"/>')
        sp = [(cx + (x - cx) * a, y) for x, y in
              ((cx + 11 * math.cos(math.radians(-90 + i * 36)) * (1 if i % 2 == 0 else 0.45),
                cy + 1 + 11 * math.sin(math.radians(-90 + i * 36)) * (1 if i % 2 == 0 else 0.45)) for i in range(10))]
        out += f'<polygon points="{pts(sp)}" fill="{GOLD_D}" stroke="{GOLD_D}" stroke-width="1.5" stroke-linejoin="round"/>'
        # glint on the upper-left
        out += (f'<ellipse cx="{cx - 12 * a:.2f}" cy="{cy - 12}" rx="{max(3 * a, 0.5):.2f}" ry="5.5" '
                f'transform="rotate({30 * a:.1f} {cx - 12 * a:.2f} {cy - 12})" fill="{GOLD_L}"/>')
    else:
        out += f'<rect x="{min(cx, ex) + 1.5:.2f}" y="{cy - r + 6}" width="2" height="{2 * r - 12}" rx="1" fill="{GOLD}"/>'
    return out


def diamond():
    top, gird, bot = 14, 26, 56
    l, r, il, ir = 8, 56, 20, 44
    out = (f'<polygon points="{il},{top} {ir},{top} {r},{gird} 32,{bot} {l},{gird}" fill="{INK}" stroke="{INK}" '
           f'stroke-width="5" stroke-linejoin="round"/>')
    facets = [
        ((il, top), (32, top), (26, gird), "#9ff0ff"),
        ((32, top), (ir, top), (38, gird), "#6fe3f7"),
        ((l, gird), (il, top), (26, gird), "#7fe7fa"),
        ((r, gird), (ir, top), (38, gird), "#3fcbe8"),
        ((26, gird), (32, top), (38, gird), "#c9f8ff"),
        ((l, gird), (26, gird), (32, bot), "#3fcbe8"),
        ((26, gird), (38, gird), (32, bot), "#6fe3f7"),
        ((38, gird), (r, gird), (32, bot), "#1ea6c9"),
    ]
    for a, b, c, col in facets:
        out += f'<polygon points="{pts([a, b, c])}" fill="{col}" stroke="{col}" stroke-width="0.6" stroke-linejoin="round"/>'
    out += (f'<polyline points="{l},{gird} {r},{gird}" stroke="#1a8fb0" stroke-width="1.5"/>'
            f'<polygon points="{il + 3},{top + 3} {il + 8},{top + 3} {il + 3},{gird - 4}" fill="#ffffff"/>')
    out += sparkle(52, 12, 10, INK) + sparkle(52, 12, 7, W) + sparkle(12, 44, 5, W)
    return out


def bank():
    out = ""
    # tail curl behind the body
    out += stroke_path("M24,64 c-10,-2 -14,8 -8,12 c6,4 10,-6 2,-8 c-6,-1 -10,4 -8,8", W, 4, ow=4)
    # legs
    for x in (38, 56, 78, 94):
        col = G2 if x in (56, 94) else G1
        out += f'<rect x="{x - 8}" y="86" width="16" height="24" rx="6" fill="{col}" stroke="{INK}" stroke-width="5"/>'
    # body
    out += (f'<ellipse cx="64" cy="68" rx="46" ry="34" fill="{G1}" stroke="{INK}" stroke-width="5.5"/>'
            f'<ellipse cx="60" cy="62" rx="41" ry="27" fill="{W}"/>'
            f'<ellipse cx="44" cy="50" rx="10" ry="5" transform="rotate(-20 44 50)" fill="#ffffff"/>')
    # ear
    out += (f'<path d="M76,40 L84,20 L98,40 Z" fill="{G1}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M82,37 L85,27 L92,37 Z" fill="{G2}"/>')
    # snout
    out += (f'<ellipse cx="110" cy="66" rx="10" ry="14" fill="{G1}" stroke="{INK}" stroke-width="5"/>'
            f'<ellipse cx="109" cy="61" rx="2.5" ry="3.5" fill="{INK}"/><ellipse cx="109" cy="72" rx="2.5" ry="3.5" fill="{INK}"/>')
    # eye and cheek
    out += (f'<ellipse cx="92" cy="52" rx="4" ry="5.5" fill="{INK}"/><circle cx="93" cy="50" r="1.5" fill="#ffffff"/>'
            f'<ellipse cx="90" cy="70" rx="7" ry="4.5" fill="{G1}"/>')
    # coin slot on the back
    out += (f'<rect x="48" y="34" width="28" height="8" rx="4" fill="{INK}"/>'
            f'<rect x="52" y="36" width="20" height="2.5" rx="1.2" fill="#55525c"/>')
    return out


# ---------------------------------------------------------------- buttons

def pause():
    c = 64
    out = (f'<circle cx="{c}" cy="{c}" r="54" fill="#ffffff" fill-opacity="0.25"/>'
           + stroke_path(f"M{c},{c - 52} A52,52 0 1 1 {c - 0.01},{c - 52}", W, 10, ow=4))
    for x in (c - 16, c + 16):
        out += (f'<rect x="{x - 9}" y="{c - 26}" width="18" height="52" rx="7" fill="{G1}" stroke="{INK}" stroke-width="5"/>'
                f'<rect x="{x - 8}" y="{c - 25}" width="14" height="46" rx="6" fill="{W}"/>')
    return out


def confetti():
    return ('<rect x="1" y="1" width="14" height="8" rx="2" fill="#cfcfd6"/>'
            '<rect x="1" y="1" width="14" height="5.5" rx="2" fill="#ffffff"/>')


def circle():
    c = 128
    return (f'<circle cx="{c}" cy="{c}" r="124" fill="#a9a9b3"/>'
            f'<circle cx="{c}" cy="{c}" r="118" fill="#e4e4ea"/>'
            f'<circle cx="{c - 2}" cy="{c - 5}" r="112" fill="#ffffff"/>')


def store_frames():
    # frame 1: the stall (counter, posts, back wall); frame 0: its awning
    base = (f'<rect x="18" y="36" width="8" height="40" fill="{G1}" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="70" y="36" width="8" height="40" fill="{G1}" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="26" y="40" width="44" height="28" fill="{G2}"/>'
            f'<rect x="38" y="48" width="20" height="20" rx="3" fill="{G1}" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="12" y="64" width="72" height="22" rx="5" fill="{G1}" stroke="{INK}" stroke-width="5"/>'
            f'<rect x="14" y="66" width="68" height="9" rx="4" fill="{W}"/>'
            f'<circle cx="48" cy="79" r="3" fill="{G2}"/>')
    aw = f'<path d="M14,16 L82,16 L90,38 L6,38 Z" fill="{W}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
    stripes = "".join(f'<path d="M{24 + i * 16},16 L{28 + i * 16},16 L{32 + i * 20.5:.1f},38 L{16 + i * 20.5:.1f},38 Z" fill="{G1}"/>'
                      for i in range(4))
    # scalloped hem
    scal = ""
    for i in range(6):
        x = 6 + i * 14
        col = W if i % 2 == 0 else G1
        scal += (f'<path d="M{x},36 h14 v4 a7,7 0 0 1 -14,0 Z" fill="{col}" stroke="{INK}" stroke-width="4" '
                 f'stroke-linejoin="round"/>')
    awning = (aw + stripes + f'<path d="M14,16 L82,16 L90,38 L6,38 Z" fill="none" stroke="{INK}" stroke-width="5" '
              f'stroke-linejoin="round"/>' + scal
              + f'<rect x="16" y="19" width="40" height="3" rx="1.5" fill="#ffffff"/>')
    return [awning, base]


def trophy(cx, cy, s=1.0, cup=GOLD, dark=GOLD_D):
    g = (f'<path d="M-22,-26 h44 v12 c0,20 -10,30 -22,30 c-12,0 -22,-10 -22,-30 Z" fill="{cup}" stroke="{INK}" stroke-width="5" '
         f'stroke-linejoin="round"/>'
         f'<path d="M6,-26 h16 v12 c0,20 -10,30 -22,30 c8,-6 6,-20 6,-42 Z" fill="{dark}"/>'
         + stroke_path("M-22,-20 c-16,0 -16,20 2,20", cup, 4, ow=3.5)
         + stroke_path("M22,-20 c16,0 16,20 -2,20", cup, 4, ow=3.5)
         + f'<rect x="-5" y="14" width="10" height="10" fill="{dark}" stroke="{INK}" stroke-width="4"/>'
         f'<rect x="-16" y="22" width="32" height="10" rx="3" fill="{cup}" stroke="{INK}" stroke-width="5"/>'
         f'<rect x="-14" y="-20" width="5" height="16" rx="2.5" fill="#ffffff"/>')
    return f'<g transform="translate({cx},{cy}) scale({s})">{g}</g>'


def gc_frames():
    defs = ('<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#7fb8ff"/><stop offset="1" stop-color="#4a5be0"/></linearGradient>')
    glossy = (f'<circle cx="64" cy="64" r="56" fill="url(#gloss)" stroke="{INK}" stroke-width="6"/>'
              f'<path d="M22,50 A44,40 0 0 1 106,50 C90,42 38,42 22,50 Z" fill="#ffffff" fill-opacity="0.45"/>'
              + trophy(64, 68, 1.05))
    tri = (f'<path d="M64,10 L120,110 L8,110 Z" fill="#1f8f4e" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
           f'<path d="M64,18 L114,106 L14,106 Z" fill="#27ae60" stroke="#27ae60" stroke-width="8" stroke-linejoin="round"/>'
           f'<path d="M64,22 L80,50 L48,50 Z" fill="#7cd344" stroke="#7cd344" stroke-width="6" stroke-linejoin="round"/>'
           + trophy(64, 78, 0.78, "#ecf0f1", G2))
    blocks = (f'<rect x="10" y="10" width="108" height="108" rx="14" fill="#d96c00" stroke="{INK}" stroke-width="6"/>'
              f'<rect x="13" y="13" width="100" height="100" rx="11" fill="#ff8717"/>')
    for x, h, col in ((24, 30, "#ecf0f1"), (50, 50, GOLD), (76, 20, "#e3a06b")):
        blocks += (f'<rect x="{x}" y="{100 - h}" width="26" height="{h}" rx="3" fill="{shade(col, 0.2)}" stroke="{INK}" stroke-width="5"/>'
                   f'<rect x="{x + 2}" y="{102 - h}" width="18" height="{h - 6}" rx="2" fill="{col}"/>')
    blocks += (f'<polygon points="{star_pts(63, 34, 13, 6)}" fill="{GOLD}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
               f'<rect x="18" y="100" width="92" height="6" rx="3" fill="{INK}"/>')
    return [glossy, tri, blocks], defs


def new_frames():
    burst = []
    for i in range(28):
        r = 58 if i % 2 == 0 else 44
        a = math.radians(i * 360 / 28 - 90)
        burst.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    inner = [(64 + (x - 64) * 0.82, 62 + (y - 64) * 0.82) for x, y in burst]
    f0 = (f'<polygon points="{pts(burst)}" fill="#ff8717" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
          f'<polygon points="{pts(inner)}" fill="{GOLD}" stroke="{GOLD}" stroke-width="4" stroke-linejoin="round"/>'
          f'<circle cx="64" cy="62" r="30" fill="#ffe27a"/>'
          f'<ellipse cx="44" cy="38" rx="6" ry="10" transform="rotate(40 44 38)" fill="#ffffff"/>')
    # letters drawn as thick strokes so no font is needed
    word = "M14,82 V46 L38,82 V46 M72,46 H52 V82 H72 M52,64 H68 M80,46 L88,82 L98,58 L108,82 L116,46"
    f1 = f'<g transform="rotate(-8 64 64)">{stroke_path(word, W, 10, ow=6)}</g>'
    return [f0, f1]


def redo_frame():
    c, r = 64, 36
    a0, a1 = -40, 245
    d = arc_d(c, c, r, a0, a1)
    # the head sits at the start of the arc and points back along it (counter-clockwise)
    ax, ay = c + r * math.cos(math.radians(a0)), c + r * math.sin(math.radians(a0))
    tang = a0 - 90
    hx, hy = ax + 16 * math.cos(math.radians(tang)), ay + 16 * math.sin(math.radians(tang))
    return (stroke_path(d, W, 16, ow=5, cap="round")
            + arrow_head(hx, hy, tang, 24, W)
            + f'<path d="{arc_d(c, c, r + 4, 150, 230)}" fill="none" stroke="{G1}" stroke-width="4" stroke-linecap="round"/>')


def speaker():
    return (f'<path d="M20,48 H40 L66,24 V104 L40,80 H20 Z" fill="{G1}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="M23,51 H41 L63,31 V90 L41,72 H23 Z" fill="{W}"/>')


def sound_frames():
    muted = speaker() + stroke_path("M80,48 L108,80 M108,48 L80,80", W, 10, ow=5)
    on = speaker() + stroke_path(arc_d(60, 64, 24, -45, 45), W, 9, ow=5) + stroke_path(arc_d(60, 64, 44, -45, 45), W, 9, ow=5)
    return [muted, on]


def bird():
    # a chubby round chick with a tuft, facing right
    out = (f'<path d="M28,78 L8,70 L14,86 L6,96 L30,92 Z" fill="{G1}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
           f'<ellipse cx="60" cy="72" rx="38" ry="34" fill="{G1}" stroke="{INK}" stroke-width="6"/>'
           f'<ellipse cx="57" cy="68" rx="33" ry="28" fill="{W}"/>'
           f'<path d="M58,32 q-2,-16 10,-18 q-4,8 2,12 q4,-10 14,-8 q-8,6 -6,16" fill="{W}" stroke="{INK}" stroke-width="5" '
           f'stroke-linejoin="round" stroke-linecap="round"/>'
           f'<path d="M94,60 L118,68 L94,78 Z" fill="{G2}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
           f'<circle cx="78" cy="58" r="5.5" fill="{INK}"/><circle cx="80" cy="56" r="2" fill="#ffffff"/>'
           f'<path d="M36,72 q14,20 34,8 q-10,-16 -34,-8 Z" fill="{G1}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
           f'<path d="M50,106 v8 M66,106 v8" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
    return out


def dir_frame(flip):
    c, r = 64, 38
    out = ""
    for k, (col, a0) in enumerate((("#ff8717", 200), ("#24a0ed", 20))):
        a1 = a0 + 140
        out += stroke_path(arc_d(c, c, r, a0, a1), col, 14, ow=5, cap="butt")
        # head at the end of each arc, pointing onward (clockwise)
        ex, ey = c + r * math.cos(math.radians(a1)), c + r * math.sin(math.radians(a1))
        tang = a1 + 90
        hx, hy = ex + 14 * math.cos(math.radians(tang)), ey + 14 * math.sin(math.radians(tang))
        out += arrow_head(hx, hy, tang, 22, col)
        out += f'<path d="{arc_d(c, c, r - 3, a0 + 10, a1 - 20)}" fill="none" stroke="{light(col, 0.45)}" stroke-width="3" stroke-linecap="round"/>'
    # frame 0 counter-clockwise is the mirror image of the clockwise one
    return out if flip else f'<g transform="translate(128,0) scale(-1,1)">{out}</g>'


def shuffle_frame(on):
    a, b = ("#ff8717", "#7cd344") if on else ("#9a9aa4", "#b8b8c0")
    out = ""
    for col, d, tip in ((a, "M14,36 H38 C64,36 64,92 90,92 H100", (112, 92)),
                        (b, "M14,92 H38 C64,92 64,36 90,36 H100", (112, 36))):
        out += stroke_path(d, col, 13, ow=5, cap="butt") + arrow_head(tip[0], tip[1], 0, 22, col)
    # redraw the crossing of the first arrow so it sits on top
    out += (f'<path d="M46,46 C56,60 58,70 66,80" fill="none" stroke="{INK}" stroke-width="23" stroke-linecap="butt"/>'
            f'<path d="M44,43 C56,58 58,72 68,83" fill="none" stroke="{a}" stroke-width="13"/>')
    return out


def bubble():
    return (f'<path d="M30,18 H98 A22,22 0 0 1 120,40 V74 A22,22 0 0 1 98,96 H62 L46,118 L44,96 H30 A22,22 0 0 1 8,74 V40 '
            f'A22,22 0 0 1 30,18 Z" fill="{G1}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="M30,21 H96 A20,20 0 0 1 116,41 V70 A20,20 0 0 1 96,90 H30 A20,20 0 0 1 11,70 V41 A20,20 0 0 1 30,21 Z" fill="{W}"/>'
            f'<rect x="24" y="28" width="30" height="6" rx="3" fill="#ffffff"/>')


def info():
    return (stroke_path("M32,12 V38", W, 12, ow=5)
            + f'<circle cx="32" cy="52" r="9" fill="{W}" stroke="{INK}" stroke-width="5"/>')


def spin():
    return ('<path d="M0,32 L500,2 Q512,2 512,14 V50 Q512,62 500,62 Z" fill="#ffffff"/>')


def ribbon_frame(k):
    ph = 2 * math.pi * k / 4

    def y(x, base):
        return base + 5 * math.sin(2 * math.pi * x / 196 + ph)
    out = ""
    # tails behind, with a notch cut into their ends
    for sgn in (-1, 1):
        x0 = 128 + sgn * 84
        x1 = 128 + sgn * 124
        ya, yb = y(x0, 34), y(x0, 78)
        p = [(x0, ya + 8), (x1, ya + 6), (x1 - sgn * 14, (ya + yb) / 2 + 7), (x1, yb + 6), (x0, yb + 8)]
        out += f'<polygon points="{pts(p)}" fill="{G1}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
        fold = [(x0, yb), (x0 + sgn * 0.01, yb + 8), (x0 + sgn * 14, yb + 8)]
        out += f'<polygon points="{pts(fold)}" fill="{G2}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    xs = list(range(30, 227, 4))
    top = [(x, y(x, 26)) for x in xs]
    bot = [(x, y(x, 70)) for x in reversed(xs)]
    out += f'<polygon points="{pts(top + bot)}" fill="{G1}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
    out += f'<polygon points="{pts([(x, yy + 3) for x, yy in top] + [(x, yy - 9) for x, yy in bot])}" fill="{W}"/>'
    out += f'<polyline points="{pts([(x, yy + 7) for x, yy in top[2:-2]])}" fill="none" stroke="#ffffff" stroke-width="3"/>'
    return out


def lock_frame(open_):
    # open: shackle lifted clear of the body on its left leg
    sh = "M22,24 V18 A10,10 0 0 1 42,18 V34" if open_ else "M22,34 V26 A10,10 0 0 1 42,26 V34"
    body = (f'<rect x="12" y="32" width="40" height="28" rx="7" fill="{G1}" stroke="{INK}" stroke-width="5"/>'
            f'<rect x="14" y="34" width="34" height="20" rx="6" fill="{W}"/>'
            f'<circle cx="32" cy="43" r="5" fill="{INK}"/><rect x="30" y="44" width="4" height="9" rx="2" fill="{INK}"/>')
    return stroke_path(sh, G1, 6, ow=4, cap="butt") + body


def checkbox(ticked):
    out = (f'<rect x="6" y="6" width="36" height="36" rx="8" fill="{G1}" stroke="{INK}" stroke-width="4.5"/>'
           f'<rect x="8" y="8" width="31" height="29" rx="6" fill="{W}"/>')
    if ticked:
        out += (f'<path d="M12,24 L21,33 L40,10" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')
    return out


def sprites():
    gc, gc_defs = gc_frames()
    return {
        "sLogoUpper": Sprite(400, 240, 200, 120, [logo_upper()]),
        "sLogoLower": Sprite(400, 240, 200, 120, [logo_lower()]),
        "sPsst": Sprite(160, 200, 0, 100, [psst()]),
        "sDust": Sprite(64, 64, 32, 32, [dust()]),
        "sStar": Sprite(48, 48, 24, 24, [star48()]),
        "sCoin": Sprite(64, 64, 32, 32, [coin_frame(k) for k in range(8)]),
        "sDiamond": Sprite(64, 64, 32, 32, [diamond()]),
        "sBank": Sprite(128, 128, 64, 64, [bank()]),
        "sPause": Sprite(128, 128, 64, 64, [pause()]),
        "confetti": Sprite(16, 10, 8, 5, [confetti()]),
        "sCircle": Sprite(256, 256, 128, 128, [circle()]),
        "sStore": Sprite(96, 96, 48, 48, store_frames()),
        "sGC": Sprite(128, 128, 64, 64, gc, defs=gc_defs),
        "sNew": Sprite(128, 128, 64, 64, new_frames()),
        "sRedo": Sprite(128, 128, 64, 64, [redo_frame()]),
        "sSound": Sprite(128, 128, 64, 64, sound_frames()),
        "sTwitter": Sprite(128, 128, 64, 64, [bird()]),
        "sDir": Sprite(128, 128, 64, 64, [dir_frame(False), dir_frame(True)]),
        "sShuffle": Sprite(128, 128, 64, 64, [shuffle_frame(False), shuffle_frame(True)]),
        "sDia": Sprite(128, 128, 64, 64, [bubble()]),
        "sInfo": Sprite(64, 64, 32, 32, [info()]),
        "sSpin": Sprite(512, 64, 0, 32, [spin()]),
        "sRibbon": Sprite(256, 96, 128, 48, [ribbon_frame(k) for k in range(4)]),
        "sLock": Sprite(64, 64, 32, 32, [lock_frame(False), lock_frame(True)]),
        "sCheckbox": Sprite(48, 48, 24, 24, [checkbox(False), checkbox(True)]),
    }
