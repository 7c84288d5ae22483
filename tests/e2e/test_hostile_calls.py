"""Calls from the launcher page that a hostile document in its place could make: addresses
that would be cut or split on their way to the browser, and window sizes no window can take."""
import json
import time
import unittest

from host_case import RemoteControlCase
from waiting import wait_until


URL_CAP = 8192  # bytes


def long_url(length, filler):
    head = "https://vellmoor.test/"
    return head + filler * (length - len(head))


# Each is refused with the text exactly as sent, and none of it reaches the browser.
REFUSED_URLS = [
    "https://vellmoor.test/\0javascript:alert(1)",
    "https://vellmoor.test/\nhttps://elsewhere.test/",
    "https://vellmoor.test/\t--new-window",
    "https://vellmoor.test/ --incognito",
    "https://vellmoor.test/\x7f",
    "https://vellmoor.test/\x1b[2J",
    "https://vellmoor.test/\u0085",
    "https://vellmoor.test/\u00a0",
    "https://vellmoor.test/\u2028",
    long_url(URL_CAP + 1, "a"),
]

# Each reaches the browser byte for byte as the page sent it.
OPENED_URLS = [
    "https://vellmoor.test/p\u00e4th/\u4f8b?q=%00%20&r=a+b;c='d'&e=\"f\"#top",
    long_url(URL_CAP, "b"),
]

OPEN_EACH = """
const outcomes = [];
for (const url of %s) {
  outcomes.push(await __HOST__.shell.openExternal(url).then(() => "opened", (error) => error));
}
return outcomes;
"""

OPEN_WINDOW = """
const handle = __HOST__.windows.open(%s, %s);
return await new Promise((done) => {
  handle.once("created", () => done("created"));
  handle.once("error", (record) => done(record.payload));
});
"""


def size_refusal(key, found):
    return (f"invalid args `options` for command `window_create`: invalid value for key `{key}`: "
            f"expected a size from 0 to 32767, found {found}")


def position_refusal(key, found):
    return (f"invalid args `options` for command `window_create`: invalid value for key `{key}`: "
            f"expected a position from -32767 to 32767, found {found}")


class HostileCalls(RemoteControlCase):
    def recorded(self):
        with open(self.opened, "rb") as file:
            return file.read()

    def test_addresses_with_controls_or_spaces_or_past_the_cap_are_refused_and_never_launched(self):
        outcomes = self.main(OPEN_EACH % json.dumps(REFUSED_URLS + OPENED_URLS))
        self.assertEqual(outcomes, ["Not allowed to open url " + url for url in REFUSED_URLS]
                         + ["opened"] * len(OPENED_URLS))
        expected = "".join(url + "\n" for url in OPENED_URLS).encode()
        wait_until(lambda: len(self.recorded()) >= len(expected))
        # The browser is started once per address; give a stray launch time to show up.
        time.sleep(1)
        # Each call returns once its browser has started, so two browsers may write in either
        # order; each address must be there once, byte for byte.
        self.assertEqual(sorted(self.recorded().splitlines(keepends=True)),
                         sorted(expected.splitlines(keepends=True)))

    def test_window_sizes_and_positions_no_window_can_take_are_refused_without_a_gtk_warning(self):
        cases = [
            ({"height": -5}, size_refusal("height", "-5")),
            ({"width": -1, "height": 300}, size_refusal("width", "-1")),
            ({"minWidth": -10}, size_refusal("minWidth", "-10")),
            ({"min-height": -1}, size_refusal("min-height", "-1")),
            ({"maxWidth": -3}, size_refusal("maxWidth", "-3")),
            ({"maxHeight": 40000}, size_refusal("maxHeight", "40000")),
            ({"width": 1e9}, size_refusal("width", "1000000000")),
            ({"x": -40000, "y": 0}, position_refusal("x", "-40000")),
            ({"x": 0, "y": 1e300}, position_refusal("y", "1e+300")),
        ]
        for options, refusal in cases:
            options = dict(options, url="about:blank")
            with self.subTest(options=options):
                self.assertEqual(self.main(OPEN_WINDOW % ('"odd"', json.dumps(options))), refusal)
        self.assertIsNone(self.main("return await __HOST__.windows.find('odd');"))

        # At the edges of the ranges a window is made: off the screen's top left corner,
        # as small as the web view lets it be, and then one that may not shrink.
        edges = [{"x": -300, "y": -200, "width": 0, "height": 0},
                 {"width": 320, "height": 200, "minWidth": 0, "minHeight": 0,
                  "maxWidth": 32767, "maxHeight": 32767}]
        for number, options in enumerate(edges):
            options = dict(options, url="about:blank", title=f"edge {number}")
            with self.subTest(options=options):
                self.assertEqual(self.main(OPEN_WINDOW % (f'"edge{number}"', json.dumps(options))),
                                 "created")
                self.x.wait_for_window(f"edge {number}")
        self.assertEqual(self.main("return (await __HOST__.app.version());"), "1.0.0")
        err = self.launcher.stderr()
        self.assertNotIn("CRITICAL", err)
        self.assertNotIn("WARNING", err)


if __name__ == "__main__":
    unittest.main()
