"""The Windows installer: the package as its tables say, its signatures, and a player's whole
cycle with it under Wine in a prefix of its own: install, the launcher started from its Start
menu shortcut, an upgrade, a refused downgrade and removal, the player's data kept.

The build's own package (`--target msi`, unsigned) is read as it is. The packages installed here
are made from the same build by the same packing script the build uses, signed with a throwaway
certificate authority that the test makes, at the build's version and one above and below it."""
import getpass
import glob
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import uuid

from wine_session import DEADLINE, WineSession, windows_path

LAUNCHER = os.environ["VELLMOOR_LAUNCHER"]
PROBE = os.environ["VELLMOOR_DIALOG_PROBE"]
TEMPLATE = os.environ["VELLMOOR_WINE_TEMPLATE"]
BUILD_MSI = os.environ["VELLMOOR_MSI"]
PACK_MSI = os.environ["VELLMOOR_PACK_MSI"]
MSI_SETTINGS = os.environ["VELLMOOR_MSI_SETTINGS"]
WEBVIEW2_LOADER = os.environ["VELLMOOR_WEBVIEW2_LOADER"]
VERSION = os.environ["VELLMOOR_VERSION"]
CMAKE = os.environ.get("VELLMOOR_CMAKE", "cmake")
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ICON = os.path.join(ROOT, "icons", "icon.ico")
WXS = os.path.join(ROOT, "packaging", "windows", "launcher.wxs")

NAME = "Vellmoor Launcher"
PUBLISHER = "Vellmoor"
WEBSITE = "https://vellmoor.example/"
DATA_FOLDER = "example.vellmoor.launcher"
# The running launcher sets the same one for its process.
APP_USER_MODEL_ID = "Vellmoor.Launcher"
START_FAILED = 101
# msiexec's 1603 (a fatal error during installation), as Linux gets the exit status: 8 bits.
INSTALL_FAILED = 1603 & 0xFF
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
# Summary information's word count: 2 compressed files, 8 installs without elevation.
COMPRESSED, NO_ELEVATION = 2, 8


def upgrade_code():
    with open(WXS, encoding="utf-8") as wxs:
        return "{" + re.search(r'UpgradeCode="([0-9A-F-]+)"', wxs.read()).group(1) + "}"


def read_bytes(path):
    with open(path, "rb") as file:
        return file.read()


def next_versions():
    """A version one above the build's, and one below it."""
    major, minor, patch = (int(part) for part in VERSION.split("."))
    if patch:
        lower = (major, minor, patch - 1)
    elif minor:
        lower = (major, minor - 1, 99)
    else:
        lower = (major - 1, 99, 99)
    return f"{major}.{minor}.{patch + 1}", ".".join(map(str, lower))


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=DEADLINE * 2, **kwargs)


def pack(folder, version, certificate=None):
    """Packs the build's launcher at `version` into folder/<version>.msi through the build's own
    script; signed when `certificate` (a TestAuthority) is given. Gives the package's path, the
    folder of what it holds, and what the script said."""
    stage = os.path.join(folder, f"{version}-files")
    output = os.path.join(folder, f"{version}.msi")
    command = [CMAKE, f"-DSETTINGS={MSI_SETTINGS}", f"-DVERSION={version}", f"-DSTAGE={stage}",
               f"-DOUTPUT={output}"]
    if certificate:
        command += [f"-DSIGN_CERT={certificate.signer}", f"-DSIGN_KEY={certificate.key}"]
    done = run(*command, "-P", PACK_MSI)
    if done.returncode != 0:
        raise AssertionError(f"packing {version} failed: {done.stdout}{done.stderr}")
    return output, stage, done.stdout + done.stderr


def msi_table(package, table):
    """The rows of one table, as lists of column texts (header lines left out)."""
    done = run("msiinfo", "export", package, table)
    if done.returncode != 0:
        raise AssertionError(f"msiinfo export {table}: {done.stderr}")
    return [line.split("\t") for line in done.stdout.splitlines()[3:] if line]


def summary(package):
    done = run("msiinfo", "suminfo", package)
    return dict(line.split(": ", 1) for line in done.stdout.splitlines() if ": " in line)


class TestAuthority:
    """A throwaway certificate authority and a code-signing certificate it issued."""

    def __init__(self, folder):
        self.folder = folder
        self.ca, ca_key = self._path("ca.pem"), self._path("ca.key")
        self.signer, self.key = self._path("signer.pem"), self._path("signer.key")
        request, extensions = self._path("signer.csr"), self._path("signer.ext")
        with open(extensions, "w") as ext:
            ext.write("basicConstraints=CA:false\nkeyUsage=critical,digitalSignature\n"
                      "extendedKeyUsage=codeSigning\n")
        for command in (
            ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", self.ca,
             "-days", "2", "-subj", "/CN=Vellmoor Test CA",
             "-addext", "basicConstraints=critical,CA:true",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign"],
            ["req", "-newkey", "rsa:2048", "-nodes", "-keyout", self.key, "-out", request,
             "-subj", "/CN=Vellmoor Test Signer/O=Vellmoor"],
            ["x509", "-req", "-in", request, "-CA", self.ca, "-CAkey", ca_key,
             "-CAcreateserial", "-out", self.signer, "-days", "2", "-extfile", extensions],
        ):
            done = run("openssl", *command)
            if done.returncode != 0:
                raise AssertionError(f"openssl {command[0]}: {done.stderr}")

    def _path(self, name):
        return os.path.join(self.folder, name)

    def verify(self, path):
        """osslsigncode's verdict on the file's signature against this authority alone."""
        return run("osslsigncode", "verify", "-CAfile", self.ca, "-in", path)


def with_one_byte_changed(path, folder):
    """A copy of the file with one byte in its middle changed, well inside the signed content."""
    data = bytearray(read_bytes(path))
    data[len(data) // 2] ^= 0x01
    changed = os.path.join(folder, "changed-" + os.path.basename(path))
    with open(changed, "wb") as out:
        out.write(data)
    return changed


class Packages(unittest.TestCase):
    """The packages themselves, read without Wine."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="vellmoor-msi-")
        cls.authority = TestAuthority(cls.folder)
        cls.signed, cls.signed_files, _ = pack(cls.folder, VERSION, cls.authority)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_the_build_package_is_per_user_with_the_fixed_upgrade_code(self):
        self.assertTrue(os.path.exists(BUILD_MSI),
                        "the build's package is made by `cmake --build --preset windows "
                        "--target msi`, which tools/test.sh runs first")
        self.assertGreaterEqual(os.path.getmtime(BUILD_MSI), os.path.getmtime(LAUNCHER),
                                "the build's package is older than the launcher")
        info = summary(BUILD_MSI)
        self.assertEqual(info["Template"], "x64;1033")
        word_count = int(info["Source"].split()[0])
        self.assertEqual(word_count & (COMPRESSED | NO_ELEVATION), COMPRESSED | NO_ELEVATION,
                         "compressed, and installed without administrator rights")
        properties = dict(row[:2] for row in msi_table(BUILD_MSI, "Property"))
        self.assertNotIn("ALLUSERS", properties, "per-user: never for all users")
        self.assertNotIn("MSIINSTALLPERUSER", properties)
        self.assertEqual(properties["UpgradeCode"], upgrade_code())
        self.assertEqual(properties["ProductVersion"], VERSION)
        self.assertEqual(properties["ProductName"], NAME)
        self.assertEqual(properties["Manufacturer"], PUBLISHER)
        self.assertEqual(properties["ARPURLINFOABOUT"], WEBSITE)
        self.assertEqual(properties["ARPNOMODIFY"], "1")

        directories = {row[0]: row[1:] for row in msi_table(BUILD_MSI, "Directory")}
        self.assertEqual(directories["INSTALLDIR"], ["UserProgramsFolder", NAME])
        self.assertEqual(directories["UserProgramsFolder"], ["LocalAppDataFolder", "Programs"])
        # Every component's key is a value of the user's own registry key, as a per-user package
        # must have it; none writes to the machine's.
        for component in msi_table(BUILD_MSI, "Component"):
            self.assertEqual(int(component[3]) & 4, 4, component)
        self.assertEqual({row[1] for row in msi_table(BUILD_MSI, "Registry")}, {"1"}, "HKCU only")

    def test_the_files_the_shortcut_and_the_icon(self):
        files = {row[2]: int(row[3]) for row in msi_table(BUILD_MSI, "File")}
        self.assertEqual(files, {"vellmoor-launcher.exe": os.path.getsize(LAUNCHER),
                                 "WebView2Loader.dll": os.path.getsize(WEBVIEW2_LOADER)})
        (icon,) = msi_table(BUILD_MSI, "Icon")
        properties = dict(row[:2] for row in msi_table(BUILD_MSI, "Property"))
        self.assertEqual(properties["ARPPRODUCTICON"], icon[0])
        (shortcut,) = msi_table(BUILD_MSI, "Shortcut")
        directory, name, target, icon_name, working = (shortcut[i] for i in (1, 2, 4, 8, 11))
        self.assertEqual((directory, name), ("ProgramMenuFolder", NAME))
        self.assertEqual(target, "[INSTALLDIR]vellmoor-launcher.exe")
        self.assertEqual((icon_name, working), (icon[0], "INSTALLDIR"))
        # The running launcher's taskbar identity, so that the shortcut pinned and the launcher
        # running are one taskbar button.
        self.assertEqual(msi_table(BUILD_MSI, "MsiShortcutProperty"),
                         [["LauncherAppUserModelId", shortcut[0], "System.AppUserModel.ID",
                           APP_USER_MODEL_ID]])
        with tempfile.TemporaryDirectory() as folder:
            # msiextract writes the icon stream into the folder it runs in, whatever -C says.
            done = run("msiextract", "-C", folder, BUILD_MSI, cwd=folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            extracted = {os.path.basename(p): p for p in glob.glob(f"{folder}/**/*.*",
                                                                   recursive=True)}
            self.assertEqual(read_bytes(extracted["vellmoor-launcher.exe"]), read_bytes(LAUNCHER))
            self.assertEqual(read_bytes(extracted["WebView2Loader.dll"]),
                             read_bytes(WEBVIEW2_LOADER))

    def test_versions_upgrade_older_refuse_newer_and_rebuild_as_one_product(self):
        rows = msi_table(BUILD_MSI, "Upgrade")
        self.assertEqual({row[0] for row in rows}, {upgrade_code()})
        conditions = dict(msi_table(BUILD_MSI, "LaunchCondition"))
        self.assertEqual(conditions["NOT WIX_DOWNGRADE_DETECTED"],
                         "A newer version of Vellmoor Launcher is already installed. To install "
                         "this older version, remove the newer one first in Settings, Apps.")
        sequence = dict(row[::2] for row in msi_table(BUILD_MSI, "InstallExecuteSequence"))
        self.assertIn("RemoveExistingProducts", sequence)
        # The install location is set once the folder is known, before the product is registered.
        self.assertGreater(int(sequence["SetInstallLocation"]), int(sequence["CostFinalize"]))
        self.assertLess(int(sequence["SetInstallLocation"]), int(sequence["RegisterProduct"]))

        def product_code(package):
            return dict(row[:2] for row in msi_table(package, "Property"))["ProductCode"]

        self.assertEqual(product_code(self.signed), product_code(BUILD_MSI),
                         "a package made again at the same version is the same product")
        higher, _ = next_versions()
        with tempfile.TemporaryDirectory() as folder:
            newer, _, _ = pack(folder, higher)
            self.assertNotEqual(product_code(newer), product_code(BUILD_MSI))
            uuid.UUID(product_code(newer))

    def test_signed_with_the_given_certificate_and_a_changed_byte_fails(self):
        for path in (self.signed, os.path.join(self.signed_files, "vellmoor-launcher.exe")):
            with self.subTest(path=os.path.basename(path)):
                verdict = self.authority.verify(path)
                self.assertEqual(verdict.returncode, 0, verdict.stdout + verdict.stderr)
                self.assertIn("Signature verification: ok", verdict.stdout)
                changed = self.authority.verify(with_one_byte_changed(path, self.folder))
                self.assertNotEqual(changed.returncode, 0)
                self.assertIn("MISMATCH", changed.stdout)
        # Microsoft's loader keeps Microsoft's own signature: packed as it came, never signed here.
        self.assertEqual(read_bytes(os.path.join(self.signed_files, "WebView2Loader.dll")),
                         read_bytes(WEBVIEW2_LOADER))
        self.assertNotEqual(self.authority.verify(WEBVIEW2_LOADER).returncode, 0)

    def test_an_unsigned_package_is_said_once(self):
        with tempfile.TemporaryDirectory() as folder:
            package, _, said = pack(folder, VERSION)
            self.assertEqual(len(re.findall("unsigned", said)), 1, said)
            self.assertNotEqual(run("osslsigncode", "verify", "-in", package).returncode, 0)


class InstallCycle(unittest.TestCase):
    """A player's prefix: install, start from the shortcut, upgrade, downgrade, remove."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="vellmoor-msi-")
        authority = TestAuthority(cls.folder)
        higher, lower = next_versions()
        cls.packages = {version: pack(cls.folder, version, authority)[:2]
                        for version in (VERSION, higher, lower)}
        cls.higher, cls.lower = higher, lower
        cls.session = WineSession(TEMPLATE, PROBE)
        # The Start menu shortcut would otherwise become a menu entry on this machine's own
        # desktop, outside the prefix.
        cls.session.env["WINEDLLOVERRIDES"] += ";winemenubuilder.exe=d"
        # One server for the whole test (the session's close ends it): Wine's server otherwise
        # ends with the last program, and a program that starts in that moment fails silently.
        # The prefix's own processes (services, the desktop) live as long as that server, with
        # the output of the program that started them: one with no output starts them, so that
        # the output of the programs the test reads ends with them.
        subprocess.run(["wineserver", "-p"], env=cls.session.env, check=True, timeout=DEADLINE)
        subprocess.run(["wine", "cmd", "/c", "exit"], env=cls.session.env, check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=DEADLINE)
        user = os.path.join(cls.session.prefix, "drive_c", "users", getpass.getuser())
        cls.local = os.path.join(user, "AppData", "Local")
        cls.install_folder = os.path.join(cls.local, "Programs", NAME)
        cls.shortcut = os.path.join(user, "AppData", "Roaming", "Microsoft", "Windows",
                                    "Start Menu", "Programs", NAME + ".lnk")

    @classmethod
    def tearDownClass(cls):
        cls.session.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def wine(self, *args):
        return run("wine", *args, env=self.session.env)

    def msiexec(self, *args):
        return self.wine("msiexec", *args, "/qn").returncode

    def products(self):
        """Add/Remove Programs' entries: {product code: name}."""
        done = self.wine("uninstaller", "--list")
        self.assertEqual(done.returncode, 0, done.stderr)
        listed = done.stdout
        return {line.split("|||")[0]: line.split("|||")[1]
                for line in listed.splitlines() if "|||" in line}

    def registry_values(self, key):
        done = self.wine("reg", "query", key)
        self.assertEqual(done.returncode, 0, f"{key}: {done.stdout}{done.stderr}")
        values = {}
        for line in done.stdout.splitlines():
            found = re.match(r"\s+(\S+)\s+(REG_\w+)\s*(.*)$", line)
            if found:
                values[found.group(1)] = found.group(3)
        return values

    def entry(self):
        """The one Add/Remove Programs entry of the launcher: (product code, its values)."""
        products = self.products()
        self.assertEqual(list(products.values()), [NAME], products)
        (code,) = products
        return code, self.registry_values(f"{UNINSTALL_KEY}\\{code}")

    def installed(self):
        return sorted(os.listdir(self.install_folder)) if os.path.isdir(self.install_folder) \
            else None

    def assert_installed(self, version):
        package, files = self.packages[version]
        self.assertEqual(self.installed(), ["WebView2Loader.dll", "vellmoor-launcher.exe"])
        for name in self.installed():
            self.assertEqual(read_bytes(os.path.join(self.install_folder, name)),
                             read_bytes(os.path.join(files, name)), name)
        self.assertTrue(os.path.isfile(self.shortcut))
        code, values = self.entry()
        install_folder = windows_path_of_prefix(self.session, self.install_folder) + "\\"
        self.assertEqual(values["DisplayName"], NAME)
        self.assertEqual(values["Publisher"], PUBLISHER)
        self.assertEqual(values["DisplayVersion"], version)
        self.assertEqual(values["InstallLocation"], install_folder)
        self.assertEqual(values["URLInfoAbout"], WEBSITE)
        self.assertEqual(values["NoModify"], "0x1")
        self.assertEqual(values["UninstallString"], f"MsiExec.exe /X{code}")
        # The entry's icon: Windows Installer keeps the package's icon for the product's user.
        icons = [v for k, v in self.product_keys().items() if k == code]
        self.assertEqual(len(icons), 1, self.product_keys())
        self.assertEqual(read_bytes(self.session.unix_path(icons[0])), read_bytes(ICON))
        return code

    def product_keys(self):
        """{product code: product icon path} of the user's installed products."""
        done = self.wine("reg", "query", "HKCU\\Software\\Microsoft\\Installer\\Products", "/s")
        found = {}
        for icon in re.findall(r"ProductIcon\s+REG_SZ\s+(.+)", done.stdout):
            code = re.search(r"\{[0-9A-F-]+\}", icon)
            if code:
                found[code.group(0)] = icon.strip()
        return found

    def start_from_shortcut(self):
        """The installed launcher, started from its shortcut: what the shortcut holds, the
        modules the launcher had loaded when its window came, and its exit status once the
        window is closed."""
        probe = subprocess.Popen(["wine", PROBE, "run-shortcut", windows_path_of_prefix(
            self.session, self.shortcut)], env=self.session.env, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True)
        try:
            shortcut = json.loads(probe.stdout.readline())
            modules = json.loads(probe.stdout.readline())["modules"]
            (dialog,) = self.session.launcher_windows()
            self.session.probe_json("close", str(dialog["handle"]))
            status = json.loads(probe.stdout.readline())["exit_code"]
            probe.wait(DEADLINE)
            return shortcut, modules, dialog, status
        finally:
            if probe.poll() is None:
                probe.kill()  # by its process id: a probe that failed to end
                probe.wait(DEADLINE)
            probe.stdout.close()

    def test_install_start_upgrade_downgrade_and_remove(self):
        data = os.path.join(self.local, DATA_FOLDER)
        os.makedirs(data)
        with open(os.path.join(data, "preferences.json"), "w") as kept:
            kept.write('{"kept": true}')

        self.assertEqual(self.msiexec("/i", windows_path(self.packages[VERSION][0])), 0)
        first = self.assert_installed(VERSION)

        shortcut, modules, dialog, status = self.start_from_shortcut()
        folder = windows_path_of_prefix(self.session, self.install_folder)
        self.assertEqual(shortcut["target"].lower(), (folder + "\\vellmoor-launcher.exe").lower())
        self.assertEqual(shortcut["working_folder"].rstrip("\\").lower(), folder.lower())
        self.assertEqual(shortcut["arguments"], "")
        self.assertEqual(read_bytes(self.session.unix_path(shortcut["icon"])), read_bytes(ICON))
        self.assertIn((folder + "\\WebView2Loader.dll").lower(), [m.lower() for m in modules],
                      "the installed launcher loads the loader installed beside it")
        self.assertEqual((dialog["class"], dialog["text"]), ("#32770", "Error"),
                         "no runtime here: the missing-runtime dialog")
        self.assertEqual(status, START_FAILED)

        self.assertEqual(self.msiexec("/i", windows_path(self.packages[self.higher][0])), 0)
        upgraded = self.assert_installed(self.higher)
        self.assertNotEqual(upgraded, first, "the newer version replaced the older one")

        self.assertEqual(self.msiexec("/i", windows_path(self.packages[self.lower][0])),
                         INSTALL_FAILED, "a downgrade is refused")
        self.assertEqual(self.assert_installed(self.higher), upgraded, "and changes nothing")

        self.assertEqual(self.msiexec("/x", windows_path(self.packages[self.higher][0])), 0)
        self.assertEqual(self.products(), {})
        self.assertFalse(os.path.exists(self.install_folder))
        self.assertFalse(os.path.exists(self.shortcut))
        self.assertNotEqual(self.wine("reg", "query", "HKCU\\Software\\Vellmoor").returncode, 0,
                            "the package's own registry values are gone")
        self.assertEqual(os.listdir(data), ["preferences.json"], "the player's data is kept")
        self.assertEqual(read_bytes(os.path.join(data, "preferences.json")), b'{"kept": true}')


def windows_path_of_prefix(session, path):
    """The C: path of a file inside the session's prefix."""
    relative = os.path.relpath(path, os.path.join(session.prefix, "drive_c"))
    return "C:\\" + relative.replace("/", "\\")


if __name__ == "__main__":
    unittest.main()
