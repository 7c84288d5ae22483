// Accessibility: axe-core's WCAG 2 A/AA rules, what Chromium's accessibility tree says about
// the dialog and the status line, nothing covering a control at narrow widths and large zoom,
// visible focus rings, focus through Play's flow, and reduced motion.

import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { setup, NEWS, builtInNews } from "./harness.mjs";

const harness = setup({ before, after });
const AXE = await readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const WCAG = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"];

async function axeViolations(page) {
  await page.addScriptTag({ content: AXE });
  const result = await page.evaluate((tags) => window.axe.run(document, { runOnly: { type: "tag", values: tags } }), WCAG);
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((node) => node.target.join(" ")).join(", ")}`);
}

// Chromium's own accessibility tree, as a screen reader gets it.
async function accessibilityTree(view) {
  const session = await view.context.newCDPSession(view.page);
  const { nodes } = await session.send("Accessibility.getFullAXTree");
  await session.detach();
  return nodes
    .filter((node) => !node.ignored)
    .map((node, _, all) => {
      // The text inside a node: its own name, or its children's text.
      const text = (n) =>
        n.role?.value === "StaticText"
          ? n.name.value
          : (n.childIds ?? []).map((id) => all.find((c) => c.nodeId === id)).filter(Boolean).map(text).join("");
      return {
        role: node.role?.value,
        name: node.name?.value,
        text: text(node),
        live: node.properties?.find((p) => p.name === "live")?.value.value,
      };
    });
}

// Each control of the page that the player can reach: where its centre is on the screen once
// it has been scrolled into view, and whether the element found there is the control.
function controlsHit(page, selector) {
  return page.evaluate((selector) => {
    const controls = [...document.querySelectorAll(selector)].filter((el) => el.checkVisibility());
    return controls.map((el) => {
      el.scrollIntoView({ block: "center", inline: "center" });
      const r = el.getBoundingClientRect();
      const x = r.left + r.width / 2;
      const y = r.top + r.height / 2;
      const onScreen = x >= 0 && y >= 0 && x < innerWidth && y < innerHeight;
      const found = onScreen ? document.elementFromPoint(x, y) : null;
      const name = `${el.tagName.toLowerCase()} "${(el.textContent || el.id).trim().slice(0, 30)}"`;
      return { name, onScreen, hit: found !== null && el.contains(found) };
    });
  }, selector);
}

// Pairs of page blocks whose boxes overlap.
function overlappingBlocks(page) {
  return page.evaluate(() => {
    const blocks = [...document.querySelectorAll(".featured, .section-head, .card, .panel, .status")];
    const boxes = blocks.map((el) => [el, el.getBoundingClientRect()]);
    const clash = [];
    for (let i = 0; i < boxes.length; i++)
      for (let j = i + 1; j < boxes.length; j++) {
        const [a, ra] = boxes[i];
        const [b, rb] = boxes[j];
        const w = Math.min(ra.right, rb.right) - Math.max(ra.left, rb.left);
        const h = Math.min(ra.bottom, rb.bottom) - Math.max(ra.top, rb.top);
        if (w > 0.5 && h > 0.5) clash.push(`${a.className} / ${b.className}`);
      }
    return clash;
  });
}

const CONTROLS = "header button, main a[href], main button, main select";
const DIALOG_CONTROLS = "dialog input, dialog button";

describe("accessibility", () => {
  for (const [width, height] of [[1180, 740], [900, 600]]) {
    test(`axe finds no WCAG A/AA violation at ${width} × ${height}, with and without Settings open`, async () => {
      const view = await harness.open({ host: {}, news: NEWS.abort, context: { viewport: { width, height } } });
      try {
        await view.settled();
        await view.page.waitForFunction(() => document.getElementById("version").textContent !== "");
        assert.deepEqual(await axeViolations(view.page), [], "main view");
        await view.page.click("#open-settings");
        assert.deepEqual(await axeViolations(view.page), [], "Settings open");
      } finally {
        await view.close();
      }
    });
  }

  test("a screen reader hears the dialog's heading as its name and the status line as a polite live region", async () => {
    const view = await harness.open({ news: NEWS.abort });
    try {
      await view.settled();
      // The region holds the message alone, so an announcement is the message.
      assert.deepEqual(
        (await accessibilityTree(view)).filter((node) => node.live).map(({ role, text, live }) => ({ role, live, text })),
        [{ role: "status", live: "polite", text: "Offline: showing saved news" }],
      );
      await view.page.click("#open-settings");
      assert.deepEqual(
        (await accessibilityTree(view)).filter((node) => node.role === "dialog").map((node) => node.name),
        ["Settings"],
      );
    } finally {
      await view.close();
    }
  });

  test("each status message enters the live region as a new block, never as changed text", async () => {
    // What the region's observer sees from the start: WebKitGTK tells a screen reader of a
    // block added to a live region, and of nothing else there.
    function watchStatus() {
      window.__statusChanges = [];
      document.addEventListener("DOMContentLoaded", () => {
        const region = document.getElementById("status-text");
        new MutationObserver((records) => {
          for (const record of records)
            window.__statusChanges.push(
              record.type === "childList"
                ? [...record.addedNodes].map((node) => `${node.nodeName} ${node.textContent}`).join()
                : record.type,
            );
        }).observe(region, { childList: true, characterData: true, subtree: true });
      });
    }
    for (const [news, message] of [
      [NEWS.abort, "Offline: showing saved news"],
      [NEWS.live(await builtInNews()), "Vellmoor is online"],
      [NEWS.notJson, "Could not load the news"],
    ]) {
      const view = await harness.open({ news, initScripts: [watchStatus] });
      try {
        await view.settled();
        assert.deepEqual(await view.page.evaluate(() => window.__statusChanges), [`DIV ${message}`], message);
      } finally {
        await view.close();
      }
    }
  });

  test("in the host the page puts the focus on Play when its window first gets it, and announces the focused control again when the window gets it back", async () => {
    const windowFocus = (page) => page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));
    const focused = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    const view = await harness.open({ host: {}, news: NEWS.abort });
    try {
      await view.settled();
      assert.equal(await view.page.evaluate(() => document.hasFocus()), true);
      assert.equal(await focused(view.page), "play");
      // Back in the window: the control with the focus gets it again, so it is announced.
      await view.page.focus("#display");
      await view.page.evaluate(() => {
        window.__displayFocus = 0;
        document.getElementById("display").addEventListener("focus", () => window.__displayFocus++);
      });
      await windowFocus(view.page);
      assert.equal(await focused(view.page), "display");
      assert.equal(await view.page.evaluate(() => window.__displayFocus), 1);
      // With nothing focused (Tab has left the page), nothing is: the next Tab starts at the top.
      await view.page.evaluate(() => document.activeElement.blur());
      await windowFocus(view.page);
      assert.equal(await focused(view.page), "BODY");
    } finally {
      await view.close();
    }
    // A browser tab places its focus itself.
    const preview = await harness.open({ news: NEWS.abort });
    try {
      await preview.settled();
      await windowFocus(preview.page);
      assert.equal(await focused(preview.page), "BODY");
    } finally {
      await preview.close();
    }
  });

  // Narrow views, small windows and zoomed pages (a 1180 × 740 window at 200 % is 590 × 370
  // CSS pixels; the 900 × 600 minimum at 200 % is 450 × 300).
  for (const [width, height, scale] of [
    [320, 568, 1],
    [480, 740, 1],
    [485, 700, 1],
    [590, 370, 2],
    [450, 300, 2],
    [820, 740, 1],
    [1180, 740, 1],
  ]) {
    test(`at ${width} × ${height} CSS px (×${scale}) nothing covers a control or another block`, async () => {
      const live = await builtInNews();
      live.featuredArtHasTitle = false;
      const view = await harness.open({
        news: NEWS.live(live),
        context: { viewport: { width, height }, deviceScaleFactor: scale },
      });
      try {
        await view.settled();
        assert.deepEqual(await overlappingBlocks(view.page), []);
        const covered = (await controlsHit(view.page, CONTROLS)).filter((c) => !c.onScreen || !c.hit);
        assert.deepEqual(covered, []);
        // Settings and Website keep their icons beside their texts.
        const lines = await view.page.$$eval(".top-links button", (buttons) =>
          buttons.map((b) => Math.round(b.getBoundingClientRect().height / parseFloat(getComputedStyle(b).lineHeight))),
        );
        assert.deepEqual(lines, [1, 1]);
        assert.equal(await view.page.locator(".card").count(), 6);
        await view.page.evaluate(() => document.querySelector(".layout").scrollTo(0, 0));
        await view.page.click("#open-settings");
        const inDialog = (await controlsHit(view.page, DIALOG_CONTROLS)).filter((c) => !c.onScreen || !c.hit);
        assert.deepEqual(inDialog, []);
      } finally {
        await view.close();
      }
    });
  }

  test("every control reached with Tab shows a focus ring on all four sides", async () => {
    const view = await harness.open({ host: {}, news: NEWS.abort });
    const scratch = await view.context.newPage();
    try {
      await view.settled();
      const viewport = view.page.viewportSize();
      // Compares the element's surroundings focused and not, side by side: how many lines of
      // a band across the edge (5 px out, 8 px in) change. A ring clipped by a scrolling column
      // or the window's edge, or hidden under a picture, is thinner on that side or missing.
      async function ringSides() {
        const r = await view.page.evaluate(() => {
          const b = document.activeElement.getBoundingClientRect();
          return { x: b.left, y: b.top, w: b.width, h: b.height };
        });
        const x0 = Math.max(0, Math.floor(r.x) - 6);
        const y0 = Math.max(0, Math.floor(r.y) - 6);
        const clip = {
          x: x0,
          y: y0,
          width: Math.min(viewport.width, Math.ceil(r.x + r.w) + 6) - x0,
          height: Math.min(viewport.height, Math.ceil(r.y + r.h) + 6) - y0,
        };
        const focused = await view.page.screenshot({ clip });
        await view.page.evaluate(() => document.activeElement.blur());
        const plain = await view.page.screenshot({ clip });
        const box = { x: r.x - x0, y: r.y - y0, w: r.w, h: r.h };
        return scratch.evaluate(
          async ([a, b, box]) => {
            const pixels = async (base64) => {
              const bitmap = await createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
              const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
              const context = canvas.getContext("2d");
              context.drawImage(bitmap, 0, 0);
              return context.getImageData(0, 0, bitmap.width, bitmap.height);
            };
            const [one, two] = [await pixels(a), await pixels(b)];
            const differs = (x, y) => {
              const i = (y * one.width + x) * 4;
              return one.data[i] !== two.data[i] || one.data[i + 1] !== two.data[i + 1] || one.data[i + 2] !== two.data[i + 2];
            };
            // How thick the change is across a band: the number of its lines (columns when
            // `vertical`) that differ somewhere.
            const depth = (x0, x1, y0, y1, vertical) => {
              [x0, x1] = [Math.max(0, Math.floor(x0)), Math.min(one.width, Math.ceil(x1))];
              [y0, y1] = [Math.max(0, Math.floor(y0)), Math.min(one.height, Math.ceil(y1))];
              let lines = 0;
              for (let a = vertical ? x0 : y0; a < (vertical ? x1 : y1); a++) {
                let hit = false;
                for (let b = vertical ? y0 : x0; b < (vertical ? y1 : x1) && !hit; b++) hit = vertical ? differs(a, b) : differs(b, a);
                lines += hit;
              }
              return lines;
            };
            const { x, y, w, h } = box;
            // Along each edge, keep clear of the corners, which belong to two sides.
            const [cx, cy] = [Math.min(8, w / 4), Math.min(8, h / 4)];
            return {
              left: depth(x - 5, x + 8, y + cy, y + h - cy, true),
              right: depth(x + w - 8, x + w + 5, y + cy, y + h - cy, true),
              top: depth(x + cx, x + w - cx, y - 5, y + 8, false),
              bottom: depth(x + cx, x + w - cx, y + h - 8, y + h + 5, false),
            };
          },
          [focused.toString("base64"), plain.toString("base64"), box],
        );
      }

      const seen = [];
      const missing = [];
      const visit = async () => {
        const name = await view.page.evaluate(() => {
          const el = document.activeElement;
          return `${el.tagName.toLowerCase()}#${el.id}.${el.className} "${el.textContent.replace(/\s+/g, " ").trim().slice(0, 24)}"`;
        });
        seen.push(name);
        const sides = await ringSides();
        if (Object.values(sides).some((lines) => lines < 2)) missing.push(`${name}: ${JSON.stringify(sides)}`);
      };
      // The page from its first control to its last (blurring leaves the sequential focus
      // start where it was, so the next Tab goes on from there; with no control focused the
      // page leaves Tab to the engine, so past the last it leaves the page), then the dialog's.
      // The ring is 2 px wide all round. In the host the page starts with the focus on Play; a
      // click on the brand's name (no control) takes the start back to the top.
      await view.page.click(".brand span");
      for (let i = 0; i < 40; i++) {
        await view.page.keyboard.press("Tab");
        if (await view.page.evaluate(() => document.activeElement === document.body)) break;
        await visit();
      }
      await view.page.focus("#open-settings");
      await view.page.keyboard.press("Enter");
      for (let i = 0; i < 3; i++) {
        if (i) await view.page.keyboard.press("Tab");
        await visit();
      }
      assert.equal(seen.filter((name) => name.startsWith("a#.card")).length, 6, seen.join("\n"));
      assert.ok(seen.some((name) => name.includes("Done")), seen.join("\n"));
      assert.deepEqual(missing, [], seen.join("\n"));
    } finally {
      await view.close();
    }
  });

  test("in the host Tab goes round the page, or the open dialog, with no stop outside it", async () => {
    const focused = (page) =>
      page.evaluate(() => {
        const element = document.activeElement;
        return element === document.body ? "BODY" : element.id || element.title || element.textContent.trim();
      });
    const view = await harness.open({ host: {}, news: NEWS.abort });
    try {
      await view.settled();
      // [focus first, key, where the focus is then]
      const cases = [
        [".links a:last-child", "Tab", "Vellmoor"],
        ["button.tab", "Shift+Tab", "Orrinvale (art and items by Pellow)"],
        ["button.tab", "Tab", "open-settings"],
        [".links a:last-child", "Shift+Tab", "Patch notes"],
      ];
      for (const [start, key, end] of cases) {
        await view.page.focus(start);
        await view.page.keyboard.press(key);
        assert.equal(await focused(view.page), end, `${key} from ${start}`);
      }
      // With the settings dialog open, round its controls.
      await view.page.click("#open-settings");
      const dialogCases = [
        ["#close-settings", "Tab", "close-on-play"],
        ["#close-on-play", "Shift+Tab", "close-settings"],
        ["#close-on-play", "Tab", "remember-display"],
      ];
      for (const [start, key, end] of dialogCases) {
        await view.page.focus(start);
        await view.page.keyboard.press(key);
        assert.equal(await focused(view.page), end, `${key} from ${start} in the dialog`);
      }
    } finally {
      await view.close();
    }
    // A browser tab has stops of its own past the ends: the page leaves Tab to it.
    const preview = await harness.open({ news: NEWS.abort });
    try {
      await preview.settled();
      await preview.page.focus(".links a:last-child");
      await preview.page.keyboard.press("Tab");
      assert.notEqual(await focused(preview.page), "Vellmoor");
    } finally {
      await preview.close();
    }
  });

  // How a flow ends, and whether the player moves focus while it runs.
  for (const [outcome, moveAway] of [
    ["created", false],
    ["error", false],
    ["created", true],
  ]) {
    test(`focus stays in the play panel through a slow flow and returns to Play (${outcome}${moveAway ? ", player moves on" : ""})`, async () => {
      const view = await harness.open({ host: { create: "manual" } });
      try {
        const focused = () => view.page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
        await view.page.focus("#play");
        await view.page.keyboard.press("Enter");
        await view.page.waitForFunction(() => window.__hostCalls.some(([name]) => name === "once"));
        assert.equal(await view.page.evaluate(() => document.getElementById("play").disabled), true);
        assert.equal(await focused(), "play-panel");
        assert.equal(await view.page.evaluate(() => document.activeElement.matches(":focus-visible")), true);
        if (moveAway) {
          await view.page.keyboard.press("Tab");
          assert.equal(await focused(), "display");
        }
        await view.page.evaluate((outcome) => window.__deliverCreate(outcome, "no room"), outcome);
        await view.page.waitForFunction(() => !document.getElementById("play").disabled);
        // With the game window made, the focus is on its way there: Play gets it back only when
        // the launcher's window gets the focus again, so that a screen reader never announces
        // Play while the game comes forward.
        const returned = outcome === "created" && !moveAway;
        assert.equal(await focused(), moveAway ? "display" : returned ? "play-panel" : "play");
        if (returned) {
          await view.page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));
          assert.equal(await focused(), "play");
        }
        assert.equal(view.dialogs.length, outcome === "error" ? 1 : 0);
      } finally {
        await view.close();
      }
    });
  }

  test("with reduced motion nothing lifts, zooms or sinks, and the colours still answer", async () => {
    // [what the pointer does, the element that would move, its movement without the preference]
    const cases = [
      ["hover", ".card", ".card", "matrix(1, 0, 0, 1, 0, -3)"],
      ["hover", "#featured", ".featured-art", "matrix(1.03, 0, 0, 1.03, 0, 0)"],
      ["press", "#play", "#play", "matrix(1, 0, 0, 1, 0, 2)"],
    ];
    for (const reducedMotion of ["no-preference", "reduce"]) {
      for (const [gesture, target, moving, movement] of cases) {
        const view = await harness.open({ news: NEWS.abort, context: { reducedMotion } });
        try {
          await view.settled();
          await view.page.hover(target);
          if (gesture === "press") await view.page.mouse.down();
          // Long enough for the slowest transition (0.6 s) to end.
          await view.page.waitForTimeout(800);
          const style = await view.page.evaluate((selector) => {
            const s = getComputedStyle(document.querySelector(selector));
            return { transform: s.transform, border: s.borderTopColor };
          }, moving);
          const label = `${reducedMotion}: ${gesture} ${target}`;
          assert.equal(style.transform, reducedMotion === "reduce" ? "none" : movement, label);
          if (moving === ".card") assert.equal(style.border, "rgb(168, 131, 74)", label);
        } finally {
          await view.close();
        }
      }
    }
  });
});
