#!/usr/bin/env python3
"""Draws Tock, the alarm-clock character, as SVG frames and renders them to
the PNG frames the character loads (needs rsvg-convert from librsvg2-bin).

Run from anywhere: python3 draw_tock.py
"""
import math
import os
import subprocess

W, H = 128, 144
HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = os.path.join(HERE, "..", "frames")

BODY = "#e4572e"
BODY_DARK = "#a83a1c"
FACE = "#fff8e7"
INK = "#2b2b2b"
BELL = "#f2b134"
BELL_DARK = "#b7811a"
CHEEK = "#f7a8a0"


def rotate(x, y, cx, cy, degrees):
    a = math.radians(degrees)
    dx, dy = x - cx, y - cy
    return cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a)


def bell(cx, cy, tilt):
    return (f'<g transform="rotate({tilt} {cx} {cy + 10})">'
            f'<path d="M{cx - 15},{cy + 8} A15,15 0 0 1 {cx + 15},{cy + 8} Z" fill="{BELL}" stroke="{BELL_DARK}" stroke-width="2.5"/>'
            f'<circle cx="{cx}" cy="{cy - 8}" r="3" fill="{BELL_DARK}"/></g>')


def arm(side, angle, hand_at=None):
    """An arm from the shoulder; angle 0 hangs down, positive swings outwards and up."""
    sx, sy = (24, 90) if side == "left" else (104, 90)
    length = 26
    sign = -1 if side == "left" else 1
    if hand_at is None:
        a = math.radians(angle)
        hx = sx + sign * length * math.sin(a)
        hy = sy + length * math.cos(a)
    else:
        hx, hy = hand_at
    mx = (sx + hx) / 2 + sign * 4
    my = (sy + hy) / 2 + 2
    return (f'<path d="M{sx},{sy} Q{mx:.1f},{my:.1f} {hx:.1f},{hy:.1f}" stroke="{BODY_DARK}" stroke-width="5" '
            f'fill="none" stroke-linecap="round"/>'
            f'<circle cx="{hx:.1f}" cy="{hy:.1f}" r="6.5" fill="{FACE}" stroke="{INK}" stroke-width="2"/>')


def eyes(kind, look=(0, 0)):
    out = []
    for ex in (50, 78):
        ey = 68
        if kind == "closed":
            out.append(f'<path d="M{ex - 7},{ey} Q{ex},{ey + 5} {ex + 7},{ey}" stroke="{INK}" stroke-width="2.5" fill="none" stroke-linecap="round"/>')
            continue
        ry = 9 if kind == "open" else 4.5
        out.append(f'<ellipse cx="{ex}" cy="{ey}" rx="7.5" ry="{ry}" fill="white" stroke="{INK}" stroke-width="2"/>')
        px = ex + look[0] * 3
        py = ey + look[1] * (3.5 if kind == "open" else 1)
        pr = 4.2 if kind == "open" else 3
        out.append(f'<circle cx="{px}" cy="{py}" r="{pr}" fill="{INK}"/>')
        if kind == "open":
            out.append(f'<circle cx="{px + 1.5}" cy="{py - 1.8}" r="1.4" fill="white"/>')
    return "".join(out)


def mouth(kind):
    cx, cy = 64, 98
    if kind == "smile":
        return f'<path d="M{cx - 10},{cy - 2} Q{cx},{cy + 7} {cx + 10},{cy - 2}" stroke="{INK}" stroke-width="2.5" fill="none" stroke-linecap="round"/>'
    if kind == "flat":
        return f'<path d="M{cx - 7},{cy} Q{cx},{cy + 2} {cx + 7},{cy}" stroke="{INK}" stroke-width="2.5" fill="none" stroke-linecap="round"/>'
    sizes = {"half": (8, 3.5), "open": (9, 7), "o": (5, 6)}
    rx, ry = sizes[kind]
    tongue = f'<ellipse cx="{cx}" cy="{cy + ry * 0.45:.1f}" rx="{rx * 0.55:.1f}" ry="{ry * 0.4:.1f}" fill="#e0707a"/>' if ry > 4 else ""
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#7a1f2b" stroke="{INK}" stroke-width="2"/>' + tongue


def hands(minute_angle):
    cx, cy = 64, 83
    hx, hy = rotate(cx, cy - 9, cx, cy, -60)
    mx, my = rotate(cx, cy - 13, cx, cy, minute_angle)
    return (f'<line x1="{cx}" y1="{cy}" x2="{hx:.1f}" y2="{hy:.1f}" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
            f'<line x1="{cx}" y1="{cy}" x2="{mx:.1f}" y2="{my:.1f}" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
            f'<circle cx="{cx}" cy="{cy}" r="2.6" fill="{BODY}"/>')


def ticks():
    out = []
    for i in range(12):
        if i in (0, 3, 9):
            continue  # the eyes and the mouth live there
        x1, y1 = rotate(64, 44, 64, 80, i * 30)
        x2, y2 = rotate(64, 48, 64, 80, i * 30)
        out.append(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="#c9b89a" stroke-width="2" stroke-linecap="round"/>')
    return "".join(out)


def note(tilt):
    lines = "".join(f'<line x1="45" y1="{112 + i * 5}" x2="{80 - (i == 2) * 12}" y2="{112 + i * 5}" stroke="#7a8db3" stroke-width="1.5"/>' for i in range(3))
    return (f'<g transform="rotate({tilt} 62 116)">'
            f'<rect x="40" y="104" width="46" height="26" rx="2" fill="white" stroke="{INK}" stroke-width="1.8"/>'
            f'<rect x="40" y="104" width="46" height="5" fill="#f6d365"/>{lines}</g>')


def ringing(strength):
    if not strength:
        return ""
    out = []
    for cx, sign in ((28, -1), (100, 1)):
        for r in (3, 8)[:strength]:
            out.append(f'<path d="M{cx + sign * (14 + r)},{14} q{sign * 4},{8} 0,{16}" stroke="{BELL_DARK}" stroke-width="2" fill="none" stroke-linecap="round"/>')
    return "".join(out)


def frame(scale=1.0, dy=0, left=12, right=12, left_hand=None, right_hand=None, eye="open", look=(0, 0),
          mouth_kind="smile", minute=60, bells=0, ring=0, reading=None):
    body = (
        f'<ellipse cx="48" cy="136" rx="10" ry="5" fill="{BODY_DARK}"/>'
        f'<ellipse cx="80" cy="136" rx="10" ry="5" fill="{BODY_DARK}"/>'
        f'<rect x="61" y="22" width="6" height="12" rx="2" fill="{BELL_DARK}"/>'
        + bell(30, 30, -25 + bells) + bell(98, 30, 25 - bells)
        + f'<circle cx="64" cy="80" r="46" fill="{BODY}" stroke="{BODY_DARK}" stroke-width="3"/>'
        + f'<circle cx="64" cy="80" r="38" fill="{FACE}" stroke="{BODY_DARK}" stroke-width="2"/>'
        + arm("left", left, left_hand if reading is None else (40, 118))
        + arm("right", right, right_hand if reading is None else (88, 116))
        + ticks()
        + f'<circle cx="42" cy="86" r="5" fill="{CHEEK}" opacity="0.7"/><circle cx="86" cy="86" r="5" fill="{CHEEK}" opacity="0.7"/>'
        + eyes(eye, look) + hands(minute) + mouth(mouth_kind)
    )
    if reading is not None:
        body += note(reading)
        # the hands hold the note in front of the body
        body += (f'<circle cx="40" cy="118" r="6.5" fill="{FACE}" stroke="{INK}" stroke-width="2"/>'
                 f'<circle cx="88" cy="116" r="6.5" fill="{FACE}" stroke="{INK}" stroke-width="2"/>')
    body += ringing(ring)
    transform = f"translate(64 140) scale({scale}) translate(-64 -140) translate(0 {dy})"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
            f'<g transform="{transform}">{body}</g></svg>\n')


ANIMATIONS = {
    "show": [frame(scale=s, eye=e) for s, e in ((0.2, "closed"), (0.45, "closed"), (0.75, "half"), (1.08, "open"), (1.0, "open"))],
    "attention": [
        frame(dy=0, right=35, bells=0, ring=0, mouth_kind="open"),
        frame(dy=-5, right=145, bells=8, ring=1, mouth_kind="open"),
        frame(dy=-9, right=175, bells=-8, ring=2, mouth_kind="o"),
        frame(dy=-5, right=145, bells=8, ring=2, mouth_kind="open"),
        frame(dy=0, right=175, bells=-8, ring=1, mouth_kind="smile"),
        frame(dy=0, right=145, bells=0, ring=0, mouth_kind="smile"),
    ],
    "read": [
        frame(reading=-4, look=(0, 1), mouth_kind="flat"),
        frame(reading=-4, look=(-1, 1), mouth_kind="flat"),
        frame(reading=-4, look=(0, 1), mouth_kind="flat"),
        frame(reading=-4, look=(1, 1), mouth_kind="flat"),
        frame(reading=-4, look=(-1, 1.2), mouth_kind="flat"),
        frame(reading=-4, look=(1, 1.2), mouth_kind="smile"),
    ],
    "speak": [frame(mouth_kind=m, right=r) for m, r in (("half", 12), ("open", 30), ("o", 30), ("half", 12), ("smile", 12))],
    "idle": [
        frame(minute=60), frame(minute=66), frame(minute=72, eye="half"), frame(minute=78, eye="closed"),
        frame(minute=84, eye="half"), frame(minute=90), frame(minute=96, look=(-0.6, 0)), frame(minute=102, look=(0.6, 0)),
    ],
}


def main():
    os.makedirs(FRAMES, exist_ok=True)
    for name, frames in ANIMATIONS.items():
        for i, svg in enumerate(frames, 1):
            base = f"{name}-{i}"
            svg_path = os.path.join(HERE, base + ".svg")
            with open(svg_path, "w") as out:
                out.write(svg)
            subprocess.run(["rsvg-convert", "-w", str(W), "-h", str(H), "-o",
                            os.path.join(FRAMES, base + ".png"), svg_path], check=True)
            print(base)


if __name__ == "__main__":
    main()
