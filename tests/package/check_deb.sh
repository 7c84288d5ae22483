#!/usr/bin/env bash
# Builds the Debian package from a configured and built build folder and checks what it
# holds: the executable, desktop entry, metainfo, hicolor icons, manual page, changelog and
# font licences, and the runtime dependencies it declares. The desktop entry and metainfo
# inside are validated too, lintian must find no error and no warning in the package, and the
# executable is checked for Debian's hardening flags and for paths of this machine.
# With OUT_DIR, the package is left there (replacing any earlier one) for later checks.
#
#   tests/package/check_deb.sh BUILD_DIR [OUT_DIR]
set -euo pipefail

build=${1:?usage: check_deb.sh BUILD_DIR [OUT_DIR]}
build=$(cd "$build" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
app_id=$(sed -n 's/.*kAppId = "\([^"]*\)".*/\1/p' "$root/host/config/package_info.h")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

out=$work/out
if [ -n "${2:-}" ]; then
  mkdir -p "$2"
  out=$(cd "$2" && pwd)
  rm -rf "$out"/*.deb "$out/_CPack_Packages"
fi
# cpack first brings the build folder up to date (`cmake --build . --target preinstall`): in a
# folder that is already built that is only a check, and anything stale builds in parallel.
(cd "$build" && CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2} \
  cpack -G DEB -B "$out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
debs=("$out"/*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: cpack made no .deb" >&2; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
for path in \
  /usr/bin/vellmoor-launcher \
  "/usr/share/applications/$app_id.desktop" \
  "/usr/share/metainfo/$app_id.metainfo.xml" \
  "/usr/share/icons/hicolor/32x32/apps/$app_id.png" \
  "/usr/share/icons/hicolor/48x48/apps/$app_id.png" \
  "/usr/share/icons/hicolor/64x64/apps/$app_id.png" \
  "/usr/share/icons/hicolor/128x128/apps/$app_id.png" \
  "/usr/share/icons/hicolor/256x256/apps/$app_id.png" \
  /usr/share/doc/vellmoor-launcher/fonts/cinzel-OFL.txt \
  /usr/share/doc/vellmoor-launcher/fonts/karla-OFL.txt \
  /usr/share/doc/vellmoor-launcher/copyright \
  /usr/share/doc/vellmoor-launcher/changelog.gz \
  /usr/share/man/man6/vellmoor-launcher.6.gz; do
  grep -qxF "$path" "$work/contents" || fail "missing $path"
done

[ "$(dpkg-deb -f "$deb" Package)" = vellmoor-launcher ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
# package names alone, one a line: "libc6 (>= 2.34), libgtk-3-0" -> libc6, libgtk-3-0
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for dep in libgtk-3-0 libwebkit2gtk-4.1-0 libbrotli1 libc6 libstdc++6; do
  grep -qxF "$dep" <<<"$names" || fail "Depends lacks $dep"
done

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app_id.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log" >&2; fail "metainfo"; }
for size in 32 48 64 128 256; do
  file "$work/root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png" | grep -q "$size x $size, 8-bit/color RGBA" ||
    fail "icon ${size}x$size"
done
[ -x "$work/root/usr/bin/vellmoor-launcher" ] || fail "executable not executable"

# Information tags (hardening notes, for instance) are not failures.
if lintian --fail-on error,warning --display-level '>=warning' "$deb" >"$work/lintian.log" 2>&1; then
  grep -E '^[EW]: ' "$work/lintian.log" && fail "lintian"
else
  cat "$work/lintian.log" >&2
  fail "lintian"
fi
# Debian's hardening set. Control-flow protection is not part of it on bookworm, whose C
# library's start files carry no IBT/SHSTK note, so no executable linked there can have it.
hardening-check --nocfprotection "$work/root/usr/bin/vellmoor-launcher" >"$work/hardening.log" 2>&1 ||
  fail "hardening-check"
cat "$work/hardening.log"
# Built the same from any folder: no path of the source or build folder is left inside.
for folder in "$root" "$build"; do
  ! grep -qaF "$folder" "$work/root/usr/bin/vellmoor-launcher" || fail "the executable holds $folder"
done

if ((failures)); then
  echo "$failures failed" >&2
  exit 1
fi
echo "package checks passed"
