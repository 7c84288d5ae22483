// Play: the host's window calls and their order, the button's two faces, closing the
// launcher only once the game window exists, the alerts, and the browser's new tab.

import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { setup, GAME } from "./harness.mjs";

const harness = setup({ before, after });

const WINDOWED = { url: GAME, title: "Vellmoor", width: 1280, height: 800, minWidth: 800, minHeight: 480, center: true, fullscreen: false };
const SENTENCE = "The game window could not open. ";

const button = (page) =>
  page.evaluate(() => {
    const play = document.getElementById("play");
    return { text: play.textContent, disabled: play.disabled };
  });
const IDLE = { text: "Play", disabled: false };
const BUSY = { text: "Starting…", disabled: true };

// Waits until the flow has ended, i.e. the button is idle again after having been pressed.
const idle = (page) => page.waitForFunction(() => !document.getElementById("play").disabled);

describe("Play in the host", () => {
  test("the first Play finds no game window and opens one with the display choice", async () => {
    for (const [display, fullscreen] of [["window", false], ["fullscreen", true]]) {
      const view = await harness.open({ host: { create: "manual" } });
      try {
        await view.page.selectOption("#display", display);
        await view.page.click("#play");
        await view.page.waitForFunction(() => window.__hostCalls.some(([name]) => name === "once"));
        // Until the host reports the window, the button is busy.
        assert.deepEqual(await button(view.page), BUSY);
        const calls = (await view.hostCalls()).filter(([name]) => name !== "version");
        assert.deepEqual(calls, [
          ["find", "game"],
          ["open", "game", { ...WINDOWED, fullscreen }],
          ["once", "game", "created"],
          ["once", "game", "error"],
        ]);
        // The options go to the host in this order.
        assert.deepEqual(Object.keys(calls[1][2]), Object.keys(WINDOWED));

        await view.page.evaluate(() => window.__deliverCreate("created"));
        await idle(view.page);
        assert.deepEqual(await button(view.page), IDLE);
        assert.ok(!(await view.hostCalls()).some(([name]) => name === "close"));
        assert.deepEqual(view.dialogs, []);
      } finally {
        await view.close();
      }
    }
  });

  test("the display list is read at the click, not when the window exists", async () => {
    const view = await harness.open({ host: { create: "manual" } });
    try {
      await view.page.click("#play");
      await view.page.selectOption("#display", "fullscreen");
      await view.page.waitForFunction(() => window.__hostCalls.some(([name]) => name === "open"));
      const open = (await view.hostCalls()).find(([name]) => name === "open");
      assert.equal(open[2].fullscreen, false);
    } finally {
      await view.close();
    }
  });

  test("with a game window open, Play only focuses it, even when the launcher should close", async () => {
    const view = await harness.open({
      host: { windows: ["main", "game"] },
      storage: { closeOnPlay: "true", display: '"fullscreen"' },
    });
    try {
      await view.page.click("#play");
      await idle(view.page);
      const calls = (await view.hostCalls()).filter(([name]) => name !== "version");
      assert.deepEqual(calls, [
        ["find", "game"],
        ["focus", "game"],
      ]);
      assert.deepEqual(await button(view.page), IDLE);
    } finally {
      await view.close();
    }
  });

  test("the launcher closes only after the game window exists, reading the preference then", async () => {
    const view = await harness.open({ host: { create: "manual" } });
    try {
      await view.page.click("#play");
      await view.page.waitForFunction(() => window.__hostCalls.some(([name]) => name === "once"));
      // Ticked while the window is being made: it counts, without closing the dialog.
      await view.page.click("#open-settings");
      await view.page.check("#close-on-play");
      assert.ok(!(await view.hostCalls()).some(([name]) => name === "close" || name === "current"));

      await view.page.evaluate(() => window.__deliverCreate("created"));
      await view.page.waitForFunction(() => window.__hostCalls.some(([name]) => name === "close"));
      const calls = (await view.hostCalls()).filter(([name]) => name !== "version");
      assert.deepEqual(calls.slice(-2), [["current"], ["close", "main"]]);
    } finally {
      await view.close();
    }
  });

  test("the characters link runs the same flow and leaves the page where it is", async () => {
    const view = await harness.open({ host: {} });
    try {
      await view.page.click("#characters");
      await view.page.waitForFunction(() => window.__hostCalls.some(([name]) => name === "open"));
      await idle(view.page);
      const calls = (await view.hostCalls()).filter(([name]) => name !== "version");
      assert.deepEqual(calls.slice(0, 2), [
        ["find", "game"],
        ["open", "game", WINDOWED],
      ]);
      assert.equal(await view.page.evaluate(() => location.hash), "");
      assert.deepEqual(await view.page.evaluate(() => window.__windowClicks), [true]);
    } finally {
      await view.close();
    }
  });

  // Every failure ends in one alert with the host's text, and the button idle again. The
  // launcher never closes after a failure.
  for (const [name, host, detail] of [
    ["the game window cannot be made", { create: { error: "a webview with label `game` already exists" } }, "a webview with label `game` already exists"],
    ["finding the window is refused", { findRejects: "Command window_list not allowed by ACL" }, "Command window_list not allowed by ACL"],
    ["focusing fails", { windows: ["main", "game"], focusRejects: "window not found" }, "window not found"],
    ["closing the launcher fails", { closeRejects: "window not found" }, "window not found"],
    ["the failure has no text", { findRejects: "" }, ""],
    ["the error notification has no text", { create: { error: "" } }, ""],
  ]) {
    test(`an alert when ${name}`, async () => {
      const closing = name.startsWith("closing");
      // The player asked for the launcher to close; it closes only after a success.
      const view = await harness.open({ host, storage: { closeOnPlay: "true" } });
      try {
        await view.page.click("#play");
        await view.page.waitForFunction(() => document.getElementById("play").textContent === "Play");
        assert.deepEqual(view.dialogs, [{ type: "alert", message: SENTENCE + detail }]);
        assert.deepEqual(await button(view.page), IDLE);
        const closed = (await view.hostCalls()).some(([call]) => call === "close");
        assert.equal(closed, closing);
        assert.deepEqual(view.errors, []);
      } finally {
        await view.close();
      }
    });
  }

  test("the button stays busy while the alert is shown", async () => {
    const view = await harness.open({
      host: { create: { error: "no display" } },
      initScripts: [
        () => {
          const alert = window.alert;
          window.alert = (message) => {
            const play = document.getElementById("play");
            window.__atAlert = { text: play.textContent, disabled: play.disabled };
            alert(message);
          };
        },
      ],
    });
    try {
      await view.page.click("#play");
      await view.page.waitForFunction(() => window.__atAlert && !document.getElementById("play").disabled);
      assert.deepEqual(await view.page.evaluate(() => window.__atAlert), BUSY);
      assert.deepEqual(view.dialogs, [{ type: "alert", message: SENTENCE + "no display" }]);
    } finally {
      await view.close();
    }
  });
});

describe("Play in a browser", () => {
  test("Play opens the game page in a new page, reads no preference and is idle again at once", async () => {
    const view = await harness.open({
      initScripts: [
        () => {
          window.__reads = [];
          const getItem = Storage.prototype.getItem;
          Storage.prototype.getItem = function (key) {
            window.__reads.push(key);
            return getItem.call(this, key);
          };
        },
      ],
    });
    try {
      await view.page.evaluate(() => (window.__reads.length = 0));
      const [game] = await Promise.all([view.context.waitForEvent("page"), view.page.click("#play")]);
      assert.deepEqual(await button(view.page), IDLE);
      await game.waitForLoadState();
      assert.equal(game.url(), GAME);
      assert.deepEqual(await view.page.evaluate(() => window.__reads), []);
      assert.deepEqual(view.dialogs, []);
    } finally {
      await view.close();
    }
  });

  test("the characters link opens the game page too, without navigating the launcher", async () => {
    const view = await harness.open();
    try {
      const [game] = await Promise.all([view.context.waitForEvent("page"), view.page.click("#characters")]);
      await game.waitForLoadState();
      assert.equal(game.url(), GAME);
      assert.equal(await view.page.evaluate(() => location.hash), "");
    } finally {
      await view.close();
    }
  });
});
