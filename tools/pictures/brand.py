"""The painted pictures: the brand mark, the logo and the banner key art.

They are drawn large with anti-aliased shapes and scaled down, unlike the pixel-art maps.
The wordmark is set in the page's own display face, Cinzel Black, from ui/fonts."""

import math
from pathlib import Path

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

import palette as P

FONTS = Path(__file__).resolve().parents[2] / "ui" / "fonts"
TEXT = (233, 224, 204)


def font(weight, size):
    return ImageFont.truetype(str(FONTS / f"cinzel-{weight}.ttf"), size)


def mask_of(size, draw):
    m = Image.new("L", size, 0)
    draw(ImageDraw.Draw(m))
    return m


def vertical_gradient(size, stops):
    """An RGB image whose rows run through stops [(t, colour), ...] with t from 0 to 1."""
    w, h = size
    t = np.linspace(0, 1, h)[:, None]
    out = np.zeros((h, 3))
    ts = [s[0] for s in stops]
    for ch in range(3):
        out[:, ch] = np.interp(t[:, 0], ts, [s[1][ch] for s in stops])
    return Image.fromarray(np.repeat(out[:, None, :], w, axis=1).astype(np.uint8), "RGB")


def gold_fill(size, top=0.0, bottom=1.0):
    """The metal of the mark and the wordmark: pale at the top, a bright band, deep below."""
    h = size[1]
    def at(f):
        return top + (bottom - top) * f
    return vertical_gradient(size, [(0, P.GOLD[3]), (at(0.45), P.GOLD[2]), (at(0.55), P.GOLD[1]),
                                    (at(0.8), (196, 142, 52)), (1, P.GOLD[0])])


def paste_fill(canvas, fill, mask):
    canvas.paste(fill.convert("RGBA") if fill.mode != "RGBA" else fill, (0, 0), mask)


def shadow_layer(mask, radius, offset, colour=(10, 8, 6), alpha=200):
    sh = Image.new("RGBA", mask.size, colour + (0,))
    m = ImageChops.offset(mask, *offset).filter(ImageFilter.GaussianBlur(radius))
    sh.putalpha(m.point(lambda v: v * alpha // 255))
    return sh


# ---- the mark ----------------------------------------------------------------------------
def mark_master(size=1024):
    """The brand mark: a gold four-pointed crest around a ring, holding a large green gem.
    Bold shapes and a dark rim keep it readable at 16 to 30 pixels."""
    s = size / 1024
    c = 512 * s
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))

    def pts(points):
        return [(c + x * s, c + y * s) for x, y in points]

    star = pts([(0, -420), (165, -165), (420, 0), (165, 165), (0, 420), (-165, 165), (-420, 0), (-165, -165)])
    ring_r = 330 * s
    crest = mask_of(img.size, lambda d: (d.polygon(star, fill=255),
                                          d.ellipse([c - ring_r, c - ring_r, c + ring_r, c + ring_r], fill=255)))
    rim = crest.filter(ImageFilter.MaxFilter(_odd(44 * s)))
    paste_fill(img, Image.new("RGB", img.size, P.INK), rim)
    paste_fill(img, gold_fill(img.size, 0.1, 0.9), crest)
    # bevel: the lit upper-left faces of the four points
    facets = mask_of(img.size, lambda d: [d.polygon(pts(p), fill=255) for p in (
        [(0, -420), (0, 0), (-165, -165)], [(-420, 0), (0, 0), (-165, -165)],
        [(420, 0), (0, 0), (165, -165)], [(0, 420), (0, 0), (-165, 165)])])
    light = Image.new("RGBA", img.size, (255, 244, 200, 0))
    light.putalpha(ImageChops.multiply(facets, crest).point(lambda v: v * 100 // 255))
    img.alpha_composite(light)
    # the inner ring: a dark groove and a bronze seat for the gem
    for r, colour in ((270, P.INK), (250, P.BRONZE[1]), (225, P.INK)):
        rr = r * s
        seat = mask_of(img.size, lambda d: d.ellipse([c - rr, c - rr, c + rr, c + rr], fill=255))
        paste_fill(img, Image.new("RGB", img.size, colour), seat)
    # the gem: an octagon with a lit table and darker lower facets
    oct_r = 205 * s
    octagon = [(c + oct_r * math.cos(a), c + oct_r * math.sin(a)) for a in
               [math.pi / 8 + i * math.pi / 4 for i in range(8)]]
    gem = mask_of(img.size, lambda d: d.polygon(octagon, fill=255))
    paste_fill(img, vertical_gradient(img.size, [(0, P.GEM[3]), (0.5, P.GEM[2]), (1, P.GEM[0])]), gem)
    table_r = 110 * s
    table = [(c + table_r * math.cos(a), c + table_r * math.sin(a)) for a in
             [math.pi / 8 + i * math.pi / 4 for i in range(8)]]
    d = ImageDraw.Draw(img)
    for i in range(8):
        a, b = octagon[i], octagon[(i + 1) % 8]
        ta, tb = table[i], table[(i + 1) % 8]
        mid = (math.pi / 8 + (i + 0.5) * math.pi / 4)
        lit = -math.cos(mid - math.radians(225))
        colour = P.GEM[2] if lit > 0.3 else P.GEM[1] if lit > -0.3 else P.GEM[0]
        d.polygon([a, b, tb, ta], fill=colour + (255,))
    d.polygon(table, fill=P.GEM[2] + (255,))
    d.polygon([table[4], table[5], table[6], (c, c)], fill=P.GEM[3] + (255,))
    spark = 46 * s
    d.ellipse([c - 70 * s - spark / 2, c - 70 * s - spark / 2, c - 70 * s + spark / 2, c - 70 * s + spark / 2],
              fill=P.GEM[4] + (255,))
    return img


def _odd(v):
    v = max(3, int(v))
    return v if v % 2 else v + 1


def mark(size):
    return mark_master(1024).resize((size, size), Image.LANCZOS)


# ---- the logo ----------------------------------------------------------------------------
def wordmark(size, text, weight, px, fill_box=None, stroke=0.06, tracking=0.04):
    """Text with tracked letters as a mask, centred in an image of the given size."""
    f = font(weight, px)
    widths = [f.getlength(ch) for ch in text]
    total = sum(widths) + tracking * px * (len(text) - 1)
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    x = (size[0] - total) / 2
    for ch, w in zip(text, widths):
        d.text((x, size[1] / 2), ch, font=f, fill=255, anchor="lm")
        x += w + tracking * px
    return m


def place(mask, dx, dy):
    return ImageChops.offset(mask, int(dx), int(dy))


def lantern(img, cx, top, s):
    """A bronze lantern with green glass, glowing, hung from a ring."""
    d = ImageDraw.Draw(img)
    glow = Image.new("RGBA", img.size, P.LANTERN[1] + (0,))
    g = mask_of(img.size, lambda dd: dd.ellipse([cx - 60 * s, top + 45 * s, cx + 60 * s, top + 140 * s], fill=170))
    glow.putalpha(g.filter(ImageFilter.GaussianBlur(20 * s)))
    img.alpha_composite(glow)
    ink = P.INK + (255,)
    d.ellipse([cx - 12 * s, top, cx + 12 * s, top + 24 * s], outline=ink, width=int(12 * s))
    d.ellipse([cx - 12 * s, top, cx + 12 * s, top + 24 * s], outline=P.BRONZE[2] + (255,), width=int(6 * s))
    cap = [(cx - 22 * s, top + 22 * s), (cx + 22 * s, top + 22 * s), (cx + 38 * s, top + 48 * s), (cx - 38 * s, top + 48 * s)]
    d.polygon(cap, fill=P.BRONZE[2] + (255,), outline=ink, width=int(5 * s))
    glass = [cx - 30 * s, top + 48 * s, cx + 30 * s, top + 128 * s]
    d.rounded_rectangle(glass, radius=10 * s, fill=P.LANTERN[1] + (255,), outline=ink, width=int(5 * s))
    d.rounded_rectangle([cx - 14 * s, top + 58 * s, cx + 14 * s, top + 118 * s], radius=8 * s, fill=P.LANTERN[2] + (255,))
    d.ellipse([cx - 8 * s, top + 76 * s, cx + 8 * s, top + 100 * s], fill=(240, 255, 230, 255))
    for bx in (cx - 30 * s, cx + 30 * s - 8 * s):
        d.rectangle([bx, top + 48 * s, bx + 8 * s, top + 128 * s], fill=P.BRONZE[1] + (255,), outline=ink, width=int(3 * s))
    base = [(cx - 38 * s, top + 128 * s), (cx + 38 * s, top + 128 * s), (cx + 24 * s, top + 146 * s), (cx - 24 * s, top + 146 * s)]
    d.polygon(base, fill=P.BRONZE[1] + (255,), outline=ink, width=int(5 * s))


def sprig(img, start, direction, length, leaf, lift, stem=5, leaves=8):
    """A curving stem with paired leaves, from start outwards (direction +1 right, -1 left),
    rising by lift at its middle."""
    d = ImageDraw.Draw(img)
    x0, y0 = start
    points = [(x0 + direction * length * t, y0 - lift * math.sin(t * math.pi) + lift * 0.6 * t)
              for t in (i / 40 for i in range(41))]
    d.line(points, fill=P.INK + (255,), width=int(stem * 2.2), joint="curve")
    d.line(points, fill=P.BRONZE[2] + (255,), width=int(stem), joint="curve")
    for k in range(leaves):
        t = 0.1 + 0.88 * k / (leaves - 1)
        i = int(t * 40)
        (px, py), (qx, qy) = points[max(0, i - 1)], points[min(40, i + 1)]
        along = math.atan2(-(qy - py), qx - px)
        size = (1.0 - 0.4 * t) * leaf
        for side in (-1, 1):
            ang = along + side * math.radians(50)
            L = int(size * 2.2)
            piece = Image.new("RGBA", (2 * L, 2 * L), (0, 0, 0, 0))
            ld = ImageDraw.Draw(piece)
            ld.ellipse([L - size * 1.25, L - size * 0.6, L + size * 1.25, L + size * 0.6], fill=P.INK + (255,))
            ld.ellipse([L - size * 1.05, L - size * 0.42, L + size * 1.05, L + size * 0.42], fill=P.GEM[2] + (255,))
            ld.ellipse([L - size * 0.95, L - size * 0.36, L + size * 0.8, L], fill=P.GEM[3] + (255,))
            piece = piece.rotate(math.degrees(ang), resample=Image.BICUBIC)
            ox = px + math.cos(ang) * size * 1.05 - L
            oy = py - math.sin(ang) * size * 1.05 - L
            img.alpha_composite(piece, (int(ox), int(oy)))


def fitted_wordmark(size, text, weight, width, tracking):
    px = 100
    f = font(weight, px)
    natural = sum(f.getlength(ch) for ch in text) + tracking * px * (len(text) - 1)
    return wordmark(size, text, weight, int(px * width / natural), tracking=tracking)


def logo(width=600, height=256):
    """The gold wordmark under a green lantern, with leafy sprigs reaching out from it."""
    k = 2
    W, H = width * k, height * k
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    text = place(fitted_wordmark((W, H), "VELLMOOR", 900, W * 0.84, 0.03), 0, int(H * 0.15))
    box = text.getbbox()
    sprig(img, (W / 2 - 30 * k, box[1] - 20 * k), -1, 200 * k, 12 * k, 26 * k, stem=3 * k)
    sprig(img, (W / 2 + 30 * k, box[1] - 20 * k), 1, 200 * k, 12 * k, 26 * k, stem=3 * k)
    rim = text.filter(ImageFilter.MaxFilter(_odd(9 * k)))
    img.alpha_composite(shadow_layer(rim, 6 * k, (0, 5 * k), alpha=190))
    paste_fill(img, Image.new("RGB", (W, H), P.INK), rim)
    paste_fill(img, gold_fill((W, H), box[1] / H, box[3] / H), text)
    # a bronze rule with a diamond under the name, like the page's trim line
    d = ImageDraw.Draw(img)
    y = box[3] + 14 * k
    d.line([(W * 0.22, y), (W * 0.78, y)], fill=P.INK + (255,), width=int(5 * k))
    d.line([(W * 0.22, y), (W * 0.78, y)], fill=P.BRONZE[2] + (255,), width=int(2 * k))
    dm = 8 * k
    d.polygon([(W / 2, y - dm), (W / 2 + dm, y), (W / 2, y + dm), (W / 2 - dm, y)], fill=P.GOLD[2] + (255,),
              outline=P.INK + (255,), width=int(2 * k))
    lantern(img, W / 2, 12 * k, 0.6 * k)
    return img.resize((width, height), Image.LANCZOS)
