"""Jumper characters, their shadow and the hats they wear.

Every character is one chunky body blob with big eyes and stubby limbs, built
from a handful of parameters so the whole cast stays in one family. The game
puts a hat on the top of the head at a fixed spot per pose, so each pose pins
the top of the body: y 65 standing, 57 in the air, 89 after a trip.
"""
import math

from build import Sprite

INK = "#2d2a32"
LINE = 6  # body outline width
CX = 128
TOP = {"stand": 65, "jump": 57, "trip": 89}
BOT = {"stand": 238, "jump": 222, "trip": 244}
MOUTH_DARK = "#6e1f2e"
TONGUE = "#ff6f7d"
BLUSH = "#ff5d8f"


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def pts_path(pts):
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + " Z"


def limb(pts, width, fill, ink=INK):
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts)
    if len(pts) == 3:  # one smooth bend
        (x0, y0), (x1, y1), (x2, y2) = pts
        d = f"M{f(x0)},{f(y0)} Q{f(x1)},{f(y1)} {f(x2)},{f(y2)}"
    return (f'<path d="{d}" fill="none" stroke="{ink}" stroke-width="{width + 2 * LINE}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{fill}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def ellipse(cx, cy, rx, ry, fill, rot=0, ink=INK, sw=5, extra=""):
    t = f' transform="rotate({f(rot)} {f(cx)} {f(cy)})"' if rot else ""
    st = f' stroke="{ink}" stroke-width="{sw}"' if sw else ""
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"'
            f'{st}{t}{extra}/>')


def star(cx, cy, r, fill="#ffd635", rot=0):
    pts = []
    for i in range(10):
        a = math.radians(rot - 90 + i * 36)
        rr = r if i % 2 == 0 else r * 0.48
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return f'<path d="{pts_path(pts)}" fill="{fill}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'


# --- body outlines --------------------------------------------------------

def body_pts(c, pose, n_pts=260):
    """Outline points of a character's body for a pose."""
    top, bot = TOP[pose], BOT[pose]
    a = c["a"]
    if pose == "jump":
        a *= 0.96
    if pose == "trip":
        a = min(a * 1.12, 80)  # squashed wider, but stay inside the frame
    b = (bot - top) / 2
    cy = top + b
    n = c.get("n", 2.5)
    egg = c.get("egg", 0.1)
    pts = []
    for i in range(n_pts):
        t = 2 * math.pi * i / n_pts  # 0 = top, clockwise
        s, k = math.sin(t), math.cos(t)
        x = math.copysign(abs(s) ** (2 / n), s)
        y = -math.copysign(abs(k) ** (2 / n), k)
        w = a * (1 + egg * y)
        px, py = CX + w * x, cy + b * y
        mod = c.get("mod")
        if mod:
            px, py = mod(px, py, t, a, b, cx_=CX, cy_=cy, pose=pose)
        pts.append((px, py))
    return pts, a, b, cy


def spikes(px, py, t, a, b, cx_, cy_, pose):
    # spikes round the sides and back, none on the crown (hats sit there)
    deg = math.degrees(t) % 360
    side = min(deg, 360 - deg)  # 0 at top, 180 at bottom
    if 44 < side < 136:
        ph = ((side - 44) / 23) % 1.0
        h = 19 * (1 - abs(2 * ph - 1)) ** 1.3
        dx, dy = px - cx_, py - cy_
        l = math.hypot(dx, dy) or 1
        px, py = px + dx / l * h, py + dy / l * h
    return px, py


def drips(px, py, t, a, b, cx_, cy_, pose):
    # gooey wavy bottom edge
    if py > cy_ + b * 0.55:
        rel = (px - cx_) / a
        amp = 7 if pose != "jump" else 10
        py += amp * math.cos(rel * math.pi * 2.5) * min(1, (py - cy_ - b * 0.55) / (b * 0.3))
    return px, py


def bean_bend(px, py, t, a, b, cx_, cy_, pose):
    # a gentle kidney curve: the middle of the right side tucks in
    rel = (py - cy_) / b
    px += 10 * math.sin(rel * math.pi / 2) * (-1 if pose != "trip" else -0.6)
    if px > cx_:
        px -= 9 * math.exp(-(rel * 2.2) ** 2)
    return px, py


def sun_rays(c, pose, a, b, cy):
    out = []
    rays = 12
    for i in range(rays):
        ang = 2 * math.pi * (i + 0.5) / rays
        deg = math.degrees(ang)
        if min(deg, 360 - deg) < 30 or min(deg, 360 - deg) > 150:
            continue  # keep the crown free for hats, and the feet clear
        rx, ry = a + 4, b + 4
        bx, by = CX + rx * math.sin(ang), cy - ry * math.cos(ang)
        tx, ty = CX + (rx + 22) * math.sin(ang), cy - (ry + 22) * math.cos(ang)
        px, py = math.cos(ang) * 14, math.sin(ang) * 14
        out.append(f'<path d="M{f(bx - px)},{f(by - py)} Q{f((bx + tx) / 2)},{f((by + ty) / 2)} {f(tx)},{f(ty)} '
                   f'Q{f((bx + tx) / 2)},{f((by + ty) / 2)} {f(bx + px)},{f(by + py)} Z" fill="#ff8717" '
                   f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    return "".join(out)


# --- faces ----------------------------------------------------------------

def eye(kind, x, y, rx, ry, c, look=(0, 0), side=1):
    if kind == "open" or kind == "half" or kind == "sleepy":
        s = ellipse(x, y, rx, ry, "#ffffff", sw=5)
        px, py = x + look[0], y + look[1]
        s += ellipse(px, py, rx * 0.56, ry * 0.6, c.get("pupil", "#1c1a21"), sw=0)
        s += ellipse(px - rx * 0.2, py - ry * 0.25, rx * 0.22, rx * 0.22, "#ffffff", sw=0)
        s += ellipse(px + rx * 0.2, py + ry * 0.22, rx * 0.09, rx * 0.09, "#ffffff", sw=0)
        if kind in ("half", "sleepy"):
            cut = 0.15 if kind == "half" else -0.15
            lid_y = y - ry + ry * (1 + cut)
            cid = f"lid{x:.0f}{y:.0f}{c['idx']}"
            s += (f'<clipPath id="{cid}"><ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(rx)}" ry="{f(ry)}"/></clipPath>'
                  f'<rect x="{f(x - rx - 2)}" y="{f(y - ry - 2)}" width="{f(2 * rx + 4)}" height="{f(lid_y - y + ry + 2)}" '
                  f'fill="{c["fill"]}" clip-path="url(#{cid})"/>'
                  f'<path d="M{f(x - rx)},{f(lid_y)} L{f(x + rx)},{f(lid_y)}" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
                  f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(rx)}" ry="{f(ry)}" fill="none" stroke="{INK}" stroke-width="5"/>')
        return s
    if kind == "blank":  # solid dark eyes with a shine
        s = ellipse(x, y, rx, ry, "#1c1a21", sw=5)
        s += ellipse(x - rx * 0.3, y - ry * 0.35, rx * 0.3, rx * 0.3, "#ffffff", sw=0)
        s += ellipse(x + rx * 0.25, y + ry * 0.3, rx * 0.12, rx * 0.12, "#ffffff", sw=0)
        return s
    if kind == "alien":
        rot = 22 * side
        s = ellipse(x, y, rx, ry, "#1c1a21", rot=rot, sw=5)
        s += ellipse(x - rx * 0.25, y - ry * 0.35, rx * 0.35, ry * 0.2, "#ffffff", rot=rot, sw=0)
        return s
    if kind == "screen":
        return (f'<rect x="{f(x - rx)}" y="{f(y - ry)}" width="{f(2 * rx)}" height="{f(2 * ry)}" rx="{f(rx * 0.5)}" '
                f'fill="#5ef2ff"/>'
                f'<rect x="{f(x - rx * 0.55)}" y="{f(y - ry * 0.6)}" width="{f(rx * 0.45)}" height="{f(ry * 0.45)}" '
                f'rx="2" fill="#ffffff"/>')
    if kind == "screen_happy":
        return (f'<path d="M{f(x - rx)},{f(y + ry * 0.4)} Q{f(x)},{f(y - ry * 1.3)} {f(x + rx)},{f(y + ry * 0.4)}" '
                f'fill="none" stroke="#5ef2ff" stroke-width="8" stroke-linecap="round"/>')
    if kind == "screen_x":
        return (f'<path d="M{f(x - rx * 0.8)},{f(y - ry * 0.8)} L{f(x + rx * 0.8)},{f(y + ry * 0.8)} '
                f'M{f(x + rx * 0.8)},{f(y - ry * 0.8)} L{f(x - rx * 0.8)},{f(y + ry * 0.8)}" '
                f'fill="none" stroke="#ff6b5a" stroke-width="7" stroke-linecap="round"/>')
    if kind == "happy":
        return (f'<path d="M{f(x - rx)},{f(y + ry * 0.35)} Q{f(x)},{f(y - ry * 1.25)} {f(x + rx)},{f(y + ry * 0.35)}" '
                f'fill="none" stroke="{c.get("line", INK)}" stroke-width="7" stroke-linecap="round"/>')
    if kind == "closed":
        return (f'<path d="M{f(x - rx)},{f(y)} Q{f(x)},{f(y + ry * 0.8)} {f(x + rx)},{f(y)}" '
                f'fill="none" stroke="{c.get("line", INK)}" stroke-width="6" stroke-linecap="round"/>')
    if kind == "wink":
        return (f'<path d="M{f(x - rx * 0.9)},{f(y + ry * 0.2)} L{f(x + rx * 0.7)},{f(y - ry * 0.1)} '
                f'L{f(x - rx * 0.6)},{f(y - ry * 0.45)}" fill="none" stroke="{c.get("line", INK)}" stroke-width="7" '
                f'stroke-linecap="round" stroke-linejoin="round"/>'
                if side < 0 else
                f'<path d="M{f(x + rx * 0.9)},{f(y + ry * 0.2)} L{f(x - rx * 0.7)},{f(y - ry * 0.1)} '
                f'L{f(x + rx * 0.6)},{f(y - ry * 0.45)}" fill="none" stroke="{c.get("line", INK)}" stroke-width="7" '
                f'stroke-linecap="round" stroke-linejoin="round"/>')
    if kind == "dot":
        return ellipse(x, y, max(5, rx * 0.32), max(5, rx * 0.32), c.get("line", INK), sw=0)
    if kind == "x":
        r = rx * 0.7
        return (f'<path d="M{f(x - r)},{f(y - r)} L{f(x + r)},{f(y + r)} M{f(x + r)},{f(y - r)} L{f(x - r)},{f(y + r)}" '
                f'stroke="{c.get("line", INK)}" stroke-width="7" stroke-linecap="round"/>')
    if kind == "dizzy":
        s = ellipse(x, y, rx, ry, "#ffffff", sw=5)
        pts = []
        turns = 2.3 if rx > 17 else 1.7
        for i in range(60):
            u = i / 59
            ang = u * turns * 2 * math.pi * side
            pts.append((x + math.cos(ang) * rx * 0.78 * u, y + math.sin(ang) * ry * 0.78 * u))
        d = "M" + " L".join(f"{f(px)},{f(py)}" for px, py in pts)
        return s + f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="4.5" stroke-linecap="round" stroke-linejoin="round"/>'
    if kind == "teary":
        s = eye("open", x, y, rx, ry, c, look=(0, ry * 0.2))
        s += (f'<path d="M{f(x - rx * 0.9)},{f(y - ry * 0.95)} L{f(x + rx * 0.8)},{f(y - ry * 1.25)}" '
              if side < 0 else
              f'<path d="M{f(x + rx * 0.9)},{f(y - ry * 0.95)} L{f(x - rx * 0.8)},{f(y - ry * 1.25)}" ')
        s += f'stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
        return s
    raise ValueError(kind)


def mouth(kind, x, y, w, c):
    if kind == "grin":
        h = w * 0.75
        cid = f"m{x:.0f}{y:.0f}{c['idx']}"
        d = f"M{f(x - w)},{f(y)} Q{f(x)},{f(y + 6)} {f(x + w)},{f(y)} Q{f(x + w * 0.9)},{f(y + h * 1.3)} {f(x)},{f(y + h * 1.3)} Q{f(x - w * 0.9)},{f(y + h * 1.3)} {f(x - w)},{f(y)} Z"
        return (f'<clipPath id="{cid}"><path d="{d}"/></clipPath>'
                f'<path d="{d}" fill="{MOUTH_DARK}"/>'
                f'<g clip-path="url(#{cid})">{ellipse(x, y + h * 1.3, w * 0.6, h * 0.55, TONGUE, sw=0)}'
                f'<rect x="{f(x - w)}" y="{f(y - 4)}" width="{f(2 * w)}" height="{f(h * 0.32 + 4)}" fill="#ffffff"/></g>'
                f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    if kind == "open":
        cid = f"mo{x:.0f}{y:.0f}{c['idx']}"
        h = w * 0.95
        d = f"M{f(x - w)},{f(y)} Q{f(x)},{f(y - 5)} {f(x + w)},{f(y)} C{f(x + w)},{f(y + h * 1.2)} {f(x - w)},{f(y + h * 1.2)} {f(x - w)},{f(y)} Z"
        return (f'<clipPath id="{cid}"><path d="{d}"/></clipPath>'
                f'<path d="{d}" fill="{MOUTH_DARK}"/>'
                f'<g clip-path="url(#{cid})">{ellipse(x, y + h * 0.95, w * 0.62, h * 0.42, TONGUE, sw=0)}</g>'
                f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    if kind == "smile":
        return (f'<path d="M{f(x - w)},{f(y)} Q{f(x)},{f(y + w * 0.8)} {f(x + w)},{f(y)}" fill="none" '
                f'stroke="{c.get("line", INK)}" stroke-width="6" stroke-linecap="round"/>')
    if kind == "fangs":
        s = mouth("smile", x, y, w, c)
        for sx in (-1, 1):
            bx = x + sx * w * 0.45
            by = y + w * 0.34
            s += (f'<path d="M{f(bx - 6)},{f(by - 2)} L{f(bx)},{f(by + 11)} L{f(bx + 6)},{f(by - 1)} Z" fill="#ffffff" '
                  f'stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>')
        return s
    if kind == "tooth":
        s = mouth("grin", x, y, w, c).replace('fill="#ffffff"', f'fill="{MOUTH_DARK}"')
        s += (f'<rect x="{f(x + w * 0.05)}" y="{f(y + 1)}" width="{f(w * 0.42)}" height="{f(w * 0.38)}" rx="3" '
              f'fill="#ffffff" stroke="{INK}" stroke-width="3.5"/>')
        return s
    if kind == "tongue":
        t = (f'<path d="M{f(x + w * 0.05)},{f(y + w * 0.3)} L{f(x + w * 0.05)},{f(y + w * 0.75)} '
             f'Q{f(x + w * 0.38)},{f(y + w * 1.15)} {f(x + w * 0.7)},{f(y + w * 0.7)} L{f(x + w * 0.7)},{f(y + w * 0.18)} Z" '
             f'fill="{TONGUE}" stroke="{INK}" stroke-width="4.5" stroke-linejoin="round"/>'
             f'<path d="M{f(x + w * 0.38)},{f(y + w * 0.42)} L{f(x + w * 0.38)},{f(y + w * 0.72)}" stroke="#d9435a" '
             f'stroke-width="3" stroke-linecap="round"/>')
        return t + (f'<path d="M{f(x - w)},{f(y - w * 0.1)} Q{f(x)},{f(y + w * 0.7)} {f(x + w)},{f(y + w * 0.05)}" '
                    f'fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
    if kind == "pout":
        lip = "#e8325a"
        d = (f"M{f(x - w * 0.75)},{f(y + 2)} Q{f(x - w * 0.5)},{f(y - w * 0.45)} {f(x)},{f(y - w * 0.12)} "
             f"Q{f(x + w * 0.5)},{f(y - w * 0.45)} {f(x + w * 0.75)},{f(y + 2)} "
             f"Q{f(x + w * 0.5)},{f(y + w * 0.55)} {f(x)},{f(y + w * 0.45)} Q{f(x - w * 0.5)},{f(y + w * 0.55)} {f(x - w * 0.75)},{f(y + 2)} Z")
        return (f'<path d="{d}" fill="{lip}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                f'<path d="M{f(x - w * 0.55)},{f(y + 2)} Q{f(x)},{f(y + w * 0.12)} {f(x + w * 0.55)},{f(y + 2)}" '
                f'fill="none" stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>'
                + ellipse(x - w * 0.35, y - w * 0.12, w * 0.13, w * 0.07, "#ffffff", sw=0, extra=' opacity="0.8"'))
    if kind == "o":
        return ellipse(x, y + w * 0.35, w * 0.42, w * 0.52, MOUTH_DARK, sw=5)
    if kind == "flat":
        return (f'<path d="M{f(x - w)},{f(y + 4)} L{f(x + w)},{f(y + 4)}" stroke="{c.get("line", INK)}" stroke-width="6" '
                f'stroke-linecap="round"/>')
    if kind == "wobble":
        pts = [(x - w + 2 * w * i / 24, y + 6 + 4.5 * math.sin(i / 24 * math.pi * 3)) for i in range(25)]
        d = "M" + " L".join(f"{f(px)},{f(py)}" for px, py in pts)
        return f'<path d="{d}" fill="none" stroke="{c.get("line", INK)}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'
    if kind == "frown":
        return (f'<path d="M{f(x - w * 0.8)},{f(y + w * 0.55)} Q{f(x)},{f(y - w * 0.1)} {f(x + w * 0.8)},{f(y + w * 0.55)}" '
                f'fill="none" stroke="{c.get("line", INK)}" stroke-width="6" stroke-linecap="round"/>')
    if kind == "grille":
        s = (f'<rect x="{f(x - w)}" y="{f(y)}" width="{f(2 * w)}" height="{f(w * 0.5)}" rx="{f(w * 0.2)}" '
             f'fill="#5ef2ff"/>')
        for i in range(1, 4):
            gx = x - w + 2 * w * i / 4
            s += f'<path d="M{f(gx)},{f(y + 2)} L{f(gx)},{f(y + w * 0.5 - 2)}" stroke="#1f4b63" stroke-width="3"/>'
        return s
    if kind == "screen_smile":
        return (f'<path d="M{f(x - w)},{f(y)} Q{f(x)},{f(y + w * 0.9)} {f(x + w)},{f(y)}" fill="none" '
                f'stroke="#5ef2ff" stroke-width="7" stroke-linecap="round"/>')
    if kind == "screen_wobble":
        pts = [(x - w + 2 * w * i / 24, y + 6 + 4.5 * math.sin(i / 24 * math.pi * 3)) for i in range(25)]
        d = "M" + " L".join(f"{f(px)},{f(py)}" for px, py in pts)
        return f'<path d="{d}" fill="none" stroke="#ff6b5a" stroke-width="6" stroke-linecap="round"/>'
    raise ValueError(kind)


# --- the cast -------------------------------------------------------------

def C(idx, name, fill, shade, **kw):
    c = dict(idx=idx, name=name, fill=fill, shade=shade, a=70, n=2.5, egg=0.1,
             feet=shade, limb=fill, eye_rx=19, eye_ry=23, eye_dx=29, eye_y=0.33, mouth_y=0.58,
             mouth_w=22, blush=True)
    c.update(kw)
    return c


CAST = [
    C(0, "Tobbin", "#ffb22e", "#f0861c", a=76, n=2.3, egg=0.13, mouth="grin", freckles=True, eye_dx=30),
    C(1, "Bluggh", "#24a0ed", "#1a78c2", a=74, egg=0.24, mod=drips, mouth="tooth", eye_y=0.32, look=(0, 2),
      jump=dict(mouth="tooth")),
    C(2, "Sparth", "#3ccb6e", "#27a057", a=62, mod=spikes, mouth="fangs", brows="sly", look=(4, 2)),
    C(3, "Barnie", "#9b59c6", "#7a3fa4", a=82, egg=0.16, n=2.3, eyes="half", mouth="smile", belly="#c597e0",
      eye_dx=32, mouth_w=20),
    C(4, "XJ9", "#a9bccd", "#7f95ab", a=64, n=4.5, egg=0.02, robot=True, eyes="screen", mouth="grille",
      blush=False, limb="#8aa0b5", feet="#6e8296",
      jump=dict(eyes="screen_happy", mouth="screen_smile"), trip=dict(eyes="screen_x", mouth="screen_wobble")),
    C(5, "Pinky", "#ff8fc0", "#e8679f", eyes="wink", mouth="tongue", eye_dx=28,
      trip=dict(mouth="frown")),
    C(6, "Thunthine", "#ffd635", "#f5b21b", a=60, n=2.1, egg=0.0, sun=True, mouth="grin", eye_dx=25,
      eye_rx=17, eye_ry=21, eyes="closed"),
    C(7, "Creamsicle", "#ff8717", "#e0650c", cream="#fff0d4", cream_shade="#f0cfa0", mouth="smile",
      limb="#fff0d4", feet="#f0cfa0"),
    C(8, "Bean", "#7cd344", "#57a92c", a=50, n=2.2, egg=-0.02, mod=bean_bend, eye_rx=15, eye_ry=18, eye_dx=21,
      mouth="smile", mouth_w=14, eye_y=0.27, mouth_y=0.45),
    C(9, "Pouty", "#ff4500", "#c43b12", mouth="pout", brows="cross", arms="hips", mouth_w=20,
      trip=dict(eyes="teary", mouth="pout"), jump=dict(eyes="open", mouth="pout")),
    C(10, "Blakka", "#3d3945", "#25222b", ink="#111014", line="#f4f6f7", mouth="grin", eye_rx=21, eye_ry=25, blush=False,
      limb="#3d3945", feet="#25222b"),
    C(11, "Whitta", "#f4f6f7", "#cfd8de", eyes="blank", mouth="smile", eye_rx=16, eye_ry=20, eye_dx=27),
    C(12, "Three Eyes", "#2ec4b6", "#1f9a8f", three=True, mouth="o", eye_rx=15, eye_ry=18, eye_dx=36,
      eye_y=0.36, mouth_y=0.64, mouth_w=16),
    C(13, "Expressionless", "#a7a9b2", "#81838e", eyes="dot", mouth="flat", blush=False, mouth_w=18,
      jump=dict(eyes="dot", mouth="flat"), trip=dict(eyes="x", mouth="flat")),
    C(14, "Morkible Zork", "#7cd344", "#58a82e", a=66, egg=-0.12, n=2.3, eyes="alien", antennae=True,
      mouth="smile", eye_rx=17, eye_ry=26, eye_dx=30, eye_y=0.36, mouth_w=16, mouth_y=0.64, blush=False),
]


def character(c, pose):
    ink = c.get("ink", INK)
    pts, a, b, cy = body_pts(c, pose)
    top, bot = TOP[pose], BOT[pose]
    H = bot - top
    body_d = pts_path(pts)
    uid = f"c{c['idx']}{pose}"
    back, front, over = [], [], []

    if c.get("sun"):
        back.append(sun_rays(c, pose, a, b, cy))
    # limbs
    lw = 20
    sx_ = lambda s, v: CX + s * v
    if pose == "stand":
        for s in (-1, 1):
            sh = (sx_(s, a * 0.8), top + H * 0.55)
            if c.get("arms") == "hips":
                back.append(limb([sh, (sx_(s, min(a + 20, 80)), top + H * 0.6), (sx_(s, a * 0.85), top + H * 0.72)],
                                 lw, c["limb"], ink))
                continue
            # arms overlap the body's edge so wide characters keep them inside the frame
            edge = min(a, 62)
            front.append(limb([(sx_(s, edge - 12), top + H * 0.54), (sx_(s, edge + 6), top + H * 0.6),
                               (sx_(s, edge + 12), top + H * 0.72)], lw, c["limb"], ink))
        for s in (-1, 1):
            back.append(ellipse(CX + s * 32, bot + 2, 25, 11, c["feet"], ink=ink, sw=LINE))
    elif pose == "jump":
        for s in (-1, 1):
            sh = (sx_(s, a * 0.8), top + H * 0.45)
            ex = min(a + 10, 72)
            back.append(limb([sh, (sx_(s, min(a + 16, 80)), top + H * 0.35), (sx_(s, ex), top + H * 0.06)],
                             lw, c["limb"], ink))
        for s in (-1, 1):
            back.append(ellipse(CX + s * 40, bot + 6, 24, 13, c["feet"], rot=s * 28, ink=ink, sw=LINE))
    else:  # trip: sat down hard, legs out in front, arms propped
        for s in (-1, 1):
            sh = (sx_(s, a * 0.8), top + H * 0.5)
            back.append(limb([sh, (sx_(s, min(a + 10, 76)), top + H * 0.62), (sx_(s, min(a + 6, 72)), top + H * 0.86)],
                             lw, c["limb"], ink))
        for s in (-1, 1):
            front.append(ellipse(CX + s * 44, bot - 9, 19, 14, c["feet"], rot=s * -20, ink=ink, sw=LINE))
            front.append(ellipse(CX + s * 44 - s * 3, bot - 12, 8, 5, "#ffffff", rot=s * -20, sw=0,
                                 extra=' opacity="0.35"'))

    # decorations behind the body
    if c.get("antennae"):
        for s in (-1, 1):
            bx, by = CX + s * a * 0.45, top + 10
            tx, ty = CX + s * min(a + 8, 76), top - 14
            back.append(limb([(bx, by), (CX + s * (a * 0.75), top - 14), (tx, ty)], 7, c["fill"], ink))
            back.append(ellipse(tx, ty, 11, 11, "#ffd635", ink=ink, sw=5))
            back.append(ellipse(tx - 3, ty - 3, 3.5, 3.5, "#ffffff", sw=0))
    if c.get("robot"):
        bx, by = CX + a * 0.55, top + 6
        tx, ty = CX + a * 0.98, top - 18
        back.append(f'<path d="M{f(bx)},{f(by)} L{f(tx)},{f(ty)}" stroke="{ink}" stroke-width="11" stroke-linecap="round"/>'
                    f'<path d="M{f(bx)},{f(by)} L{f(tx)},{f(ty)}" stroke="#d8e2ea" stroke-width="4" stroke-linecap="round"/>')
        back.append(ellipse(tx, ty, 10, 10, "#ff4500", ink=ink, sw=5))
        back.append(ellipse(tx - 3, ty - 3, 3, 3, "#ffffff", sw=0))
        for s in (-1, 1):  # ear bolts
            back.append(f'<rect x="{f(CX + s * (a + 6) - 9)}" y="{f(top + H * 0.28)}" width="18" height="30" rx="6" '
                        f'fill="#7f95ab" stroke="{ink}" stroke-width="5"/>')

    # body fill: shade colour underneath, main colour offset up-left on top
    def fills(main, cream):
        s = f'<path d="{body_d}" fill="{main}"/>'
        if c.get("cream"):
            # lower half cream with a wavy seam
            wy = top + H * 0.6
            wpts = [(CX - 110 + 220 * i / 40, wy + 7 * math.sin(i / 40 * math.pi * 5)) for i in range(41)]
            d = ("M" + " L".join(f"{f(x)},{f(y)}" for x, y in wpts) + f" L{CX + 110},{bot + 40} L{CX - 110},{bot + 40} Z")
            s += f'<path d="{d}" fill="{cream}"/>'
        if c.get("belly"):
            s += ellipse(CX, top + H * 0.72, a * 0.58, H * 0.24, c["belly"] if main == c["fill"] else c["shade"], sw=0)
        return s

    clip = f'<clipPath id="{uid}b"><path d="{body_d}"/></clipPath>'
    body = (f'<g clip-path="url(#{uid}b)">{fills(c["shade"], c.get("cream_shade"))}'
            f'<g transform="translate(-9,-11)">{fills(c["fill"], c.get("cream"))}</g>')
    if c.get("robot"):  # face screen and seams
        sy = top + H * 0.17
        body += (f'<rect x="{f(CX - a * 0.78)}" y="{f(sy)}" width="{f(a * 1.56)}" height="{f(H * 0.5)}" rx="22" '
                 f'fill="#25344a" stroke="{ink}" stroke-width="5"/>'
                 f'<path d="M{f(CX - a * 0.6)},{f(sy + 10)} L{f(CX - a * 0.35)},{f(sy + 10)}" stroke="#ffffff" '
                 f'stroke-opacity="0.3" stroke-width="5" stroke-linecap="round"/>'
                 f'<path d="M{f(CX - a)},{f(top + H * 0.78)} L{f(CX + a)},{f(top + H * 0.78)}" stroke="{ink}" '
                 f'stroke-width="4" stroke-opacity="0.5"/>')
        for bx in (-0.45, 0.45):
            body += ellipse(CX + a * bx, top + H * 0.86, 5, 5, "#d8e2ea", ink=ink, sw=3)
    body += "</g>"
    # highlight
    hx, hy = CX - a * 0.55, top + H * 0.16
    body += ellipse(hx, hy + 4, 15, 8, "#ffffff", rot=-38, sw=0, extra=' opacity="0.75"')
    body += ellipse(hx - 11, hy + 20, 4.5, 4.5, "#ffffff", sw=0, extra=' opacity="0.75"')
    body += f'<path d="{body_d}" fill="none" stroke="{ink}" stroke-width="{LINE}" stroke-linejoin="round"/>'

    # face
    pov = c.get(pose, {})
    defaults = {"stand": (c.get("eyes", "open"), c["mouth"]), "jump": ("happy", "open"),
                "trip": ("dizzy", "wobble")}[pose]
    ek = pov.get("eyes", defaults[0])
    mk = pov.get("mouth", defaults[1])
    if c.get("robot") and pose == "jump":
        ek, mk = "screen_happy", "screen_smile"
    if c.get("eyes") == "alien":
        ek = {"stand": "alien", "jump": "alien", "trip": "x"}[pose] if ek not in ("alien",) else ek
        if pose == "jump":
            mk = "open"
    ey = top + H * c["eye_y"]
    my = top + H * c["mouth_y"]
    rx, ry = c["eye_rx"], c["eye_ry"]
    dx = c["eye_dx"] * (1.08 if pose == "trip" else 1)
    face = []
    if c.get("blush") and pose != "trip":
        for s in (-1, 1):
            face.append(ellipse(CX + s * (dx + rx * 0.9), ey + ry + 8, 11, 6, BLUSH, sw=0, extra=' opacity="0.45"'))
    if c.get("freckles"):
        for s in (-1, 1):
            for ox, oy in ((0, 0), (7, 5), (-6, 6)):
                face.append(ellipse(CX + s * (dx + rx * 0.9) + ox, ey + ry + 6 + oy, 1.8, 1.8, "#c1561a", sw=0))
    if c.get("three"):
        positions = [(CX - dx, ey + 4), (CX + dx, ey + 4), (CX, ey - ry * 0.9)]
    else:
        positions = [(CX - dx, ey), (CX + dx, ey)]
    look = c.get("look", (0, 0))
    for i, (x, y) in enumerate(positions):
        side = -1 if x < CX else 1
        k = ek
        if ek == "wink" and side < 0:
            k = "open"
        if ek == "wink" and side > 0:
            k = "wink"
        face.append(eye(k, x, y, rx, ry, c, look=look, side=side if ek != "dizzy" else (1 if i % 2 else -1)))
    if c.get("brows") == "sly" and pose != "jump":
        for s in (-1, 1):
            face.append(f'<path d="M{f(CX + s * (dx + rx))},{f(ey - ry - 8)} L{f(CX + s * (dx - rx + 4))},{f(ey - ry + 2)}" '
                        f'stroke="{ink}" stroke-width="7" stroke-linecap="round"/>')
    if c.get("brows") == "cross":
        for s in (-1, 1):
            face.append(f'<path d="M{f(CX + s * (dx + rx))},{f(ey - ry - 10)} L{f(CX + s * 6)},{f(ey - ry + 2)}" '
                        f'stroke="{ink}" stroke-width="8" stroke-linecap="round"/>')
    face.append(mouth(mk, CX, my, c["mouth_w"] * (1.15 if pose == "jump" else 1), c))
    face_g = "".join(face)
    if pose == "trip":
        face_g = f'<g transform="rotate(-7 {CX} {f(cy)})">{face_g}</g>'
        sx = lambda v: max(52, min(204, v))
        over.append(star(sx(CX - a * 0.95), top + 16, 10, rot=10))
        over.append(star(sx(CX + a * 0.95), top + 6, 8, rot=-15))
        over.append(star(sx(CX + a * 0.98 + 4), top + 30, 5.5, rot=25))
    return clip + "".join(back) + body + face_g + "".join(front) + "".join(over)


def player():
    frames = []
    for c in CAST:
        for pose in ("stand", "jump", "trip"):
            frames.append(character(c, pose))
    # One file per character: a round decodes only the one it shows.
    return Sprite(256, 256, 128, 128, frames, part_frames=3)


def shadow():
    defs = ('<radialGradient id="shadowg" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#000" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#000" stop-opacity="0"/></radialGradient>')
    return Sprite(256, 64, 128, 32, ['<ellipse cx="128" cy="32" rx="124" ry="30" fill="url(#shadowg)"/>'], defs)


def sprites():
    out = {"sPlayer": player(), "sShadow": shadow()}
    out.update(HATS())
    return out


# --- hats -----------------------------------------------------------------
# Hats are drawn in white and greys so the game's tint shows through; frame 1
# is drawn behind frame 0, so anything on frame 1 that must show has to peek
# out past frame 0's shape (or through a gap left in it).

HW, HL, HS = "#f4f4f4", "#ffffff", "#c4c4c4"  # base, highlight, shade
_uid = [0]


def part(d, fill=HW, shade=HS, sh=(-6, -7), sw=5, rule="nonzero", inner=""):
    """A shaded, outlined shape; `inner` is extra art clipped to it."""
    _uid[0] += 1
    cid = f"hp{_uid[0]}"
    return (f'<clipPath id="{cid}"><path d="{d}" clip-rule="{rule}"/></clipPath>'
            f'<g clip-path="url(#{cid})"><path d="{d}" fill="{shade}" fill-rule="{rule}"/>'
            f'<path d="{d}" fill="{fill}" fill-rule="{rule}" transform="translate({sh[0]},{sh[1]})"/>{inner}</g>'
            f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round"/>')


def line(d, color="#a8a8a8", w=3.5, extra=""):
    return f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"{extra}/>'


def shine(x, y, rx=9, ry=4.5, rot=-30):
    return ellipse(x, y, rx, ry, HL, rot=rot, sw=0)


def circle(x, y, r, fill=HW, shade=HS):
    d = f"M{f(x - r)},{f(y)} A{f(r)},{f(r)} 0 1 0 {f(x + r)},{f(y)} A{f(r)},{f(r)} 0 1 0 {f(x - r)},{f(y)} Z"
    return part(d, fill, shade, sh=(-r * 0.25, -r * 0.3))


def cap():
    dome = "M24,114 C22,58 48,34 80,34 C112,34 138,58 136,114 Z"
    panel = (part(dome, "#fbfbf5", "#dcdcd2")
             + star(80, 78, 15, fill="#ffd635", rot=0)
             + ellipse(74, 72, 3, 2, "#ffffff", sw=0))
    left = "M24,114 C22,58 48,34 80,34 C64,46 56,74 56,114 Z"
    right = "M136,114 C138,58 112,34 80,34 C96,46 104,74 104,114 Z"
    visor = "M10,114 Q80,94 150,114 Q154,127 80,126 Q6,127 10,114 Z"
    body = (part(left) + part(right) + shine(40, 64, 8, 4, -60)
            + part(visor, inner=line("M22,116 Q80,103 138,116", "#b4b4b4", 3, ' stroke-dasharray="6 6"'))
            + circle(80, 35, 6))
    return Sprite(160, 128, 80, 120, [body, panel])


def top_hat():
    brim = "M16,114 C16,102 50,102 80,102 C110,102 144,102 144,114 C144,124 110,126 80,126 C50,126 16,124 16,114 Z"
    tube = "M40,114 L35,22 Q80,12 125,22 L120,114 Q80,124 40,114 Z"
    lid = "M35,22 Q80,10 125,22 Q80,34 35,22 Z"
    hat = part(brim) + part(tube) + part(lid, "#ffffff", "#dedede") + shine(48, 50, 4, 16, 0)
    band = "M39,86 Q80,96 121,86 L120,108 Q80,118 40,108 Z"
    return Sprite(160, 128, 80, 120, [part(band) + shine(50, 94, 6, 3, 10), hat])


def jester():
    # the side points flop outwards and down, the middle one leans over a little
    left = "M36,102 C30,60 20,42 14,72 C24,58 42,62 68,98 Z"
    right = "M124,102 C130,60 140,42 146,72 C136,58 118,62 92,98 Z"
    mid = "M50,100 C52,60 70,28 96,14 C86,40 102,70 110,100 Z"
    band = "M24,124 Q80,112 136,124 L133,98 Q80,86 27,98 Z"
    dk, dks = "#d2d2d2", "#a6a6a6"
    gems = "".join(ellipse(x, 110 - abs(x - 80) * 0.02, 5, 5, "#b8b8b8", sw=3) for x in (44, 62, 80, 98, 116))
    body = (part(left, dk, dks) + part(right, dk, dks) + part(mid) + shine(72, 60, 3.5, 12, 16)
            + part(band) + gems)
    bells = (circle(15, 76, 10, "#ffd635", "#e0a910") + circle(98, 16, 10, "#8e44ad", "#6a2c86")
             + circle(145, 76, 10, "#ffd635", "#e0a910"))
    return Sprite(160, 128, 80, 120, [body, bells])


def deerstalker():
    dome = "M26,112 C24,62 50,40 80,40 C110,40 136,62 134,112 Z"
    plaid = "".join(line(f"M{x},30 L{x},120", "#b0b0b0", 4) for x in (44, 62, 80, 98, 116))
    plaid += "".join(line(f"M10,{y} L150,{y}", "#b0b0b0", 4) for y in (60, 78, 96))
    peak = "M30,108 Q80,98 130,108 Q116,127 80,126 Q44,127 30,108 Z"
    body = part(dome, inner=plaid) + part(peak) + circle(80, 41, 6) + shine(44, 70, 4, 10, 30)
    flapL = "M32,82 C14,84 8,104 12,118 C20,126 36,120 42,106 Z"
    flapR = "M128,82 C146,84 152,104 148,118 C140,126 124,120 118,106 Z"
    bow = (part("M80,40 C66,24 52,26 56,36 C58,44 70,44 80,40 Z") + part("M80,40 C94,24 108,26 104,36 C102,44 90,44 80,40 Z"))
    return Sprite(160, 128, 80, 120, [body, part(flapL) + part(flapR) + bow])


def cowboy():
    crown = ("M42,94 C36,62 40,34 56,28 C66,26 72,38 80,36 C88,38 94,26 104,28 C120,34 124,62 118,94 "
             "Q80,102 42,94 Z")
    brim = ("M7,82 C16,98 30,104 50,102 Q80,106 110,102 C130,104 144,98 153,82 C157,104 138,125 80,125 "
            "C22,125 3,104 7,82 Z")
    body = (part(crown, inner=line("M80,38 Q76,60 80,80", "#a8a8a8", 4)) + shine(52, 56, 4, 12, 8)
            + part(brim, inner=line("M14,100 Q80,124 146,100", "#cfcfcf", 3)))
    band = "M39,84 Q80,94 121,84 L121,106 Q80,116 39,106 Z"
    return Sprite(160, 128, 80, 120, [body, part(band) + ellipse(58, 98, 4, 4, "#b0b0b0", sw=3)])


def santa():
    capd = "M28,102 C30,60 56,30 92,28 C124,28 140,52 142,84 C134,80 126,76 118,72 C124,82 128,92 130,102 Q80,94 28,102 Z"
    rim = "M14,106 C14,92 40,90 80,90 C120,90 146,92 146,106 C146,122 120,125 80,125 C40,125 14,122 14,106 Z"
    fluff = "".join(ellipse(x, 110 + (i % 2) * 5, 4, 3, "#d4d4d4", sw=0) for i, x in enumerate(range(28, 136, 14)))
    return Sprite(160, 128, 80, 120, [part(capd) + shine(50, 62, 5, 14, 25), part(rim, inner=fluff),
                                      circle(140, 86, 13)])


def sombrero():
    brim = "M5,104 C5,88 40,84 80,84 C120,84 155,88 155,104 C155,120 120,126 80,126 C40,126 5,120 5,104 Z"
    zig = "M10,106 " + " ".join(f"L{x},{114 if i % 2 else 106}" for i, x in enumerate(range(18, 146, 8)))
    crown = "M46,108 C44,70 52,22 80,20 C108,22 116,70 114,108 Q80,116 46,108 Z"
    trim = line("M46,88 " + " ".join(f"L{x},{96 if i % 2 else 88}" for i, x in enumerate(range(52, 116, 6))), "#a8a8a8", 4)
    dots = "".join(ellipse(x, 74, 4, 4, "#b8b8b8", sw=0) for x in (64, 80, 96))
    return Sprite(160, 128, 80, 120, [part(crown, inner=trim + dots) + shine(62, 44, 4, 12, 16),
                                      part(brim, inner=line(zig, "#b4b4b4", 3.5))])


def nurse():
    capd = "M24,122 L32,70 Q80,54 128,70 L136,122 Q80,112 24,122 Z"
    cross = "M74,74 L86,74 L86,86 L98,86 L98,98 L86,98 L86,110 L74,110 L74,98 L62,98 L62,86 L74,86 Z"
    fold = line("M32,70 L42,92 Q80,84 118,92 L128,70", "#b4b4b4", 3.5)
    body = part(capd + " " + cross, rule="evenodd", inner=fold) + shine(40, 84, 3.5, 10, 10)
    big = "M71,70 L89,70 L89,83 L102,83 L102,101 L89,101 L89,114 L71,114 L71,101 L58,101 L58,83 L71,83 Z"
    return Sprite(160, 128, 80, 120, [body, part(big, sw=0)])


def chef():
    puffs = [(48, 62, 26), (80, 42, 30), (112, 62, 26), (62, 80, 24), (98, 80, 24), (80, 74, 28)]
    circ = "".join(f'<circle cx="{x}" cy="{y}" r="{r}"/>' for x, y, r in puffs)
    _uid[0] += 1
    cid = f"hp{_uid[0]}"
    body = (f'<g fill="none" stroke="{INK}" stroke-width="10">{circ}</g>'
            f'<clipPath id="{cid}">{circ}</clipPath>'
            f'<g clip-path="url(#{cid})"><g fill="{HS}">{circ}</g>'
            f'<g fill="{HW}" transform="translate(-6,-7)">{circ}</g>'
            + line("M58,72 Q62,84 60,96", "#c8c8c8", 4) + line("M102,72 Q98,84 100,96", "#c8c8c8", 4) + "</g>"
            + shine(66, 30, 10, 5, -25))
    band = "M34,90 L126,90 L124,122 Q80,128 36,122 Z"
    pleats = "".join(line(f"M{x},94 L{x},120", "#b0b0b0", 3.5) for x in (52, 68, 92, 108))
    return Sprite(160, 128, 80, 120, [body, part(band, inner=pleats)])


def beanie():
    dome = "M20,116 C18,56 48,30 80,30 C112,30 142,56 140,116 Z"
    stripes = ["M0,52 Q80,36 160,52 L160,64 Q80,48 0,64 Z", "M0,78 Q80,62 160,78 L160,90 Q80,74 0,90 Z"]
    _uid[0] += 1
    mid = f"hm{_uid[0]}"
    mask = (f'<mask id="{mid}"><rect x="0" y="0" width="160" height="128" fill="#fff"/>'
            + "".join(f'<path d="{d}" fill="#000"/>' for d in stripes) + "</mask>")
    _uid[0] += 1
    cid = f"hp{_uid[0]}"
    edge_lines = (line("M0,52 Q80,36 160,52", INK, 3) + line("M0,64 Q80,48 160,64", INK, 3)
                  + line("M0,78 Q80,62 160,78", INK, 3) + line("M0,90 Q80,74 160,90", INK, 3))
    body = (mask + f'<g mask="url(#{mid})">{part(dome)}{shine(44, 68, 4, 8, 25)}</g>'
            f'<clipPath id="{cid}"><path d="{dome}"/></clipPath><g clip-path="url(#{cid})">{edge_lines}</g>')
    back = part(dome)
    rim = "M14,100 Q80,86 146,100 Q150,110 146,120 Q80,132 14,120 Q10,110 14,100 Z"
    ribs = "".join(line(f"M{x},{100 - (10 - abs(x - 80) / 8)} L{x},{121 + (6 - abs(x - 80) / 14)}", "#b4b4b4", 3)
                   for x in range(26, 140, 12))
    prop = (f'<rect x="76" y="14" width="8" height="20" rx="3" fill="{HS}" stroke="{INK}" stroke-width="4"/>'
            + part("M80,16 C70,6 42,6 36,14 C42,22 70,22 80,16 Z") + part("M80,16 C90,26 118,26 124,18 C118,10 90,10 80,16 Z")
            + circle(80, 16, 6))
    return Sprite(160, 128, 80, 120, [body, back, part(rim, inner=ribs), prop])


def grad_cap():
    skull = "M34,122 L37,76 Q80,90 123,76 L126,122 Q80,130 34,122 Z"
    edge = "M6,64 L80,88 L154,64 L154,72 L80,96 L6,72 Z"
    board = "M80,40 L154,64 L80,88 L6,64 Z"
    body = (part(skull) + part(edge, "#d0d0d0", "#a8a8a8") + part(board, inner=line("M30,62 L80,46", HL, 4))
            + circle(80, 64, 6))
    tassel = (line("M140,60 L141,100", INK, 9) + line("M140,60 L141,100", HW, 4)
              + part("M134,98 L148,98 L152,122 Q141,126 130,122 Z", inner=line("M137,104 L135,120 M141,104 L141,121 M145,104 L147,120", "#b8b8b8", 2.5))
              + part("M134,96 L148,96 L148,102 L134,102 Z", "#dcdcdc", "#b0b0b0", sw=4))
    return Sprite(160, 128, 80, 120, [body, tassel])


def garden():
    crown = "M40,94 C38,58 56,40 80,40 C104,40 122,58 120,94 Q80,102 40,94 Z"
    weave = "".join(line(f"M0,{y} Q80,{y - 10} 160,{y}", "#c4c4c4", 3) for y in range(54, 98, 9))
    brim = "M5,106 C5,94 28,96 44,100 Q80,106 116,100 C132,96 155,94 155,106 C155,121 122,126 80,126 C38,126 5,121 5,106 Z"
    bweave = "".join(line(f"M{x},96 L{x + (x - 80) * 0.25},128", "#c4c4c4", 3) for x in range(10, 160, 12))
    body = part(crown, inner=weave) + shine(56, 56, 4, 10, 25) + part(brim, inner=bweave)
    band = "M38,84 Q80,94 122,84 L122,106 Q80,116 38,106 Z"
    petals = "".join(
        ellipse(46 + 12 * math.cos(math.radians(a)), 96 + 12 * math.sin(math.radians(a)), 9, 6, HW,
                rot=a, sw=4) for a in range(-90, 270, 72))
    centre = circle(46, 96, 7)
    return Sprite(160, 128, 80, 120, [body, part(band), petals, centre])


def HATS():
    makers = [cap, top_hat, jester, deerstalker, cowboy, santa, sombrero, nurse, chef, beanie, grad_cap, garden]
    return {f"sHat{i + 1}": m() for i, m in enumerate(makers)}
