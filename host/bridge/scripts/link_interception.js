// Opens outside the launcher the links that would otherwise open a new web view window: a
// primary-button click on an anchor with target="_blank", or a Ctrl- or Shift-click on any
// anchor, to an http:, https:, mailto: or tel: address. Injected after the bridge into every
// top-level document, before the page's own scripts; it listens on the window in the bubbling
// phase, so a page handler on the document that cancels the click always wins.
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
    if (targetOf(anchor) !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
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
