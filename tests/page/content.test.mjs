// Offline, the page is complete from its own files: the built-in news with its pictures, and
// the page's four typefaces. A screenshot is kept in test-results/ for a person to look at.

import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { setup, NEWS, ARTIFACTS } from "./harness.mjs";

const harness = setup({ before, after });

describe("built-in content", () => {
  test("offline: the art-titled banner, six cards, every picture an image, all four fonts", async () => {
    const view = await harness.open({ news: NEWS.abort });
    try {
      const pictures = [];
      view.page.on("response", async (response) => {
        if (/\/img\//.test(response.url())) pictures.push([response.url(), response.headers()["content-type"]]);
      });
      await view.settled();
      const shown = await view.page.evaluate(async () => {
        await document.fonts.ready;
        const urls = [...document.querySelectorAll("img")].map((img) => img.src);
        for (const element of document.querySelectorAll("*")) {
          const match = /url\("?([^")]+)"?\)/.exec(getComputedStyle(element).backgroundImage);
          if (match) urls.push(new URL(match[1], location.href).href);
        }
        const widths = await Promise.all(
          urls.map(
            (url) =>
              new Promise((done) => {
                const image = new Image();
                image.onload = () => done([url, image.naturalWidth]);
                image.onerror = () => done([url, 0]);
                image.src = url;
              }),
          ),
        );
        return {
          status: document.getElementById("status-text").textContent,
          artTitled: document.getElementById("featured").classList.contains("art-titled"),
          cards: document.querySelectorAll("#cards > *").length,
          widths,
          faces: [...document.fonts].map((face) => `${face.family.replace(/"/g, "")} ${face.weight} ${face.status}`),
        };
      });
      assert.equal(shown.status, "Offline: showing saved news");
      assert.equal(shown.artTitled, true);
      assert.equal(shown.cards, 6);
      assert.ok(shown.widths.length >= 9, JSON.stringify(shown.widths));
      assert.deepEqual(shown.widths.filter(([, width]) => width === 0), []);
      assert.ok(shown.widths.some(([url]) => url.endsWith("/img/a-world-awaits.webp")));
      assert.ok(shown.widths.some(([url]) => url.endsWith("/img/vellmoor-town.webp")));
      for (const face of ["Cinzel 700", "Cinzel 900", "Karla 400", "Karla 700"]) {
        assert.ok(shown.faces.includes(`${face} loaded`), `${face} in ${shown.faces}`);
      }
      assert.deepEqual(pictures.filter(([, type]) => !type?.startsWith("image/")), []);
      await mkdir(ARTIFACTS, { recursive: true });
      await view.page.screenshot({ path: join(ARTIFACTS, "launcher-offline-content.png") });
      assert.deepEqual(view.requests.blocked, []);
    } finally {
      await view.close();
    }
  });
});
