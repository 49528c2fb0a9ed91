#!/usr/bin/python3
"""puertaab.png: the open gate's two leaves, 2 cells of 16 x 64."""

import buildings
from picture import run, sprites


def build():
    sheet = sprites.Sheet(16, 64, 2, 1)
    # The left leaf's face is turned away from the light, the right one's
    # towards it.
    sheet.put(0, buildings.gate_wing())
    sheet.put(1, buildings.gate_wing(lit=True).mirrored())
    return sheet


if __name__ == "__main__":
    run(build)
