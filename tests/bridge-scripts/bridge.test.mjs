import assert from "node:assert/strict";
import { test } from "node:test";

import { makePage, state } from "./page.mjs";

// Everything a page script can reach from __HOST__ and the handles it hands out: every own
// property, whatever its flags, and the source text of every function.
function reachableTexts(root) {
  const seen = new Set();
  const texts = [];
  const visit = (value) => {
    if (value === null || (typeof value !== "object" && typeof value !== "function")) {
      texts.push(String(value));
      return;
    }
    if (seen.has(value)) return;
    seen.add(value);
    if (typeof value === "function") texts.push(Function.prototype.toString.call(value));
    for (const key of Reflect.ownKeys(value)) {
      texts.push(String(key));
      const descriptor = Object.getOwnPropertyDescriptor(value, key);
      if ("value" in descriptor) visit(descriptor.value);
    }
  };
  visit(root);
  return texts;
}

test("the run key is in no property and no function source a page can reach", () => {
  const page = makePage();
  const host = page.window.__HOST__;
  const roots = [
    host,
    host.windows.current(),
    host.windows.open("game", { url: "https://x/" }),
    page.window.__vellmoorAnswer,
    page.window,
  ];
  for (const root of roots) {
    for (const text of reachableTexts(root)) assert.ok(!text.includes(page.key), text);
  }
  // It does travel with every call.
  assert.equal(page.lastCall().key, page.key);
});

test("built-ins a page replaces after injection never see the run key", () => {
  const page = makePage();
  page.run(`
    globalThis.seen = [];
    const spy = (name, original) => function (...args) {
      seen.push(name + ":" + JSON.stringify.__original__(args));
      return Reflect.__apply__(original, this, args);
    };
    JSON.stringify.__original__ = JSON.stringify;
    Reflect.__apply__ = Reflect.apply;
    JSON.stringify = spy("stringify", JSON.stringify);
    Object.defineProperty(Object.prototype, "toJSON", {
      value: function () { seen.push("toJSON:" + Object.values(this).map(String).join()); return this; },
      configurable: true,
    });
    Map.prototype.set = spy("set", Map.prototype.set);
    Map.prototype.get = spy("get", Map.prototype.get);
    Array.prototype.includes = spy("includes", Array.prototype.includes);
    Reflect.apply = spy("apply", Reflect.apply);
    EventTarget.prototype.dispatchEvent = spy("dispatch", EventTarget.prototype.dispatchEvent);
    const OriginalEvent = CustomEvent;
    window.CustomEvent = function (...args) {
      seen.push("event:" + JSON.stringify.__original__(args));
      return new OriginalEvent(...args);
    };
    for (const name of ["bubbles", "cancelable", "composed"]) {
      Object.defineProperty(Object.prototype, name, {
        get() { seen.push(name + ":" + JSON.stringify.__original__(this)); return false; },
        configurable: true,
      });
    }
    Function.prototype.call = spy("call", Function.prototype.call);
  `);
  const posted = page.posted.length;
  page.run(`__HOST__.app.version(); __HOST__.windows.find("game");`);
  assert.equal(page.posted.length, posted + 2, "calls still reach the host");
  for (const call of page.calls().slice(posted)) assert.equal(call.key, page.key);
  const seen = page.run("seen").join("\n");
  assert.ok(!seen.includes(page.key), seen);
});

test("a call posts one message with its own two fresh continuation ids", () => {
  const page = makePage();
  page.run(`__HOST__.app.version(); __HOST__.app.version();`);
  const [first, second] = page.calls();
  assert.deepEqual(Object.keys(first).sort(), ["args", "command", "key", "reject", "resolve"]);
  assert.equal(first.command, "app_version");
  assert.deepEqual(first.args, {});
  const ids = [first.resolve, first.reject, second.resolve, second.reject];
  assert.equal(new Set(ids).size, 4);
  for (const id of ids) assert.ok(Number.isInteger(id) && id > 0 && id <= 0xffffffff, `${id}`);
});

test("answers settle their own promise only, with the value or the plain error text", async () => {
  const page = makePage();
  const first = page.run(`__HOST__.app.version()`);
  const second = page.run(`__HOST__.app.version()`);
  const [firstCall, secondCall] = page.calls();

  const secondOutcome = state(second);
  page.reject(secondCall, "Command app_version not allowed by ACL");
  assert.equal(await state(first), "pending");
  page.resolve(firstCall, "1.0.0");
  assert.deepEqual(await state(first), { value: "1.0.0" });
  const refused = await secondOutcome;
  assert.equal(refused.reason, "Command app_version not allowed by ACL");
  assert.equal(typeof refused.reason, "string");

  // Settling removed both continuations: a second answer for either id changes nothing.
  page.reject(firstCall, "late");
  page.resolve(secondCall, "late");
  assert.deepEqual(await state(first), { value: "1.0.0" });

  // Values arrive as script values of every JSON kind.
  const listed = page.run(`__HOST__.windows.find("main")`);
  page.resolve(page.lastCall(), ["main", "game"]);
  assert.equal((await state(listed)).value.label, "main");
});

test("a call that is never answered stays pending", async () => {
  const page = makePage();
  const version = page.run(`__HOST__.app.version()`);
  page.run(`window.__vellmoorAnswer(12345, '"spoof"')`);
  assert.equal(await state(version), "pending");
});

test("the answer function cannot be replaced, removed or enumerated", () => {
  const page = makePage();
  const descriptor = Object.getOwnPropertyDescriptor(page.window, "__vellmoorAnswer");
  assert.equal(descriptor.writable, false);
  assert.equal(descriptor.configurable, false);
  assert.equal(descriptor.enumerable, false);
  assert.throws(() => page.run(`"use strict"; window.__vellmoorAnswer = function () {};`));
});

test("find resolves to a handle when the label is listed, exactly, else to null", async () => {
  const page = makePage();
  const cases = [
    [["main", "game"], "game", "game"],
    [["main"], "game", null],
    [["Game"], "game", null],
  ];
  for (const [labels, wanted, expected] of cases) {
    const found = page.run(`__HOST__.windows.find(${JSON.stringify(wanted)})`);
    assert.equal(page.lastCall().command, "window_list");
    page.resolve(page.lastCall(), labels);
    const { value } = await state(found);
    assert.equal(value === null ? null : value.label, expected);
  }
  const refused = page.run(`__HOST__.windows.find("game")`);
  page.reject(page.lastCall(), "Command window_list not allowed by ACL");
  assert.deepEqual(await state(refused), { reason: "Command window_list not allowed by ACL" });
});

test("open delivers created exactly once to callbacks registered before it came", async () => {
  const page = makePage();
  page.run(`
    globalThis.events = [];
    globalThis.game = __HOST__.windows.open("game", { label: "other", url: "https://x/play",
                                                     width: 1280, center: true });
    game.once("created", (e) => events.push(["created-1", e.event, e.id, e.payload]));
    game.once("error", (e) => events.push(["error", e.payload]));
    game.once("created", () => events.push(["created-2"]));
  `);
  const call = page.lastCall();
  assert.equal(call.command, "window_create");
  assert.deepEqual(call.args, {
    options: { label: "game", url: "https://x/play", width: 1280, center: true },
  });
  assert.equal(page.run("game.label"), "game");

  page.resolve(call, null);
  page.resolve(call, null);
  page.reject(call, "a webview with label `game` already exists");
  page.run(`game.once("created", () => events.push(["too-late"]));`);
  assert.deepEqual(structuredClone(page.run("events")), [
    ["created-1", "created", -1, undefined],
    ["created-2"],
  ]);
});

test("open delivers error with the text, and once gives a way to unregister", async () => {
  const page = makePage();
  page.run(`
    globalThis.events = [];
    globalThis.game = __HOST__.windows.open("game", {});
    game.once("created", () => events.push("created"));
    globalThis.removal = game.once("error", (e) => events.push("removed:" + e.payload));
    game.once("error", (e) => events.push(e.payload));
  `);
  const unlisten = await page.run("removal");
  unlisten();
  page.reject(page.lastCall(), "a webview with label `game` already exists");
  assert.deepEqual(structuredClone(page.run("events")), ["a webview with label `game` already exists"]);
});

test("handles focus and close by label; current names the page's own window", async () => {
  const page = makePage({ label: "main" });
  const current = page.run(`__HOST__.windows.current()`);
  assert.equal(current.label, "main");
  assert.equal(page.posted.length, 0, "current costs no call");

  const focused = current.focus();
  assert.deepEqual(page.lastCall().args, { label: "main" });
  assert.equal(page.lastCall().command, "window_focus");
  page.resolve(page.lastCall(), null);
  assert.deepEqual(await state(focused), { value: null });

  const closed = page.run(`__HOST__.windows.open("game", {})`).close();
  assert.equal(page.lastCall().command, "window_close");
  assert.deepEqual(page.lastCall().args, { label: "game" });
  page.reject(page.lastCall(), "window not found");
  assert.deepEqual(await state(closed), { reason: "window not found" });
});

test("openExternal resolves with nothing once the host has handed the URL over", async () => {
  const page = makePage();
  const opened = page.run(`__HOST__.shell.openExternal("https://vellmoor.example/#updates")`);
  assert.deepEqual(page.lastCall().args, { url: "https://vellmoor.example/#updates" });
  page.resolve(page.lastCall(), null);
  assert.deepEqual(await state(opened), { value: undefined });
});

test("the page is told its own window's label, escaped as a string", () => {
  const label = 'odd"label\u2028</script>';
  const page = makePage({ label });
  assert.equal(page.run(`__HOST__.windows.current().label`), label);
});

test("text that is not well-formed Unicode is refused in the page, naming its argument", async () => {
  const page = makePage();
  const refusal = (key, command) =>
    `invalid args \`${key}\` for command \`${command}\`: ` +
    "the text is not well-formed Unicode (it holds a lone surrogate)";
  const promise = page.run(`__HOST__.shell.openExternal("https://x.example/\\uD800")`);
  assert.deepEqual(await state(promise), { reason: refusal("url", "open_external") });

  page.run(`
    globalThis.events = [];
    const odd = __HOST__.windows.open("game", {title: "ok", nested: {["k\\uDBFF"]: 1}});
    odd.once("error", (e) => events.push(e.payload));
    __HOST__.windows.open("\\uD83D", {}).once("error", (e) => events.push(e.payload));
  `);
  await state(new Promise((done) => setTimeout(done, 5)));
  assert.deepEqual(structuredClone(page.run("events")), [
    refusal("options", "window_create"),
    refusal("options", "window_create"),
  ]);
  assert.equal(page.posted.length, 0, "nothing reaches the host");

  // A pair of surrogates is a character like any other.
  page.run(`__HOST__.shell.openExternal("https://x.example/\\uD83D\\uDE00")`);
  assert.equal(page.lastCall().args.url, "https://x.example/\u{1F600}");
});
