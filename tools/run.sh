#!/usr/bin/env bash
# Sets everything up, builds the launcher and runs it headless under Xvfb: it writes a
# screenshot of the main window once the page has settled, then closes the window the way
# the title bar's button does and reports how the launcher ended.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target vellmoor-launcher
/usr/bin/python3 tools/run_headless.py build/host/app/vellmoor-launcher "${1:-build/screenshot.png}"
