"""The host's folders depend one way only: base, then config and assets, then the window rules
and the policies, then the bridge, then the platform, then the start. A file may include its own
folder and folders below it; no include climbs out with "..", and nothing includes the start."""

import pathlib
import re
import unittest

HOST = pathlib.Path(__file__).resolve().parents[2] / "host"

# Lower ranks come first; a folder may include its own rank's folder and any lower one.
RANKS = {
    "base": 0,
    "config": 1,
    "assets": 2,
    "windows": 3,
    "policy": 4,
    "bridge": 5,
    "platform": 6,
    "app": 7,
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path):
    return path.relative_to(HOST).parts[0]


def quoted_includes(path):
    return INCLUDE.findall(path.read_text(encoding="utf-8"))


class Layers(unittest.TestCase):
    def sources(self):
        return [p for p in HOST.rglob("*") if p.suffix in (".h", ".cpp", ".c", ".inc")]

    def test_every_folder_is_ranked(self):
        folders = {p.name for p in HOST.iterdir() if p.is_dir()}
        self.assertEqual(folders, set(RANKS))

    def test_includes_point_down_or_sideways_within_a_folder(self):
        wrong = []
        for path in self.sources():
            here = folder_of(path)
            for name in quoted_includes(path):
                if ".." in pathlib.PurePosixPath(name).parts:
                    wrong.append(f"{path.relative_to(HOST)} climbs up: {name}")
                    continue
                target = name.split("/")[0]
                if target not in RANKS:
                    continue  # generated headers and files of the same folder, by bare name
                if target == "app":
                    wrong.append(f"{path.relative_to(HOST)} includes the start: {name}")
                elif RANKS[target] > RANKS[here]:
                    wrong.append(f"{path.relative_to(HOST)} ({here}) includes {name}")
        self.assertEqual(wrong, [])

    def test_each_platform_uses_the_core_and_itself_only(self):
        platforms = {p.name for p in (HOST / "platform").iterdir() if p.is_dir()}
        wrong = []
        for platform in platforms:
            for path in (HOST / "platform" / platform).rglob("*"):
                if path.suffix not in (".h", ".cpp"):
                    continue
                for name in quoted_includes(path):
                    parts = name.split("/")
                    if parts[0] == "platform" and len(parts) > 2 and parts[1] != platform:
                        wrong.append(f"{path.relative_to(HOST)} includes {name}")
        self.assertEqual(wrong, [])


if __name__ == "__main__":
    unittest.main()
