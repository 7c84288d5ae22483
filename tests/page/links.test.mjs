// Page-wide link wiring: every element with data-link opens its address outside the page,
// exactly once, from any part of it and with any modifier; nothing else does.

import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { setup, NEWS, SITE, PARTNER } from "./harness.mjs";

const harness = setup({ before, after });

const LIVE = {
  featuredTitle: "Harvest Moon",
  featuredUrl: SITE + "news/harvest",
  updates: [{ title: "Lanterns", date: "1 November 2026", url: SITE + "news/lanterns" }, { title: "No address" }],
};

// What the player clicks, and where it must lead. The clicked part is often a child of the
// linked element.
const LINKS = [
  ["the Website button's icon", ".top-links button[data-link] span", SITE],
  ["the banner's headline", "#featured-title", SITE + "news/harvest"],
  ["View all", ".section-head a", SITE + "#updates"],
  ["the world guide button", ".ghost[data-link]", SITE + "#world-guide"],
  ["the website link", ".links a:nth-child(1)", SITE],
  ["the patch notes link", ".links a:nth-child(2)", SITE + "#updates"],
  ["the partner credit", ".links a:nth-child(3)", PARTNER],
  ["a card's date", ".card:nth-child(1) .date", SITE + "news/lanterns"],
  ["a card without an address", ".card:nth-child(2) h3", SITE],
];

const opened = async (view) => (await view.hostCalls()).filter(([name]) => name === "openExternal");

describe("links in the host", () => {
  test("each linked element opens its address once, with or without Ctrl or Shift", async () => {
    const view = await harness.open({ host: {}, news: NEWS.live(LIVE) });
    try {
      await view.settled();
      for (const modifiers of [[], ["Control"], ["Shift"]]) {
        for (const [name, selector, address] of LINKS) {
          const before = (await opened(view)).length;
          await view.page.click(selector, { modifiers });
          const calls = (await opened(view)).slice(before);
          assert.deepEqual(calls, [["openExternal", address]], `${name} ${modifiers}`);
        }
      }
      // The page never navigated, no new page opened, and the host's own interception,
      // which listens on the window, saw every click already cancelled.
      assert.equal(view.page.url().endsWith("/index.html"), true);
      assert.equal(view.context.pages().length, 1);
      const windowClicks = await view.page.evaluate(() => window.__windowClicks);
      assert.equal(windowClicks.length, LINKS.length * 3);
      assert.ok(windowClicks.every(Boolean));
    } finally {
      await view.close();
    }
  });

  test("keyboard activation goes through the same handler", async () => {
    const view = await harness.open({ host: {}, news: NEWS.live(LIVE) });
    try {
      await view.settled();
      await view.page.focus(".links a:nth-child(3)");
      await view.page.keyboard.press("Enter");
      await view.page.focus(".ghost[data-link]");
      await view.page.keyboard.press("Space");
      assert.deepEqual(await opened(view), [
        ["openExternal", PARTNER],
        ["openExternal", SITE + "#world-guide"],
      ]);
    } finally {
      await view.close();
    }
  });

  test("clicks outside any linked element open nothing", async () => {
    const view = await harness.open({ host: {}, news: NEWS.live(LIVE) });
    try {
      await view.settled();
      for (const selector of [".tab", ".brand span", ".status", ".panel-title", ".play-panel .clock", ".section-head h2"]) {
        await view.page.click(selector);
      }
      assert.deepEqual(await opened(view), []);
    } finally {
      await view.close();
    }
  });

  test("a refused open changes nothing on the page and raises no error", async () => {
    const view = await harness.open({
      host: { openExternalRejects: "Not allowed to open url javascript:alert(1)" },
      news: NEWS.live({ featuredUrl: "javascript:alert(1)" }),
    });
    try {
      await view.settled();
      const before = await view.page.content();
      await view.page.click("#featured");
      await view.page.waitForTimeout(100);
      assert.deepEqual(await opened(view), [["openExternal", "javascript:alert(1)"]]);
      assert.equal(await view.page.content(), before);
      assert.deepEqual(view.errors, []);
      assert.deepEqual(view.dialogs, []);
    } finally {
      await view.close();
    }
  });
});

describe("links in a browser", () => {
  test("a link opens in a new page that gets no reference back to the launcher", async () => {
    const view = await harness.open({ news: NEWS.live(LIVE) });
    try {
      await view.settled();
      const [popup] = await Promise.all([view.context.waitForEvent("page"), view.page.click(".card:nth-child(1) .date")]);
      await popup.waitForLoadState();
      assert.equal(popup.url(), SITE + "news/lanterns");
      assert.equal(await popup.evaluate(() => window.opener), null);
      assert.equal(view.page.url().endsWith("/index.html"), true);
      assert.deepEqual(view.requests.blocked, []);
    } finally {
      await view.close();
    }
  });

  test("addresses from the news document that are not web, mail or telephone links open nothing", async () => {
    const view = await harness.open({
      news: NEWS.live({
        featuredUrl: "javascript:window.opener.__ran = true",
        updates: [{ url: "file:///etc/passwd" }, { url: "data:text/html,<b>x</b>" }, { url: "relative/page" }],
      }),
    });
    try {
      await view.settled();
      for (const selector of ["#featured", ".card:nth-child(1)", ".card:nth-child(2)", ".card:nth-child(3)"]) {
        await view.page.click(selector);
      }
      await view.page.waitForTimeout(200);
      assert.equal(view.context.pages().length, 1);
      assert.equal(await view.page.evaluate(() => window.__ran), undefined);
      assert.deepEqual(view.errors, []);
    } finally {
      await view.close();
    }
  });
});
