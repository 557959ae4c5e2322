#!/usr/bin/env bash
# install-test.sh BUILD_DIR: installs the build into a temporary prefix and
# checks the install: the desktop entry and its icon are where desktops look,
# and the installed program, run headless, plays one level with the content
# installed beside it.
set -euo pipefail
build="$1"
prefix="$(mktemp -d /tmp/cyclone-install-XXXXXX)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "install-test: $*" >&2; exit 1; }

[ -x "$prefix/bin/cyclone" ] || fail "no program in $prefix/bin"
[ -f "$prefix/share/cyclone-city/data/settings/GameSettings.json" ] || fail "no content installed"
desktop="$prefix/share/applications/cyclone-city.desktop"
grep -q '^Exec=cyclone$' "$desktop" || fail "the desktop entry does not start cyclone"
grep -q '^Icon=cyclone-city$' "$desktop" || fail "the desktop entry names no icon"
icon="$prefix/share/icons/hicolor/256x256/apps/cyclone-city.png"
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the icon is no PNG"

out="$("$prefix/bin/cyclone" --headless --autoplay --levels 1 --data-dir "$prefix/data")" ||
  fail "the installed program failed: $out"
grep -q "from $prefix/share/cyclone-city/data; 0 errors" <<<"$out" ||
  fail "the installed program did not read the installed content: $(grep '^content' <<<"$out")"
grep -q "1 of 1 levels completed" <<<"$out" || fail "the installed program did not finish the level"
echo "install-test: installed to $prefix, played one level from its own content"
