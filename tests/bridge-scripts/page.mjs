// A minimal page for the host's injected scripts: a fresh script realm whose global is the
// window, with the bit of DOM, crypto, timers and URL a real page has, and a stand-in for the
// host's relay. The scripts
// and the answer scripts come from page_scripts_tool, exactly as the host makes them.
import { execFileSync } from "node:child_process";
import { webcrypto } from "node:crypto";
import vm from "node:vm";

const tool = process.env.VELLMOOR_PAGE_SCRIPTS_TOOL;
if (!tool) {
  throw new Error(
    "set VELLMOOR_PAGE_SCRIPTS_TOOL to the built page_scripts_tool (ctest does this), e.g. " +
      "build-bridge/host/bridge/page_scripts_tool",
  );
}

function runTool(...args) {
  return execFileSync(tool, args, { encoding: "utf8" });
}

// The page's DOM, as far as the bridge uses it: a document whose root element, while the
// bridge's port is in it, lets the stand-in relay see "connect" on the port, as the real relay
// does from its own script world. The relay then takes every call dispatched on the port.
function makeDom(posted) {
  // The page's own EventTarget, so that a page patching it leaves the test runner's alone.
  class PageEventTarget extends EventTarget {}
  class Node extends PageEventTarget {
    appendChild(child) {
      child.onConnect = () => {
        if (dom.port !== null) return;
        dom.port = child;
        child.addEventListener("vellmoor-bridge-call", (event) => {
          if (typeof event.detail === "string") posted.push(event.detail);
        });
        child.dispatchEvent(new CustomEvent("vellmoor-bridge-ack"));
      };
      child.addEventListener("vellmoor-bridge-connect", child.onConnect);
      return child;
    }
    removeChild(child) {
      child.removeEventListener("vellmoor-bridge-connect", child.onConnect);
      return child;
    }
  }
  class Document extends Node {
    createElement() {
      return new Node();
    }
  }
  const document = new Document();
  document.documentElement = new Node();
  const dom = { EventTarget: PageEventTarget, Node, Document, document, port: null };
  return dom;
}

export function makePage({ key = "Kk7!x.Q:z=^f(0)[a]{b}", label = "main" } = {}) {
  const posted = [];
  const listeners = [];
  const dom = makeDom(posted);
  const window = {
    document: dom.document,
    Node: dom.Node,
    Document: dom.Document,
    EventTarget: dom.EventTarget,
    CustomEvent,
    crypto: webcrypto,
    setTimeout,
    queueMicrotask,
    URL,
    addEventListener(type, listener, capture) {
      listeners.push({ type, listener, capture });
    },
  };
  window.window = window;
  const realm = vm.createContext(window);
  vm.runInContext(runTool("bridge", key, label), realm);
  vm.runInContext(runTool("links"), realm);

  return {
    window,
    key,
    posted,
    listeners,
    dom,
    run(code) {
      return vm.runInContext(code, realm);
    },
    // The calls the page has posted so far, decoded.
    calls() {
      return posted.map((text) => JSON.parse(text));
    },
    lastCall() {
      return JSON.parse(posted[posted.length - 1]);
    },
    resolve(call, value) {
      vm.runInContext(
        runTool("answer", String(call.resolve), String(call.reject), "ok", JSON.stringify(value)),
        realm,
      );
    },
    reject(call, text) {
      vm.runInContext(
        runTool("answer", String(call.resolve), String(call.reject), "error", JSON.stringify(text)),
        realm,
      );
    },
    click(event) {
      for (const { type, listener } of listeners) if (type === "click") listener(event);
    },
  };
}

// Settles to "pending" when the promise has not settled after the queued jobs have run.
export async function state(promise) {
  const pending = {};
  const result = await Promise.race([
    Promise.resolve(promise).then(
      (value) => ({ value }),
      (reason) => ({ reason }),
    ),
    new Promise((resolve) => setTimeout(() => resolve(pending), 10)),
  ]);
  return result === pending ? "pending" : result;
}
