#!/usr/bin/env bash
# What `make install` and `make deb` deliver: installed into a temporary
# DESTDIR, every file where a desktop expects it and nothing else; the menu
# entry and the metainfo valid, the menu entry's command giving the data
# folder, the manual page rendered without warnings, the icons at their
# sizes, the installed program running; the install manifest removing it
# all; and the Debian package with the same files under /usr, its
# dependencies computed, lintian without errors.
#
#   bash install_test.sh PATH-TO-BUILT-VORKY
set -euo pipefail
build="$(cd "$(dirname "$1")/.." && pwd)"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
[[ -f "$build/CMakeCache.txt" ]] || { echo "FAIL: $build is not the build folder"; exit 1; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in desktop-file-validate appstreamcli groff man identify cpack dpkg-deb dpkg-shlibdeps file; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh --test installs it)"
done

WORK="$(mktemp -d "${TMPDIR:-/tmp}/vorky-install.XXXXXX")"
# The install and the package both write the build's install manifest;
# the one of a real install is put back.
manifest="$build/install_manifest.txt"
[[ -f "$manifest" ]] && cp -p "$manifest" "$WORK/manifest-before"
cleanup() {
    if [[ -f "$WORK/manifest-before" ]]; then cp -p "$WORK/manifest-before" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# ---------------------------------------------------------------- install
dest="$WORK/dest"
prefix=/opt/vorky-test
DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -5 "$WORK/install.log")"
root="$dest$prefix"

expected=(bin/vorky
          share/applications/vorky.desktop
          share/metainfo/io.github.vorky.Vorky.metainfo.xml
          share/man/man6/vorky.6.gz
          share/doc/vorky/playing.md share/doc/vorky/headless.md
          share/doc/vorky/copyright share/doc/vorky/changelog.gz)
for size in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x$size/apps/vorky.png"); done
for example in "$source_dir"/docs/examples/*; do expected+=("share/doc/vorky/examples/$(basename "$example")"); done
# The window host, a module the program loads when it opens a window.
libdir="$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")"
[[ -f "$build/app/vorky-window.so" ]] && expected+=("$libdir/vorky/vorky-window.so")
printf '%s\n' "${expected[@]}" | sort >"$WORK/expected"
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$WORK/installed"
diff -u "$WORK/expected" "$WORK/installed" >"$WORK/diff" || fail "installed files differ from those expected:
$(cat "$WORK/diff")"
[[ -x "$root/bin/vorky" ]] || fail "bin/vorky is not executable"

# The installed program runs and says which game it holds.
version="$("$root/bin/vorky" --version)" || fail "the installed vorky --version failed"
[[ "$version" == "vorky "[0-9]* && "$version" == *'"Vorky v. 4.0a"'* ]] || fail "--version says: $version"

# It finds its window host: without a display it says there is none (not
# that the host is missing).
if [[ -f "$build/app/vorky-window.so" ]]; then
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$root/bin/vorky" >/dev/null 2>"$WORK/window.err"
    rc=$?
    set -e
    [[ $rc -eq 2 && "$(cat "$WORK/window.err")" == "vorky: no display to open a window on"* ]] ||
        fail "the installed program without a display: exit code $rc, $(cat "$WORK/window.err")"
fi

# The menu entry and the metainfo.
desktop="$root/share/applications/vorky.desktop"
out="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $out"
[[ -z "$out" ]] || fail "desktop-file-validate warns: $out"
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "the menu entry's categories are not Game;ArcadeGame;"
grep -qx 'Icon=vorky' "$desktop" || fail "the menu entry does not name the icon vorky"
out="$(appstreamcli validate --pedantic --no-net --explain "$root/share/metainfo/io.github.vorky.Vorky.metainfo.xml" 2>&1)" ||
    fail "appstreamcli validate: $out"

# The menu entry's command, unquoted as a desktop unquotes it, run with a
# stand-in for the installed program that shows its arguments: the program
# by its installed name, given the desktop's data folder.
grep -qx "TryExec=$prefix/bin/vorky" "$desktop" || fail "the menu entry's TryExec is not $prefix/bin/vorky"
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
exec_line="${exec_line//\\\\/\\}"   # the string escape \\ comes first, then the quoting
eval "set -- $exec_line"
[[ $# -eq 3 && "$1" == sh && "$2" == -c && "$3" == "exec $prefix/bin/vorky "* ]] ||
    fail "the menu entry does not run $prefix/bin/vorky: $*"
printf '#!/bin/sh\nfor a; do echo "$a"; done\n' >"$WORK/stand-in"
chmod +x "$WORK/stand-in"
command="${3/$prefix\/bin\/vorky/$WORK/stand-in}"
got="$(env -u XDG_DATA_HOME HOME=/home/player sh -c "$command" | tr '\n' ' ')"
[[ "$got" == "--dir /home/player/.local/share/vorky " ]] || fail "the menu entry runs vorky $got"
got="$(env XDG_DATA_HOME='/data/my files' HOME=/home/player sh -c "$command" | tr '\n' ' ')"
[[ "$got" == "--dir /data/my files/vorky " ]] || fail "with XDG_DATA_HOME the menu entry runs vorky $got"

# The manual page, in its sections, without a warning from groff or man.
page="$root/share/man/man6/vorky.6.gz"
out="$(zcat "$page" | groff -ww -z -man 2>&1)" || fail "groff: $out"
[[ -z "$out" ]] || fail "groff warns: $out"
text="$(MANWIDTH=80 man --warnings -l "$page" 2>"$WORK/man.err")" || fail "man -l failed: $(cat "$WORK/man.err")"
[[ ! -s "$WORK/man.err" ]] || fail "man -l warns: $(cat "$WORK/man.err")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES "EXIT STATUS" ENVIRONMENT "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || fail "the manual page has no $section section"
done
for word in --dir --headless F12 Alt+Enter Ctrl+Pause Lista.lst XDG_DATA_HOME 255; do
    grep -qF -- "$word" <<<"$text" || fail "the manual page does not mention $word"
done

# The icons at the sizes their folders name.
for size in 16 32 48 64 128 256; do
    got="$(identify -format '%wx%h' "$root/share/icons/hicolor/${size}x$size/apps/vorky.png")"
    [[ "$got" == "${size}x$size" ]] || fail "the ${size}x$size icon is $got"
done

# The manifest lists it all, and removing what it lists leaves no file and
# none of the program's own folders.
sed "s|^|$dest|" "$manifest" >"$WORK/installed-files.txt"
bash "$source_dir/scripts/uninstall.sh" "$WORK/installed-files.txt" >/dev/null
left="$(find "$dest" -type f -o -type l -o -type d -name vorky)"
[[ -z "$left" ]] || fail "left after the uninstall: $left"

# ---------------------------------------------------------------- package
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$WORK/package" >"$WORK/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -5 "$WORK/cpack.log")"
debs=("$WORK"/package/vorky_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made no vorky_*.deb"
deb="${debs[0]}"
echo "--- $(basename "$deb"):"
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' | tee "$WORK/contents"
# The same files under /usr, the program where Debian keeps games.
sed -e 's|^bin/|games/|' -e 's|^|/usr/|' "$WORK/expected" | sort >"$WORK/expected-deb"
grep -v '/$' "$WORK/contents" | sort >"$WORK/files-deb"
diff -u "$WORK/expected-deb" "$WORK/files-deb" >"$WORK/diff" || fail "the package's files differ:
$(cat "$WORK/diff")"
dpkg-deb -x "$deb" "$WORK/unpacked"
grep -qx 'TryExec=/usr/games/vorky' "$WORK/unpacked/usr/share/applications/vorky.desktop" ||
    fail "the package's menu entry does not name /usr/games/vorky"
out="$(desktop-file-validate "$WORK/unpacked/usr/share/applications/vorky.desktop" 2>&1)" ||
    fail "the package's menu entry: $out"
[[ "$(dpkg-deb -f "$deb" Package)" == vorky ]] || fail "the package is not called vorky"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
libs=(libc6 libpng16-16)
[[ -f "$build/app/vorky-window.so" ]] && libs+=(libsdl2-2.0-0)   # the window host's
for lib in "${libs[@]}"; do
    [[ "$depends" == *"$lib "* ]] || fail "the package does not depend on $lib: $depends"
done
if command -v lintian >/dev/null; then
    lintian --display-info "$deb" 2>/dev/null | tee "$WORK/lintian" || true
    ! grep -q '^E:' "$WORK/lintian" || fail "lintian reports errors"
fi
echo "PASS: installed files, menu entry, metainfo, manual page, icons, uninstall, package"
