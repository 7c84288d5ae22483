#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the launcher needs,
# and the page tests' npm packages. Safe to run again: apt-get and npm skip what is there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build
  build-essential cmake pkg-config clang-format
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # sanitizer and fuzzing toolchain (ICU: the label fuzz target checks against it)
  clang libclang-rt-14-dev libicu-dev
  # headless display, screenshots and window inspection for end-to-end tests
  xvfb xauth x11-utils python3-xlib xdotool
  # a private session bus for the single-instance checks
  dbus-daemon
  # a window manager for the fullscreen checks, which need _NET_WM_STATE kept by one
  openbox
  # a screen reader's view for the accessibility checks: a private session bus, the AT-SPI
  # bus launcher and registry, and the AT-SPI client library for Python
  dbus at-spi2-core python3-pyatspi
  # page tests
  nodejs chromium
  # content tools and checks
  python3 python3-pil python3-numpy python3-fonttools webp file desktop-file-utils appstream lintian
  # hardening-check for the packaged executable
  devscripts
  # fonts and icon themes WebKitGTK expects at run time
  fonts-dejavu-core fonts-noto-color-emoji adwaita-icon-theme
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The machine's Node.js may come with its own npm; Debian's npm package would conflict with it.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if ((${#missing[@]})); then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Again whenever one of the page tests' packages is missing, as after one was added.
if [ -f tests/page/package.json ] && ! (cd tests/page && node -e '
  for (const name of Object.keys(require("./package.json").devDependencies)) require.resolve(name + "/package.json");
' 2>/dev/null); then
  (cd tests/page && npm ci --no-audit --no-fund)
fi
