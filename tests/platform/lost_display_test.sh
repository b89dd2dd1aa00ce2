#!/usr/bin/env bash
# The display goes away under the game (the X server ends, as when the session is logged out or
# crashes): the game ends as a clean exit does, with the saved game written and the run marker
# "Off", instead of dying where it stands.
#   lost_display_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d /tmp/zg-lost-display.XXXXXX)
xpid="" gpid=""
cleanup() {
  [[ -n "$gpid" ]] && kill -9 "$gpid" 2>/dev/null || true
  [[ -n "$xpid" ]] && kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "lost display test: $*" >&2; exit 1; }

disp=""
for n in $(seq 200 249); do [[ -e /tmp/.X$n-lock ]] || { disp=:$n; break; }; done
[[ -n "$disp" ]] || fail "no free X display number"
Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do DISPLAY=$disp xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

cp -r "$build/game" "$tmp/game"
rm -f "$tmp/game/userdata.txt" "$tmp/game/HelpSys.txt" "$tmp/game/GameRunning.txt"
# The X11 libraries keep allocations to the end of the process: no leak report for them.
DISPLAY=$disp SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 HOME=$tmp \
  XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp "$build/zindles-genius" --data "$tmp/game" --no-prompt \
  --windowed >"$tmp/game.log" 2>&1 &
gpid=$!
win=""
for _ in $(seq 600); do
  win=$(DISPLAY=$disp xdotool search --onlyvisible --name "Zindle's Genius" 2>/dev/null | head -n 1 || true)
  [[ -n "$win" ]] && break
  kill -0 "$gpid" 2>/dev/null || { cat "$tmp/game.log" >&2; fail "the game ended before it showed its window"; }
  sleep 0.1
done
[[ -n "$win" ]] || fail "the game showed no window"
sleep 2
grep -qx 'On' <(tr -d '\r' <"$tmp/game/GameRunning.txt") || fail "the run marker is not On while the game runs"

kill "$xpid"
wait "$xpid" 2>/dev/null || true
xpid=""
for _ in $(seq 200); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$gpid" 2>/dev/null && fail "the game still runs without its display"
wait "$gpid" 2>/dev/null || true
gpid=""
grep -qx 'Off' <(tr -d '\r' <"$tmp/game/GameRunning.txt") || { cat "$tmp/game.log" >&2; fail "the run marker was left On"; }
[[ -s "$tmp/game/userdata.txt" ]] || { cat "$tmp/game.log" >&2; fail "the saved game was not written"; }
[[ -s "$tmp/game/HelpSys.txt" ]] || fail "the help flags were not written"
echo "lost display test: the game ended as a clean exit does"
