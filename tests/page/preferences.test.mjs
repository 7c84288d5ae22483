// Preferences in local storage, the settings dialog, the clock and the version line.

import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { setup } from "./harness.mjs";

const harness = setup({ before, after });

const PREFIX = "vellmoor.launcher.";

function controls(page) {
  return page.evaluate(() => ({
    display: document.getElementById("display").value,
    closeOnPlay: document.getElementById("close-on-play").checked,
    rememberDisplay: document.getElementById("remember-display").checked,
  }));
}

function stored(page) {
  return page.evaluate((prefix) => {
    const entries = {};
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (key.startsWith(prefix)) entries[key.slice(prefix.length)] = localStorage.getItem(key);
    }
    return entries;
  }, PREFIX);
}

const reload = async (view) => {
  await view.page.reload();
  await view.page.waitForFunction(() => document.getElementById("clock").textContent !== "");
};

describe("preferences", () => {
  test("a fresh profile shows the defaults and stores nothing", async () => {
    const view = await harness.open();
    try {
      assert.deepEqual(await controls(view.page), { display: "window", closeOnPlay: false, rememberDisplay: true });
      assert.deepEqual(await stored(view.page), {});
    } finally {
      await view.close();
    }
  });

  test("choices are stored as JSON at once and come back after a reload", async () => {
    const view = await harness.open();
    try {
      await view.page.selectOption("#display", "fullscreen");
      await view.page.click("#open-settings");
      await view.page.check("#close-on-play");
      assert.deepEqual(await stored(view.page), { display: '"fullscreen"', closeOnPlay: "true" });
      await reload(view);
      assert.deepEqual(await controls(view.page), { display: "fullscreen", closeOnPlay: true, rememberDisplay: true });
    } finally {
      await view.close();
    }
  });

  test("with remembering off the list starts on Windowed and its changes are not stored", async () => {
    const view = await harness.open({ storage: { rememberDisplay: "false", display: '"fullscreen"' } });
    try {
      assert.deepEqual(await controls(view.page), { display: "window", closeOnPlay: false, rememberDisplay: false });
      await view.page.selectOption("#display", "fullscreen");
      await view.page.selectOption("#display", "window");
      assert.equal((await stored(view.page)).display, '"fullscreen"');

      // Switched on again, the current choice is stored only with the next change of the list.
      await view.page.click("#open-settings");
      await view.page.check("#remember-display");
      await view.page.click("#close-settings");
      assert.deepEqual(await stored(view.page), { rememberDisplay: "true", display: '"fullscreen"' });
      await reload(view);
      assert.equal((await controls(view.page)).display, "fullscreen");
      await view.page.selectOption("#display", "window");
      assert.equal((await stored(view.page)).display, '"window"');
    } finally {
      await view.close();
    }
  });

  test("stored text that is not JSON gives the defaults", async () => {
    const view = await harness.open({ storage: { closeOnPlay: "yes", rememberDisplay: "{", display: "fullscreen" } });
    try {
      assert.deepEqual(await controls(view.page), { display: "window", closeOnPlay: false, rememberDisplay: true });
      assert.deepEqual(view.errors, []);
    } finally {
      await view.close();
    }
  });

  test("a stored display that matches no option leaves the list empty, and Play opens windowed", async () => {
    const view = await harness.open({ host: {}, storage: { display: '"tablet"' } });
    try {
      assert.deepEqual(
        await view.page.evaluate(() => [document.getElementById("display").value, document.getElementById("display").selectedIndex]),
        ["", -1],
      );
      await view.page.click("#play");
      await view.page.waitForFunction(() => window.__hostCalls.some(([name]) => name === "open"));
      const open = (await view.hostCalls()).find(([name]) => name === "open");
      assert.equal(open[2].fullscreen, false);
      // The next change stores a valid choice again.
      await view.page.selectOption("#display", "fullscreen");
      assert.equal((await stored(view.page)).display, '"fullscreen"');
    } finally {
      await view.close();
    }
  });

  test("without usable storage the page still starts, works and shows the defaults", async () => {
    const view = await harness.open({
      host: {},
      initScripts: [
        () => {
          Object.defineProperty(window, "localStorage", {
            get() {
              throw new DOMException("storage is disabled", "SecurityError");
            },
          });
        },
      ],
    });
    try {
      assert.deepEqual(await controls(view.page), { display: "window", closeOnPlay: false, rememberDisplay: true });
      await view.page.selectOption("#display", "fullscreen");
      await view.page.click("#open-settings");
      await view.page.check("#close-on-play");
      await view.page.click("#close-settings");
      // Play reads the stored value, which is the default: the launcher does not close.
      await view.page.click("#play");
      await view.page.waitForFunction(() => !document.getElementById("play").disabled && window.__hostCalls.some(([n]) => n === "open"));
      assert.ok(!(await view.hostCalls()).some(([name]) => name === "close"));
      assert.deepEqual(view.errors, []);
      assert.deepEqual(view.dialogs, []);
    } finally {
      await view.close();
    }
  });

  test("a full storage loses the write silently and keeps what was stored before", async () => {
    const view = await harness.open({
      storage: { display: '"fullscreen"' },
      initScripts: [
        () => {
          Storage.prototype.setItem = () => {
            throw new DOMException("full", "QuotaExceededError");
          };
        },
      ],
    });
    try {
      await view.page.selectOption("#display", "window");
      assert.equal((await stored(view.page)).display, '"fullscreen"');
      assert.deepEqual(view.errors, []);
    } finally {
      await view.close();
    }
  });
});

describe("settings dialog", () => {
  test("Settings opens it modally; Done and Escape close it", async () => {
    const view = await harness.open();
    try {
      const state = () => view.page.evaluate(() => [document.getElementById("settings").open, document.getElementById("settings").matches(":modal")]);
      assert.deepEqual(await state(), [false, false]);
      await view.page.click("#open-settings");
      assert.deepEqual(await state(), [true, true]);
      await view.page.click("#close-settings");
      assert.deepEqual(await state(), [false, false]);
      await view.page.click("#open-settings");
      await view.page.keyboard.press("Escape");
      assert.deepEqual(await state(), [false, false]);
    } finally {
      await view.close();
    }
  });
});

describe("clock", () => {
  // The page starts with the clock stopped at `time`; only runFor moves it. The fake clock runs
  // from install to pauseAt, so it is installed a minute earlier: pausing at the very time it
  // was installed with fails whenever a millisecond passes in between.
  const stoppedAt = (time) => async (page) => {
    await page.clock.install({ time: new Date(time.getTime() - 60_000) });
    await page.clock.pauseAt(time);
  };

  // Hour and minute of two digits and the short zone name, in the locale's own form.
  for (const [locale, timezoneId, expected] of [
    ["en-US", "UTC", "09:05 AM UTC"],
    ["en-GB", "Europe/London", "10:05 BST"],
    ["de-DE", "Europe/Berlin", "11:05 MESZ"],
  ]) {
    test(`shows the local time for ${locale} in ${timezoneId}`, async () => {
      const view = await harness.open({ context: { locale, timezoneId }, beforeLoad: stoppedAt(new Date("2026-07-01T09:05:30Z")) });
      try {
        assert.equal(await view.page.textContent("#clock"), expected);
      } finally {
        await view.close();
      }
    });
  }

  test("follows the minute within 20 seconds, for as long as the page lives", async () => {
    const view = await harness.open({
      context: { locale: "en-GB", timezoneId: "UTC" },
      beforeLoad: stoppedAt(new Date("2026-07-01T09:05:59Z")),
    });
    try {
      assert.equal(await view.page.textContent("#clock"), "09:05 UTC");
      await view.page.clock.runFor(20_000);
      assert.equal(await view.page.textContent("#clock"), "09:06 UTC");
      await view.page.clock.runFor(60 * 60_000);
      assert.equal(await view.page.textContent("#clock"), "10:06 UTC");
    } finally {
      await view.close();
    }
  });
});

describe("version line", () => {
  for (const [mode, options, expected] of [
    ["in the host", { host: {} }, "v1.0.0"],
    ["in a browser", {}, "preview"],
    ["when the host refuses", { host: { versionRejects: "Command app_version not allowed by ACL" } }, ""],
  ]) {
    test(`reads "${expected}" ${mode}`, async () => {
      const view = await harness.open(options);
      try {
        if (expected) await view.page.waitForFunction(() => document.getElementById("version").textContent !== "");
        else await view.page.waitForFunction(() => window.__hostCalls.length > 0);
        await view.page.waitForTimeout(50);
        assert.equal(await view.page.textContent("#version"), expected);
        assert.deepEqual(view.errors, []);
      } finally {
        await view.close();
      }
    });
  }
});
