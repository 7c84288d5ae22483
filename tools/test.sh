#!/usr/bin/env bash
# Sets everything up, builds everything and runs every test: unit tests, end-to-end tests of
# the real executable under Xvfb, page tests in Chromium and the content checks, then the
# Windows executable and its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# The end-to-end tests' stand-in website gets a loopback port that is free now, so that two
# checkouts on one machine never meet on one port.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELLMOOR_TEST_SITE_PORT="$(python3 tools/free_port.py)" >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j2
# The Windows launcher, cross-built with mingw-w64: the core's unit tests, the WebView2 adapter's
# tests and the executable without a WebView2 runtime, all under Wine (CMakePresets.json).
cmake --preset windows >/dev/null
cmake --build --preset windows
# The per-user installer, which the installer's tests read (packaging/windows/).
cmake --build --preset windows --target msi
ctest --preset windows
# The core's unit tests under AddressSanitizer + UndefinedBehaviorSanitizer and under
# ThreadSanitizer, then a short run of each fuzz target (CMakePresets.json, tests/fuzz/).
for preset in asan tsan fuzz; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
