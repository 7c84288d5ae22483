// The news feed: the live document, the fall-back to the built-in copy, the status line,
// the picture rule and documents of unexpected shape.

import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { setup, NEWS, SITE, builtInNews } from "./harness.mjs";

const harness = setup({ before, after });

const LIVE = {
  featuredTitle: "Harvest Moon",
  featuredTag: "Event",
  featuredSummary: "Lanterns over the lake.",
  featuredImage: "landing/harvest.webp",
  featuredUrl: SITE + "news/harvest",
  updates: [
    { category: "Event", title: "Harvest Moon", date: "1 November 2026", image: "landing/moon.webp", url: SITE + "news/moon" },
    { category: "Fixes", title: "Patch 1.2.1", date: "30 October 2026" },
  ],
};

// Everything the feed writes, read back from the page.
function snapshot(page) {
  return page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const background = (element) => element.style.backgroundImage;
    return {
      title: $("featured-title").textContent,
      tag: $("featured-tag").textContent,
      summary: $("featured-summary").textContent,
      art: background($("featured-art")),
      artTitled: $("featured").classList.contains("art-titled"),
      link: $("featured").getAttribute("data-link"),
      cards: [...$("cards").children].map((card) => ({
        link: card.getAttribute("data-link"),
        art: background(card.querySelector(".art")),
        cat: card.querySelector(".cat").textContent,
        title: card.querySelector("h3").textContent,
        date: card.querySelector(".date").textContent,
      })),
      dot: $("status-dot").className,
      status: $("status-text").textContent,
    };
  });
}

// Routing turns the browser's cache off, so the cache mode is read where the page asks.
function recordFetches() {
  const fetch = window.fetch;
  window.__fetches = [];
  window.fetch = (input, init) => {
    window.__fetches.push([String(input), init?.cache ?? "default"]);
    return fetch(input, init);
  };
}

const MARKUP = {
  title: "Vellmoor",
  tag: "Out now",
  summary: "",
  art: "",
  artTitled: false,
  link: SITE + "#updates",
  cards: [],
  dot: "dot",
};

describe("news feed", () => {
  test("before the website answers, the page shows its markup and is checking", async () => {
    const view = await harness.open({ news: NEWS.pending });
    try {
      // Play and the dialog do not wait for the news.
      await view.page.click("#open-settings");
      assert.equal(await view.page.evaluate(() => document.getElementById("settings").open), true);
      assert.deepEqual(await snapshot(view.page), { ...MARKUP, status: "Checking connection…" });
    } finally {
      await view.close();
    }
  });

  test("a live document is rendered with the website's pictures and the online state", async () => {
    const view = await harness.open({ news: NEWS.live(LIVE), initScripts: [recordFetches] });
    try {
      await view.settled();
      assert.deepEqual(await snapshot(view.page), {
        title: "Harvest Moon",
        tag: "Event",
        summary: "Lanterns over the lake.",
        art: `url("${SITE}landing/harvest.webp")`,
        artTitled: false,
        link: SITE + "news/harvest",
        cards: [
          { link: SITE + "news/moon", art: `url("${SITE}landing/moon.webp")`, cat: "Event", title: "Harvest Moon", date: "1 November 2026" },
          // No url: the website; no picture: the town picture from the page's own files, online too.
          { link: SITE, art: 'url("img/vellmoor-town.webp")', cat: "Fixes", title: "Patch 1.2.1", date: "30 October 2026" },
        ],
        dot: "dot on",
        status: "Vellmoor is online",
      });
      // The live document is never taken from or put into the cache; the page's own copy is
      // not asked for at all.
      assert.deepEqual(await view.page.evaluate(() => window.__fetches), [[SITE + "news.json", "no-store"]]);
      assert.ok(!view.requests.local.includes("news.json"));
      assert.deepEqual(view.requests.blocked, []);
    } finally {
      await view.close();
    }
  });

  // Every way of not reaching the website ends in the built-in copy, shown from the page's files.
  for (const [name, news] of [
    ["a network failure", NEWS.abort],
    ["404", NEWS.status(404)],
    ["500", NEWS.status(500)],
    ["a refused cross-origin request", NEWS.noCors(LIVE)],
  ]) {
    test(`${name} falls back to the built-in copy, offline`, async () => {
      const view = await harness.open({ news, initScripts: [recordFetches] });
      try {
        await view.settled();
        const shown = await snapshot(view.page);
        const copy = await builtInNews();
        assert.equal(shown.status, "Offline: showing saved news");
        assert.equal(shown.dot, "dot off");
        assert.equal(shown.title, copy.featuredTitle);
        assert.equal(shown.art, 'url("img/a-world-awaits.webp")');
        assert.equal(shown.artTitled, true);
        assert.deepEqual(
          shown.cards.map((card) => [card.cat, card.title, card.date, card.link, card.art]),
          copy.updates.map((entry) => [
            entry.category,
            entry.title,
            entry.date,
            entry.url,
            `url("img/${entry.image.split("/").pop()}")`,
          ]),
        );
        assert.deepEqual(await view.page.evaluate(() => window.__fetches), [
          [SITE + "news.json", "no-store"],
          ["news.json", "default"],
        ]);
        // Offline, no picture is asked of the website.
        assert.deepEqual(view.requests.website.map((request) => request.url), [SITE + "news.json"]);
        assert.deepEqual(view.requests.blocked, []);
      } finally {
        await view.close();
      }
    });
  }

  // A website that stays silent is unreachable: after 8 s the built-in copy, offline. The page
  // starts with the clock stopped, so only runFor moves its time limit.
  describe("time limit of the live request", () => {
    const LIMIT = 8000;
    const stopped = async (page) => {
      await page.clock.install({ time: new Date("2026-07-01T09:00:00Z") });
      await page.clock.pauseAt(new Date("2026-07-01T09:01:00Z"));
    };
    const status = (view) => view.page.textContent("#status-text");
    const asked = (view) => view.page.waitForFunction(() => window.__fetches?.length === 1);

    test("a website that never answers is offline once the limit has passed, not before", async () => {
      const view = await harness.open({ news: NEWS.pending, beforeLoad: stopped, initScripts: [recordFetches] });
      try {
        await asked(view);
        await view.page.clock.runFor(LIMIT - 100);
        assert.equal(await status(view), "Checking connection…");
        await view.page.clock.runFor(200);
        await view.settled();
        const shown = await snapshot(view.page);
        assert.equal(shown.status, "Offline: showing saved news");
        assert.equal(shown.dot, "dot off");
        assert.equal(shown.title, (await builtInNews()).featuredTitle);
        assert.deepEqual(await view.page.evaluate(() => window.__fetches), [
          [SITE + "news.json", "no-store"],
          ["news.json", "default"],
        ]);
        assert.deepEqual(view.errors, []);
      } finally {
        await view.close();
      }
    });

    test("an answer just inside the limit is shown online, and the limit changes nothing after", async () => {
      const view = await harness.open({ news: NEWS.held(NEWS.live(LIVE)), beforeLoad: stopped, initScripts: [recordFetches] });
      try {
        await asked(view);
        await view.page.clock.runFor(LIMIT - 500);
        view.release();
        await view.settled();
        await view.page.clock.runFor(LIMIT);
        const shown = await snapshot(view.page);
        assert.equal(shown.status, "Vellmoor is online");
        assert.equal(shown.title, "Harvest Moon");
        assert.deepEqual(await view.page.evaluate(() => window.__fetches), [[SITE + "news.json", "no-store"]]);
      } finally {
        await view.close();
      }
    });

    test("an answer after the limit is too late: the built-in copy stays", async () => {
      const view = await harness.open({ news: NEWS.held(NEWS.live(LIVE)), beforeLoad: stopped, initScripts: [recordFetches] });
      try {
        await asked(view);
        await view.page.clock.runFor(LIMIT + 100);
        await view.settled();
        view.release();
        await view.page.clock.runFor(LIMIT);
        assert.equal(await status(view), "Offline: showing saved news");
        assert.equal((await snapshot(view.page)).title, (await builtInNews()).featuredTitle);
      } finally {
        await view.close();
      }
    });

    test("with the page's own timers, a silent website ends offline", async () => {
      const view = await harness.open({ news: NEWS.pending });
      try {
        await view.page.waitForFunction(
          () => document.getElementById("status-text").textContent !== "Checking connection…",
          null,
          { timeout: 60_000 },
        );
        assert.equal(await status(view), "Offline: showing saved news");
      } finally {
        await view.close();
      }
    });
  });

  // A body that cannot be read is a failure of its own: no fall-back, the markup stays.
  for (const [name, options] of [
    ["a live answer that is not JSON", { news: NEWS.notJson }],
    [
      "a missing built-in copy after a failed live request",
      { news: NEWS.status(503), local: { "news.json": { status: 404, body: "not found" } } },
    ],
  ]) {
    test(`${name} ends in the failed state`, async () => {
      const view = await harness.open(options);
      try {
        await view.settled();
        assert.deepEqual(await snapshot(view.page), { ...MARKUP, status: "Could not load the news" });
        if (options.news === NEWS.notJson) assert.ok(!view.requests.local.includes("news.json"));
        assert.deepEqual(view.errors, []);
      } finally {
        await view.close();
      }
    });
  }

  test("an empty document gives the defaults and still reports online", async () => {
    const view = await harness.open({ news: NEWS.live({ featuredUrl: "", featuredImage: "", updates: [] }) });
    try {
      await view.settled();
      assert.deepEqual(await snapshot(view.page), {
        ...MARKUP,
        tag: "News",
        art: 'url("img/vellmoor-town.webp")',
        dot: "dot on",
        status: "Vellmoor is online",
      });
    } finally {
      await view.close();
    }
  });

  test("featuredArtHasTitle counts by truthiness: the string \"false\" selects the art-titled banner", async () => {
    for (const [value, titled] of [["false", true], [true, true], [false, false], [0, false], ["", false]]) {
      const view = await harness.open({ news: NEWS.live({ featuredArtHasTitle: value }) });
      try {
        await view.settled();
        assert.equal((await snapshot(view.page)).artTitled, titled, JSON.stringify(value));
      } finally {
        await view.close();
      }
    }
  });

  test("offline picture paths keep only their last segment", async () => {
    const images = ["landing/a-world-awaits.webp", "coast.webp", "deep/er/path/vault.webp", "landing/"];
    const view = await harness.open({
      news: NEWS.status(404),
      local: { "news.json": { status: 200, body: JSON.stringify({ updates: images.map((image) => ({ image })) }) } },
    });
    try {
      await view.settled();
      assert.deepEqual(
        (await snapshot(view.page)).cards.map((card) => card.art),
        ["img/a-world-awaits.webp", "img/coast.webp", "img/vault.webp", "img/"].map((path) => `url("${path}")`),
      );
    } finally {
      await view.close();
    }
  });

  test("texts from the document are set as text, and values that are not strings in their text form", async () => {
    const markup = '<img src="x" onerror="window.__injected = true">';
    const view = await harness.open({
      news: NEWS.live({
        featuredTitle: markup,
        featuredSummary: 42,
        featuredTag: ["a", "b"],
        updates: [{ category: markup, title: true, date: 2026 }],
      }),
    });
    try {
      await view.settled();
      const shown = await snapshot(view.page);
      assert.equal(shown.title, markup);
      assert.equal(shown.summary, "42");
      assert.equal(shown.tag, "a,b");
      assert.deepEqual([shown.cards[0].cat, shown.cards[0].title, shown.cards[0].date], [markup, "true", "2026"]);
      assert.equal(await view.page.evaluate(() => document.querySelectorAll("main img").length), 1); // the logo only
      assert.equal(await view.page.evaluate(() => window.__injected), undefined);
    } finally {
      await view.close();
    }
  });

  test("a picture path cannot break out of its CSS url() and load something else", async () => {
    const view = await harness.open({
      news: NEWS.live({ featuredImage: 'a.webp"), url("https://tracker.example/pixel.png', updates: [{ image: "b\\\n.webp" }] }),
    });
    try {
      await view.settled();
      await view.page.waitForTimeout(200);
      const [banner, card] = await view.page.evaluate(() =>
        [document.getElementById("featured-art"), document.querySelector(".card .art")].map(
          (element) => getComputedStyle(element).backgroundImage,
        ),
      );
      // One picture each, on the website: the quote stayed inside the address.
      assert.match(banner, /^url\("https:\/\/vellmoor\.example\/a\.webp[^"]*tracker[^"]*"\)$/);
      assert.match(card, /^url\("https:\/\/vellmoor\.example\/b[^"]*\.webp"\)$/);
      assert.deepEqual(view.requests.blocked, []);
    } finally {
      await view.close();
    }
  });

  // A document of the wrong shape stops rendering where it breaks; what was done stays.
  for (const [name, document, expect] of [
    ["null", null, (shown) => assert.deepEqual(shown, { ...MARKUP, status: "Could not load the news" })],
    [
      "updates that is no list",
      { featuredTitle: "Filled", updates: { 0: { title: "x" } } },
      (shown) => {
        assert.equal(shown.title, "Filled");
        assert.deepEqual(shown.cards, []);
      },
    ],
    [
      "updates given as a string",
      { featuredTitle: "Filled", updates: "abc" },
      (shown) => assert.deepEqual(shown.cards, []),
    ],
    [
      "a null entry among the updates",
      { updates: [{ title: "first" }, { title: "second" }, null, { title: "after" }] },
      (shown) => assert.deepEqual(shown.cards.map((card) => card.title), ["first", "second"]),
    ],
  ]) {
    test(`a document with ${name} stops rendering and reports the failure`, async () => {
      const view = await harness.open({ news: NEWS.live(document) });
      try {
        await view.settled();
        const shown = await snapshot(view.page);
        expect(shown);
        assert.equal(shown.status, "Could not load the news");
        assert.equal(shown.dot, "dot");
        assert.deepEqual(view.errors, []);
      } finally {
        await view.close();
      }
    });
  }
});
