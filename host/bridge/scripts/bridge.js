// The page's way to the host, injected into every top-level document before the page's own
// scripts. Defines window.__HOST__; every operation that talks to the host hands one JSON text
// to the host's relay and returns a promise that the host's answer settles.
//
// The relay lives in a script world of the host's own and is the only script that can post to
// the host. The two meet on a private element, the port: the bridge puts it in the document for
// the moment it takes to dispatch "connect" on it, which happens before any page script runs,
// and takes it out again; the relay answers with "ack" on the port. Calls go as the detail of
// "call" events dispatched on the port, which is in no document, so no listener of the page sees
// them.
//
// The host fills in the three arguments of the last line. The run key is only ever a parameter
// of this closure: it is in no property of __HOST__ and in the source text of no function.
(function (answerName, runKey, windowLabel) {
  "use strict";

  // Everything used after this point is taken now, before any page script can replace it, so
  // that a page patching a built-in later sees neither the key nor the traffic.
  const apply = Reflect.apply;
  const defineProperty = Object.defineProperty;
  const freeze = Object.freeze;
  const create = Object.create;
  const assign = Object.assign;
  const isArray = Array.isArray;
  const includes = Array.prototype.includes;
  const push = Array.prototype.push;
  const indexOf = Array.prototype.indexOf;
  const splice = Array.prototype.splice;
  const slice = Array.prototype.slice;
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const PromiseType = Promise;
  const MapType = Map;
  const mapGet = Map.prototype.get;
  const mapSet = Map.prototype.set;
  const mapHas = Map.prototype.has;
  const mapDelete = Map.prototype.delete;
  const Uint32ArrayType = Uint32Array;
  const randomSource = crypto;
  const getRandomValues = crypto.getRandomValues;
  const later = setTimeout;
  const soon = queueMicrotask;
  const isWellFormed = String.prototype.isWellFormed;
  const stringIndexOf = String.prototype.indexOf;
  const CustomEventType = CustomEvent;
  const dispatchEvent = EventTarget.prototype.dispatchEvent;
  const addEventListener = EventTarget.prototype.addEventListener;
  const removeEventListener = EventTarget.prototype.removeEventListener;
  const appendChild = Node.prototype.appendChild;
  const removeChild = Node.prototype.removeChild;
  const theDocument = document;

  // The port, and whether the relay has taken it.
  const port = apply(Document.prototype.createElement, theDocument, ["span"]);
  let connected = false;

  function event(name, detail) {
    return new CustomEventType(name, record({ detail: detail }));
  }

  function showPort() {
    const parent = theDocument.documentElement || theDocument;
    apply(appendChild, parent, [port]);
    try {
      apply(dispatchEvent, port, [event("vellmoor-bridge-connect", null)]);
    } finally {
      apply(removeChild, parent, [port]);
    }
  }

  function onAck() {
    connected = true;
  }

  // A relay that runs after this script says "ready" once; the bridge answers that once.
  function onReady() {
    apply(removeEventListener, theDocument, ["vellmoor-bridge-ready", onReady, true]);
    if (!connected) showPort();
  }

  apply(addEventListener, port, ["vellmoor-bridge-ack", onAck]);
  showPort();
  if (!connected) apply(addEventListener, theDocument, ["vellmoor-bridge-ready", onReady, true]);

  // id -> { settle, partner }: the two one-shot continuations of every call in flight.
  const continuations = new MapType();

  function freshId() {
    const buffer = new Uint32ArrayType(1);
    do {
      apply(getRandomValues, randomSource, [buffer]);
    } while (buffer[0] === 0 || apply(mapHas, continuations, [buffer[0]]));
    return buffer[0];
  }

  // An object without a prototype, so that nothing a page adds to Object.prototype (a toJSON,
  // say) takes part in sending it.
  function record(fields) {
    return assign(create(null), fields);
  }

  // The arguments' JSON, and the first top-level argument whose JSON holds text that is not
  // well-formed Unicode (a lone surrogate), or null. The host could not read such a call, so it
  // is refused here. JSON writes a lone surrogate as a \u escape, so JSON without one is sound
  // and needs no second look.
  function malformedArgument(args) {
    const plain = stringify(args);
    if (typeof plain !== "string" || apply(stringIndexOf, plain, ["\\u"]) < 0)
      return { text: plain, malformed: null };
    let current = null;
    let found = null;
    const text = stringify(args, function (key, value) {
      if (this === args) current = key;
      if (found === null && current !== null) {
        if ((typeof value === "string" && !apply(isWellFormed, value, [])) ||
            !apply(isWellFormed, key, [])) found = current;
      }
      return value;
    });
    return { text: text, malformed: found };
  }

  // Sends one call; exactly one of onSuccess and onFailure runs when the answer comes, never
  // if none comes. Throws only when the arguments cannot be written as JSON.
  function send(command, args, onSuccess, onFailure) {
    const checked = malformedArgument(args);
    const argsText = checked.text;
    if (typeof argsText !== "string") throw new TypeError("bridge arguments must be an object");
    if (checked.malformed !== null) {
      const refusal =
        "invalid args `" + checked.malformed + "` for command `" + command +
        "`: the text is not well-formed Unicode (it holds a lone surrogate)";
      soon(function () {
        onFailure(refusal);
      });
      return;
    }
    const resolveId = freshId();
    apply(mapSet, continuations, [resolveId, record({ settle: onSuccess, partner: 0 })]);
    const rejectId = freshId();
    apply(mapSet, continuations, [rejectId, record({ settle: onFailure, partner: resolveId })]);
    apply(mapGet, continuations, [resolveId]).partner = rejectId;
    const text =
      '{"command":' + stringify(command) + ',"args":' + argsText + ',"key":' + stringify(runKey) +
      ',"resolve":' + resolveId + ',"reject":' + rejectId + "}";
    if (!connected) {
      // No way to the host: the call is as good as unanswered and its promise stays pending.
      apply(mapDelete, continuations, [resolveId]);
      apply(mapDelete, continuations, [rejectId]);
      return;
    }
    apply(dispatchEvent, port, [event("vellmoor-bridge-call", text)]);
  }

  function call(command, args, onValue) {
    return new PromiseType(function (resolve, reject) {
      send(
        command,
        args,
        function (value) {
          resolve(onValue ? onValue(value) : value);
        },
        reject,
      );
    });
  }

  // The host runs `window[answerName](id, jsonText)` in the page to deliver an answer.
  defineProperty(window, answerName, {
    value: function answer(id, jsonText) {
      const entry = apply(mapGet, continuations, [id]);
      if (entry === undefined) return;
      apply(mapDelete, continuations, [id]);
      apply(mapDelete, continuations, [entry.partner]);
      const settle = entry.settle;
      settle(parse(jsonText));
    },
    writable: false,
    configurable: false,
    enumerable: false,
  });

  function rethrowLater(error) {
    later(function () {
      throw error;
    }, 0);
  }

  // A window handle names a window by its label. The handle that `open` returns also delivers
  // one notification, `created` or `error`, to the callbacks registered for it at that moment.
  function makeHandle(label) {
    const callbacks = record({ created: [], error: [] });
    let notified = false;

    function notify(event, payload) {
      if (notified) return;
      notified = true;
      const due = apply(slice, callbacks[event], []);
      callbacks.created = [];
      callbacks.error = [];
      const notification = freeze({ event: event, id: -1, payload: payload });
      for (let i = 0; i < due.length; i++) {
        try {
          const callback = due[i];
          callback(notification);
        } catch (error) {
          rethrowLater(error);
        }
      }
    }

    const handle = freeze({
      label: label,
      focus: function focus() {
        return call("window_focus", record({ label: label }));
      },
      close: function close() {
        return call("window_close", record({ label: label }));
      },
      once: function once(event, callback) {
        const list = (event === "created" || event === "error") && !notified ? callbacks[event] : null;
        if (list !== null && typeof callback === "function") apply(push, list, [callback]);
        return new PromiseType(function (resolve) {
          resolve(function unlisten() {
            const current = callbacks[event];
            const at = current ? apply(indexOf, current, [callback]) : -1;
            if (at >= 0) apply(splice, current, [at, 1]);
          });
        });
      },
    });
    return { handle: handle, notify: notify };
  }

  function find(label) {
    return call("window_list", record({}), function (labels) {
      return isArray(labels) && apply(includes, labels, [label]) ? makeHandle(label).handle : null;
    });
  }

  function open(label, options) {
    const made = makeHandle(label);
    const windowOptions = assign(create(null), options);
    windowOptions.label = label;
    send(
      "window_create",
      record({ options: windowOptions }),
      function () {
        made.notify("created", undefined);
      },
      function (error) {
        made.notify("error", error);
      },
    );
    return made.handle;
  }

  function current() {
    return makeHandle(windowLabel).handle;
  }

  function version() {
    return call("app_version", record({}));
  }

  function openExternal(url) {
    return call("open_external", record({ url: url }), function () {
      return undefined;
    });
  }

  defineProperty(window, "__HOST__", {
    value: freeze({
      app: freeze({ version: version }),
      windows: freeze({ find: find, open: open, current: current }),
      shell: freeze({ openExternal: openExternal }),
    }),
    writable: true,
    configurable: true,
    enumerable: true,
  });
})(@ANSWER_FUNCTION@, @RUN_KEY@, @WINDOW_LABEL@);
