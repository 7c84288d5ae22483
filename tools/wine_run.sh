#!/usr/bin/env bash
# Runs a Windows program of the build under Wine: the build's own prefix (made on first use),
# no Wine debug chatter, no display unless the caller gives one, and the program's exit status.
set -euo pipefail
export WINEPREFIX="${WINEPREFIX:-${VELLMOOR_WINDOWS_DEPS:-$HOME/.cache/vellmoor-launcher}/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Two builds may make the prefix at once; one does, the other waits for it.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  [ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1
  flock -u 9
fi
exec wine "$@"
