#!/usr/bin/env bash
# Full screen on a bare X server (no window manager, as in a kiosk): the game's window must cover
# the whole display, and a pointer position on the screen must reach the game at the matching
# point of its 800 x 600 picture, bars taken off. The game records the pointer moves it receives
# (--record), which shows where they landed.
#   full_screen_bare_x_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d /tmp/zg-bare-x.XXXXXX)
xpid="" gpid=""
cleanup() {
  [[ -n "$gpid" ]] && kill "$gpid" 2>/dev/null || true
  [[ -n "$xpid" ]] && kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "bare X test: $*" >&2; exit 1; }

# 1280 x 1024 is 5:4: the picture is scaled by 1.6 to 1280 x 960, with bars of 32 pixels above
# and below.
disp=""
for n in $(seq 150 199); do [[ -e /tmp/.X$n-lock ]] || { disp=:$n; break; }; done
[[ -n "$disp" ]] || fail "no free X display number"
Xvfb "$disp" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do DISPLAY=$disp xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# The game writes its recording into its folder: a copy of the built one.
cp -r "$build/game" "$tmp/game"
rm -f "$tmp"/game/session*.txt
printf 'fullscreen true\nscaling fit\n' >"$tmp/game/settings.txt"
# The X11 libraries keep allocations to the end of the process: no leak report for them.
DISPLAY=$disp SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 HOME=$tmp XDG_CONFIG_HOME=$tmp/config \
  "$build/zindles-genius" --data "$tmp/game" --no-prompt --record >"$tmp/game.log" 2>&1 &
gpid=$!
win=""
for _ in $(seq 600); do
  win=$(DISPLAY=$disp xdotool search --onlyvisible --name "Zindle's Genius 1.0" 2>/dev/null | head -n 1 || true)
  [[ -n "$win" ]] && break
  kill -0 "$gpid" 2>/dev/null || { cat "$tmp/game.log" >&2; fail "the game ended before it showed its window"; }
  sleep 0.1
done
[[ -n "$win" ]] || fail "the game showed no window"
sleep 2
geometry=$(DISPLAY=$disp xdotool getwindowgeometry --shell "$win")
grep -qx 'X=0' <<<"$geometry" && grep -qx 'Y=0' <<<"$geometry" && grep -qx 'WIDTH=1280' <<<"$geometry" &&
  grep -qx 'HEIGHT=1024' <<<"$geometry" || fail "the window does not cover the display: $(tr '\n' ' ' <<<"$geometry")"

# Screen point -> the point of the picture it must reach.
points=("640 512 400 300" "160 192 100 100" "1200 912 750 550")
for p in "${points[@]}"; do
  read -r sx sy _ _ <<<"$p"
  DISPLAY=$disp xdotool mousemove "$sx" "$sy"
  sleep 0.5
done
kill -TERM "$gpid"
for _ in $(seq 100); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
gpid=""
recording=$tmp/game/session1.txt
[[ -s "$recording" ]] || { cat "$tmp/game.log" >&2; fail "the game recorded no pointer moves"; }
# Records: B, type, action, tick, x, y, E; a move's type is "mm".
moves=$(tr -d '\r' <"$recording" | awk 'prev == "B" { type = $0 } { lines[NR] = $0 } $0 == "E" && type == "mm" {
  print lines[NR - 2] " " lines[NR - 1] } { prev = $0 }')
for p in "${points[@]}"; do
  read -r sx sy gx gy <<<"$p"
  grep -qx "$gx $gy" <<<"$moves" || fail "the pointer at $sx,$sy did not reach the picture at $gx,$gy (moves: $(tr '\n' ',' <<<"$moves"))"
done
echo "bare X test: the window covers the display and the pointer lands where it is drawn"
