"""The pictures set in the town: the square of Lanternrest (1000 x 700) and the whole town of
Vellmoor from above (1920 x 1080)."""

import math

import numpy as np

import palette as P
import sprites as S
from canvas import Canvas, dilate
from scenes_wild import forest_edge


def _sign(c, x, y, colour, icon):
    """A hanging shop sign beside a door: a bracket and a board with a small pictogram."""
    c.line([(x, y), (x + 5, y)], P.TIMBER)
    board = c.rect(x + 2, y + 1, x + 8, y + 6)
    c.outline(board)
    c.paint(board, colour)
    icon(x + 3, y + 2)


def lanternrest():
    """The town square: the inn, the forge, the hall and the market around a well."""
    c = Canvas(250, 175, seed=51)
    S.grass(c, np.ones((175, 250), bool), P.GRASS)
    square = c.rect(20, 58, 232, 175) | c.rect(100, 0, 150, 60)
    S.cobbles(c, square, P.COBBLE, size=3)
    c.outline(square, P.STONE[0])
    # the hall: the largest house, bronze roof, banners either side of its doors
    S.building(c, 86, 8, 78, 28, 18, P.ROOF_BRONZE, windows=5, lit=True)
    for bx in (104, 141):
        banner = c.rect(bx, 38, bx + 5, 49)
        c.outline(banner)
        c.paint(banner, P.CLOTH_RED[1])
        c.paint(c.rect(bx + 1, 42, bx + 4, 44), P.GOLD[2])
    c.paint(c.rect(112, 54, 138, 58), P.STONE[2])
    c.paint(c.rect(112, 54, 138, 55), P.STONE[3])
    # the inn: thatched, warm windows, a sign with a tankard
    S.building(c, 14, 14, 58, 24, 16, P.ROOF_THATCH, windows=4, lit=True)
    S.chimney(c, 58, 12)
    def tankard(x, y):
        c.paint(c.rect(x, y, x + 3, y + 3), P.GOLD[2])
        c.px(x + 3, y + 1, P.GOLD[2])
        c.paint(c.rect(x, y, x + 3, y + 1), P.WALL[3])
    _sign(c, 72, 42, P.WOOD[2], tankard)
    # the forge: slate roof, smoking chimney, open front with fire and anvil
    S.building(c, 178, 16, 56, 22, 16, P.ROOF_SLATE, windows=2)
    S.chimney(c, 186, 14)
    c.glow(222, 48, 16, P.FIRE[2], 0.4)
    c.paint(c.rect(214, 44, 228, 54), P.INK)
    S.fire(c, 221, 50, 2)
    anvil = c.polygon([(198, 62), (208, 62), (206, 64), (205, 67), (201, 67), (200, 64)])
    c.outline(anvil)
    c.paint(anvil, P.STEEL[1])
    c.paint(c.rect(198, 62, 208, 63), P.STEEL[2])
    for x, y in [(188, 60), (193, 64)]:
        S.barrel(c, x, y)
    def hammer(x, y):
        c.line([(x, y + 3), (x + 3, y)], P.WOOD[4])
        c.paint(c.rect(x + 2, y, x + 4, y + 2), P.STEEL[2])
    _sign(c, 168, 42, P.WOOD[2], hammer)
    # the well at the centre of the square
    well = c.ellipse(125, 98, 10, 7)
    c.drop_shadow(well, 3, 3)
    c.outline(well)
    S.cobbles(c, well, P.STONE[1:], size=2)
    c.paint(c.ellipse(125, 98, 6, 4), P.WATER[1])
    c.paint(c.ellipse(124, 97, 2, 1), P.WATER[3])
    c.line([(115, 92), (135, 92)], P.WOOD[1], 2)
    # the market: stalls with striped awnings, goods and crates
    stalls = [(30, 118), (72, 126), (150, 126), (194, 118)]
    for i, (x, y) in enumerate(stalls):
        stripe, light = P.AWNING[i % 3]
        c.darken(c.rect(x + 3, y + 3, x + 31, y + 21), 0.5)
        top = c.rect(x, y, x + 28, y + 12)
        c.outline(top | c.rect(x, y + 12, x + 28, y + 19))
        stripes = ((c.xs - x) // 4 % 2 == 0)
        c.paint(top & stripes, stripe)
        c.paint(top & ~stripes, light)
        c.paint(top & (c.ys >= y + 10), P.INK)
        c.paint(top & (c.ys >= y + 10) & stripes, stripe)
        counter = c.rect(x + 1, y + 12, x + 27, y + 19)
        c.paint(counter, P.WOOD[2])
        c.paint(c.rect(x + 1, y + 12, x + 27, y + 13), P.WOOD[3])
        goods = [P.AUTUMN[3], P.GEM[3], P.CLOTH_RED[2], P.AUTUMN_YELLOW[3], P.LANTERN[1]]
        for k in range(6):
            gx = x + 3 + k * 4
            c.paint(c.rect(gx, y + 14, gx + 3, y + 17), goods[(k + i) % len(goods)])
    for x, y in [(62, 146), (66, 150), (184, 148)]:
        S.crate(c, x, y)
    for x, y in [(112, 146), (140, 150)]:
        S.barrel(c, x, y)
    # lanterns around the square, and the townsfolk
    for x, y in [(82, 84), (168, 84), (40, 100), (212, 100)]:
        S.lantern_post(c, x, y)
    people = [(100, 104, P.CLOTH_BLUE), (150, 94, P.CLOTH_RED), (58, 142, P.AWNING[2][0:1] * 3),
              (172, 148, P.CLOTH_BLUE), (130, 116, P.ROOF_THATCH), (92, 74, P.CLOTH_RED)]
    for x, y, cloth in people:
        S.person(c, x, y, cloth if len(cloth) >= 3 else P.CLOTH_BLUE)
    for x, y in [(8, 50), (244, 52), (6, 168), (246, 168)]:
        S.tree(c, x, y, 9)
    return c


def vellmoor_town():
    """The town from above: walls around a hill of roofs, the hall and square at its heart,
    a river with a bridge, fields and forest beyond."""
    W, H = 320, 180
    c = Canvas(W, H, seed=52)
    everywhere = np.ones((H, W), bool)
    S.grass(c, everywhere, P.GRASS)
    # fields in strips to the south west
    for i in range(6):
        strip = c.polygon([(10 + i * 14, 120), (22 + i * 14, 120), (14 + i * 14, 180), (2 + i * 14, 180)])
        c.bands(strip, 0.3 + 0.4 * c.noise(5) + 0.1 * (i % 2), P.FIELD)
        c.paint(strip & ((c.ys % 3) == 0), P.FIELD[0])
    # the river from the top right to the bottom, passing east of the walls
    def river_x(y):
        return 284 + 16 * math.sin(y / 28) - 0.15 * y
    river = np.abs(c.xs - np.vectorize(river_x)(c.ys)) < 10 + 2 * np.sin(c.ys / 9)
    S.water(c, river, 4)
    # the walled town
    cx, cy = 140, 88
    town = c.ellipse(cx, cy, 86, 70)
    S.ground(c, town, P.EARTH[1:], cell=6)
    roads = [[(cx, cy), (cx, 180)], [(cx, cy), (cx - 100, cy - 6)], [(cx, cy), (320, cy + 8)],
             [(cx, cy), (cx + 10, 0)]]
    for r in roads:
        S.path(c, r, 7, P.COBBLE)
    square = c.ellipse(cx, cy + 4, 20, 14)
    S.cobbles(c, square, P.COBBLE, size=3)
    c.outline(square, P.STONE[0])
    wall = dilate(town, 3) & ~town
    c.paint(wall, P.STONE[2])
    c.paint(wall & (c.ys < cy), P.STONE[3])
    c.outline(dilate(town, 3))
    c.outline(town, P.STONE[0])
    towers = [(cx + math.cos(a) * 88, cy + math.sin(a) * 72) for a in np.linspace(0, 2 * math.pi, 9)[:-1]]
    # houses: rows of roofs between the roads, packed towards the walls
    roofs = [P.ROOF_RED, P.ROOF_RED, P.ROOF_SLATE, P.ROOF_THATCH]
    spots = []
    for gy in range(cy - 64, cy + 64, 17):
        for gx in range(cx - 84, cx + 84, 19):
            x = gx + c.rand.randint(-2, 2)
            y = gy + c.rand.randint(-2, 2)
            w = c.rand.randint(12, 16)
            if not (town[min(H - 1, y + 14), min(W - 1, x + w)] and town[max(0, y), max(0, x)]):
                continue
            if abs(x + w / 2 - cx) < 10 or abs(y + 7 - cy) < 10 and abs(x - cx) > 15:
                continue
            if abs(x + w / 2 - cx) < 32 and abs(y + 7 - cy) < 24:
                continue
            spots.append((x, y, w))
    for x, y, w in sorted(spots, key=lambda s: s[1]):
        S.building(c, x, y, w, 8, 5, c.rand.choice(roofs), door=False, windows=2,
                   lit=c.rand.random() < 0.3)
    # the hall above the square
    S.building(c, cx - 22, cy - 28, 44, 14, 8, P.ROOF_BRONZE, windows=4, lit=True)
    fountain = c.ellipse(cx, cy + 6, 5, 3.5)
    c.outline(fountain)
    c.paint(fountain, P.WATER[3])
    c.px(cx, cy + 5, P.FOAM)
    for x, y in towers:
        t = c.ellipse(x, y, 5, 5)
        c.drop_shadow(t, 3, 3)
        c.outline(t)
        c.bands(t, 0.6 - 0.4 * ((c.xs - x) + (c.ys - y)) / 10, P.STONE[1:])
        cone = c.ellipse(x, y, 3, 3)
        c.bands(cone, 0.7 - 0.5 * ((c.xs - x) + (c.ys - y)) / 6, P.ROOF_SLATE)
    # a bridge over the river where the east road meets it
    by = cy + 8 + 0
    bx = river_x(by)
    bridge = c.rect(bx - 14, by - 4, bx + 14, by + 4)
    c.drop_shadow(bridge, 2, 3)
    c.outline(bridge)
    c.paint(bridge, P.WOOD[3])
    for k in range(int(bx - 14), int(bx + 14), 3):
        c.paint(c.rect(k, by - 4, k + 1, by + 4), P.WOOD[2])
    c.paint(c.rect(bx - 14, by - 4, bx + 14, by - 3), P.WOOD[1])
    c.paint(c.rect(bx - 14, by + 3, bx + 14, by + 4), P.WOOD[1])
    # forest beyond the walls, keeping clear of roads, river and fields
    clear = dilate(town, 8) | dilate(river, 2)
    for r in roads:
        clear |= c.line_mask(r, 12)
    clear |= c.rect(0, 118, 92, 180) | c.rect(int(river_x(cy + 8)) - 20, cy, int(river_x(cy + 8)) + 20, cy + 16)
    forest_edge(c, ~clear, 130, ramps=(P.FOREST, P.FOREST, P.PINE + [P.FOREST[3]]), pines=0.4, r=(5, 9))
    # boats on the river, lanterns at the gates
    S.boat(c, river_x(40) + 1, 40, length=16, beam=6, angle=1.6)
    S.boat(c, river_x(150) - 2, 150, length=14, beam=5, angle=1.9)
    for x, y in [(cx - 6, cy + 72), (cx + 8, cy + 72)]:
        S.lantern_post(c, x, y)
    return c
