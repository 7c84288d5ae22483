// The page files as the packer takes them: UTF-8 with CRLF line ends, no inline script or
// style, and website addresses spelled so that the packer's rewriting finds every one.

import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { UI_DIR, SITE, PARTNER } from "./harness.mjs";

const TEXT_FILES = ["index.html", "launcher.css", "launcher.js", "news.json"];
const read = (name) => readFile(join(UI_DIR, name));

describe("page files", () => {
  test("are UTF-8 with CRLF line ends only", async () => {
    for (const name of TEXT_FILES) {
      const bytes = await read(name);
      assert.doesNotThrow(() => new TextDecoder("utf-8", { fatal: true }).decode(bytes), name);
      const text = bytes.toString("utf8");
      assert.ok(!text.startsWith("\uFEFF"), `${name} starts with a byte order mark`);
      assert.ok(text.endsWith("\r\n"), `${name} ends without a line end`);
      assert.ok(!/[^\r]\n|^\n/.test(text), `${name} has a line end without CR`);
      assert.ok(!/\r(?!\n)/.test(text), `${name} has a CR without LF`);
    }
  });

  test("every absolute address is the website's or the partner site's, written out in full", async () => {
    for (const name of TEXT_FILES) {
      const text = (await read(name)).toString("utf8");
      for (const [address] of text.matchAll(/https?:\/\/[^"'\s)<>]+/g)) {
        assert.ok(address.startsWith(SITE) || address.startsWith(PARTNER), `${name}: ${address}`);
      }
    }
    const script = (await read("launcher.js")).toString("utf8");
    const constants = [...script.matchAll(/^const (\w+) = (.*);\r$/gm)];
    assert.deepEqual(constants.slice(0, 2).map((match) => [match[1], match[2]]), [
      ["SITE", JSON.stringify(SITE)],
      ["GAME", 'SITE + "play"'],
    ]);
  });

  test("the markup carries no inline script, handlers or style, and loads the script last", async () => {
    const html = (await read("index.html")).toString("utf8");
    assert.doesNotMatch(html, /\son\w+\s*=/i);
    assert.doesNotMatch(html, /\sstyle\s*=/i);
    assert.doesNotMatch(html, /<style/i);
    assert.deepEqual([...html.matchAll(/<script[^>]*>/g)].map((match) => match[0]), ['<script src="launcher.js">']);
    assert.match(html, /<script src="launcher.js"><\/script>\s*<\/body>/);
  });

  test("the built-in news copy ends with featuredArtHasTitle and is indented by two spaces", async () => {
    const text = (await read("news.json")).toString("utf8");
    const document = JSON.parse(text);
    assert.equal(text, JSON.stringify(document, null, 2).replace(/\n/g, "\r\n") + "\r\n");
    assert.equal(Object.keys(document).at(-1), "featuredArtHasTitle");
  });
});
