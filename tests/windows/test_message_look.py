"""The native message and bars a window shows when its page fails, as a player sees them at
100 %, 150 % and 200 % scaling: in the system's message font at the window's scale, laid out
inside the window without overlapping, in the launcher page's dark colours with readable text,
and answered from the keyboard. Read through Win32 and from the X server's screen."""
import unittest

from launcher_runs import LAUNCHER_PAGE, TITLE, StandInTestCase
from wine_session import wait_until

HANG_TEXT = "This page is not responding. You can wait for it or reload it."
STOPPED = "The launcher stopped working several times in a row."
BACKGROUND = (0x14, 0x12, 0x10)


def luminance(rgb):
    def channel(value):
        value /= 255
        return value / 12.92 if value <= 0.03928 else ((value + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(one, other):
    high, low = sorted((luminance(one), luminance(other)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def inside(rect, outer):
    return (rect[0] >= outer[0] and rect[1] >= outer[1] and rect[2] <= outer[2]
            and rect[3] <= outer[3])


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class MessageLook(StandInTestCase):
    scale = 1

    def shown(self, run, texts):
        """The launcher window's client rect and its visible children with these texts, by text,
        once they all stand."""
        client = run.window(TITLE)["client"]

        def find():
            for window in self.session.launcher_windows():
                if window["text"] == TITLE:
                    children = {c["text"]: c for c in window["children"] if c["visible"]}
                    if all(t in children for t in texts):
                        return client, children
            return None
        found = wait_until(find)
        self.assertTrue(found, f"{texts} never stood")
        return found

    def assert_readable(self, rect, least_text_height):
        """In the screen's pixels of `rect`: the dark background, and text in it that stands out
        from it by at least 4.5 to 1 and is as tall as the scale makes the font."""
        left, top, right, bottom = rect
        shot = self.session.x.screenshot((left, top, right - left, bottom - top)).convert("RGB")
        colours = shot.getcolors(maxcolors=1 << 20)
        most = max(colours)[1]
        self.assertEqual(most, BACKGROUND, "the background is the page's own")
        brightest = max((luminance(c), c) for _, c in colours)[1]
        self.assertGreaterEqual(contrast(brightest, BACKGROUND), 4.5, brightest)
        # Rows that hold text: any pixel well away from the background.
        width, height = shot.size
        pixels = shot.load()
        rows = [y for y in range(height)
                if any(contrast(pixels[x, y], BACKGROUND) > 3 for x in range(width))]
        self.assertTrue(rows, "no text was drawn")
        self.assertGreaterEqual(rows[-1] - rows[0] + 1, least_text_height, rows)

    def test_the_question_over_a_hung_page(self):
        run = self.launch()
        view = run.page("main")["view"]
        run.runtime.command("process_failed", view=view, kind="RENDER_PROCESS_UNRESPONSIVE",
                            reason="UNRESPONSIVE")
        client, parts = self.shown(run, [HANG_TEXT, "&Wait", "&Reload"])
        text, wait, reload = (parts[t]["rect"] for t in (HANG_TEXT, "&Wait", "&Reload"))
        for rect in (text, wait, reload):
            self.assertTrue(inside(rect, client), (rect, client))
        self.assertFalse(overlap(text, wait) or overlap(wait, reload), (text, wait, reload))
        self.assertLess(wait[2], reload[0], "Wait, then Reload, from left to right")
        # The buttons are at least their usual size at this scale.
        for rect in (wait, reload):
            self.assertGreaterEqual(rect[2] - rect[0], int(120 * self.scale) - 1, rect)
            self.assertGreaterEqual(rect[3] - rect[1], int(28 * self.scale) - 1, rect)
        # The bar stands on the page's top edge, in the page's colours.
        self.assertEqual(text[1], client[1])
        self.assert_readable(text, int(8 * self.scale))

    def test_the_message_in_place_of_a_page_that_keeps_ending(self):
        run = self.launch()
        view = run.page("main")["view"]
        run.end_page_until_the_message("main", view)
        client, parts = self.shown(run, [STOPPED, "Try again"])
        message, button = parts[STOPPED]["rect"], parts["Try again"]["rect"]
        for rect in (message, button):
            self.assertTrue(inside(rect, client), (rect, client))
        self.assertLessEqual(message[3], button[1], "the button under the text")
        centre = (client[0] + client[2]) / 2
        self.assertLessEqual(abs((button[0] + button[2]) / 2 - centre), 1, (button, client))
        self.assert_readable(message, int(8 * self.scale))
        # The whole window is the message's: the page's colour around it too.
        left, top, right, bottom = client
        corner = self.session.x.screenshot((left + 2, top + 2, 4, 4)).convert("RGB")
        self.assertEqual(corner.getcolors(), [(16, BACKGROUND)])

        # The button has the keys: the window made active, Space presses it.
        self.session.xdotool("mousemove", str(left + 5), str(top + 5), "click", "1")
        self.assertTrue(wait_until(lambda: run.window(TITLE)["foreground"]))
        after = run.runtime.events()[-1]["seq"]
        self.session.xdotool("key", "space")
        navigated = run.runtime.wait_for("navigate", after=after, view=view)
        self.assertEqual(navigated["uri"], LAUNCHER_PAGE)


class MessageLookAt150Percent(MessageLook):
    dpi = 144
    scale = 1.5
    screen = (2880, 1800)


class MessageLookAt200Percent(MessageLook):
    dpi = 192
    scale = 2
    screen = (2880, 1800)


if __name__ == "__main__":
    unittest.main()
