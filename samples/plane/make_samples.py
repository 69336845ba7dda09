#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
"""Writes the sample training sets of this folder.

Each set fits the plane the program starts with (584 x 243 pixels) and keeps
20 pixels clear of its right and bottom edges, so loading one does not grow
the window. The files are in the training-set format: the header line, then
one "x,y:type" line per point, lines ended by CR LF and the last one by
nothing. Run from anywhere; the output is the same on every run.
"""

import math
import os
import random

HEADER = "[zoret.quillandex.ek.dor.si.eilute.BUTINAI.turi.buti.training.set.faile]"
WIDTH, HEIGHT = 584, 243
MARGIN = 24
SEED = 20050314


def inside(x, y):
    return MARGIN <= x <= WIDTH - MARGIN and MARGIN <= y <= HEIGHT - MARGIN


def half_moons(rng, count=300):
    """Two interleaved half circles, class 1 above and class 2 below."""
    points = []
    while len(points) < count:
        angle = rng.uniform(0, math.pi)
        noise = rng.gauss(0, 9)
        if len(points) % 2 == 0:
            x, y, kind = 230 - 110 * math.cos(angle), 150 - 95 * math.sin(angle), 1
        else:
            x, y, kind = 340 + 110 * math.cos(angle), 95 + 95 * math.sin(angle), 2
        x, y = round(x + noise), round(y + rng.gauss(0, 9))
        if inside(x, y):
            points.append((x, y, kind))
    return points


def checkerboard(rng, count=320):
    """Squares of 96 pixels in alternating classes."""
    points = []
    while len(points) < count:
        x = rng.randint(MARGIN, WIDTH - MARGIN)
        y = rng.randint(MARGIN, HEIGHT - MARGIN)
        kind = 1 if (x // 96 + y // 96) % 2 == 0 else 2
        points.append((x, y, kind))
    return points


def rings(rng, count=300):
    """A disc of class 1 inside a ring of class 2."""
    cx, cy = WIDTH // 2, HEIGHT // 2
    points = []
    while len(points) < count:
        angle = rng.uniform(0, 2 * math.pi)
        if len(points) % 2 == 0:
            radius, kind = 38 * math.sqrt(rng.random()), 1
        else:
            radius, kind = rng.uniform(62, 96), 2
        x = round(cx + 1.9 * radius * math.cos(angle))
        y = round(cy + radius * math.sin(angle))
        if inside(x, y):
            points.append((x, y, kind))
    return points


def write_set(path, points):
    lines = [HEADER] + ["%d,%d:%d" % point for point in points]
    with open(path, "w", newline="") as out:
        out.write("\r\n".join(lines))


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, make in (("half_moons", half_moons), ("checkerboard", checkerboard),
                       ("rings", rings)):
        rng = random.Random("%s-%d" % (name, SEED))
        write_set(os.path.join(folder, name + ".vxt"), make(rng))


if __name__ == "__main__":
    main()
