"""The banner key art: Vellmoor's coast at dusk, the town on its hill, and the game's wordmark
with a subtitle painted into the picture.

The page shows it cropped to a wide strip around 40 % of its height, so the lettering sits
in the middle band and the lower left stays calm for the banner's own small headline."""

import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import palette as P
from brand import TEXT, _odd, fitted_wordmark, gold_fill, mask_of, paste_fill, place, shadow_layer, wordmark

W, H = 1672, 941
HORIZON = 600


def ridge(rng, base, amp, width=W):
    """A mountain or hill line: a few seeded sines of falling size, as heights per column."""
    x = np.arange(width)
    y = np.full(width, float(base))
    for i in range(5):
        period = rng.uniform(160, 600) / (i + 1)
        y += amp / (i + 1.4) * np.sin(x / period * 2 * math.pi + rng.uniform(0, 6.28))
    return y


def fill_below(arr, line, colour, feather=2.0):
    ys = np.arange(arr.shape[0])[:, None]
    a = np.clip((ys - line[None, :]) / feather + 0.5, 0, 1)[..., None]
    arr[:] = arr * (1 - a) + np.array(colour, np.float32) * a


def radial(cx, cy, r):
    ys, xs = np.mgrid[0:H, 0:W]
    return np.clip(1 - np.sqrt((xs - cx) ** 2 + (ys - cy) ** 2) / r, 0, 1)


def key_art():
    rng = np.random.default_rng(2026)
    sky = np.array(Image.new("RGB", (W, H)), np.float32)
    t = np.linspace(0, 1, H)[:, None, None]
    top, mid, low = np.array((16, 20, 30)), np.array((58, 50, 58)), np.array((196, 120, 62))
    sky[:] = np.where(t < 0.35, top + (mid - top) * (t / 0.35), mid + (low - mid) * np.clip((t - 0.35) / 0.3, 0, 1))
    sun_x, sun_y = 1180, HORIZON - 40
    glow = radial(sun_x, sun_y, 700) ** 2
    sky += glow[..., None] * np.array((90, 60, 20), np.float32)
    sky += (radial(sun_x, sun_y, 90) ** 0.6)[..., None] * np.array((80, 70, 40), np.float32)
    # long thin clouds, lit from below
    clouds = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(clouds)
    for _ in range(16):
        cy = rng.uniform(120, HORIZON - 120)
        cx = rng.uniform(-200, W)
        d.ellipse([cx, cy, cx + rng.uniform(300, 700), cy + rng.uniform(10, 26)], fill=int(rng.uniform(60, 130)))
    c = np.array(clouds.filter(ImageFilter.GaussianBlur(12)), np.float32)[..., None] / 255
    sky = sky * (1 - c) + np.array((214, 150, 96), np.float32) * c
    art = sky
    # mountain ranges, each nearer one darker and less hazy
    for base, amp, colour in [(470, 70, (104, 78, 72)), (520, 60, (70, 56, 54)), (565, 40, (44, 38, 38))]:
        fill_below(art, ridge(rng, base, amp), colour)
    # the sea to the right, with the sun's path on it
    sea_top = HORIZON
    ys, xs = np.mgrid[0:H, 0:W]
    sea = (ys >= sea_top)
    depth = np.clip((ys - sea_top) / (H - sea_top), 0, 1)
    sea_col = np.array((40, 48, 56), np.float32) * (1 - depth[..., None]) + np.array((16, 22, 28), np.float32) * depth[..., None]
    art[sea] = sea_col[sea]
    streaks = (np.sin(ys * 0.9 + np.sin(xs * 0.02) * 3) > 0.6) & sea
    path = np.exp(-((xs - sun_x) / (40 + (ys - sea_top) * 0.9)) ** 2) * (1 - depth * 0.7)
    shine = (path * streaks)[..., None]
    art[:] = art * (1 - shine) + np.array(P.GOLD[2], np.float32) * shine
    # the headland with the town, from the left towards the middle
    land = ridge(rng, 560, 30)
    land = np.minimum(land, 560 + np.clip((np.arange(W) - 880) * 0.9, 0, None)) + np.clip((np.arange(W) - 760) * 0.45, 0, None)
    fill_below(art, land, (30, 27, 25))
    img = Image.fromarray(np.clip(art, 0, 255).astype(np.uint8))
    town(img, rng)
    foreground(img, rng)
    lights(img, rng)
    vignette(img)
    title(img)
    return img


def town(img, rng):
    """Roofs stepping up the hill to a keep with towers; windows lit gold."""
    d = ImageDraw.Draw(img)
    dark, roof = (24, 22, 22), (36, 30, 30)
    windows = []
    for i in range(26):
        x = 240 + i * 18 + rng.uniform(-6, 6)
        hill = 580 - 60 * math.sin(min(1, max(0, (x - 240) / 480)) * math.pi)
        w, h = rng.uniform(22, 34), rng.uniform(18, 30)
        y = hill - h + rng.uniform(0, 12)
        d.rectangle([x, y, x + w, hill + 20], fill=dark)
        d.polygon([(x - 3, y), (x + w / 2, y - h * 0.6), (x + w + 3, y)], fill=roof)
        if rng.random() < 0.7:
            windows.append((x + w * 0.35, y + h * 0.4))
    # the keep
    kx, ky = 440, 480
    d.rectangle([kx - 40, ky, kx + 40, 560], fill=dark)
    for tx, top in [(kx - 60, 460), (kx + 50, 450), (kx - 8, 430)]:
        d.rectangle([tx, top, tx + 22, 560], fill=dark)
        d.polygon([(tx - 5, top), (tx + 11, top - 44), (tx + 27, top)], fill=roof)
        windows.append((tx + 9, top + 18))
    d.line([(kx + 3, 386), (kx + 3, 372)], fill=dark, width=3)
    d.polygon([(kx + 3, 372), (kx + 24, 376), (kx + 3, 380)], fill=P.CLOTH_RED[1])
    glow = Image.new("L", img.size, 0)
    gd = ImageDraw.Draw(glow)
    for x, y in windows:
        gd.ellipse([x - 12, y - 12, x + 12, y + 12], fill=90)
    layer = Image.new("RGB", img.size, P.GOLD[2])
    img.paste(layer, (0, 0), glow.filter(ImageFilter.GaussianBlur(8)))
    for x, y in windows:
        d.rectangle([x - 2, y - 3, x + 3, y + 3], fill=P.GOLD[3])


def canopy(d, cx, cy, r, colour, rng):
    for _ in range(7):
        a = rng.uniform(0, 2 * math.pi)
        dist = rng.uniform(0, r * 0.55)
        rr = r * rng.uniform(0.45, 0.7)
        x, y = cx + math.cos(a) * dist, cy + math.sin(a) * dist * 0.8
        d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=colour)


def foreground(img, rng):
    """Dark trees framing both sides and a grassy bank along the bottom, rim-lit by the sun."""
    d = ImageDraw.Draw(img)
    near = (18, 16, 15)
    rim = Image.new("L", img.size, 0)
    rd = ImageDraw.Draw(rim)
    bank = [(0, 800)] + [(x, 800 + 30 * math.sin(x / 170) - 50 * math.exp(-((x - 1300) / 300) ** 2)) for x in range(0, W + 1, 16)] + [(W, H), (0, H)]
    d.polygon(bank, fill=near)
    rd.line(bank[1:-2], fill=120, width=3)
    for cx, cy, r in [(60, 180, 200), (170, 420, 170), (40, 640, 220), (250, 760, 160),
                      (1620, 150, 190), (1540, 420, 150), (1650, 620, 200), (1450, 780, 140)]:
        d.rectangle([cx - 14, cy, cx + 14, H], fill=near)
        canopy(d, cx, cy, r, near, rng)
    for _ in range(40):
        x = rng.uniform(0, W)
        y = 800 + 30 * math.sin(x / 170)
        d.line([(x, y + 6), (x + rng.uniform(-8, 8), y - rng.uniform(10, 28))], fill=near, width=3)
    layer = Image.new("RGB", img.size, (226, 150, 80))
    img.paste(layer, (0, 0), rim.filter(ImageFilter.GaussianBlur(1.5)))


def lights(img, rng):
    """Fireflies and lantern sparks drifting over the bank: soft green and gold points."""
    glow = Image.new("L", img.size, 0)
    gold = Image.new("L", img.size, 0)
    for _ in range(26):
        x, y = rng.uniform(80, W - 80), rng.uniform(650, 900)
        r = rng.uniform(2.5, 5.5)
        target = glow if rng.random() < 0.6 else gold
        ImageDraw.Draw(target).ellipse([x - r, y - r, x + r, y + r], fill=255)
    for mask, colour in ((glow, P.LANTERN[1]), (gold, P.GOLD[2])):
        halo = mask.filter(ImageFilter.GaussianBlur(9)).point(lambda v: min(255, v * 2))
        img.paste(Image.new("RGB", img.size, colour), (0, 0), halo)
        img.paste(Image.new("RGB", img.size, (240, 255, 220)), (0, 0), mask.filter(ImageFilter.GaussianBlur(1)))


def vignette(img):
    ys, xs = np.mgrid[0:H, 0:W]
    v = np.sqrt(((xs - W / 2) / (W * 0.62)) ** 2 + ((ys - H * 0.42) / (H * 0.62)) ** 2)
    f = np.clip((v - 0.55) * 1.1, 0, 0.75)[..., None]
    a = np.array(img, np.float32)
    a = a * (1 - f) + np.array(P.INK, np.float32) * f
    img.paste(Image.fromarray(np.clip(a, 0, 255).astype(np.uint8)))


def title(img):
    """VELLMOOR in gold with a dark rim and a warm halo; the subtitle between two rules."""
    size = img.size
    word = place(fitted_wordmark(size, "VELLMOOR", 900, 980, 0.04), 0, int(262 - H / 2))
    box = word.getbbox()
    base = img.convert("RGBA")
    halo = Image.new("RGBA", size, (30, 18, 8, 0))
    halo.putalpha(word.filter(ImageFilter.MaxFilter(_odd(31))).filter(ImageFilter.GaussianBlur(36)).point(lambda v: v * 200 // 255))
    base.alpha_composite(halo)
    rim = word.filter(ImageFilter.MaxFilter(_odd(11)))
    base.alpha_composite(shadow_layer(rim, 8, (0, 8), alpha=220))
    paste_fill(base, Image.new("RGB", size, P.INK), rim)
    paste_fill(base, gold_fill(size, box[1] / size[1], box[3] / size[1]), word)
    sub_y = box[3] + 56
    sub = place(wordmark(size, "A WORLD AWAITS", 700, 50, tracking=0.28), 0, int(sub_y - H / 2))
    sbox = sub.getbbox()
    base.alpha_composite(shadow_layer(sub.filter(ImageFilter.MaxFilter(5)), 4, (0, 3), alpha=230))
    paste_fill(base, Image.new("RGB", size, TEXT), sub)
    d = ImageDraw.Draw(base)
    cy = (sbox[1] + sbox[3]) / 2
    for x0, x1, dx in ((sbox[0] - 210, sbox[0] - 36, -1), (sbox[2] + 36, sbox[2] + 210, 1)):
        d.line([(x0, cy), (x1, cy)], fill=P.INK + (255,), width=6)
        d.line([(x0, cy), (x1, cy)], fill=P.BRONZE[2] + (255,), width=2)
        mx = x1 + 14 if dx < 0 else x0 - 14
        d.polygon([(mx, cy - 9), (mx + 9, cy), (mx, cy + 9), (mx - 9, cy)], fill=P.GOLD[2] + (255,),
                  outline=P.INK + (255,), width=2)
    img.paste(base.convert("RGB"))
