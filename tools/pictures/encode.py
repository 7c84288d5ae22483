"""Writing the pictures: lossy WebP through libwebp's cwebp and webpmux, PNG and ICO through
Pillow, each byte-for-byte the same on every run."""

import subprocess
import tempfile
from pathlib import Path

from PIL import Image, ImageCms

# A fixed creation date for the ICC profile: lcms stamps the current time into the header,
# which would make every run's files differ.
_ICC_DATE = bytes.fromhex("07ea000a001a000000000000")  # 2026-10-26 00:00:00


def srgb_profile():
    data = bytearray(ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes())
    data[24:36] = _ICC_DATE
    return bytes(data)


def webp(image, path, budget, icc=False, qualities=(92, 88, 84, 80, 76, 72, 68, 64, 60, 56, 52)):
    """Encodes at the best quality whose file fits in budget bytes; with icc, adds an sRGB
    profile, which makes the file the extended (VP8X) format."""
    path = Path(path)
    with tempfile.TemporaryDirectory() as tmp:
        src = Path(tmp) / "in.png"
        out = Path(tmp) / "out.webp"
        image.convert("RGB").save(src)
        for q in qualities:
            subprocess.run(["cwebp", "-quiet", "-q", str(q), "-m", "6", "-sharp_yuv", "-metadata", "none",
                            str(src), "-o", str(out)], check=True)
            if icc:
                profile = Path(tmp) / "srgb.icc"
                profile.write_bytes(srgb_profile())
                subprocess.run(["webpmux", "-set", "icc", str(profile), str(out), "-o", str(out)],
                               check=True, capture_output=True)
            if out.stat().st_size <= budget:
                path.write_bytes(out.read_bytes())
                return q
    raise SystemExit(f"{path.name}: no quality fits in {budget} bytes")


def png(image, path):
    image.save(path, optimize=True)


def ico(master, path, sizes):
    """An icon file with one PNG-compressed 32-bit image per size (Pillow writes every entry
    of an .ico as PNG)."""
    master.save(path, format="ICO", sizes=[(s, s) for s in sizes])
