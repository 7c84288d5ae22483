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
  # what Orca itself says of the windows: the screen reader, and its speech server with the
  # eSpeak NG voice (the test plays the sound to ALSA's null device, set in its own config)
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng python3-speechd
  # page tests
  nodejs chromium
  # content tools and checks
  python3 python3-pil python3-numpy python3-fonttools webp file desktop-file-utils appstream lintian
  # hardening-check for the packaged executable
  devscripts
  # fonts and icon themes WebKitGTK expects at run time
  fonts-dejavu-core fonts-noto-color-emoji adwaita-icon-theme
  # the Windows build: the mingw-w64 cross compiler with posix threads, its resource compiler,
  # and Wine to run its tests; GoogleTest's sources (googletest) come with libgtest-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 googletest
  # the Windows installer: wixl packs it, msitools reads it back, osslsigncode signs, and the
  # tests make their throwaway certificate authority with openssl
  wixl msitools osslsigncode openssl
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

# The Windows build's own dependencies, outside the work tree: the WebView2 SDK from NuGet
# (pinned in tools/webview2/webview2-sdk.csproj) and the Brotli sources from Debian, which the
# build compiles for Windows. CMake looks for them in this folder (VELLMOOR_WINDOWS_DEPS).
deps="${VELLMOOR_WINDOWS_DEPS:-$HOME/.cache/vellmoor-launcher}"
mkdir -p "$deps"
sdk_version="$(sed -n 's/.*Include="Microsoft.Web.WebView2" Version="\[\([^]]*\)\]".*/\1/p' tools/webview2/webview2-sdk.csproj)"
if [ ! -f "$deps/nuget/microsoft.web.webview2/$sdk_version/build/native/include/WebView2.h" ]; then
  if ! command -v dotnet >/dev/null 2>&1; then
    echo "setup: the .NET SDK's dotnet is needed to fetch the WebView2 SDK from NuGet" >&2
    exit 1
  fi
  DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 dotnet restore tools/webview2/webview2-sdk.csproj \
    -p:RestorePackagesPath="$deps/nuget" -p:BaseIntermediateOutputPath="$deps/obj/" --verbosity quiet
fi

# Debian's own Brotli sources, through a source list of this setup's own (the system's lists are
# left as they are): the same mirrors as the system's binary packages, as deb-src.
if [ ! -f "$deps/brotli/CMakeLists.txt" ]; then
  apt_dir="$deps/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/download"
  # The security archive serves no sources here: the main archive's stanzas only.
  awk -v RS= -v ORS='\n\n' '!/security/' /etc/apt/sources.list.d/debian.sources |
    sed 's/^Types: *deb$/Types: deb-src/' >"$apt_dir/debian-src.sources"
  apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir"
    -o Dir::State::Lists="$apt_dir/lists" -o APT::Sandbox::User=root)
  apt-get "${apt_options[@]}" update -qq
  (cd "$apt_dir/download" && apt-get "${apt_options[@]}" source --download-only -qq brotli)
  rm -rf "$deps/brotli.new" && mkdir -p "$deps/brotli.new"
  tar -xf "$(ls "$apt_dir"/download/brotli_*.orig.tar.* | head -n1)" -C "$deps/brotli.new" --strip-components=1
  rm -rf "$deps/brotli" && mv "$deps/brotli.new" "$deps/brotli"
fi
