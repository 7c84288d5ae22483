"""Downloads in the real host. A file the game makes (a Blob behind an <a download>) and clicks
during the player's click lands where the save dialog says, byte for byte, and replaces a file
only after the dialog asked; without the player's click, and in the launcher window, nothing is
written anywhere and stderr says so.

The dialog is GTK's own, in the launcher's process: the launcher has no session bus, so no
desktop portal can answer, and GTK_USE_PORTAL=0 keeps GTK from looking for one. The test answers
it as the player would, with keys sent through XTEST to the window the window manager focused.
G_MESSAGES_DEBUG=vellmoor-download makes the host log each download's verdict and its end, so
the test waits for the download to be over before it looks at the folders."""
import os
import re
import subprocess
import tempfile
import unittest

from Xlib import X

from game_site import CONTROL_JS, DEFAULT_SITE
from host_case import HostCase
from launcher import Launcher, install_url_recorder
from waiting import wait_until
from window_manager import WindowManager

EXECUTABLE = os.environ.get("VELLMOOR_REMOTE_CONTROL_LAUNCHER")
DIALOG = "Save a file from the game"
REFUSED = "a download was refused: nothing is saved without the player"

SIZE = 70000
SAVE_BYTES = bytes(((i * 7 + (i >> 8)) & 255) for i in range(SIZE))

# What a game's "export save" does: a Blob of its own bytes behind a link with `download`,
# clicked by the page. `save` gives back the Blob's address.
SAVE_SCRIPT = """
window.saveBytes = () => {
  const bytes = new Uint8Array(%d);
  for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 7 + (i >> 8)) & 255;
  return bytes;
};
// A Blob's address, or with `asData` the bytes written out in a data: address.
window.asData = false;
window.asDataAddress = () => {
  let text = "";
  for (const byte of saveBytes()) text += String.fromCharCode(byte);
  return "data:application/octet-stream;base64," + btoa(text);
};
window.save = (name, where = document) => {
  const link = where.createElement("a");
  link.href = window.asData
    ? asDataAddress()
    : URL.createObjectURL(new Blob([saveBytes()], {type: "application/octet-stream"}));
  link.download = name;
  where.body.append(link);
  link.click();
  link.remove();
  return link.href;
};
window.saved = [];
""" % SIZE

# The game page: one button over the whole page saves `saveName`, or once in each of
# `saveFrames` when the test has put frames there (a page starts one download at a time in each
# of its frames; more in one frame replace each other before the host sees them).
GAME_PAGE = """<!doctype html><html><head><meta charset="utf-8"><title>Game</title></head>
<body style="margin:0"><button id="export" style="position:fixed;inset:0;width:100%%;
height:100%%">Export save</button>
<script>%(save)s
window.saveName = "export.json";
window.saveFrames = [];
document.getElementById("export").addEventListener("click", () => {
  if (!window.saveFrames.length) window.saved.push(save(window.saveName));
  for (const frame of window.saveFrames)
    window.saved.push(save(window.saveName, frame.contentDocument));
});
%(hidden)s
</script>
<script>%(control)s</script></body></html>"""

# Saves the page starts on its own: at load, and on a timer.
HIDDEN_SAVES = """
window.saved.push(save("on-load.bin"));
setTimeout(() => window.saved.push(save("on-timer.bin")), 200);
"""

OPEN_GAME = """
const handle = __HOST__.windows.open("game", {url: "%s", title: "Vellmoor", x: 1000, y: 100,
                                              width: 600, height: 300});
return await new Promise((done) => {
  handle.once("created", () => done("created"));
  handle.once("error", (record) => done(record.payload));
});
"""

# Two boxes in the launcher page, 120 x 60 pixels from (left, 20): the same export, and a link
# with `download` to one of the launcher's own files.
LAUNCHER_BOXES = SAVE_SCRIPT + """
const place = (left, html) => {
  const box = document.createElement("div");
  box.style.cssText = "position:fixed;top:20px;width:120px;height:60px;z-index:99;" +
                      "background:#fff;left:" + left + "px";
  box.innerHTML = html;
  document.body.append(box);
  return box.firstElementChild;
};
place(0, '<button style="width:120px;height:60px">export</button>')
  .addEventListener("click", () => window.saved.push(save("export.json")));
place(150, '<a download="page.html" href="index.html" ' +
           'style="display:block;width:120px;height:60px">own file</a>');
return true;
"""


@unittest.skipUnless(EXECUTABLE, "needs the remote-controlled launcher build")
class Downloads(HostCase):
    def setUp(self):
        super().setUp()
        self.wm = WindowManager(self.x)
        self.addCleanup(self.wm.close)
        self.downloads = os.path.join(self.home, "Downloads")
        os.makedirs(self.downloads)
        os.makedirs(os.path.join(self.home, "config"), exist_ok=True)
        with open(os.path.join(self.home, "config", "user-dirs.dirs"), "w") as file:
            file.write('XDG_DOWNLOAD_DIR="$HOME/Downloads"\n')
        # A folder the player may pick in the dialog, outside the home folder.
        self.elsewhere = tempfile.mkdtemp(prefix="vellmoor-chosen-")
        self.opened = install_url_recorder(self.home)
        with open(CONTROL_JS, encoding="utf-8") as file:
            control = file.read().replace(DEFAULT_SITE, self.site.site)
        for path, hidden in (("/saves", ""), ("/hidden-saves", HIDDEN_SAVES)):
            page = GAME_PAGE % {"save": SAVE_SCRIPT, "hidden": hidden, "control": control}
            self.site.files[path] = (page.encode(), "text/html; charset=utf-8")
        self.launcher = Launcher(self.x.name, home=self.home, executable=EXECUTABLE,
                                 env={"G_MESSAGES_DEBUG": "vellmoor-download",
                                      "GTK_USE_PORTAL": "0", "GSETTINGS_BACKEND": "memory"})
        self.addCleanup(self.launcher.stop)
        self.main_window = self.wm.client("Vellmoor Launcher")

    def game(self, code):
        return self.site.run("game", code)

    def open_game(self, path="saves"):
        self.assertEqual(self.main(OPEN_GAME % (self.site.site + path)), "created")
        window = self.wm.client("Vellmoor")
        self.game("return true;")  # the page is loaded and answering
        return window

    # What the host says

    def download_log(self):
        return re.findall(r"vellmoor-download-DEBUG: [0-9:.]+: (.*)", self.launcher.stdout())

    def wait_over(self, url):
        """Waits for the engine to say the download of `url` is over, and gives back what the
        host logged of it."""
        lines = lambda: [line for line in self.download_log() if line.startswith(url + ": ")]
        self.assertTrue(wait_until(lambda: url + ": over" in lines(), 30),
                        f"{url} not over:\n{self.launcher.stdout()}\n{self.launcher.stderr()}")
        return [line[len(url) + 2:] for line in lines()]

    def refusals(self):
        return self.launcher.stderr().count(REFUSED)

    # The dialog, as the player answers it

    def xdotool(self, *steps):
        for step in steps:
            subprocess.run(["xdotool", *step], env={**os.environ, "DISPLAY": self.x.name},
                           check=True)

    def save_dialog(self):
        dialog = self.wm.client(DIALOG)
        self.assertTrue(self.wm.wait_active(dialog), "the save dialog did not get the focus")
        return dialog

    def active_window(self):
        active = self.x.x.screen().root.get_full_property(
            self.x.x.intern_atom("_NET_ACTIVE_WINDOW"), X.AnyPropertyType)
        return active.value[0] if active else 0

    def dialogs_shown(self):
        return [title for title, _ in self.wm.clients() if title == DIALOG]

    def wait_dialog_gone(self):
        self.assertTrue(wait_until(lambda: not self.dialogs_shown(), 30), "the dialog stayed")

    def click(self, window, left=None):
        if left is None:
            self.wm.click(window)
            return
        x, y, _, _ = self.x.geometry(window)
        self.xdotool(["mousemove", str(x + left + 60), str(y + 50)], ["click", "1"])

    # Folders

    def files_in(self, folder):
        return sorted(os.listdir(folder))

    def read(self, path):
        with open(path, "rb") as file:
            return file.read()

    def assert_nothing_written(self, *names):
        self.assertEqual(self.files_in(self.downloads), [])
        self.assertEqual(self.files_in(self.elsewhere), [])
        written = [os.path.join(folder, name) for folder, _, files in os.walk(self.home)
                   for name in files if any(wanted in name for wanted in names)]
        self.assertEqual(written, [])
        with open(self.opened) as file:
            self.assertEqual(file.read(), "", "nothing goes to the browser")

    def assert_saved(self, path):
        self.assertEqual(self.read(path), SAVE_BYTES)
        self.assertFalse(os.stat(path).st_mode & 0o111, "a saved file is never made executable")

    def test_the_players_export_lands_where_the_dialog_says(self):
        window = self.open_game()
        # The player types a path of their own into the dialog's name field.
        self.click(window)
        self.save_dialog()
        chosen = os.path.join(self.elsewhere, "picked-by-the-player.sav")
        self.xdotool(["key", "ctrl+a"], ["type", "--delay", "20", chosen],
                     ["key", "Delete", "Return"])
        url = self.game("return window.saved[0];")
        self.assertEqual(self.wait_over(url), ["asking where to save", "over"])
        self.wait_dialog_gone()
        self.assertEqual(self.files_in(self.elsewhere), ["picked-by-the-player.sav"])
        self.assert_saved(chosen)
        self.assertEqual(self.files_in(self.downloads), [])

        # The dialog proposes the page's name, made safe, in the downloads folder: a path
        # becomes a name, ".." goes, and the name is cut to 200 bytes keeping its extension.
        self.game('window.saveName = "../../" + "x".repeat(300) + "..json"; return true;')
        self.click(window)
        self.save_dialog()
        self.xdotool(["key", "Return"])
        url = self.game("return window.saved[1];")
        self.assertEqual(self.wait_over(url), ["asking where to save", "over"])
        proposed = "x" * 195 + ".json"
        self.assertEqual(self.files_in(self.downloads), [proposed])
        self.assert_saved(os.path.join(self.downloads, proposed))
        self.assertEqual(self.files_in(self.elsewhere), ["picked-by-the-player.sav"])

        # The same bytes as a data: address, far longer than a Blob's.
        self.game('window.asData = true; window.saveName = "as-data.sav"; return true;')
        self.click(window)
        self.save_dialog()
        self.xdotool(["key", "Return"])
        url = self.game("return window.saved[2];")
        self.assertGreater(len(url), SIZE)
        self.assertEqual(self.wait_over(url[:200]), ["asking where to save", "over"])
        self.assertEqual(self.files_in(self.downloads), sorted([proposed, "as-data.sav"]))
        self.assert_saved(os.path.join(self.downloads, "as-data.sav"))
        self.assertEqual(self.refusals(), 0)

    def test_a_file_is_replaced_only_when_the_player_says_so(self):
        existing = os.path.join(self.downloads, "export.json")
        with open(existing, "wb") as file:
            file.write(b"the player's own save")
        window = self.open_game()
        for replace in (False, True):
            with self.subTest(replace=replace):
                self.click(window)
                dialog = self.save_dialog()
                self.xdotool(["key", "Return"])
                # The dialog asks before it takes a file that is there.
                self.assertTrue(wait_until(
                    lambda: self.active_window() not in (0, dialog.id, window.id), 30),
                    "no question before the file is replaced")
                if replace:
                    self.xdotool(["key", "Return"])
                else:
                    self.xdotool(["key", "Escape"])
                    self.assertTrue(self.wm.wait_active(dialog))
                    self.xdotool(["key", "Escape"])
                url = self.game("return window.saved.at(-1);")
                over = self.wait_over(url)
                self.wait_dialog_gone()
                self.assertEqual(self.files_in(self.downloads), ["export.json"])
                if replace:
                    self.assertEqual(over, ["asking where to save", "over"])
                    self.assert_saved(existing)
                else:
                    self.assertEqual(over[0], "asking where to save")
                    self.assertRegex(over[1], "^not saved: ")
                    self.assertEqual(self.read(existing), b"the player's own save")
        self.assertEqual(self.refusals(), 0)

    def test_without_the_players_click_nothing_is_saved(self):
        self.open_game("hidden-saves")
        saved = lambda: self.game("return window.saved;")
        self.assertTrue(wait_until(lambda: len(saved()) == 2, 30), "the page saved twice")
        urls = saved()
        for url in urls:
            self.assertEqual(self.wait_over(url)[0], "refused")
        self.assertEqual(self.refusals(), 2)
        self.assertEqual(self.dialogs_shown(), [])
        self.assert_nothing_written("on-load", "on-timer")

    def test_one_click_asks_once_and_a_cancelled_dialog_writes_nothing(self):
        window = self.open_game()
        # A page that starts three downloads in one click gets one dialog; the others are
        # refused while the player answers it.
        self.game("""
for (let i = 0; i < 3; i++) {
  const frame = document.createElement("iframe");
  frame.style.display = "none";
  document.body.append(frame);
  window.saveFrames.push(frame);
}
return true;""")
        self.click(window)
        self.save_dialog()
        first, *others = self.game("return window.saved;")
        for url in others:
            self.assertEqual(self.wait_over(url)[0], "refused")
        self.assertEqual(len(self.dialogs_shown()), 1)
        self.xdotool(["key", "Escape"])
        self.wait_dialog_gone()
        over = self.wait_over(first)
        self.assertEqual(over[0], "asking where to save")
        self.assertRegex(over[1], "^not saved: ")
        self.assertEqual(self.refusals(), 2)
        self.assert_nothing_written("export")

    def test_the_launcher_window_saves_nothing(self):
        self.assertTrue(self.main(LAUNCHER_BOXES))
        # The export: the launcher window never holds a Blob's document, so no download starts.
        self.click(self.main_window, 0)
        self.assertTrue(wait_until(lambda: self.main("return window.saved.length;") == 1, 30))
        blob = self.main("return window.saved[0];")
        # The launcher's own file behind a link with `download`: the download starts, and the
        # rule refuses it.
        self.click(self.main_window, 150)
        own = "vellmoor://localhost/index.html"
        self.assertEqual(self.wait_over(own)[0], "refused")
        self.assertEqual(self.refusals(), 1)
        self.assertEqual([line for line in self.download_log() if line.startswith(blob)], [])
        self.assertEqual(self.dialogs_shown(), [])
        self.assert_nothing_written("export", "page.html")


if __name__ == "__main__":
    unittest.main()
