#!/usr/bin/env bash
# The test command: set-up, the Windows build (build/win, mingw-w64, run under
# Wine on a private Xvfb display) and the native build (build/native, clang
# with sanitizers and fuzzers), then one ctest run over both trees.
# Run as root on a new machine (it installs what is missing): sudo scripts/test.sh
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=$(nproc)

# Under sudo, only the installs run as root; builds and tests run as the
# user who owns the checkout, so build/ and the Wine prefix stay theirs.
if [[ $(id -u) -eq 0 && -n ${SUDO_USER:-} && $SUDO_USER != root &&
      $(stat -c %U "$ROOT") == "$SUDO_USER" ]]; then
  "$ROOT/scripts/setup.sh" --system
  exec sudo -u "$SUDO_USER" -H -- "$ROOT/scripts/test.sh" "$@"
fi

"$ROOT/scripts/setup.sh"

WIN=$ROOT/build/win
NATIVE=$ROOT/build/native
GEN=(-G Ninja)

cmake -S "$ROOT" -B "$NATIVE" "${GEN[@]}" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQV_SANITIZE=ON
cmake --build "$NATIVE" -j "$JOBS"

cmake -S "$ROOT" -B "$WIN" "${GEN[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" -DQV_NATIVE_BUILD_DIR="$NATIVE"
cmake --build "$WIN" -j "$JOBS"

xvfb_pid=
cleanup() {
  "$ROOT/scripts/wine-run" --stop || true
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true; fi
  if [[ -n ${display_file:-} ]]; then rm -f "$display_file"; fi
}
trap cleanup EXIT

# A display of our own for the windows tests create; Xvfb picks a free number.
display_file=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$display_file" </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $display_file ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "test: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -s $display_file ]] || { echo "test: Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"

# A persistent, primed wineserver: each Windows test then starts in ~0.05 s.
"$ROOT/scripts/wine-run" --start

status=0
# Under Wine and Xvfb a window test now and then dies of an X error outside
# our code (seen with message dialogs in a loaded run); a failing test runs
# once more, so only a fault that fails twice fails the run.
ctest --test-dir "$WIN" -j "$JOBS" --output-on-failure --repeat until-pass:2 || status=$?
exit "$status"
