"""Huts and the fortress gate, drawn by code in the game's palette."""

from picture import sprites


def planks(spr, x0, y0, w, h, light="n", mid="h", dark="b", vertical=True, step=4):
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            i = (x - x0) if vertical else (y - y0)
            j = (y - y0) if vertical else (x - x0)
            if i % step == step - 1:
                key = dark
            elif i % step == 0:
                key = light
            else:
                key = mid
            # A board joint now and then.
            if j % 17 == (i // step * 5) % 17 and i % step != 0:
                key = dark
            spr.set(x, y, key)


def frame(spr, x0, y0, w, h, key="k"):
    for x in range(x0, x0 + w):
        spr.set(x, y0, key)
        spr.set(x, y0 + h - 1, key)
    for y in range(y0, y0 + h):
        spr.set(x0, y, key)
        spr.set(x0 + w - 1, y, key)


def fill(spr, x0, y0, w, h, key):
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            spr.set(x, y, key)


def hut_left():
    """The hut at the left edge: thatched roof seen from above, the plank
    wall with a gun slit on the side facing the field (the right)."""
    s = sprites.Sprite.blank(48, 72)
    # Sandbags round the foot of the hut.
    for i in range(7):
        for bx, by in ((i * 7, 64),):
            fill(s, bx + 1, by + 1, 6, 5, "n")
            frame(s, bx, by, 8, 7)
            s.set(bx + 2, by + 2, "z")
    # Wall.
    fill(s, 0, 30, 44, 36, "b")
    planks(s, 1, 31, 42, 34, light="h", mid="b", dark="k", vertical=True, step=5)
    frame(s, 0, 30, 44, 36)
    # Door at the front.
    fill(s, 6, 46, 12, 19, "k")
    planks(s, 7, 47, 10, 18, light="b", mid="r", dark="k", vertical=True, step=5)
    s.set(15, 56, "y")
    # The gun slit with a riveted steel shield in it, and the gun's barrel
    # poking out through the shield towards the field, lit along its top
    # and ending in a muzzle brake, so the hut reads as a gun post and its
    # shells plainly come from it (a thin dark bar there read as a pipe).
    fill(s, 27, 35, 16, 9, "k")
    fill(s, 29, 36, 10, 7, "d")
    for x in range(29, 39):
        s.set(x, 36, "e")
    for x, y in ((30, 38), (37, 38), (30, 41), (37, 41)):
        s.set(x, y, "k")
    fill(s, 34, 37, 14, 5, "k")
    for x in range(35, 47):
        s.set(x, 38, "f" if x < 42 else "e")
        s.set(x, 39, "e")
        s.set(x, 40, "d")
    fill(s, 42, 36, 5, 7, "k")
    fill(s, 43, 37, 3, 5, "d")
    for x in (43, 44, 45):
        s.set(x, 37, "e")
    s.set(47, 39, "k")
    # Roof: thatch in rows, with a ridge and an overhang over the wall.
    for y in range(0, 33):
        inset = max(0, 6 - y) if y < 6 else 0
        for x in range(inset, 46 - inset):
            k = "n" if (x + 2 * (y // 3)) % 5 else "h"
            if y % 3 == 2:
                k = "h" if (x + y) % 4 else "b"
            s.set(x, y, k)
    for x in range(0, 46):
        s.set(x, 33, "b")
        s.set(x, 34, "k")
    for y in range(0, 34):
        s.set(22, y, "y" if y % 2 else "n")
        s.set(23, y, "b")
    # Roof outline.
    for y in range(0, 34):
        inset = max(0, 6 - y) if y < 6 else 0
        s.set(inset, y, "k")
        s.set(45 - inset, y, "k")
    for x in range(6, 40):
        s.set(x, 0, "k")
    return s


def gate_closed():
    """The closed fortress gate, 88 x 48: two iron-banded wooden leaves."""
    s = sprites.Sprite.blank(88, 48)
    fill(s, 0, 0, 88, 48, "d")
    frame(s, 0, 0, 88, 48)
    for leaf_x in (2, 45):
        fill(s, leaf_x, 2, 41, 44, "b")
        planks(s, leaf_x, 2, 41, 44, light="h", mid="b", dark="k", vertical=True, step=5)
        frame(s, leaf_x, 2, 41, 44)
        for band_y in (8, 23, 38):
            fill(s, leaf_x + 1, band_y, 39, 3, "e")
            for x in range(leaf_x + 1, leaf_x + 40):
                s.set(x, band_y + 2, "d")
                s.set(x, band_y, "f")
            for x in range(leaf_x + 3, leaf_x + 40, 6):
                s.set(x, band_y + 1, "k")
    # The bar across both leaves and its lock.
    fill(s, 30, 26, 28, 4, "e")
    frame(s, 30, 26, 28, 4)
    fill(s, 40, 24, 8, 8, "y")
    frame(s, 40, 24, 8, 8)
    s.set(43, 27, "k")
    s.set(44, 27, "k")
    s.set(43, 28, "k")
    return s


def gate_wing(lit=False):
    """One leaf of the fortress gate swung open towards the field, 16 x 64,
    for the left side of the gateway: its hinge stands at the right edge,
    where the gateway's left jamb is, and its free end has come forward and
    down to the left, so the outer face shows foreshortened with the same
    planks and iron bands as the closed gate, the top of the leaf shows its
    thickness, and the leaf casts its shadow on the ground in front of the
    pier.  `lit` draws the face turned towards the light (the right leaf,
    once mirrored); the left leaf's face is turned away and darker."""
    s = sprites.Sprite.blank(16, 64)
    tall = 42          # the face's height in pixels
    drop = 16          # how far the free end has come forward (down)
    hinge, free = 14, 2  # first and last columns of the face

    def top(x):
        return 2 + round((hinge - x) * drop / (hinge - free))

    light, mid, dark = ("h", "b", "k") if lit else ("b", "b", "V")
    planks_from = (free, free + 4, free + 8)
    for x in range(free, hinge + 1):
        t = top(x)
        # The leaf's top edge: its thickness seen from above, lit.
        s.set(x, t - 2, "k")
        s.set(x, t - 1, "n" if lit else "h")
        i = x - free
        for j in range(tall):
            if x in planks_from:
                key = light
            elif i % 4 == 3:
                key = dark
            else:
                key = mid
            # A board's end or a knot now and then, staggered by plank.
            if i % 4 != 0 and j % 15 == (i // 4 * 6 + 4) % 15:
                key = dark
            s.set(x, t + j, key)
        s.set(x, t + tall, "k")
        # The shadow the leaf throws on the ground, two pixels deep, broken
        # towards the free end.
        s.set(x, t + tall + 1, "q")
        if x % 2 == 0 or x > hinge - 5:
            s.set(x, t + tall + 2, "q")
    # The free end: the leaf's thickness on edge, in shade, outlined.
    for y in range(top(free) - 2, top(free) + tall + 1):
        s.set(free - 1, y, "V" if y > top(free) - 2 and y < top(free) + tall else "k")
        s.set(free - 2, y, "k")
    # The hinge stile, a shade darker than the planks, outlined.
    for y in range(top(hinge) - 2, top(hinge) + tall + 1):
        s.set(hinge + 1, y, "k")
    # Three iron bands, slanting with the leaf, each a hinge strap that
    # wraps the stile in a knuckle and ends in a pointed tip at the free end.
    for band in (5, 19, 33):
        for x in range(free, hinge + 1):
            y = top(x) + band
            s.set(x, y, "f")
            s.set(x, y + 1, "e")
            s.set(x, y + 2, "d")
            if (x - free) % 4 == 2:
                s.set(x, y + 1, "k")
        # Pointed tip.
        y = top(free) + band
        s.set(free, y - 1, "e")
        s.set(free + 1, y - 1, "f")
        s.set(free, y + 3, "d")
        s.set(free + 1, y + 3, "d")
        s.set(free - 1, y + 1, "e")
        # Knuckle round the pintle on the jamb.
        y = top(hinge) + band
        for dy in range(-1, 4):
            s.set(hinge + 1, y + dy, "d" if dy in (-1, 3) else "e")
        s.set(hinge + 1, y, "f")
    return s
