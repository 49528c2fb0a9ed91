"""The burning fortress's fire, two frames of 24 x 21 drawn by code.

The fortress burns with a row of these side by side, all in the same
frame, so each frame is made to look like a stretch of a blaze rather than
one tidy flame: a bed of glowing rubble across the cell, a few tongues of
unequal height leaning with the wind, dark smoke torn off their tips and
embers flying. The two frames move every tongue, so the flicker reads as
fire. Near-white is kept to a pixel of hot core: white specks are bullets.
"""

import math

from picture import sprites

W, H = 24, 21
BED = 16  # the row where the tongues rise from the burning bed

# A tongue: (x of its foot, width of its foot, x of its tip, y of its tip,
# how far it sways sideways on the way up).
TONGUES = (
    ((5.0, 8, 6.0, 6, 0.8), (11.5, 10, 12.5, 0, 1.2), (18.0, 8, 19.0, 3, -0.9), (21.5, 3, 22.0, 12, 0.3)),
    ((5.0, 7, 6.5, 3, -1.0), (10.5, 8, 9.0, 8, 0.7), (15.5, 10, 17.5, 0, -1.2), (20.0, 6, 19.5, 9, 0.5)),
)

# A flame torn off a tongue's tip, free in the air: (x, y, radius).
WISPS = (
    ((4.0, 3.0, 0.7),),
    ((9.5, 5.0, 0.7), (22.5, 6.0, 0.6)),
)

# Smoke, dark and ragged, drifting off the fire with the wind (pixels).
SMOKE = (
    ((16, 0), (17, 0), (18, 0), (17, 1), (18, 1), (19, 1), (19, 2), (20, 2), (6, 1), (7, 1), (8, 0), (7, 2), (8, 2),
     (22, 5), (23, 5), (23, 4)),
    ((1, 0), (2, 0), (3, 0), (2, 1), (3, 1), (4, 1), (11, 1), (12, 1), (12, 2), (13, 2), (12, 0), (13, 0),
     (20, 3), (21, 3), (21, 2), (22, 2)),
)

# Embers flying up out of the fire: (x, y, key).
EMBERS = (
    ((9, 3, "o"), (15, 1, "y"), (0, 9, "R"), (21, 7, "o"), (1, 4, "o")),
    ((13, 5, "o"), (0, 2, "y"), (19, 5, "R"), (23, 12, "o"), (6, 0, "o")),
)


def _tongue_mask(mask, foot_x, foot_w, tip_x, tip_y, sway):
    for y in range(H):
        if not tip_y <= y <= BED + 1:
            continue
        t = (BED + 1 - y) / (BED + 1 - tip_y)
        cx = foot_x + (tip_x - foot_x) * t ** 1.4 + sway * math.sin(t * math.pi * 1.5)
        half = foot_w / 2 * (1 - t) ** 0.75 + 0.35
        # Tongues keep off the edge columns, where a neighbour's begins.
        for x in range(1, W - 1):
            if abs(x + 0.5 - cx) <= half:
                mask[y][x] = True


def _blob(mask, cx, cy, r):
    for y in range(H):
        for x in range(W):
            if math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 0.8) <= r + 0.3:
                mask[y][x] = True


def _depth(mask):
    """How many steps each fire pixel lies inside the fire's edge."""
    depth = [[0] * W for _ in range(H)]
    frontier = []
    for y in range(H):
        for x in range(W):
            if mask[y][x]:
                # Past the side edges the bed goes on in the next fire.
                edge = any(not (0 <= y + dy < H) or (0 <= x + dx < W and not mask[y + dy][x + dx])
                           or (not 0 <= x + dx < W and y < BED - 1)
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                # The bed continues below the cell: its foot is no edge.
                if edge and not (y >= BED and all(
                        0 <= x + dx < W and mask[y][x + dx] for dx in (-1, 1)) and (y + 1 >= H or mask[y + 1][x])):
                    depth[y][x] = 1
                    frontier.append((x, y))
    d = 1
    while frontier:
        nxt = []
        for x, y in frontier:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                xx, yy = x + dx, y + dy
                if 0 <= xx < W and 0 <= yy < H and mask[yy][xx] and depth[yy][xx] == 0:
                    depth[yy][xx] = d + 1
                    nxt.append((xx, yy))
        frontier, d = nxt, d + 1
    return depth


def flame(frame):
    mask = [[False] * W for _ in range(H)]
    for tongue in TONGUES[frame]:
        _tongue_mask(mask, *tongue)
    for wisp in WISPS[frame]:
        _blob(mask, *wisp)
    # The burning bed: a low mound across the cell with a ragged top.
    # It runs out to both edges, lower there, so that fires side by side
    # join into one blaze and a fire alone sits on a heap.
    for x in range(W):
        top = BED - 1 + (0 if (x * 7 + frame * 3) % 5 else 1) + (2 if x in (0, W - 1) else 1 if x in (1, W - 2) else 0)
        # Its foot is ragged too, charred away here and there, except at
        # the edges where it meets a neighbour's.
        foot = H - 1 if 0 < x < W - 1 and (x * 7 + frame * 3) % 5 in (0, 2) else H
        for y in range(top, foot):
            mask[y][x] = True
    depth = _depth(mask)
    # Where the fire's top dips between two tongues.
    tops = [next((y for y in range(H) if mask[y][x]), H) for x in range(W)]
    valleys = {x: tops[x] + 1 for x in range(2, W - 2)
               if tops[x] > max(tops[x - 2], tops[x + 2]) + 1 and tops[x] >= min(tops[x - 1], tops[x + 1])}
    s = sprites.Sprite.blank(W, H)
    for y in range(H):
        for x in range(W):
            if not mask[y][x]:
                continue
            d = depth[y][x]
            if y >= BED + 1:
                # The bed: dark embers glowing through charred timber.
                key = "D" if d <= 1 else "r" if (x + y + frame) % 3 else "R"
                if d >= 2 and (x * 5 + y * 3 + frame * 7) % 7 == 0:
                    key = "o"
                if d <= 1 and (x + frame) % 4 == 0:
                    key = "k"
            elif d <= 1:
                key = "r" if y < 6 else "R"
            elif d == 2:
                key = "R" if y < 5 else "o"
            elif d == 3 or y < 7:
                key = "o" if y < 9 else "y"
            else:
                key = "p" if d >= 5 or (d == 4 and y >= 13) else "y"
            if y < BED + 1 and x in valleys and valleys[x] <= y < valleys[x] + 4 and key in "yp":
                # The cleft between two tongues runs down into the body.
                key = "o"
            s.set(x, y, key)
    # The bed's sides run on into the next fire's without a dark seam.
    for y in range(BED + 1, H):
        for x in (0, W - 1):
            if s.get(x, y) in "kD":
                s.set(x, y, "r")
    # A hot white heart in the tallest tongue's root.
    hot = max(((depth[y][x], -y, x, y) for y in range(BED - 6, BED) for x in range(W) if mask[y][x]))
    s.set(hot[2], hot[3], "w")
    # Charred beams lying in the bed.
    for x0, y0, n in (((3, 18, 5), (14, 19, 6)), ((6, 19, 6), (15, 18, 4)))[frame]:
        for i in range(n):
            s.set(x0 + i, y0 - (i // 3 if frame else 0), "k")
    # A dark rim where the fire meets the air, so it stands out on the
    # fortress's sunlit stone.
    for y in range(H):
        for x in range(W):
            if not mask[y][x] and any(0 <= x + dx < W and 0 <= y + dy < H and mask[y + dy][x + dx]
                                      for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                # In a narrow cleft between two tongues it glows.
                # So it does at the cell's sides, where the next fire burns.
                inside = (any(x - i < 0 or mask[y][x - i] for i in (1, 2))
                          and any(x + i >= W or mask[y][x + i] for i in (1, 2)))
                if y < H - 1:
                    s.set(x, y, "r" if inside and y >= 10 else "V")
    for x, y in SMOKE[frame]:
        if s.get(x, y) == ".":
            s.set(x, y, "q" if (x + y) % 3 else "d")
    for x, y, key in EMBERS[frame]:
        if s.get(x, y) == ".":
            s.set(x, y, key)
    return s
