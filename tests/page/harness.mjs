// Test harness for the launcher page: serves ui/ from loopback, drives Debian's Chromium
// through playwright-core, plays the game website through routed requests and, in host
// mode, stands in for the host's bridge with a recording fake.
//
// Nothing leaves the machine: every request that is neither for the loopback server nor
// for the (routed) game website is aborted and recorded in `blocked`.

import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const SITE = "https://vellmoor.example/";
export const GAME = SITE + "play";
export const PARTNER = "https://orrinvale.example/";
export const UI_DIR = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "ui");
export const ARTIFACTS = join(dirname(fileURLToPath(import.meta.url)), "test-results");

const CONTENT_TYPES = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".json": "application/json",
  ".png": "image/png",
  ".webp": "image/webp",
  ".ttf": "font/ttf",
  ".txt": "text/plain; charset=utf-8",
};

// A 1 × 1 PNG, answered for every picture the website is asked for.
const PIXEL = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==",
  "base64",
);

export function serveUi() {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(UI_DIR, path === "/" ? "index.html" : path);
    if (!file.startsWith(UI_DIR)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { "content-type": CONTENT_TYPES[extname(file)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404, { "content-type": "text/plain" }).end("not found");
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const origin = `http://127.0.0.1:${server.address().port}`;
      resolve({ origin, close: () => new Promise((done) => server.close(done)) });
    });
  });
}

export function launchBrowser() {
  // launch() gives every browser a fresh temporary profile of its own.
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

// The website's answers for the news document. `cors` says whether the answer admits the
// page's origin; "abort" is a network failure; "pending" never answers; `held` answers only
// when the test calls release().
export const NEWS = {
  live: (document) => ({ status: 200, body: JSON.stringify(document), cors: true }),
  status: (status) => ({ status, body: "<h1>error</h1>", contentType: "text/html", cors: true }),
  notJson: { status: 200, body: "<!doctype html><title>Maintenance</title>", contentType: "text/html", cors: true },
  // Routed answers that name no allowed origin get the requester's added by Playwright, so a
  // refusal has to name another origin, as a website that admits only itself would.
  noCors: (document) => ({ status: 200, body: JSON.stringify(document), cors: false }),
  abort: "abort",
  pending: "pending",
  held: (answer) => ({ held: answer }),
};

// Stands in for the host's bridge. Runs in the page before its own scripts. Every call is
// recorded in window.__hostCalls as [operation, ...arguments]; host answers settle a turn
// later, as a real bridge's would. Rejections are plain texts.
function installFakeHost(config) {
  const calls = [];
  const pending = [];
  const later = (settle) => new Promise((resolve, reject) => setTimeout(() => settle(resolve, reject), 0));
  const answer = (rejection, value) =>
    later((resolve, reject) => (rejection === undefined ? resolve(value) : reject(rejection)));
  const labels = new Set(config.windows ?? ["main"]);

  function handle(label) {
    const callbacks = { created: [], error: [] };
    return {
      label,
      focus() {
        calls.push(["focus", label]);
        return answer(config.focusRejects, null);
      },
      close() {
        calls.push(["close", label]);
        return answer(config.closeRejects, null);
      },
      once(name, callback) {
        calls.push(["once", label, name]);
        callbacks[name]?.push(callback);
        return Promise.resolve(() => {});
      },
      deliver(name, payload) {
        const record = { event: name, id: -1, payload };
        for (const callback of callbacks[name].splice(0)) callback(record);
      },
    };
  }

  const host = {
    app: {
      version() {
        calls.push(["version"]);
        return answer(config.versionRejects, "1.0.0");
      },
    },
    windows: {
      find(label) {
        calls.push(["find", label]);
        return answer(config.findRejects, labels.has(label) ? handle(label) : null);
      },
      open(label, options) {
        // Keep the options as the page built them, key order included.
        calls.push(["open", label, JSON.parse(JSON.stringify(options))]);
        const opened = handle(label);
        const outcome = config.create ?? "created";
        if (outcome === "manual") pending.push(opened);
        else
          setTimeout(() => {
            if (outcome === "created") {
              labels.add(label);
              opened.deliver("created");
            } else opened.deliver("error", outcome.error);
          }, 0);
        return opened;
      },
      current() {
        calls.push(["current"]);
        return handle("main");
      },
    },
    shell: {
      openExternal(url) {
        calls.push(["openExternal", url]);
        return answer(config.openExternalRejects, undefined);
      },
    },
  };
  Object.defineProperty(window, "__HOST__", { value: host, enumerable: false });
  window.__hostCalls = calls;
  // For tests that decide when the host has made the window.
  window.__deliverCreate = (name, payload) => {
    const opened = pending.shift();
    if (name === "created") labels.add(opened.label);
    opened.deliver(name, payload);
  };
}

// What the host's own link interception would see: it listens on the window after the
// page's document-level handler; here we only record whether the page cancelled the click.
function recordWindowClicks() {
  window.__windowClicks = [];
  window.addEventListener("click", (event) => window.__windowClicks.push(event.defaultPrevented));
}

/**
 * Opens the launcher page in a fresh context.
 *  host: undefined for preview mode, else the fake host's configuration
 *  news: how the website answers SITE + "news.json" (see NEWS); default a network failure
 *  local: { "news.json": {status, body} } to replace files of ui/ for this page
 *  storage: { key: text } put into local storage under the page's prefix before it starts
 *  context: extra options for the browser context (viewport, locale, timezoneId)
 *  beforeLoad: called with the page before it loads (for instance to install a fake clock)
 */
export async function openPage(browser, ui, options = {}) {
  const { host, news = NEWS.abort, local = {}, storage = {}, context: contextOptions = {}, initScripts = [], beforeLoad } =
    options;
  const context = await browser.newContext({ viewport: { width: 1180, height: 740 }, ...contextOptions });
  const requests = { website: [], local: [], blocked: [] };
  const released = [];

  await context.route("**/*", async (route, request) => {
    const url = request.url();
    if (url.startsWith(ui.origin + "/")) {
      const path = url.slice(ui.origin.length + 1).split(/[?#]/)[0];
      requests.local.push(path);
      if (local[path]) return route.fulfill(local[path]);
      return route.continue();
    }
    if (url.startsWith(SITE)) {
      requests.website.push({ url, headers: await request.allHeaders() });
      const origin = (await request.headerValue("origin")) ?? ui.origin;
      if (url === SITE + "news.json") {
        if (news === "abort") return route.abort("internetdisconnected");
        if (news === "pending") return new Promise((resolve) => released.push(resolve)).then(() => route.abort());
        const answer = news.held ?? news;
        if (news.held) await new Promise((resolve) => released.push(resolve));
        const fulfilled = route.fulfill({
          status: answer.status,
          contentType: answer.contentType ?? "application/json",
          headers: { "access-control-allow-origin": answer.cors ? origin : SITE.slice(0, -1) },
          body: answer.body,
        });
        // The page may have given up on a held request by now; its route went with it.
        return news.held ? fulfilled.catch(() => {}) : fulfilled;
      }
      if (url.startsWith(GAME)) return route.fulfill({ contentType: "text/html", body: "<title>Vellmoor game</title>" });
      return route.fulfill({ contentType: "image/png", body: PIXEL });
    }
    requests.blocked.push(url);
    return route.abort("blockedbyclient");
  });

  if (host) await context.addInitScript(installFakeHost, host);
  await context.addInitScript(recordWindowClicks);
  await context.addInitScript((entries) => {
    // Only on the first load: a reload must see what the page stored itself.
    if (sessionStorage.getItem("__seeded")) return;
    sessionStorage.setItem("__seeded", "1");
    for (const [key, text] of Object.entries(entries)) localStorage.setItem("vellmoor.launcher." + key, text);
  }, storage);
  for (const script of initScripts) await context.addInitScript(script);

  const page = await context.newPage();
  const errors = [];
  const dialogs = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("dialog", async (dialog) => {
    dialogs.push({ type: dialog.type(), message: dialog.message() });
    await dialog.dismiss();
  });
  await beforeLoad?.(page);
  await page.goto(ui.origin + "/index.html");

  return {
    page,
    context,
    requests,
    errors,
    dialogs,
    hostCalls: () => page.evaluate(() => window.__hostCalls),
    settled: () =>
      page.waitForFunction(() => document.getElementById("status-text").textContent !== "Checking connection…"),
    release: () => released.splice(0).forEach((resolve) => resolve()),
    close: async () => {
      released.splice(0).forEach((resolve) => resolve());
      await context.close();
    },
  };
}

// Starts one loopback server and one browser for a test file, closed again after it.
export function setup(hooks) {
  const shared = {};
  hooks.before(async () => {
    shared.ui = await serveUi();
    shared.browser = await launchBrowser();
  });
  hooks.after(async () => {
    await shared.browser?.close();
    await shared.ui?.close();
  });
  return {
    open: (options) => openPage(shared.browser, shared.ui, options),
    get ui() {
      return shared.ui;
    },
  };
}

export const builtInNews = async () => JSON.parse(await readFile(join(UI_DIR, "news.json"), "utf8"));
