#!/usr/bin/env bash
# Shows a demo on a private Xvfb display, saves the screen as a PNG and ends
# the demo. A manual command, not a test.
#
#   scripts/demo-screenshot.sh [controls|tree|skin] [WINDOWS_BUILD_DIR]
#
# controls (the default): the standard controls, saved as build/demo.png.
# tree: a string tree of 3000 users sorted by a click on its balance column,
# saved as build/tree-demo.png.
# skin: the skinned controls in the program's own skin, saved as
# build/skin-demo.png.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DEMO_NAME=controls
if [[ ${1:-} == controls || ${1:-} == tree || ${1:-} == skin ]]; then
  DEMO_NAME=$1
  shift
fi
BUILD=$(realpath -m "${1:-$ROOT/build/win}")
# Each demo puts its ready text in its caption once it has done its part.
case $DEMO_NAME in
  controls)
    TARGET=plat_controls_demo
    DEMO=$BUILD/platform/controls/plat_controls_demo.exe
    OUT=$ROOT/build/demo.png
    READY="controls demo: ready"
    ;;
  tree)
    TARGET=lazytree_demo
    DEMO=$BUILD/tree/lazytree_demo.exe
    OUT=$ROOT/build/tree-demo.png
    READY="tree demo: ready"
    ;;
  skin)
    TARGET=skin_controls_demo
    DEMO=$BUILD/skin/controls/skin_controls_demo.exe
    OUT=$ROOT/build/skin-demo.png
    READY="skin demo: ready"
    ;;
esac

if ! command -v import >/dev/null; then
  if [[ $(id -u) -eq 0 ]]; then
    apt-get install -y imagemagick >/dev/null
  else
    echo "demo-screenshot: 'import' is missing; install imagemagick (as root: apt-get install imagemagick)" >&2
    exit 1
  fi
fi
command -v xwininfo >/dev/null || { echo "demo-screenshot: 'xwininfo' is missing (package x11-utils)" >&2; exit 1; }

if [[ ! -f $BUILD/build.ninja ]]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake"
fi
cmake --build "$BUILD" --target "$TARGET"

PRIVATE_XVFB_PID=
demo_pid=
cleanup() {
  if [[ -n $demo_pid ]]; then kill "$demo_pid" 2>/dev/null && wait "$demo_pid" 2>/dev/null || true; fi
  if [[ -n $PRIVATE_XVFB_PID ]]; then kill "$PRIVATE_XVFB_PID" 2>/dev/null && wait "$PRIVATE_XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT

source "$ROOT/scripts/private-display.sh"
start_private_display demo-screenshot

"$ROOT/scripts/wine-run" "$DEMO" </dev/null >/dev/null 2>&1 &
demo_pid=$!

# Polls for the ready caption; the first run of a new Wine prefix is slow.
for _ in $(seq 600); do
  xwininfo -root -tree 2>/dev/null | grep -q "$READY" && break
  kill -0 "$demo_pid" 2>/dev/null || { echo "demo-screenshot: the demo ended early" >&2; exit 1; }
  sleep 0.2
done
xwininfo -root -tree 2>/dev/null | grep -q "$READY" || { echo "demo-screenshot: the demo never got ready" >&2; exit 1; }

mkdir -p "$(dirname "$OUT")"
import -window root "$OUT"
echo "$OUT"
