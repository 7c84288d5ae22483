import assert from "node:assert/strict";
import { test } from "node:test";

import { makePage } from "./page.mjs";

function anchor(href, target = "") {
  return { nodeName: "A", href, target };
}

function click(path, fields = {}) {
  const event = {
    button: 0,
    ctrlKey: false,
    shiftKey: false,
    altKey: false,
    metaKey: false,
    defaultPrevented: false,
    ...fields,
    composedPath: () => path,
    preventDefault() {
      this.defaultPrevented = true;
    },
  };
  return event;
}

const span = { nodeName: "SPAN" };
const body = { nodeName: "BODY" };

test("listens for clicks on the window, in the bubbling phase, once", () => {
  const page = makePage();
  assert.deepEqual(
    page.listeners.map(({ type, capture }) => [type, capture]),
    [["click", false]],
  );
});

test("opens outside exactly the clicks the rules name, with the parsed URL", () => {
  const svgAnchor = {
    nodeName: "a",
    href: { animVal: "guide#world" },
    target: { animVal: "_blank" },
    baseURI: "https://vellmoor.example/news/",
  };
  const cases = [
    ["_blank https", [span, anchor("https://Vellmoor.example/x", "_blank"), body], {},
     "https://vellmoor.example/x"],
    ["_blank http", [anchor("http://a.example", "_blank")], {}, "http://a.example/"],
    ["ctrl-click", [anchor("https://a.example/")], { ctrlKey: true }, "https://a.example/"],
    ["shift-click mailto", [anchor("mailto:help@vellmoor.example")], { shiftKey: true },
     "mailto:help@vellmoor.example"],
    ["_blank tel", [anchor("tel:+44 1234", "_blank")], {}, "tel:+44 1234"],
    ["svg anchor", [svgAnchor], {}, "https://vellmoor.example/news/guide#world"],
    ["plain click", [anchor("https://a.example/")], {}, null],
    ["other target", [anchor("https://a.example/", "_self")], {}, null],
    ["alt-click", [anchor("https://a.example/", "_blank")], { altKey: true }, null],
    ["meta-click", [anchor("https://a.example/", "_blank")], { metaKey: true }, null],
    ["middle button", [anchor("https://a.example/", "_blank")], { button: 1 }, null],
    ["already handled", [anchor("https://a.example/", "_blank")], { defaultPrevented: true },
     null],
    ["ftp", [anchor("ftp://files.example/", "_blank")], {}, null],
    ["javascript", [anchor("javascript:alert(1)", "_blank")], {}, null],
    ["file", [anchor("file:///etc/passwd")], { ctrlKey: true }, null],
    ["no href", [anchor("", "_blank")], {}, null],
    ["unparsable", [anchor("http://[", "_blank")], {}, null],
    ["no anchor", [span, body], { ctrlKey: true }, null],
    // The player's own click on a new-tab link is the engine's, whose new-window request the
    // host answers; what a script dispatches, and Ctrl- and Shift-clicks, stay here.
    ["player's _blank", [anchor("https://a.example/", "_blank")], { isTrusted: true }, null],
    ["player's _blank mailto", [anchor("mailto:a@b.example", "_blank")], { isTrusted: true },
     null],
    ["player's ctrl-click", [anchor("https://a.example/")], { isTrusted: true, ctrlKey: true },
     "https://a.example/"],
    ["player's shift-click _blank", [anchor("https://a.example/", "_blank")],
     { isTrusted: true, shiftKey: true }, "https://a.example/"],
    ["dispatched _blank", [anchor("https://a.example/", "_blank")], { isTrusted: false },
     "https://a.example/"],
  ];
  for (const [name, path, fields, opened] of cases) {
    const page = makePage();
    const event = click(path, fields);
    page.click(event);
    const calls = page.calls();
    if (opened === null) {
      assert.equal(calls.length, 0, name);
      assert.equal(event.defaultPrevented, fields.defaultPrevented === true, name);
    } else {
      assert.equal(event.defaultPrevented, true, name);
      assert.equal(calls.length, 1, name);
      assert.equal(calls[0].command, "open_external", name);
      assert.deepEqual(calls[0].args, { url: opened }, name);
    }
  }
});

test("a refused opening is swallowed: no unhandled rejection, nothing else happens", async () => {
  const page = makePage({ label: "game" });
  const unhandled = [];
  const onUnhandled = (reason) => unhandled.push(reason);
  process.on("unhandledRejection", onUnhandled);
  try {
    page.click(click([anchor("https://a.example/", "_blank")]));
    page.reject(page.lastCall(), "Command open_external not allowed by ACL");
    await new Promise((resolve) => setTimeout(resolve, 20));
  } finally {
    process.off("unhandledRejection", onUnhandled);
  }
  assert.deepEqual(unhandled, []);
  assert.equal(page.posted.length, 1);
});
