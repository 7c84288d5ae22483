#!/usr/bin/python3
"""Makes every built-in picture of the launcher page and the packaging icons.

    /usr/bin/python3 tools/pictures/make_pictures.py [--img DIR] [--icons DIR]

Writes ui/img/ and icons/ by default. The output depends only on this code, the fonts in
ui/fonts and the versions of Pillow, NumPy and libwebp, so a rerun changes no file."""

import argparse
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source folder free of __pycache__
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import brand  # noqa: E402
import encode  # noqa: E402
import keyart  # noqa: E402
import scenes_town  # noqa: E402
import scenes_wild  # noqa: E402

ROOT = HERE.parents[1]
ICO_SIZES = (16, 24, 32, 48, 64, 128, 256)

# name, painter, art-pixel scale, byte budget, ICC profile
SCENES = [
    ("blackwater-coast.webp", scenes_wild.blackwater_coast, 4, 120_000, False),
    ("blackwater-vault.webp", scenes_wild.blackwater_vault, 4, 120_000, False),
    ("emberwood.webp", scenes_wild.emberwood, 4, 120_000, True),
    ("lanternrest.webp", scenes_town.lanternrest, 4, 120_000, True),
    ("briar-hollow.webp", scenes_wild.briar_hollow, 4, 120_000, True),
    ("vellmoor-town.webp", scenes_town.vellmoor_town, 6, 300_000, True),
]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--img", type=Path, default=ROOT / "ui" / "img")
    ap.add_argument("--icons", type=Path, default=ROOT / "icons")
    args = ap.parse_args()
    args.img.mkdir(parents=True, exist_ok=True)
    args.icons.mkdir(parents=True, exist_ok=True)

    for name, paint, scale, budget, icc in SCENES:
        q = encode.webp(paint().image(scale), args.img / name, budget, icc=icc)
        print(f"{name}: q{q}")
    q = encode.webp(keyart.key_art(), args.img / "a-world-awaits.webp", 220_000)
    print(f"a-world-awaits.webp: q{q}")

    master = brand.mark_master(1024)
    encode.png(master.resize((64, 64), brand.Image.LANCZOS), args.img / "mark.png")
    encode.png(brand.logo(), args.img / "logo.png")
    for size, name in ((32, "32x32.png"), (48, "48x48.png"), (64, "64x64.png"), (128, "128x128.png"),
                       (256, "128x128@2x.png")):
        encode.png(master.resize((size, size), brand.Image.LANCZOS), args.icons / name)
    encode.ico(master.resize((256, 256), brand.Image.LANCZOS), args.icons / "icon.ico", ICO_SIZES)


if __name__ == "__main__":
    main()
