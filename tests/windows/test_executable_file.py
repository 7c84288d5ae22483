"""The launcher's .exe as a file: a windowed 64-bit program that needs no MinGW library, loads
the WebView2 loader and the DPI functions itself, and carries its icon, version record and
manifest."""
import os
import re
import subprocess
import unittest
import xml.etree.ElementTree as ElementTree

from pe_resources import (RT_GROUP_ICON, RT_ICON, RT_MANIFEST, RT_VERSION, PeFile, icon_group,
                          version_record)

LAUNCHER = os.environ["VELLMOOR_LAUNCHER"]
OBJDUMP = os.environ.get("VELLMOOR_OBJDUMP", "x86_64-w64-mingw32-objdump")
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
ASM = "{urn:schemas-microsoft-com:asm.v1}"


def imports():
    """{dll name in lower case: [imported function names]} from the import table."""
    dump = subprocess.run([OBJDUMP, "-p", LAUNCHER], capture_output=True, text=True,
                          check=True).stdout
    found, current = {}, None
    for line in dump.splitlines():
        dll = re.match(r"\s*DLL Name: (\S+)", line)
        if dll:
            current = found.setdefault(dll.group(1).lower(), [])
        elif current is not None and re.match(r"\s+[0-9a-f]+\s+\d+\s+\S+$", line):
            current.append(line.split()[-1])
        elif "vma:" not in line:
            current = None
    return found


class ExecutableFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = PeFile(LAUNCHER)
        cls.resources = cls.pe.resources()
        cls.imports = imports()

    def test_is_a_windowed_64_bit_program(self):
        self.assertEqual(os.path.basename(LAUNCHER), "vellmoor-launcher.exe")
        self.assertEqual(self.pe.magic, 0x20B, "PE32+")
        self.assertEqual(self.pe.subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI)

    def test_imports_only_system_libraries(self):
        self.assertIn("kernel32.dll", self.imports)
        for dll in ("libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll",
                    "webview2loader.dll"):
            self.assertNotIn(dll, self.imports)
        functions = {f for names in self.imports.values() for f in names}
        self.assertIn("GetProcAddress", functions)  # the table was read
        for looked_up in ("SetProcessDpiAwarenessContext", "SetProcessDpiAwareness",
                          "SetProcessDPIAware", "TaskDialogIndirect",
                          "CreateCoreWebView2EnvironmentWithOptions"):
            self.assertNotIn(looked_up, functions)

    def test_webview2_loader_lies_beside_it(self):
        loader = os.path.join(os.path.dirname(LAUNCHER), "WebView2Loader.dll")
        self.assertTrue(os.path.isfile(loader))
        self.assertEqual(PeFile(loader).magic, 0x20B, "the 64-bit loader")

    def test_icon_group_holds_every_size(self):
        group = self.resources.get((RT_GROUP_ICON, 32512))
        self.assertIsNotNone(group, "icon group 32512")
        (data,) = group.values()
        images = icon_group(data)
        self.assertEqual(sorted((w, h, bits) for w, h, bits, _ in images),
                         [(s, s, 32) for s in (16, 24, 32, 48, 64, 128, 256)])
        for _, _, _, icon_id in images:
            (image,) = self.resources[(RT_ICON, icon_id)].values()
            self.assertTrue(image.startswith(b"\x89PNG\r\n\x1a\n"), icon_id)

    def test_version_record(self):
        (data,) = self.resources[(RT_VERSION, 1)].values()
        record = version_record(data)
        VOS_NT_WINDOWS32, VFT_APP = 0x40004, 1
        self.assertEqual(record["fixed"], ((1, 0, 0, 0), (1, 0, 0, 0), VOS_NT_WINDOWS32, VFT_APP))
        self.assertEqual(record["translations"], [(0x0000, 0x04B0)])
        strings = record["strings"]["000004B0"]
        self.assertEqual({k: v for k, v in strings.items() if k != "LegalCopyright"}, {
            "CompanyName": "Vellmoor",
            "FileDescription": "Vellmoor Launcher",
            "FileVersion": "1.0.0",
            "ProductName": "Vellmoor Launcher",
            "ProductVersion": "1.0.0",
        })
        self.assertIn("Vellmoor", strings["LegalCopyright"])

    def test_manifest_asks_for_common_controls_6_and_nothing_else(self):
        manifests = [key for key in self.resources if key[0] == RT_MANIFEST]
        self.assertEqual(manifests, [(RT_MANIFEST, 1)], "one manifest, the process's own")
        (data,) = self.resources[(RT_MANIFEST, 1)].values()
        root = ElementTree.fromstring(data)
        identities = root.findall(f"{ASM}dependency/{ASM}dependentAssembly/{ASM}assemblyIdentity")
        self.assertEqual([i.attrib for i in identities], [{
            "type": "win32", "name": "Microsoft.Windows.Common-Controls", "version": "6.0.0.0",
            "processorArchitecture": "*", "publicKeyToken": "6595b64144ccf1df", "language": "*",
        }])
        text = data.decode("utf-8")
        for absent in ("dpiAware", "dpiAwareness", "requestedExecutionLevel", "trustInfo"):
            self.assertNotIn(absent, text)


if __name__ == "__main__":
    unittest.main()
