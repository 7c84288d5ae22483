// Vellmoor Launcher page script. It runs once, as an ordinary script at the end of the body,
// so every element of the page exists by now. Nothing here lets a failure escape: the news
// ends in a status text, Play in an alert, and links, storage and the version fail silently.

const SITE = "https://vellmoor.example/";
const GAME = SITE + "play";

// The host injects its bridge before this script runs; in an ordinary browser there is none.
const host = typeof __HOST__ === "undefined" ? null : __HOST__;

const $ = (id) => document.getElementById(id);

// Preferences live in local storage as JSON under one prefix. Storage may be missing, full
// or hold text that is not JSON; a read then gives the default and a write is dropped.
const store = {
  prefix: "vellmoor.launcher.",
  get(key, fallback) {
    try {
      const text = localStorage.getItem(this.prefix + key);
      return text === null ? fallback : JSON.parse(text);
    } catch {
      return fallback;
    }
  },
  set(key, value) {
    try {
      localStorage.setItem(this.prefix + key, JSON.stringify(value));
    } catch {
      // Nothing to tell the player: the choice just does not outlive the page.
    }
  },
};

// --- Links -------------------------------------------------------------------------------

// The host refuses every other scheme itself; a browser would happily run a "javascript:"
// address from the news document in a new tab of this origin, so preview mode refuses it too.
const EXTERNAL_SCHEMES = ["https://", "http://", "mailto:", "tel:"];

function openLink(url) {
  try {
    if (typeof host?.shell?.openExternal === "function") {
      Promise.resolve(host.shell.openExternal(url)).catch(() => {});
    } else if (EXTERNAL_SCHEMES.some((scheme) => url.startsWith(scheme))) {
      window.open(url, "_blank", "noopener");
    }
  } catch {
    // A refused or failed open leaves the page as it is.
  }
}

// Every element that leads somewhere carries its address in data-link. Cancelling the click
// here also keeps the host's own link interception (which runs later, on the window) away.
document.addEventListener("click", (event) => {
  const start = event.target instanceof Element ? event.target : event.target?.parentElement;
  const linked = start?.closest("[data-link]");
  if (!linked) return;
  event.preventDefault();
  openLink(linked.getAttribute("data-link"));
});

// --- News --------------------------------------------------------------------------------

let online = false;

// A website that says nothing is as unreachable as one that refuses: the live request, body
// included, gets this long before the page falls back to the built-in copy. Without a limit a
// request that never ends would leave the status line checking for ever.
const LIVE_NEWS_TIME_LIMIT_MS = 8000;

// The website's live document, or the built-in copy when the website cannot be reached in
// time or answers with an error status. A live answer that is not JSON is not a reason to
// fall back: it fails the load.
async function loadNews() {
  const limit = new AbortController();
  const timer = setTimeout(() => limit.abort(), LIVE_NEWS_TIME_LIMIT_MS);
  try {
    let live = null;
    try {
      live = await fetch(SITE + "news.json", { cache: "no-store", signal: limit.signal });
    } catch {
      live = null;
    }
    if (live?.ok) {
      try {
        const news = await live.json();
        online = true;
        return news;
      } catch (failure) {
        // Only the time limit turns a started answer into an unreachable website.
        if (!limit.signal.aborted) throw failure;
      }
    }
  } finally {
    clearTimeout(timer);
  }
  online = false;
  const builtIn = await fetch("news.json");
  return builtIn.json();
}

const DEFAULT_PICTURE = "img/vellmoor-town.webp";

// Online, picture paths are the website's; offline, the same file name under img/.
function picture(path) {
  if (!path) return DEFAULT_PICTURE;
  const text = String(path);
  if (online) return SITE + text;
  return "img/" + text.slice(text.lastIndexOf("/") + 1);
}

// A picture address as a CSS url() value. The address comes from the news document, so it is
// escaped as a CSS string: a quote in it must not end the string and add values of its own.
function cssUrl(address) {
  const escaped = address.replace(/["\\\n\r\f]/g, (c) =>
    c === '"' || c === "\\" ? "\\" + c : "\\" + c.charCodeAt(0).toString(16) + " ");
  return 'url("' + escaped + '")';
}

const textOr = (value, fallback) => (value ? String(value) : fallback);

// Fills the banner, the cards and the status line. Every text is set as text, never as
// markup. A document of the wrong shape throws part-way; what was done by then stays.
function render(news) {
  $("featured-title").textContent = textOr(news.featuredTitle, "Vellmoor");
  $("featured-summary").textContent = textOr(news.featuredSummary, "");
  $("featured-tag").textContent = textOr(news.featuredTag, "News");
  $("featured-art").style.backgroundImage = cssUrl(picture(news.featuredImage));
  $("featured").classList.toggle("art-titled", Boolean(news.featuredArtHasTitle));
  if (news.featuredUrl) $("featured").setAttribute("data-link", String(news.featuredUrl));

  const cards = $("cards");
  cards.replaceChildren();
  const updates = news.updates || [];
  if (!Array.isArray(updates)) throw new TypeError("updates is not a list");
  for (const entry of updates) cards.append(card(entry));

  $("status-dot").className = online ? "dot on" : "dot off";
  showStatus(online ? "Vellmoor is online" : "Offline: showing saved news");
}

// Each message goes into the live region as a new block, in place of the last one: WebKitGTK
// tells a screen reader of a block added to a live region, but not of new text in one that is
// already there, nor of an inline element (which it folds into the region's own text).
function showStatus(text) {
  const message = document.createElement("div");
  message.textContent = text;
  $("status-text").replaceChildren(message);
}

function card(entry) {
  const link = document.createElement("a");
  link.className = "card";
  link.href = "#";
  link.setAttribute("data-link", textOr(entry.url, SITE));

  const art = document.createElement("div");
  art.className = "art";
  art.style.backgroundImage = cssUrl(picture(entry.image));

  const body = document.createElement("div");
  body.className = "body";
  body.append(
    element("div", "cat", entry.category),
    element("h3", "", entry.title),
    element("div", "date", entry.date),
  );
  link.append(art, body);
  return link;
}

function element(tag, className, value) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  node.textContent = textOr(value, "");
  return node;
}

loadNews()
  .then(render)
  .catch(() => {
    showStatus("Could not load the news");
  });

// --- Play --------------------------------------------------------------------------------

const GAME_LABEL = "game";

// Settles when the new window exists; fails with the error notification when it could not
// be made. The bridge delivers exactly one of the two, so there is no time limit here.
function created(handle) {
  return new Promise((resolve, reject) => {
    Promise.resolve(handle.once("created", resolve)).catch(reject);
    Promise.resolve(handle.once("error", reject)).catch(reject);
  });
}

// What follows the alert's fixed sentence: the error text of a notification, or the failure
// itself (the host rejects with plain texts), or nothing.
function failureText(failure) {
  if (failure !== null && typeof failure === "object" && "payload" in failure) {
    return failure.payload == null ? "" : String(failure.payload);
  }
  return failure == null ? "" : String(failure);
}

// Set while the play panel holds the focus for Play after the game window came forward: the
// launcher's window gives Play its focus back when it gets the focus again (placeFocus).
let playAwaitsReturn = false;

async function play() {
  const button = $("play");
  const panel = $("play-panel");
  const fullscreen = $("display").value === "fullscreen";
  // A disabled button loses focus to the body; hold it on the panel meanwhile instead,
  // without scrolling the narrow layout to the panel's top.
  const hadFocus = document.activeElement === button;
  if (hadFocus) panel.focus({ preventScroll: true });
  button.disabled = true;
  button.textContent = "Starting…";
  // Whether the game window came forward: the focus is then on its way there.
  let gameForward = false;
  try {
    if (host?.windows) {
      const existing = await host.windows.find(GAME_LABEL);
      if (existing) {
        // Already running: bring it forward as it is, and keep the launcher open.
        await existing.focus();
        gameForward = true;
      } else {
        const handle = host.windows.open(GAME_LABEL, {
          url: GAME,
          title: "Vellmoor",
          width: 1280,
          height: 800,
          minWidth: 800,
          minHeight: 480,
          center: true,
          fullscreen,
        });
        await created(handle);
        gameForward = true;
        // Read now, not at the click: a change in the settings dialog counts until here.
        if (store.get("closeOnPlay", false) === true) await host.windows.current().close();
      }
    } else {
      // Directly in the click, so the browser treats it as the player's own action.
      window.open(GAME, "_blank");
    }
  } catch (failure) {
    window.alert("The game window could not open. " + failureText(failure));
  } finally {
    button.disabled = false;
    button.textContent = "Play";
    // Give focus back unless the player has moved it elsewhere in the meantime. With the game
    // window coming forward, not now: a screen reader would announce Play while the focus
    // goes to the game, and the player would hear a window that is going to the back. Play
    // gets it when this window gets the focus again.
    if (hadFocus && document.activeElement === panel) {
      if (gameForward && host) playAwaitsReturn = true;
      else button.focus();
    }
  }
}

$("play").addEventListener("click", play);
$("characters").addEventListener("click", (event) => {
  event.preventDefault();
  play();
});

// --- Preferences, clock and version ------------------------------------------------------

const display = $("display");
if (store.get("rememberDisplay", true)) display.value = store.get("display", "window");
display.addEventListener("change", () => {
  if (store.get("rememberDisplay", true)) store.set("display", display.value);
});

const closeOnPlay = $("close-on-play");
const rememberDisplay = $("remember-display");
closeOnPlay.checked = Boolean(store.get("closeOnPlay", false));
rememberDisplay.checked = Boolean(store.get("rememberDisplay", true));
closeOnPlay.addEventListener("change", () => store.set("closeOnPlay", closeOnPlay.checked));
rememberDisplay.addEventListener("change", () => store.set("rememberDisplay", rememberDisplay.checked));

const settings = $("settings");
$("open-settings").addEventListener("click", () => {
  if (!settings.open) settings.showModal();
});
$("close-settings").addEventListener("click", () => settings.close());

function tick() {
  $("clock").textContent = new Date().toLocaleTimeString([], {
    hour: "2-digit",
    minute: "2-digit",
    timeZoneName: "short",
  });
}
tick();
setInterval(tick, 20000);

if (typeof host?.app?.version === "function") {
  try {
    Promise.resolve(host.app.version()).then(
      (version) => {
        $("version").textContent = "v" + version;
      },
      () => {},
    );
  } catch {
    // No version line then.
  }
} else {
  $("version").textContent = "preview";
}

// --- Focus when the window gets it ------------------------------------------------------

// In the host, a window that gets the focus gives it to the web view as a whole, and a screen
// reader hears only the window's name. The page then says where the player is: the first
// time, on Play; afterwards, on the control that had the focus, focused again so that it is
// announced. With nothing focused then (Tab has just left the page), it stays so: the next
// Tab comes back in at the top. A browser tab does all this itself, so preview mode leaves it.
let focusPlaced = false;

// Focuses the control that has the focus once more, so that a screen reader says where the
// player is; false when no control has it.
function focusAgain() {
  const current = document.activeElement;
  if (!current || current === document.body) return false;
  current.blur();
  current.focus({ preventScroll: true });
  return true;
}

function placeFocus() {
  const waitingPlay = playAwaitsReturn;
  playAwaitsReturn = false;
  if (waitingPlay && document.activeElement === $("play-panel")) {
    $("play").focus({ preventScroll: true });
  } else if (!focusAgain() && !focusPlaced) {
    $("play").focus({ preventScroll: true });
  }
  focusPlaced = true;
}

if (host) {
  window.addEventListener("focus", (event) => {
    if (event.target === window) placeFocus();
  });
  if (document.hasFocus()) placeFocus();
}

// --- Tab at either end of the page --------------------------------------------------------

// In the host, Tab past the last control (Shift+Tab before the first) would leave the page for
// the web view as a whole before coming back in at the other end. Orca says nothing at that
// stop: WebKitGTK's object for the view gives no place among its parent's children, and Orca
// takes it for one that is gone. So the page goes round itself, to the first control (or the
// last) at once; with the settings dialog open, round the dialog's controls. A browser tab
// has its own stops between the two ends, so preview mode leaves Tab alone.
const TAB_STOPS = "a[href], button, select, input, textarea, [tabindex]";

function tabStops() {
  const scope = document.querySelector("dialog[open]") ?? document;
  return [...scope.querySelectorAll(TAB_STOPS)].filter(
    (element) => element.tabIndex >= 0 && !element.disabled && element.getClientRects().length > 0,
  );
}

if (host) {
  document.addEventListener("keydown", (event) => {
    if (event.key !== "Tab" || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.defaultPrevented) return;
    const stops = tabStops();
    if (!stops.length) return;
    const [first, last] = [stops[0], stops[stops.length - 1]];
    const next = event.shiftKey ? last : first;
    if (document.activeElement !== (event.shiftKey ? first : last)) return;
    event.preventDefault();
    next.focus();
  });
}
