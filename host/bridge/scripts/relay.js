// The host's end of the page bridge inside the page: runs at document start in the top frame,
// in a script world of the host's own, where the page's scripts can neither reach it nor touch
// what it uses. It alone can post to the host's message handler, which exists in this world only.
//
// The bridge in the page's world hands each call over on a private element (the "port") that
// the two scripts share; the page never holds a reference to it. The relay adds the address of
// the document it runs in, so the host judges a call by the document that sent it, whatever the
// window shows by the time the message arrives. Calls longer than the limit are never posted:
// the host only hears of their length.
//
// The host fills in the two arguments of the last line. A handler name of null means WebView2's
// channel, window.chrome.webview: there is no script world of the host's own there, so the relay
// runs in the page's world and the host takes the sender's address from the engine instead.
(function (handlerName, maxCallLength) {
  "use strict";

  const handler =
    handlerName === null ? window.chrome.webview : window.webkit.messageHandlers[handlerName];
  let port = null;

  function post(text) {
    handler.postMessage(text);
  }

  function relay(event) {
    const call = event.detail;
    if (typeof call !== "string") return;
    const sender = document.URL;
    if (call.length > maxCallLength) {
      post("oversize\n" + sender + "\n" + call.length);
      return;
    }
    post("call\n" + sender + "\n" + call);
  }

  // The bridge shows the port by dispatching "connect" on it while it is in the document, before
  // any of the page's scripts has run; the first port wins and the relay stops listening.
  function connect(event) {
    const target = event.target;
    if (port !== null || !(target instanceof Element)) return;
    port = target;
    document.removeEventListener("vellmoor-bridge-connect", connect, true);
    port.addEventListener("vellmoor-bridge-call", relay);
    port.dispatchEvent(new CustomEvent("vellmoor-bridge-ack"));
  }

  document.addEventListener("vellmoor-bridge-connect", connect, true);
  // For a bridge that ran first and is waiting.
  document.dispatchEvent(new CustomEvent("vellmoor-bridge-ready"));
})(@HANDLER_NAME@, @MAX_CALL_LENGTH@);
