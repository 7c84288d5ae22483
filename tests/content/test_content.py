"""Checks of the launcher's built-in content (pictures, fonts, licence texts, icons) and of
its desktop integration files. Run with: /usr/bin/python3 -m unittest discover -s tests/content

The picture and icon checks read the files' own headers rather than trusting a decoder's
idea of the format, so a PNG saved as palette or a WebP re-encoded losslessly is caught."""

import json
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
UI = ROOT / "ui"
ICONS = ROOT / "icons"
PACKAGING = ROOT / "packaging"
TOWN = "img/vellmoor-town.webp"

# path, format, width, height, ICC profile
PICTURES = [
    ("img/mark.png", "png-rgba", 64, 64, False),
    ("img/logo.png", "png-rgba", 600, 256, False),
    ("img/a-world-awaits.webp", "webp-lossy", 1672, 941, False),
    (TOWN, "webp-lossy", 1920, 1080, True),
    ("img/blackwater-coast.webp", "webp-lossy", 1000, 700, False),
    ("img/blackwater-vault.webp", "webp-lossy", 1000, 700, False),
    ("img/emberwood.webp", "webp-lossy", 1000, 700, True),
    ("img/lanternrest.webp", "webp-lossy", 1000, 700, True),
    ("img/briar-hollow.webp", "webp-lossy", 1000, 700, True),
]

# path, typographic family, weight class, version
FONTS = [
    ("fonts/cinzel-700.ttf", "Cinzel", 700, "2.000"),
    ("fonts/cinzel-900.ttf", "Cinzel", 900, "2.000"),
    ("fonts/karla-400.ttf", "Karla", 400, "2.004"),
    ("fonts/karla-700.ttf", "Karla", 700, "2.004"),
]

LICENCES = [("fonts/cinzel-OFL.txt", "fonts/cinzel-700.ttf"), ("fonts/karla-OFL.txt", "fonts/karla-400.ttf")]

UI_BUDGET = 2_000_000


# ---- file format readers -----------------------------------------------------------------
def png_header(data):
    """(width, height, bit depth, colour type) from a PNG's IHDR chunk."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    return struct.unpack(">IIBB", data[16:26])


def webp_chunks(data):
    """The top-level chunks of a WebP file as [(fourcc, payload)]."""
    if data[:4] != b"RIFF" or data[8:12] != b"WEBP":
        raise ValueError("not a WebP file")
    if struct.unpack("<I", data[4:8])[0] + 8 != len(data):
        raise ValueError("RIFF size does not match the file size")
    chunks, pos = [], 12
    while pos < len(data):
        fourcc = data[pos:pos + 4]
        size = struct.unpack("<I", data[pos + 4:pos + 8])[0]
        chunks.append((fourcc, data[pos + 8:pos + 8 + size]))
        pos += 8 + size + (size & 1)
    return chunks


def vp8_size(payload):
    """Width and height from a lossy VP8 key frame header."""
    if payload[3:6] != b"\x9d\x01\x2a":
        raise ValueError("VP8 chunk does not start with a key frame")
    w, h = struct.unpack("<HH", payload[6:10])
    return w & 0x3FFF, h & 0x3FFF


def describe_webp(data):
    """(kind, width, height, has ICC) where kind is 'webp-lossy' for a VP8 image without alpha."""
    chunks = webp_chunks(data)
    names = [c[0] for c in chunks]
    image = [p for f, p in chunks if f in (b"VP8 ", b"VP8L")]
    if len(image) != 1:
        raise ValueError(f"expected one image chunk, got {names}")
    lossy = b"VP8 " in names and b"ALPH" not in names and b"ANIM" not in names
    w, h = vp8_size(image[0]) if lossy else (0, 0)
    icc = b"ICCP" in names
    if names[0] == b"VP8X":
        flags = chunks[0][1][0]
        cw = 1 + int.from_bytes(chunks[0][1][4:7], "little")
        ch = 1 + int.from_bytes(chunks[0][1][7:10], "little")
        if (cw, ch) != (w, h):
            raise ValueError("VP8X canvas differs from the image")
        if bool(flags & 0x20) != icc:
            raise ValueError("VP8X ICC flag and ICCP chunk disagree")
    elif icc:
        raise ValueError("ICCP chunk in a simple-format file")
    return ("webp-lossy" if lossy else "webp-other"), w, h, icc


def ico_entries(data):
    """[(width, height, bits per pixel, is PNG)] of an .ico file."""
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    if reserved != 0 or kind != 1:
        raise ValueError("not an icon file")
    out = []
    for i in range(count):
        w, h, _, _, _, bpp, size, offset = struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        image = data[offset:offset + size]
        out.append((w or 256, h or 256, bpp, image[:8] == b"\x89PNG\r\n\x1a\n"))
    return out


def app_id():
    text = (ROOT / "host/config/package_info.h").read_text()
    return re.search(r'kAppId = "([^"]+)"', text).group(1)


def have(tool):
    return shutil.which(tool) is not None


# ---- the built-in copy against its pictures ----------------------------------------------
class NewsPictures(unittest.TestCase):
    def test_every_picture_of_the_built_in_copy_is_in_img(self):
        news_path = UI / "news.json"
        if not news_path.exists():
            self.skipTest("ui/news.json is not there yet")
        news = json.loads(news_path.read_text(encoding="utf-8"))
        paths = [news.get("featuredImage")] + [u.get("image") for u in news.get("updates", [])]
        paths = [p for p in paths if p]
        self.assertTrue(paths, "the built-in copy names no pictures")
        for p in paths:
            with self.subTest(picture=p):
                self.assertTrue((UI / "img" / p.rsplit("/", 1)[-1]).is_file())

    def test_default_town_picture_exists(self):
        self.assertTrue((UI / TOWN).is_file())


# ---- pictures ----------------------------------------------------------------------------
class Pictures(unittest.TestCase):
    def test_format_size_colour_type_and_profile(self):
        for path, kind, width, height, icc in PICTURES:
            with self.subTest(picture=path):
                data = (UI / path).read_bytes()
                if kind == "png-rgba":
                    w, h, depth, colour = png_header(data)
                    self.assertEqual((w, h, depth, colour), (width, height, 8, 6), "want 8-bit RGBA")
                    self.assertFalse(icc)
                else:
                    self.assertEqual(describe_webp(data), (kind, width, height, icc))

    def test_icc_profiles_are_rgb_display_profiles(self):
        for path, _, _, _, icc in PICTURES:
            if not icc:
                continue
            with self.subTest(picture=path):
                profile = dict(webp_chunks((UI / path).read_bytes()))[b"ICCP"]
                self.assertEqual(struct.unpack(">I", profile[:4])[0], len(profile))
                self.assertEqual(profile[36:40], b"acsp")
                self.assertEqual(profile[16:20], b"RGB ")

    @unittest.skipUnless(have("webpinfo"), "webpinfo (Debian package webp) is not installed")
    def test_libwebp_accepts_every_webp(self):
        for path, kind, *_ in PICTURES:
            if kind.startswith("webp"):
                with self.subTest(picture=path):
                    run = subprocess.run(["webpinfo", "-quiet", str(UI / path)], capture_output=True, text=True)
                    self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def test_mark_and_logo_are_transparent_around(self):
        from PIL import Image
        for path in ("img/mark.png", "img/logo.png"):
            with self.subTest(picture=path), Image.open(UI / path) as im:
                alpha = im.getchannel("A")
                w, h = im.size
                border = [alpha.getpixel((x, y)) for x in range(w) for y in (0, h - 1)]
                border += [alpha.getpixel((x, y)) for y in range(h) for x in (0, w - 1)]
                self.assertEqual(max(border), 0, "the edge should be fully transparent")
                self.assertEqual(alpha.getextrema()[1], 255, "the emblem itself should be opaque")

    def test_page_folder_stays_under_its_budget(self):
        total = sum(p.stat().st_size for p in UI.rglob("*") if p.is_file())
        self.assertLess(total, UI_BUDGET, f"ui/ holds {total} bytes")


# ---- fonts and licences ------------------------------------------------------------------
class Fonts(unittest.TestCase):
    def test_family_weight_and_version(self):
        from fontTools.ttLib import TTFont
        for path, family, weight, version in FONTS:
            with self.subTest(font=path):
                font = TTFont(UI / path)
                names = font["name"]
                self.assertEqual(font.sfntVersion, "\x00\x01\x00\x00", "want TrueType outlines")
                self.assertIn("glyf", font)
                self.assertNotIn("fvar", font, "want a static instance, not the variable font")
                self.assertEqual(names.getDebugName(16) or names.getDebugName(1), family)
                self.assertEqual(font["OS/2"].usWeightClass, weight)
                self.assertTrue(names.getDebugName(5).startswith(f"Version {version}"), names.getDebugName(5))
                self.assertEqual(f"{font['head'].fontRevision:.3f}", version)


class Licences(unittest.TestCase):
    def test_ascii_crlf_and_headed_by_the_fonts_notice(self):
        from fontTools.ttLib import TTFont
        for path, font in LICENCES:
            with self.subTest(licence=path):
                data = (UI / path).read_bytes()
                data.decode("ascii")
                self.assertEqual(data.count(b"\n"), data.count(b"\r\n"), "every line must end in CRLF")
                self.assertEqual(data.count(b"\r"), data.count(b"\r\n"), "no bare CR")
                lines = data.decode("ascii").split("\r\n")
                self.assertEqual(lines[0], TTFont(UI / font)["name"].getDebugName(0))
                self.assertIn("licensed under the SIL Open Font License, Version 1.1", lines[2])
                self.assertIn("SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007", data.decode("ascii"))

    def test_the_two_texts_differ_only_in_their_heads(self):
        def body(path):
            text = (UI / path).read_text(encoding="ascii")
            return text[text.index("-----"):]
        self.assertEqual(body(LICENCES[0][0]), body(LICENCES[1][0]))


# ---- icons -------------------------------------------------------------------------------
class Icons(unittest.TestCase):
    def test_png_icons_are_rgba_at_their_sizes(self):
        for name, size in [("32x32.png", 32), ("48x48.png", 48), ("64x64.png", 64), ("128x128.png", 128),
                           ("128x128@2x.png", 256)]:
            with self.subTest(icon=name):
                self.assertEqual(png_header((ICONS / name).read_bytes()), (size, size, 8, 6))

    def test_ico_holds_seven_32_bit_png_images(self):
        entries = ico_entries((ICONS / "icon.ico").read_bytes())
        self.assertEqual([(w, h) for w, h, _, _ in entries], [(s, s) for s in (16, 24, 32, 48, 64, 128, 256)])
        for w, _, bpp, is_png in entries:
            with self.subTest(size=w):
                self.assertEqual(bpp, 32)
                self.assertTrue(is_png)


# ---- desktop integration -----------------------------------------------------------------
class DesktopFiles(unittest.TestCase):
    """The desktop entry and metainfo templates, filled in as CMake fills them."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = Path(tempfile.mkdtemp())
        cls.app_id = app_id()
        values = {"VELLMOOR_APP_ID": cls.app_id, "VELLMOOR_SITE": "https://vellmoor.example/",
                  "PROJECT_VERSION": "1.0.0", "VELLMOOR_RELEASE_DATE": "2026-10-20"}
        for template, name in [("launcher.desktop.in", f"{cls.app_id}.desktop"),
                               ("launcher.metainfo.xml.in", f"{cls.app_id}.metainfo.xml")]:
            text = (PACKAGING / template).read_text()
            text = re.sub(r"@(\w+)@", lambda m: values[m.group(1)], text)
            (cls.tmp / name).write_text(text)
        cls.desktop = cls.tmp / f"{cls.app_id}.desktop"
        cls.metainfo = cls.tmp / f"{cls.app_id}.metainfo.xml"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_desktop_entry_names_the_app_id_everywhere(self):
        entry = dict(line.split("=", 1) for line in self.desktop.read_text().splitlines() if "=" in line)
        self.assertEqual(entry["Name"], "Vellmoor Launcher")
        self.assertIn("Game", entry["Categories"].split(";"))
        self.assertEqual(entry["Icon"], self.app_id)
        self.assertEqual(entry["StartupWMClass"], self.app_id)
        self.assertEqual(entry["Exec"].split()[0], "vellmoor-launcher")

    def test_metainfo_points_at_the_desktop_entry(self):
        import xml.etree.ElementTree as ET
        root = ET.parse(self.metainfo).getroot()
        self.assertEqual(root.findtext("id"), self.app_id)
        self.assertEqual(root.find("launchable").text, f"{self.app_id}.desktop")
        self.assertEqual(root.find("provides/binary").text, "vellmoor-launcher")
        # AppStream before 1.0 (Debian 12's) reads the developer's name only from developer_name.
        self.assertEqual(root.findtext("developer_name"), root.findtext("developer/name"))
        self.assertTrue(root.findtext("developer_name"))

    def test_changelog_heads_with_this_version_and_release_date(self):
        from email.utils import parsedate_to_datetime
        first = (PACKAGING / "changelog").read_text().split("\n\n")
        head = re.fullmatch(r"vellmoor-launcher \((\S+)\) \w+; urgency=\w+", first[0])
        self.assertIsNotNone(head, first[0])
        version = re.search(r"project\(vellmoor-launcher VERSION (\S+)", (ROOT / "CMakeLists.txt").read_text())
        self.assertEqual(head.group(1), version.group(1))
        trailer = re.search(r"^ -- (.+ <[^>]+>)  (.+)$", (PACKAGING / "changelog").read_text(), re.M)
        self.assertIsNotNone(trailer)
        release = re.search(r'VELLMOOR_RELEASE_DATE "([\d-]+)"', (PACKAGING / "CMakeLists.txt").read_text())
        self.assertEqual(parsedate_to_datetime(trailer.group(2)).date().isoformat(), release.group(1))

    @unittest.skipUnless(have("desktop-file-validate"), "desktop-file-utils is not installed")
    def test_desktop_file_validate(self):
        run = subprocess.run(["desktop-file-validate", str(self.desktop)], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertNotIn("error", run.stdout.lower())

    @unittest.skipUnless(have("appstreamcli"), "appstream is not installed")
    def test_appstreamcli_validate(self):
        run = subprocess.run(["appstreamcli", "validate", "--no-net", str(self.metainfo)],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


class Install(unittest.TestCase):
    """`cmake --install` of the packaging rules into a scratch prefix. Needs a configured
    build folder with the platform layer, named by VELLMOOR_BUILD_DIR (ctest sets it)."""

    def test_install_lays_out_the_desktop_files(self):
        from PIL import Image
        build = os.environ.get("VELLMOOR_BUILD_DIR")
        script = Path(build or "/nonexistent") / "packaging" / "cmake_install.cmake"
        if not script.exists():
            self.skipTest("no build folder with the packaging rules (VELLMOOR_BUILD_DIR)")
        aid = app_id()
        with tempfile.TemporaryDirectory() as prefix:
            run = subprocess.run(["cmake", f"-DCMAKE_INSTALL_PREFIX={prefix}", "-P", str(script)],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            share = Path(prefix) / "share"
            for rel in [f"applications/{aid}.desktop", f"metainfo/{aid}.metainfo.xml",
                        "doc/vellmoor-launcher/fonts/cinzel-OFL.txt", "doc/vellmoor-launcher/fonts/karla-OFL.txt",
                        "doc/vellmoor-launcher/changelog.gz", "man/man6/vellmoor-launcher.6.gz"]:
                with self.subTest(file=rel):
                    self.assertTrue((share / rel).is_file())
            for size in (32, 48, 64, 128, 256):
                with self.subTest(icon=size):
                    with Image.open(share / f"icons/hicolor/{size}x{size}/apps/{aid}.png") as im:
                        self.assertEqual(im.size, (size, size))


if __name__ == "__main__":
    unittest.main()
