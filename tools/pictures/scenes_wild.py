"""The update pictures set outside the town: the coast, the vault, the rune wood and the hollow.

Each is a 250 x 175 art-pixel map shown four times larger (1000 x 700). Cards crop it to a
middle strip, so the subject of each scene sits in the middle band."""

import math

import numpy as np

import palette as P
import sprites as S
from canvas import Canvas, dilate

W, H = 250, 175


def forest_edge(c, mask, count, ramps=(P.FOREST,), pines=0.3, r=(7, 12)):
    """Fills mask with overlapping trees, back rows first so nearer canopies overlap."""
    ys, xs = np.nonzero(mask)
    if len(xs) == 0:
        return
    spots = []
    for _ in range(count):
        i = c.rand.randrange(len(xs))
        spots.append((xs[i], ys[i]))
    for x, y in sorted(spots, key=lambda p: p[1]):
        radius = c.rand.uniform(*r)
        if c.rand.random() < pines:
            S.pine(c, x, y, radius)
        else:
            S.tree(c, x, y, radius, c.rand.choice(ramps))


def blackwater_coast():
    """A sandy clearing with a rowing boat drawn up between the forest and the water."""
    c = Canvas(W, H, seed=41)
    # shore: a wavy line running from top right down to bottom middle
    def shore_x(y):
        return 168 + 18 * math.sin(y / 31) - 0.25 * (y - 80) + 5 * math.sin(y / 7.3)
    sea = c.xs > np.vectorize(shore_x)(c.ys)
    def forest_x(y):
        return 60 + 14 * math.sin(y / 23 + 1) + 0.15 * (y - 90)
    wood = c.xs < np.vectorize(forest_x)(c.ys)
    wood |= c.ys < 16 + 6 * np.sin(c.xs / 13) + 0.05 * c.xs
    sand = ~sea & ~wood
    S.grass(c, wood | ~sea, P.GRASS)
    # the clearing: sand towards the water, grass giving way to it
    sandy = sand & (c.xs > np.vectorize(forest_x)(c.ys) + 10 + 10 * c.noise(9))
    S.ground(c, sandy, P.SAND, cell=12, specks=[P.SAND[0]], density=0.03)
    wet = sandy & dilate(sea, 3)
    c.darken(wet, 0.18, P.SAND[0])
    S.water(c, sea)
    # driftwood, rocks and a path up from the beach
    S.path(c, [(70, 124), (92, 112), (112, 96)], 5, [P.SAND[0], P.SAND[1], P.EARTH[3], P.SAND[1]])
    for x, y, rx, ry in [(188, 30, 5, 4), (196, 36, 3, 2.5), (205, 150, 6, 4), (142, 150, 4, 3), (100, 46, 3, 2.4)]:
        S.rock(c, x, y, rx, ry)
    c.line([(120, 138), (134, 143)], P.WOOD[3], 2)
    c.line([(121, 137), (133, 142)], P.WOOD[4])
    # the bandits' camp: tents, a fire, crates and barrels
    S.tent(c, 92, 48, 18, 14, P.SAND)
    S.tent(c, 118, 34, 16, 12, [P.CLOTH_RED[0], P.CLOTH_RED[1], P.CLOTH_RED[2], P.AUTUMN_RED[3]])
    S.fire(c, 112, 80)
    for x, y in [(92, 84), (99, 90), (90, 92)]:
        S.crate(c, x, y, 6)
    S.barrel(c, 128, 70)
    S.barrel(c, 133, 73)
    S.barrel(c, 129, 76)
    # the boat, pulled half onto the sand, tied to a post
    hull, rope = S.boat(c, 168, 100, length=58, beam=19, angle=2.6)
    post = c.rect(132, 112, 135, 118)
    c.line([rope, (134, 114)], P.WOOD[4])
    c.outline(post)
    c.paint(post, P.WOOD[2])
    # footprints from the boat up to the camp
    for i in range(7):
        c.px(140 - i * 4, 106 - i * 3 + (i % 2), P.SAND[0])
    forest_edge(c, wood, 70, ramps=(P.FOREST, P.FOREST, P.MOSS + [P.FOREST[3], P.FOREST[4]]), pines=0.35)
    for x, y in [(84, 60), (70, 140), (140, 30)]:
        S.bush(c, x, y, 4)
    S.flowers(c, ~sea & ~sandy & ~wood, [P.AUTUMN_YELLOW[3], P.WALL[3]], 0.004)
    # gulls over the water
    for x, y in [(214, 70), (224, 64), (232, 112)]:
        c.line([(x - 2, y), (x, y + 1), (x + 2, y)], P.FOAM)
    return c


def blackwater_vault():
    """A ring of standing stones in a forest glade, with treasure chests at its heart."""
    c = Canvas(W, H, seed=42)
    S.grass(c, np.ones((H, W), bool), P.GRASS)
    cx, cy = 125, 88
    glade = c.ellipse(cx, cy, 78, 62) | c.rect(110, 0, 140, 40)
    S.path(c, [(125, 0), (124, 20), (126, 35)], 8, P.EARTH)
    ring = c.ellipse(cx, cy, 52, 40)
    S.cobbles(c, ring, P.COBBLE, size=4)
    c.outline(ring, P.STONE[0])
    inner = c.ellipse(cx, cy, 24, 18)
    c.paint(dilate(inner) & ~inner, P.BRONZE[0])
    S.ground(c, inner, P.MOSS, cell=5)
    c.glow(cx, cy, 30, P.GOLD[2], 0.25)
    stones = []
    for i in range(10):
        ang = i / 10 * 2 * math.pi + 0.3
        stones.append((cx + math.cos(ang) * 46 - 3, cy + math.sin(ang) * 34 - 14))
    for x, y in sorted(stones, key=lambda p: p[1]):
        if y < cy - 10:
            S.standing_stone(c, int(x), int(y), 7, 17)
    # the chests: two shut and one open with its gold
    S.chest(c, cx - 16, cy - 6)
    S.chest(c, cx + 6, cy - 8, open_=True)
    S.chest(c, cx - 5, cy + 6, w=11)
    for dx, dy in [(-20, 10), (14, 8), (18, -2)]:
        c.px(cx + dx, cy + dy, P.GOLD[3])
        c.px(cx + dx + 1, cy + dy, P.GOLD[1])
    for x, y in sorted(stones, key=lambda p: p[1]):
        if y >= cy - 10:
            S.standing_stone(c, int(x), int(y), 7, 17)
    forest = ~dilate(glade, 4)
    forest_edge(c, forest, 95, ramps=(P.FOREST, P.FOREST, P.PINE + [P.FOREST[3]]), pines=0.5)
    for x, y in [(50, 95), (200, 70), (190, 125), (60, 130)]:
        S.bush(c, x, y, 4, berries=P.CLOTH_RED[2] if x < 100 else None)
    for x, y in [(70, 60), (178, 140), (88, 150)]:
        S.mushroom(c, x, y)
    return c


def emberwood():
    """Rune stones glowing among autumn trees, the ground deep in fallen leaves."""
    c = Canvas(W, H, seed=43)
    floor = np.ones((H, W), bool)
    S.ground(c, floor, [P.EARTH[1], P.MOSS[1], P.MOSS[2], P.EARTH[3]], cell=12)
    leafy = c.noise(16) > 0.45
    S.leaves(c, floor & leafy, [P.AUTUMN, P.AUTUMN_RED, P.AUTUMN_YELLOW], 0.03)
    S.leaves(c, floor & ~leafy, [P.AUTUMN], 0.008)
    # a stream crossing the lower left
    stream = c.line_mask([(0, 150), (30, 140), (60, 150), (90, 175)], 9)
    S.water(c, stream, 3)
    S.path(c, [(250, 120), (200, 112), (160, 100), (128, 92)], 6, P.EARTH)
    cx, cy = 128, 86
    clearing = c.ellipse(cx, cy, 46, 30)
    S.ground(c, clearing, P.MOSS, cell=6)
    S.leaves(c, clearing, [P.AUTUMN], 0.02)
    c.glow(cx, cy - 6, 56, P.RUNE[1], 0.22)
    spots = [(cx - 44, cy - 26, 10, 28), (cx - 18, cy - 40, 11, 32), (cx + 12, cy - 38, 10, 30),
             (cx + 36, cy - 22, 10, 27), (cx - 6, cy - 2, 12, 30)]
    for x, y, w, h in sorted(spots, key=lambda s: s[1] + s[3]):
        S.standing_stone(c, x, y, w, h, runes=P.RUNE)
    trees = [(30, 30), (70, 22), (196, 20), (232, 44), (22, 88), (210, 84), (60, 120), (186, 140),
             (232, 150), (120, 150), (150, 160), (100, 10), (160, 8), (246, 100), (6, 60), (40, 170)]
    ramps = [P.AUTUMN, P.AUTUMN_RED, P.AUTUMN_YELLOW]
    for i, (x, y) in enumerate(sorted(trees, key=lambda p: p[1])):
        if c.rand.random() < 0.15:
            S.pine(c, x, y, c.rand.uniform(8, 11))
        else:
            S.tree(c, x, y, c.rand.uniform(13, 18), ramps[i % 3])
    for x, y in [(92, 120), (170, 60), (84, 64)]:
        S.mushroom(c, x, y, P.AUTUMN[3])
    return c


def briar_hollow():
    """A hero facing a tree-like guardian at the mouth of the deep roads, ringed by briars."""
    c = Canvas(W, H, seed=44)
    floor = np.ones((H, W), bool)
    S.ground(c, floor, [P.EARTH[0], P.EARTH[1], P.MOSS[0], P.MOSS[1]], cell=10)
    arena = c.ellipse(128, 92, 72, 48)
    S.cobbles(c, arena & (c.noise(8) > 0.35), [P.STONE_DARK[2], P.STONE[0], P.STONE[1], P.COBBLE[1]], size=4)
    c.darken(~arena, 0.35)
    # roots spreading from the guardian across the floor
    gx, gy = 160, 64
    for ang in (0.2, 0.9, 1.7, 2.5, 2.9, -0.4):
        pts = [(gx, gy + 20)]
        x, y = gx, gy + 20
        for k in range(6):
            x += math.cos(ang) * 8 + c.rand.uniform(-2, 2)
            y += math.sin(ang) * 5 + c.rand.uniform(-1, 2)
            pts.append((x, y))
        c.line(pts, P.WOOD[0], 3)
        c.line(pts, P.WOOD[2], 1)
    # the guardian: a bark body with glowing eyes under a crown of dark, mossy leaves
    c.darken(c.ellipse(gx + 14, gy + 26, 30, 12), 0.55)
    body = c.polygon([(gx - 12, gy + 24), (gx - 9, gy - 2), (gx + 9, gy - 2), (gx + 12, gy + 24)])
    for side in (-1, 1):
        arm = [(gx + side * 9, gy + 4), (gx + side * 20, gy + 2), (gx + side * 27, gy + 10), (gx + side * 30, gy + 18)]
        c.line(arm, P.INK, 5)
        c.line(arm, P.WOOD[1], 3)
        c.line([(a + side * 0.5, b - 0.5) for a, b in arm], P.WOOD[2], 1)
        for t in range(3):
            tx, ty = arm[-1]
            c.line([(tx, ty), (tx + side * (t - 1) * 2, ty + 4)], P.WOOD[2])
    c.outline(body)
    c.bands(body, 0.35 + 0.35 * (1 - np.abs(c.xs - gx + 3) / 12) + 0.15 * c.noise(3), P.WOOD[:4])
    for k in range(-8, 9, 3):
        c.paint(body & (np.abs(c.xs - gx - k - 0.3 * (c.ys - gy)) < 0.5), P.WOOD[0])
    for ex in (gx - 5, gx + 3):
        eye = c.rect(ex, gy + 6, ex + 3, gy + 8)
        c.paint(dilate(eye) & body, P.INK)
        c.paint(eye, P.LANTERN[2])
    c.glow(gx, gy + 7, 14, P.LANTERN[1], 0.3)
    c.paint(c.rect(gx - 3, gy + 13, gx + 3, gy + 15), P.INK)
    for dx, dy, r in [(-16, -8, 11), (14, -8, 11), (0, -16, 13), (-6, -4, 9), (8, -3, 9)]:
        S.bush(c, gx + dx, gy + dy, r, P.MOSS + [P.FOREST[3], P.FOREST[4]], berries=P.CLOTH_RED[2] if dx == 0 else None)
    S.hero(c, 96, 112, 1.7)
    # briars: thorny vines ringing the hollow
    thorn = ~c.ellipse(128, 96, 92, 62)
    S.ground(c, thorn, [P.FOREST[0], P.MOSS[0], P.WOOD[1]], cell=4)
    for _ in range(90):
        x, y = c.rand.uniform(0, W), c.rand.uniform(0, H)
        if thorn[int(y), int(x)]:
            pts = [(x, y)]
            for k in range(4):
                x += c.rand.uniform(-5, 5)
                y += c.rand.uniform(-4, 4)
                pts.append((x, y))
            c.line(pts, P.WOOD[1])
            for px_, py_ in pts[1:]:
                c.px(px_ + 1, py_ - 1, P.AUTUMN_RED[3])
    forest = ~c.ellipse(128, 96, 108, 74)
    forest_edge(c, forest, 60, ramps=(P.PINE + [P.FOREST[3]], P.FOREST), pines=0.6, r=(8, 13))
    c.darken(np.ones((H, W), bool) & ~c.ellipse(128, 90, 120, 80), 0.3)
    return c
