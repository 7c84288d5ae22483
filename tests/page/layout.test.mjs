// The page's layout at the window sizes it is made for, the narrow layout, and the states
// of the Play button. Screenshots are kept in test-results/ for a person to look at.

import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { setup, NEWS, ARTIFACTS } from "./harness.mjs";

const harness = setup({ before, after });

function measure(page) {
  return page.evaluate(() => {
    const box = (selector) => {
      const rect = document.querySelector(selector).getBoundingClientRect();
      return { left: rect.left, top: rect.top, width: rect.width, height: rect.height, bottom: rect.bottom };
    };
    const cards = [...document.querySelectorAll(".card")].map((card) => card.getBoundingClientRect());
    const news = document.querySelector(".news");
    return {
      news: box(".news"),
      side: box(".side"),
      banner: box("#featured"),
      status: box(".status"),
      headline: parseFloat(getComputedStyle(document.getElementById("featured-title")).fontSize),
      columns: getComputedStyle(document.querySelector(".layout")).gridTemplateColumns.split(" ").length,
      firstRow: cards.filter((card) => card.top === cards[0].top).length,
      pageScrolls: document.scrollingElement.scrollHeight > innerHeight,
      newsScrolls: news.scrollHeight > news.clientHeight && getComputedStyle(news).overflowY === "auto",
    };
  });
}

async function screenshot(page, name) {
  await mkdir(ARTIFACTS, { recursive: true });
  await page.screenshot({ path: join(ARTIFACTS, `${name}.png`) });
}

describe("layout", () => {
  test("the main window's default size: two columns, three cards a row, banner at 46 % of the height", async () => {
    const view = await harness.open({ news: NEWS.abort });
    try {
      await view.settled();
      await screenshot(view.page, "launcher-1180x740");
      const shown = await measure(view.page);
      assert.equal(shown.columns, 2);
      assert.equal(shown.news.width, 814);
      assert.equal(shown.side.width, 300);
      assert.equal(shown.side.left, 1180 - 22 - 300);
      assert.equal(shown.firstRow, 3);
      assert.ok(Math.abs(shown.banner.height - 340.4) < 0.01, `banner ${shown.banner.height}`);
      // The status line sits at the foot of the side column when there is room.
      assert.equal(shown.status.bottom, shown.side.top + shown.side.height);
      assert.equal(shown.pageScrolls, false);
    } finally {
      await view.close();
    }
  });

  // Banner height min(46vh, 360px) and headline clamp(26px, 4vw, 44px), for an ordinary banner.
  for (const [width, height, banner, headline] of [
    [1180, 740, 340.4, 44],
    [1100, 800, 360, 44],
    [900, 600, 276, 36],
    [640, 700, 322, 26],
  ]) {
    test(`at ${width} × ${height} the banner is ${banner} px high with a ${headline} px headline`, async () => {
      const view = await harness.open({ news: NEWS.live({ featuredTitle: "Harvest" }), context: { viewport: { width, height } } });
      try {
        await view.settled();
        const shown = await measure(view.page);
        assert.ok(Math.abs(shown.banner.height - banner) < 0.01, `banner ${shown.banner.height}`);
        assert.equal(shown.headline, headline);
      } finally {
        await view.close();
      }
    });
  }

  test("the smallest window keeps the page still and lets the news column scroll", async () => {
    const view = await harness.open({ news: NEWS.abort, context: { viewport: { width: 900, height: 600 } } });
    try {
      await view.settled();
      await screenshot(view.page, "launcher-900x600");
      const shown = await measure(view.page);
      assert.equal(shown.columns, 2);
      assert.equal(shown.headline, 17); // art-titled built-in copy
      assert.equal(shown.pageScrolls, false);
      assert.equal(shown.newsScrolls, true);
    } finally {
      await view.close();
    }
  });

  test("the narrow layout starts at 820 px: one column, the side column under the news", async () => {
    const view = await harness.open({ news: NEWS.abort, context: { viewport: { width: 821, height: 740 } } });
    try {
      await view.settled();
      const wide = await measure(view.page);
      assert.equal(wide.columns, 2);
      assert.equal(wide.side.top, wide.news.top);

      await view.page.setViewportSize({ width: 820, height: 740 });
      const narrow = await measure(view.page);
      assert.equal(narrow.columns, 1);
      assert.ok(narrow.side.top > narrow.news.bottom, "side column below the news");
      assert.equal(narrow.side.left, narrow.news.left);
      // The layout scrolls as a whole, the page itself still not.
      assert.equal(narrow.pageScrolls, false);
      const layoutScrolls = await view.page.evaluate(() => {
        const layout = document.querySelector(".layout");
        return layout.scrollHeight > layout.clientHeight;
      });
      assert.equal(layoutScrolls, true);
      await screenshot(view.page, "launcher-820x740-narrow");
      await view.page.evaluate(() => document.querySelector(".side").scrollIntoView());
      await screenshot(view.page, "launcher-820x740-narrow-side");
    } finally {
      await view.close();
    }
  });

  test("Play brightens on hover, and not while it is busy", async () => {
    const view = await harness.open({ host: { create: "manual" } });
    try {
      const filter = () => view.page.evaluate(() => getComputedStyle(document.getElementById("play")).filter);
      await view.page.hover("#play");
      assert.equal(await filter(), "brightness(1.07)");
      await view.page.click("#play");
      await view.page.waitForFunction(() => document.getElementById("play").disabled);
      await view.page.hover("#play", { force: true });
      assert.equal(await filter(), "grayscale(0.6)");
      await screenshot(view.page, "launcher-play-busy");
    } finally {
      await view.close();
    }
  });

  test("the settings dialog is modal over a dimmed page", async () => {
    const view = await harness.open({ news: NEWS.abort });
    try {
      await view.settled();
      await view.page.click("#open-settings");
      await screenshot(view.page, "launcher-settings");
      // Nothing behind the dialog takes the pointer.
      const hit = await view.page.evaluate(() => {
        const play = document.getElementById("play").getBoundingClientRect();
        return document.elementFromPoint(play.left + 5, play.top + 5)?.id ?? null;
      });
      assert.notEqual(hit, "play");
      assert.equal(await view.page.evaluate(() => document.getElementById("settings").matches(":modal")), true);
    } finally {
      await view.close();
    }
  });
});
