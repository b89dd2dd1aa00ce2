#!/usr/bin/env bash
# Installs the game into a temporary prefix, makes it read-only and plays it as an ordinary user
# with an empty home: the first puzzle's run is replayed, every file the game writes must land
# below that home, and a second start must find the saved game.
#   install_test.sh BUILD_DIR FIXTURE_DIR
set -euo pipefail
build=$1
fixtures=$2
tmp=$(mktemp -d /tmp/zg-install.XXXXXX)
cleanup() { chmod -R u+w "$tmp" 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT
chmod 755 "$tmp"
prefix=$tmp/prefix
home=$tmp/home
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }
for f in bin/zindles-genius share/zindles-genius/Info/screens.txt share/man/man6/zindles-genius.6 \
         share/icons/hicolor/scalable/apps/zindles-genius.svg share/icons/hicolor/48x48/apps/zindles-genius.png; do
  [[ -e "$prefix/$f" ]] || fail "$f was not installed"
done
ls "$prefix"/share/applications/*.desktop "$prefix"/share/metainfo/*.metainfo.xml >/dev/null ||
  fail "the desktop entry or the metainfo was not installed"
[[ -e "$prefix/share/zindles-genius/zindles-genius" ]] && fail "the program was copied into the game folder"
# Every language of po/ travels with the game, its catalog and its spoken lines.
source=$(cd "$(dirname "$0")/../.." && pwd)
for po in "$source"/po/*.po; do
  [[ -f "$po" ]] || continue
  lang=$(basename "$po" .po)
  cmp -s "$po" "$prefix/share/zindles-genius/Info/po/$lang.po" || fail "the catalog $lang.po was not installed"
  [[ -d "$prefix/share/zindles-genius/Languages/$lang" ]] || fail "the lines and pictures of $lang were not installed"
  grep -q "\[$lang\]=" "$prefix"/share/applications/*.desktop || fail "the desktop entry has no words in $lang"
done

cp "$fixtures/puzzle1-run.txt" "$tmp/puzzle1-run.txt"
chmod -R a+rX,a-w "$prefix" "$tmp/puzzle1-run.txt"
mkdir -p "$home"
# An ordinary user: nobody, when the test runs as root (who could write anywhere).
run_as=()
if [[ $(id -u) -eq 0 ]]; then
  chown 65534:65534 "$home"
  run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
snapshot() { (cd "$prefix" && find . -printf '%p %s %T@\n' | sort); }
snapshot >"$tmp/before.txt"
touch "$tmp/started"

play() {
  (cd "$prefix" && "${run_as[@]}" env -i HOME="$home" PATH=/usr/bin:/bin \
     ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
     "$prefix/bin/zindles-genius" --headless "$@") >"$tmp/run.log" 2>&1 || {
    cat "$tmp/run.log" >&2
    fail "the installed game failed: $*"
  }
}

play --replay "$tmp/puzzle1-run.txt"
data=$home/.local/share/zindles-genius
saved=$data/userdata.txt
[[ -f "$saved" ]] || { find "$home" >&2; fail "no saved game in $data"; }
grep -q $'^galaxyhall\r$' "$saved" || fail "the saved game does not hold the hall"
[[ $(head -n1 "$data/GameRunning.txt") == $'Off\r' ]] || fail "GameRunning.txt does not say Off"
[[ -d "$data/Info/GlobalReferences/PieMenus" ]] || fail "the live pie menus were not seeded"
grep -q . "$tmp/run.log" && grep -qi 'not found' "$tmp/run.log" && { cat "$tmp/run.log" >&2; fail "a file was missing"; }

snapshot >"$tmp/after.txt"
diff "$tmp/before.txt" "$tmp/after.txt" >&2 || fail "the installation changed"
# Nothing of the game's outside its home: the user owns no new file anywhere else we can see.
if [[ ${#run_as[@]} -gt 0 ]]; then
  stray=$(find /tmp /var/tmp "$tmp" -xdev -user 65534 -newer "$tmp/started" ! -path "$home" ! -path "$home/*" 2>/dev/null || true)
  [[ -z "$stray" ]] || fail "files written outside the home: $stray"
fi

# A second start that never leaves the intro finds the saved game and keeps the hall's record.
play --frames 10
grep -q $'^galaxyhall\r$' "$saved" || fail "the second start lost the saved game"
echo "install test: passed"
