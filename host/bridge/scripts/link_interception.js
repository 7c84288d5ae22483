// Opens outside the launcher the links that would otherwise open a new web view window: a
// primary-button click on an anchor with target="_blank", or a Ctrl- or Shift-click on any
// anchor, to an http:, https:, mailto: or tel: address. Injected after the bridge into every
// top-level document, before the page's own scripts; it listens on the window in the bubbling
// phase, so a page handler on the document that cancels the click always wins.
//
// A click the player made on an anchor with target="_blank" (a trusted event, without Ctrl or
// Shift) is left to the engine: its request for a new window reaches the host, which opens the
// address outside under the same rule as open_external, in every window and without a call from
// the page. Only clicks a script dispatched, and Ctrl- and Shift-clicks, are taken here.
(function () {
  "use strict";

  const host = window.__HOST__;
  const openExternal = host && host.shell ? host.shell.openExternal : undefined;
  if (typeof openExternal !== "function") return;

  const apply = Reflect.apply;
  const includes = Array.prototype.includes;
  const toUpperCase = String.prototype.toUpperCase;
  const then = Promise.prototype.then;
  const URLType = URL;
  const protocols = ["http:", "https:", "mailto:", "tel:"];

  function ignore() {}

  // HTML anchors give their href resolved; SVG anchors give an animated string, resolved here.
  function resolvedHref(anchor) {
    const href = anchor.href;
    if (typeof href === "string") return href;
    const given = href && typeof href.animVal === "string" ? href.animVal : "";
    if (given === "") return "";
    try {
      return new URLType(given, anchor.baseURI).href;
    } catch (unparsable) {
      return given;
    }
  }

  function targetOf(anchor) {
    const target = anchor.target;
    if (typeof target === "string") return target;
    return target && typeof target.animVal === "string" ? target.animVal : "";
  }

  function firstAnchor(path) {
    for (let i = 0; i < path.length; i++) {
      const name = path[i] ? path[i].nodeName : undefined;
      if (typeof name === "string" && apply(toUpperCase, name, []) === "A") return path[i];
    }
    return null;
  }

  function onClick(event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = firstAnchor(event.composedPath());
    if (anchor === null) return;
    const href = resolvedHref(anchor);
    if (href === "") return;
    const modified = event.ctrlKey || event.shiftKey;
    const newTab = targetOf(anchor) === "_blank";
    if (!newTab && !modified) return;
    if (newTab && !modified && event.isTrusted === true) return;
    let url;
    try {
      url = new URLType(href);
    } catch (unparsable) {
      return;
    }
    if (!apply(includes, protocols, [url.protocol])) return;
    event.preventDefault();
    apply(then, openExternal(url.href), [undefined, ignore]);
  }

  window.addEventListener("click", onClick, false);
})();
