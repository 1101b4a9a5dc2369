#!/usr/bin/env bash
# The Debian package: cpack makes it from the build folder; it is unpacked into a
# scratch root, its desktop entry is validated, its icon and manual page are checked,
# and the installed program renders the installed sample application (its user's own
# copy, made at the first start).
#
# usage: package_test.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
fail=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake") > "$work/cpack.log" 2>&1 ||
  { echo "FAILED: cpack"; cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/vantrel_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAILED: no package made"; cat "$work/cpack.log"; exit 1; }
echo "package: $(basename "$deb")"
check "the package is called vantrel" [ "$(dpkg-deb -f "$deb" Package)" = vantrel ]
check "it depends on the desktop's programs and the libraries it links" \
  bash -c "dpkg-deb -f '$deb' Depends | grep -q 'xdg-utils' && dpkg-deb -f '$deb' Depends | grep -q 'libsqlcipher'"

root="$work/root"
dpkg-deb -x "$deb" "$root"
check "the program is installed" [ -x "$root/usr/bin/vantrel" ]
check "the desktop entry is valid" desktop-file-validate "$root/usr/share/applications/vantrel.desktop"
check "the desktop entry starts the program with its icon" \
  bash -c "grep -qx 'Exec=vantrel' '$root/usr/share/applications/vantrel.desktop' &&
           grep -qx 'Icon=vantrel' '$root/usr/share/applications/vantrel.desktop'"
check "the icon is installed" grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/vantrel.svg"
check "the manual page is installed, compressed" \
  bash -c "gzip -t '$root/usr/share/man/man1/vantrel.1.gz' && zcat '$root/usr/share/man/man1/vantrel.1.gz' | grep -q '^\.TH VANTREL 1'"
check "the sample application and its databases are installed" \
  bash -c "[ -f '$root/usr/share/vantrel/demo/Select/Index.qsp' ] && [ -s '$root/usr/share/vantrel/demo/Database/VantrelKVT.QDB' ]"

# The installed program, started as a user would: without --app it runs the user's copy
# of the installed sample.
home="$work/home"
mkdir -p "$home"
chmod -R a-w "$root/usr/share/vantrel"
HOME="$home" XDG_DATA_HOME= "$root/usr/bin/vantrel" render --locale en-US 'http://Select\Index.qsp' \
  > "$work/page.html" 2> "$work/stderr"
rc=$?
check "the installed program renders the start page" [ "$rc" = 0 ]
own="$home/.local/share/vantrel/demo"
own_engine=$(printf '%s\\Select\\' "$own" | tr '/' '\\')
check "it runs the user's copy of the sample" grep -qF "<BASE HREF=\"$own_engine\">" "$work/page.html"
check "the page is the sample's start page" grep -q 'Sizing.qsp' "$work/page.html"
check "the copy's local database is writable" [ -w "$own/Database/VantrelLocal.QDB" ]
HOME="$home" "$root/usr/bin/vantrel" render --locale en-US 'http://Select\Saved.qsp' > /dev/null 2>> "$work/stderr"
check "a second start uses the same copy" [ "$(ls "$home/.local/share/vantrel")" = demo ]
check "nothing on standard error" bash -c "! [ -s '$work/stderr' ]"
chmod -R u+w "$root"

[ $fail = 0 ] && echo "package: all checks passed"
[ $fail = 0 ] || { echo "--- stderr"; cat "$work/stderr"; }
exit $fail
