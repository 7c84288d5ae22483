"""Scene pieces drawn in the three-quarter top-down view of the game's maps: things have a
lit top and, where they stand up, a darker front face; shadows fall to the lower right."""

import math

import numpy as np

import palette as P
from canvas import dilate, distance_bands, shift


# ---- ground ------------------------------------------------------------------------------
def ground(c, mask, ramp, cell=10, specks=None, density=0.03):
    c.bands(mask, 0.15 + 0.7 * c.noise(cell), ramp)
    for colour in specks or ():
        c.speckle(mask, colour, density)


def grass(c, mask, ramp=P.GRASS, tufts=0.012):
    ground(c, mask, ramp[:4], cell=14, specks=[ramp[0]], density=0.02)
    # little blades: a light pixel over a dark one
    seeds = mask & (c.rng.random((c.h, c.w)) < tufts)
    c.paint(seeds, ramp[4] if len(ramp) > 4 else ramp[-1])
    c.paint(shift(seeds, 0, 1) & mask, ramp[0])


def flowers(c, mask, colours, density=0.004):
    for colour in colours:
        c.speckle(mask, colour, density)


def water(c, mask, shore_steps=6):
    """Deep water darkening away from the shore, with foam on the edge and wave dashes."""
    land = ~mask
    dist = distance_bands(land, shore_steps)
    depth = 1 - dist / shore_steps
    c.bands(mask, 0.25 + 0.25 * c.noise(18) + 0.45 * depth, P.WATER[:4])
    c.paint(mask & (dist == 1), P.WATER[4])
    c.paint(mask & (dist == 1) & (c.noise(3) > 0.45), P.FOAM)
    waves = mask & (dist > 3) & (c.rng.random((c.h, c.w)) < 0.006)
    for y, x in zip(*np.nonzero(waves)):
        n = c.rand.randint(2, 4)
        for i in range(n):
            if 0 <= x + i < c.w and mask[y, x + i]:
                c.a[y, x + i] = P.WATER[3]
        if 0 <= y + 1 < c.h and 0 <= x + 1 < c.w and mask[y + 1, x + 1]:
            c.a[y + 1, x + 1] = P.WATER[1]


def path(c, points, width, ramp=P.EARTH):
    m = c.line_mask(points, width)
    for p in points:
        m |= c.ellipse(p[0], p[1], width / 2, width / 2)
    c.bands(m, 0.2 + 0.6 * c.noise(6), ramp)
    c.speckle(m, ramp[0], 0.04)
    return m


def cobbles(c, mask, ramp=P.COBBLE, size=3):
    """Paving: a grid of offset stones, each shaded a little differently, with dark joints."""
    row = (c.ys // size).astype(int)
    col = ((c.xs + (row % 2) * (size // 2 + 1)) // (size + 1)).astype(int)
    stone_id = row * 997 + col
    tone = (np.sin(stone_id * 12.9898) * 43758.5453) % 1.0
    c.bands(mask, 0.2 + 0.6 * tone, ramp[1:], dither=False)
    joints = mask & (((c.ys % size) == 0) | (((c.xs + (row % 2) * (size // 2 + 1)) % (size + 1)) == 0))
    c.paint(joints, ramp[0])


# ---- plants ------------------------------------------------------------------------------
def tree(c, x, y, r, ramp=P.FOREST, trunk=True):
    """A round broadleaf canopy made of clustered clumps, with its shadow on the ground."""
    c.darken(c.ellipse(x + r * 0.45, y + r * 0.55, r * 1.05, r * 0.8), 0.5)
    if trunk:
        c.paint(c.rect(x - 1, y + r * 0.4, x + 2, y + r + 2), P.WOOD[1])
    clumps = [(0, 0, 1.0)]
    for i in range(5):
        ang = c.rand.uniform(0, 2 * math.pi)
        d = c.rand.uniform(0.35, 0.55) * r
        clumps.append((math.cos(ang) * d, math.sin(ang) * d, c.rand.uniform(0.5, 0.65)))
    clumps.sort(key=lambda k: k[1])
    whole = np.zeros((c.h, c.w), bool)
    for dx, dy, k in clumps:
        whole |= c.ellipse(x + dx, y + dy, r * k, r * k * 0.92)
    c.outline(whole)
    for dx, dy, k in clumps:
        c.blob(x + dx, y + dy, r * k, r * k * 0.92, ramp, outline=None)
    # a few darker leaf pixels so clumps read as foliage
    c.speckle(whole, ramp[1], 0.05)
    c.speckle(whole & shift(whole, 2, 2), ramp[min(4, len(ramp) - 1)], 0.02)
    return whole


def pine(c, x, y, r, ramp=P.PINE):
    """A conifer from above: a star of needle layers, darker than the broadleaf trees."""
    c.darken(c.ellipse(x + r * 0.5, y + r * 0.6, r, r * 0.75), 0.5)
    whole = np.zeros((c.h, c.w), bool)
    layers = []
    for k in (1.0, 0.7, 0.4):
        pts = []
        spokes = 8
        rot = c.rand.uniform(0, 1)
        for i in range(spokes * 2):
            ang = (i + rot) * math.pi / spokes
            rr = r * k * (1.0 if i % 2 == 0 else 0.62)
            pts.append((x + math.cos(ang) * rr, y + math.sin(ang) * rr * 0.92))
        m = c.polygon(pts)
        layers.append(m)
        whole |= m
    c.outline(whole)
    for i, m in enumerate(layers):
        value = 0.25 + 0.22 * i - 0.12 * ((c.xs - x) + (c.ys - y)) / max(r, 1)
        c.bands(m, value, ramp)
    return whole


def bush(c, x, y, r, ramp=P.FOREST, berries=None):
    c.darken(c.ellipse(x + r * 0.4, y + r * 0.5, r, r * 0.7), 0.45)
    m = c.blob(x, y, r, r * 0.85, ramp)
    if berries:
        c.speckle(m, berries, 0.08)
    return m


def leaves(c, mask, ramps, density=0.05):
    for ramp in ramps:
        c.speckle(mask, ramp[2], density)
        c.speckle(mask, ramp[3], density / 2)


def mushroom(c, x, y, cap=P.CLOTH_RED[2]):
    c.px(x, y + 1, P.WALL[3])
    c.px(x - 1, y, cap)
    c.px(x, y, cap)
    c.px(x + 1, y, cap)
    c.px(x, y - 1, cap)
    c.px(x, y, P.WALL[3])


# ---- stone -------------------------------------------------------------------------------
def rock(c, x, y, rx, ry, ramp=P.STONE):
    c.darken(c.ellipse(x + rx * 0.4, y + ry * 0.5, rx, ry * 0.8), 0.5)
    m = c.blob(x, y, rx, ry, ramp)
    c.speckle(m, ramp[1], 0.05)
    return m


def standing_stone(c, x, y, w, h, ramp=P.STONE, runes=None):
    """An upright stone: rounded lit top, tall front face, optional glowing runes."""
    c.darken(c.polygon([(x, y + h), (x + w, y + h), (x + w + h * 0.5, y + h + h * 0.35),
                        (x + h * 0.5, y + h + h * 0.35)]), 0.5)
    face = c.rect(x, y + w * 0.35, x + w, y + h) | c.ellipse(x + w / 2 - 0.5, y + h - 0.5, w / 2, 1.5)
    top = c.ellipse(x + w / 2 - 0.5, y + w * 0.35, w / 2, w * 0.35)
    whole = face | top
    c.outline(whole)
    c.bands(face, 0.25 + 0.3 * (1 - (c.xs - x) / max(w, 1)) + 0.1 * c.noise(4), ramp[:4])
    c.bands(top, 0.65 + 0.3 * c.noise(3), ramp[1:])
    c.paint(face & (c.xs >= x + w - 1), ramp[0])
    c.speckle(face, P.MOSS[1], 0.06)
    if runes:
        carve = rune_marks(c, x + 1, y + w * 0.6 + 1, w - 2, h - w * 0.6 - 3, face)
        glow_around = dilate(carve, 1) & face & ~carve
        c.paint(glow_around, runes[1])
        c.paint(carve, runes[3])
    return whole


def rune_marks(c, x, y, w, h, inside):
    m = np.zeros((c.h, c.w), bool)
    yy = y
    while yy + 3 <= y + h:
        kind = c.rand.randint(0, 3)
        cx = x + w // 2
        if kind == 0:
            pts = [(cx, yy), (cx, yy + 3), (cx + 1, yy + 1)]
        elif kind == 1:
            pts = [(cx - 1, yy), (cx + 1, yy + 3), (cx - 1, yy + 3)]
        elif kind == 2:
            pts = [(cx, yy), (cx - 1, yy + 1), (cx, yy + 2), (cx + 1, yy + 3)]
        else:
            pts = [(cx - 1, yy + 1), (cx + 1, yy + 1), (cx, yy), (cx, yy + 3)]
        m |= c.line_mask(pts)
        yy += 5
    return m & inside


# ---- things ------------------------------------------------------------------------------
def chest(c, x, y, w=9, open_=False):
    """A treasure chest: wooden lid and front with gold bands; an open one shows its gold."""
    h_lid, h_front = 4, 4
    c.darken(c.rect(x + 2, y + h_lid + h_front, x + w + 2, y + h_lid + h_front + 2), 0.5)
    whole = c.rect(x, y, x + w, y + h_lid + h_front)
    c.outline(whole)
    if open_:
        c.paint(c.rect(x, y, x + w, y + h_lid), P.WOOD[0])
        c.paint(c.rect(x, y - 3, x + w, y), P.WOOD[2])
        c.outline(c.rect(x, y - 3, x + w, y))
        hoard = c.rect(x + 1, y + 1, x + w - 1, y + h_lid)
        c.bands(hoard, 0.4 + 0.5 * c.rng.random((c.h, c.w)), P.GOLD[1:])
        c.px(x + 2, y + 1, P.GEM[3])
        c.px(x + w - 3, y + 2, P.CLOTH_RED[2])
    else:
        c.bands(c.rect(x, y, x + w, y + h_lid), np.full((c.h, c.w), 0.75), P.WOOD[1:])
        c.paint(c.rect(x, y, x + w, y + 1), P.WOOD[4])
    c.paint(c.rect(x, y + h_lid, x + w, y + h_lid + h_front), P.WOOD[2])
    c.paint(c.rect(x, y + h_lid, x + w, y + h_lid + 1), P.WOOD[0])
    for bx in (x + 1, x + w - 2):
        c.paint(c.rect(bx, y - (3 if open_ else 0), bx + 1, y + h_lid + h_front), P.GOLD[1])
    c.paint(c.rect(x + w // 2 - 1, y + h_lid, x + w // 2 + 1, y + h_lid + 2), P.GOLD[2])
    return whole


def barrel(c, x, y):
    c.darken(c.ellipse(x + 2, y + 3, 3, 2), 0.5)
    m = c.blob(x, y, 2.6, 2.6, P.WOOD)
    c.paint(m & (np.abs(c.xs - x) < 0.6), P.WOOD[0])
    c.px(x, y, P.WOOD[1])
    return m


def crate(c, x, y, s=5):
    c.darken(c.rect(x + 2, y + 2, x + s + 2, y + s + 2), 0.5)
    m = c.rect(x, y, x + s, y + s)
    c.outline(m)
    c.paint(m, P.WOOD[3])
    c.paint(c.rect(x, y + s - 2, x + s, y + s), P.WOOD[2])
    c.line([(x, y), (x + s - 1, y + s - 1)], P.WOOD[1])
    return m


def boat(c, x, y, length=34, beam=11, angle=-0.35):
    """A rowing boat seen from above: pointed bow, gunwale, plank floor, thwarts, shipped oars."""
    ca, sa = math.cos(angle), math.sin(angle)

    def to_xy(u, v):
        return (x + u * ca - v * sa, y + u * sa + v * ca)

    def outline_pts(scale_u, scale_v):
        half = []
        for i in range(25):
            t = i / 24
            u = -length / 2 + t * length
            w = beam / 2 * (min(1.0, 1.6 * (1 - t)) ** 0.7) * (0.82 + 0.18 * min(1.0, t * 4))
            half.append((u * scale_u, w * scale_v))
        return [to_xy(u, v) for u, v in half] + [to_xy(u, -v) for u, v in reversed(half)]

    hull = c.polygon(outline_pts(1, 1))
    c.drop_shadow(hull, 3, 3, 0.55)
    c.outline(hull)
    c.paint(hull, P.WOOD[3])
    inner = c.polygon(outline_pts(0.88, 0.72))
    c.paint(dilate(inner) & hull & ~inner, P.WOOD[1])
    c.paint(inner, P.WOOD[2])
    for v in (-beam * 0.17, beam * 0.17):
        c.line([to_xy(-length * 0.4, v), to_xy(length * 0.32, v)], P.WOOD[1])
    for u in (-length * 0.2, length * 0.12):
        c.line([to_xy(u, -beam * 0.34), to_xy(u, beam * 0.34)], P.WOOD[4], width=2)
    # oars shipped along the thwarts, blades towards the stern
    for v in (-beam * 0.24, beam * 0.24):
        a, b = to_xy(length * 0.28, v), to_xy(-length * 0.38, v * 0.8)
        c.line([a, b], P.WOOD[4])
        blade = c.ellipse(b[0], b[1], 1.6, 1.6)
        c.paint(blade, P.WOOD[4])
    rope = to_xy(length * 0.5, 0)
    return hull, rope


def tent(c, x, y, w, h, cloth=P.SAND):
    """A ridge tent from above: two canvas slopes meeting at the ridge, dark door in front."""
    c.darken(c.rect(x + 3, y + 3, x + w + 3, y + h + 3), 0.5)
    m = c.rect(x, y, x + w, y + h)
    c.outline(m)
    ridge = x + w // 2
    c.bands(m & (c.xs < ridge), 0.75 + 0.2 * c.noise(3), cloth[1:])
    c.bands(m & (c.xs >= ridge), 0.35 + 0.2 * c.noise(3), cloth[:3])
    c.paint(c.rect(ridge, y, ridge + 1, y + h), P.WOOD[1])
    door = c.polygon([(ridge - 3, y + h), (ridge, y + h - 5), (ridge + 3, y + h)])
    c.paint(door, P.WOOD[0])
    for px_, py_ in [(x - 2, y), (x + w + 1, y), (x - 2, y + h - 1), (x + w + 1, y + h - 1)]:
        c.px(px_, py_, P.WOOD[1])


def building(c, x, y, w, roof_h, wall_h, roof, wall=P.WALL, door=True, windows=2, lit=False):
    """A house: a gabled roof seen from above and in front, over a timbered front wall."""
    c.darken(c.polygon([(x + w, y + 2), (x + w + 6, y + 6), (x + w + 6, y + roof_h + wall_h + 4),
                        (x + 4, y + roof_h + wall_h + 4), (x, y + roof_h + wall_h)]), 0.5)
    roof_m = c.rect(x, y, x + w, y + roof_h)
    wall_m = c.rect(x + 1, y + roof_h, x + w - 1, y + roof_h + wall_h)
    c.outline(roof_m | wall_m)
    c.paint(wall_m, wall[1])
    c.paint(wall_m & (c.ys >= y + roof_h + wall_h - 1), wall[0])
    c.paint(c.rect(x + 1, y + roof_h, x + w - 1, y + roof_h + 1), P.TIMBER)
    for bx in range(x + 1, x + w - 1, 6):
        c.paint(c.rect(bx, y + roof_h, bx + 1, y + roof_h + wall_h), P.TIMBER)
    ridge = y + roof_h // 2
    c.bands(roof_m & (c.ys < ridge), 0.7 + 0.25 * c.noise(3), roof[1:])
    c.bands(roof_m & (c.ys >= ridge), 0.3 + 0.25 * c.noise(3), roof[:3])
    rows = (c.ys - y) % 3 == 2
    c.paint(roof_m & rows & (c.ys < ridge), roof[1])
    c.paint(roof_m & rows & (c.ys > ridge), roof[0])
    c.paint(c.rect(x, ridge, x + w, ridge + 1), roof[3])
    c.paint(c.rect(x, y + roof_h - 1, x + w, y + roof_h), roof[0])
    dy = y + roof_h
    spots = []
    if door:
        dx = x + w // 2 - 2
        c.paint(c.rect(dx, dy + wall_h - 6, dx + 4, dy + wall_h), P.WOOD[1])
        c.paint(c.rect(dx, dy + wall_h - 6, dx + 4, dy + wall_h - 5), P.WOOD[0])
        c.px(dx + 3, dy + wall_h - 3, P.GOLD[1])
        spots.append((dx + 2, dy + wall_h))
    n = windows
    for i in range(n):
        wx = x + int((i + 0.5) * w / n) - 1
        if door and abs(wx + 1 - (x + w // 2)) < 5:
            continue
        c.paint(c.rect(wx, dy + 2, wx + 3, dy + 5), P.GOLD[2] if lit else P.WATER[1])
        c.paint(c.rect(wx, dy + 2, wx + 3, dy + 3), P.TIMBER)
    return spots


def chimney(c, x, y, smoke=True):
    m = c.rect(x, y, x + 3, y + 4)
    c.outline(m)
    c.paint(m, P.STONE[2])
    c.paint(c.rect(x, y, x + 3, y + 1), P.STONE[0])
    if smoke:
        for i, (dx, dy, r) in enumerate([(1, -3, 1.8), (3, -6, 2.2), (6, -9, 2.6), (9, -11, 2.4)]):
            puff = c.ellipse(x + dx, y + dy, r, r * 0.85)
            c.bands(puff, np.full((c.h, c.w), 0.55 - i * 0.08), P.STONE[1:])


def fire(c, x, y, r=3):
    c.glow(x, y, r * 7, P.FIRE[2], 0.35)
    stones = c.ellipse(x, y, r + 1.5, r + 0.8)
    c.outline(stones)
    c.paint(stones, P.STONE[1])
    flame = c.ellipse(x, y - 0.5, r, r * 0.8)
    c.bands(flame, 0.9 - 0.35 * np.sqrt((c.xs - x) ** 2 + (c.ys - y) ** 2) / r + 0.1 * c.rng.random((c.h, c.w)), P.FIRE)


def lantern_post(c, x, y, light=P.LANTERN):
    c.glow(x, y - 6, 10, light[1], 0.35)
    c.paint(c.rect(x, y - 5, x + 1, y + 1), P.WOOD[0])
    lamp = c.rect(x - 1, y - 8, x + 2, y - 5)
    c.outline(lamp)
    c.paint(lamp, light[1])
    c.px(x, y - 7, light[2])


def person(c, x, y, cloth=P.CLOTH_BLUE, hair=P.WOOD[1], facing="down"):
    """A small villager: head, shoulders and body, 5 px wide and 8 tall."""
    c.darken(c.ellipse(x + 1.5, y + 7, 3, 1.3), 0.5)
    body = c.rect(x - 2, y + 2, x + 3, y + 7)
    head = c.ellipse(x + 0.2, y + 0.5, 1.9, 1.9)
    c.outline(body | head)
    c.paint(body, cloth[1])
    c.paint(c.rect(x - 2, y + 2, x - 1, y + 7), cloth[2])
    c.paint(c.rect(x + 2, y + 2, x + 3, y + 7), cloth[0])
    c.paint(head, P.SKIN[1])
    c.paint(head & (c.ys < y + (0.5 if facing == "down" else 2)), hair)


def hero(c, x, y, k=1.0):
    """The player's hero from behind: gold hair, red cape, blue shield and a raised sword."""
    def at(dx, dy):
        return (x + dx * k, y + dy * k)

    c.darken(c.ellipse(*at(3, 11), 6 * k, 2.5 * k), 0.55)
    cape = c.polygon([at(-4, 2), at(5, 2), at(6, 12), at(-5, 12)])
    c.outline(cape)
    c.paint(cape, P.CLOTH_RED[1])
    c.paint(cape & (c.xs < x - 2 * k), P.CLOTH_RED[2])
    c.paint(cape & (c.ys > y + 10 * k), P.CLOTH_RED[0])
    c.paint(cape & (np.abs(c.xs - x - 0.5 * k) < 0.6), P.CLOTH_RED[0])
    head = c.ellipse(*at(0.5, 0), 2.8 * k, 2.8 * k)
    c.outline(head)
    c.paint(head, P.GOLD[1])
    c.paint(head & (c.xs < x - 0.5 * k) & (c.ys < y), P.GOLD[2])
    c.line([at(5, 3), at(11, -10)], P.INK, 4)
    c.line([at(5.5, 2.5), at(10.5, -9.5)], P.STEEL[2], 2)
    c.line([at(4, 1.5), at(8, 3.5)], P.GOLD[1], 2)
    shield = c.ellipse(*at(-6, 5), 3.2 * k, 3.6 * k)
    c.outline(shield)
    c.paint(shield, P.CLOTH_BLUE[2])
    c.paint(shield & (c.xs > x - 6 * k), P.CLOTH_BLUE[1])
    sx, sy = at(-6, 5)
    c.px(sx, sy, P.GOLD[2])
    c.glow(*at(11, -10), 9 * k, P.STEEL[2], 0.35)
