"""A small pixel-art canvas: every picture is painted at a low resolution, one array cell per
art pixel, and blown up with nearest-neighbour scaling so the pixels stay crisp.

Randomness comes only from the seeded generators made here, so the same seed always gives
the same picture."""

import random

import numpy as np
from PIL import Image, ImageDraw

from palette import INK, SHADOW

# 4x4 ordered-dither thresholds in [0, 1): shading bands break into a checker-like pattern
# instead of a smooth gradient, which is what makes the shapes read as pixel art.
BAYER = (np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) + 0.5) / 16


class Canvas:
    def __init__(self, width, height, seed, background=INK):
        self.w, self.h = width, height
        self.a = np.zeros((height, width, 3), np.float32)
        self.a[:] = background
        self.rng = np.random.default_rng(seed)
        self.rand = random.Random(seed)
        self.ys, self.xs = np.mgrid[0:height, 0:width].astype(np.float32)
        self.bayer = np.tile(BAYER, (height // 4 + 1, width // 4 + 1))[:height, :width]

    # ---- masks -------------------------------------------------------------------------
    def ellipse(self, cx, cy, rx, ry):
        return ((self.xs - cx) / max(rx, 0.5)) ** 2 + ((self.ys - cy) / max(ry, 0.5)) ** 2 <= 1.0

    def rect(self, x0, y0, x1, y1):
        return (self.xs >= x0) & (self.xs < x1) & (self.ys >= y0) & (self.ys < y1)

    def drawn(self, draw):
        """A mask from ImageDraw calls: draw(d) draws with fill=255 on a blank image."""
        m = Image.new("L", (self.w, self.h), 0)
        draw(ImageDraw.Draw(m))
        return np.array(m) > 127

    def polygon(self, points):
        return self.drawn(lambda d: d.polygon([tuple(p) for p in points], fill=255))

    def line_mask(self, points, width=1):
        return self.drawn(lambda d: d.line([tuple(p) for p in points], fill=255, width=width))

    def noise(self, cell, octaves=2):
        """Smooth value noise in [0, 1] with features about `cell` art pixels wide."""
        total = np.zeros((self.h, self.w), np.float32)
        amp, weight = 1.0, 0.0
        for _ in range(octaves):
            gw, gh = self.w // cell + 3, self.h // cell + 3
            grid = Image.fromarray((self.rng.random((gh, gw)) * 255).astype(np.uint8))
            big = grid.resize((gw * cell, gh * cell), Image.BICUBIC)
            total += amp * np.array(big, np.float32)[cell:cell + self.h, cell:cell + self.w] / 255
            weight += amp
            amp /= 2
            cell = max(2, cell // 2)
        t = total / weight
        return (t - t.min()) / max(t.max() - t.min(), 1e-6)

    # ---- painting ----------------------------------------------------------------------
    def paint(self, mask, colour):
        self.a[mask] = colour

    def bands(self, mask, value, ramp, dither=True):
        """Paints mask with ramp colours picked by value (0..1, per pixel), dithered."""
        v = np.clip(value, 0, 0.999) * len(ramp)
        if dither:
            v = v + (self.bayer - 0.5) * 0.9
        idx = np.clip(v.astype(int), 0, len(ramp) - 1)
        colours = np.array(ramp, np.float32)[idx]
        self.a[mask] = colours[mask]

    def speckle(self, mask, colour, density):
        self.a[mask & (self.rng.random((self.h, self.w)) < density)] = colour

    def darken(self, mask, amount, tint=SHADOW):
        self.a[mask] = self.a[mask] * (1 - amount) + np.array(tint, np.float32) * amount

    def glow(self, cx, cy, radius, colour, strength):
        d = np.sqrt((self.xs - cx) ** 2 + (self.ys - cy) ** 2) / radius
        f = np.clip(1 - d, 0, 1) ** 2 * strength
        f = np.round(f * 10) / 10  # stepped, like a hand-placed light
        self.a = self.a * (1 - f[..., None]) + np.array(colour, np.float32) * f[..., None]

    def outline(self, mask, colour=INK):
        self.paint(dilate(mask) & ~mask, colour)

    def px(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.a[int(y), int(x)] = colour

    def line(self, points, colour, width=1):
        self.paint(self.line_mask(points, width), colour)

    def blob(self, cx, cy, rx, ry, ramp, outline=INK, light=(-0.6, -0.8), shine=0.55):
        """A shaded round shape lit from the top left: canopies, bushes, rocks, barrels."""
        m = self.ellipse(cx, cy, rx, ry)
        u, v = (self.xs - cx) / rx, (self.ys - cy) / ry
        r2 = np.clip(u * u + v * v, 0, 1)
        lit = -(u * light[0] + v * light[1])
        value = 0.5 + shine * 0.5 * lit + 0.25 * (1 - r2) - 0.1
        self.bands(m, value, ramp)
        if outline is not None:
            self.outline(m, outline)
        return m

    def drop_shadow(self, mask, dx, dy, amount=0.45):
        self.darken(shift(mask, dx, dy) & ~mask, amount)

    def image(self, scale=1):
        im = Image.fromarray(np.clip(self.a + 0.5, 0, 255).astype(np.uint8), "RGB")
        return im.resize((self.w * scale, self.h * scale), Image.NEAREST) if scale > 1 else im


def shift(mask, dx, dy):
    out = np.zeros_like(mask)
    h, w = mask.shape
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    out[yd, xd] = mask[ys, xs]
    return out


def dilate(mask, steps=1):
    for _ in range(steps):
        mask = mask | shift(mask, 1, 0) | shift(mask, -1, 0) | shift(mask, 0, 1) | shift(mask, 0, -1)
    return mask


def distance_bands(mask, steps):
    """How many dilation steps away from mask each pixel is, capped at steps."""
    dist = np.full(mask.shape, steps, np.int32)
    grown = mask.copy()
    dist[grown] = 0
    for i in range(1, steps):
        nxt = dilate(grown)
        dist[nxt & ~grown] = i
        grown = nxt
    return dist
