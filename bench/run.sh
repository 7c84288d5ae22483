#!/bin/bash
# Builds the launcher, its remote-controlled test variant, the baselines and the measuring
# helpers in build-bench (Release), then measures every figure and prints the table.
# Takes about 40 minutes with the defaults; arguments go to measure.py (--runs, --idle, --only).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release \
  -DVELLMOOR_TEST_SITE_PORT="$(python3 tools/free_port.py)" >/dev/null
cmake --build "$BUILD" -j2 --target vellmoor-launcher vellmoor-launcher-remote-control \
  bench_asset_serving bare_webview bare_echo damage_watch proc_pages >/dev/null
exec /usr/bin/python3 bench/measure.py --build "$BUILD" "$@"
