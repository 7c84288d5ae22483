#!/usr/bin/env bash
# Runs a Windows program of the build under Wine: the build's own prefix (made on first use),
# no Wine debug chatter, no display unless the caller gives one, and the program's exit status.
set -euo pipefail
export WINEPREFIX="${WINEPREFIX:-${VELLMOOR_WINDOWS_DEPS:-$HOME/.cache/vellmoor-launcher}/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Debian's wineserver ends the moment its last program does, and a program starting in that
# moment fails with nothing printed. A server that stays 30 s after its last program serves a
# whole run of tests, and ends by itself; where one runs already this does nothing. The prefix's
# own processes (services, the desktop) live as long as the server, with the output of the
# program that started them: a program of nobody's starts them, so that no test's output stays
# open for the server's 30 s.
start_server() {
  if wineserver -p30 >/dev/null 2>&1 && [ -f "$WINEPREFIX/system.reg" ]; then
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  fi
}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Two builds may make the prefix at once; one does, the other waits for it.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  start_server
  [ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1
  flock -u 9
fi
start_server
exec wine "$@"
