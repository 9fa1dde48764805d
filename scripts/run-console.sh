#!/usr/bin/env bash
# Runs the console against the stand-in accounting server on this machine:
# set-up, the Windows build of the console and the server's local EXE, the
# server registered with its demo data in the Wine prefix, settings that
# connect the console to it without the connection dialog, then the console.
#
#   scripts/run-console.sh [WINDOWS_BUILD_DIR]     (default build/win)
#
# With a display (DISPLAY set) the console opens there and the command ends
# with it. Without one, the console runs on a private Xvfb display until its
# list is filled; the screen is saved as build/console.png and the console
# is ended. Its output (with Wine's errors) is kept in build/console.log and
# shown, with its exit code, when it ends before its window shows.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$(realpath -m "${1:-$ROOT/build/win}")
OUT=$ROOT/build/console.png
# The stand-in server's demo data opens with this API password.
API_PASSWORD=demo-api

# Under sudo, only the installs run as root; the build, the Wine prefix and
# the console belong to the user who owns the checkout.
if [[ $(id -u) -eq 0 && -n ${SUDO_USER:-} && $SUDO_USER != root &&
      $(stat -c %U "$ROOT") == "$SUDO_USER" ]]; then
  "$ROOT/scripts/setup.sh" --system
  exec sudo -u "$SUDO_USER" -H --preserve-env=DISPLAY -- "$ROOT/scripts/run-console.sh" "$@"
fi

"$ROOT/scripts/setup.sh"

if [[ ! -f $BUILD/build.ninja ]]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake"
fi
cmake --build "$BUILD" --target quorvenda rorodurosrv_exe rorodurosrv

CONSOLE=$BUILD/console/quorvenda.exe
LOG=$ROOT/build/console.log

# Without a display the private one starts before any Wine call: the first
# call of a new prefix starts Wine's desktop process, and one started with no
# display leaves every later window without a graphics driver.
headless=0
PRIVATE_XVFB_PID=
console_pid=
if [[ -z ${DISPLAY:-} ]]; then
  headless=1
  for tool in import xwininfo; do
    command -v "$tool" >/dev/null || { echo "run-console: '$tool' is missing (packages imagemagick, x11-utils)" >&2; exit 1; }
  done
  cleanup() {
    if [[ -n $console_pid ]]; then kill "$console_pid" 2>/dev/null && wait "$console_pid" 2>/dev/null || true; fi
    # The console was ended without letting go of the server it started, so
    # that server would wait for it for ever (and answer the next program
    # that asks for the class, the tests among them): it goes too.
    pkill -f 'rorodurosrv\.exe -Embedding' 2>/dev/null || true
    if [[ -n $PRIVATE_XVFB_PID ]]; then kill "$PRIVATE_XVFB_PID" 2>/dev/null && wait "$PRIVATE_XVFB_PID" 2>/dev/null || true; fi
  }
  trap cleanup EXIT
  source "$ROOT/scripts/private-display.sh"
  start_private_display run-console
fi

# One wine server for every Wine call below, kept 10 s past the last one: a
# server started on demand ends as soon as its last program does, and a
# program that connects to it just then can die with it. A server still
# ending (say, from the test command) is waited for first.
"$ROOT/scripts/wine-run" --start 10

# The local EXE serves the class: an in-process registration left by the
# tests would be preferred by local activation, so it goes first.
"$ROOT/scripts/register-server.sh" --unregister dll "$BUILD" >/dev/null 2>&1 || true
"$ROOT/scripts/register-server.sh" exe "$BUILD"

# Settings: an empty server name is this machine; the API password as the
# console keeps it (6-bit groups over its alphabet); no connection dialog.
encoded=$(python3 - "$API_PASSWORD" <<'EOF'
import sys
alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/"
acc = bits = 0
out = ""
for byte in sys.argv[1].encode("cp1251"):
    acc, bits = (acc << 8) | byte, bits + 8
    while bits >= 6:
        bits -= 6
        out += alphabet[acc >> bits]
        acc &= (1 << bits) - 1
if bits:
    out += alphabet[acc << (6 - bits)]
print(out)
EOF
)
printf '[ConnectOptions]\r\nServerName=\r\n' >"$(dirname "$CONSOLE")/Quorvenda.ini"
"$ROOT/scripts/wine-run" reg add 'HKLM\SYSTEM\DOZO' /v DataSet /t REG_SZ /d "$encoded" /f >/dev/null
"$ROOT/scripts/wine-run" reg add 'HKLM\SYSTEM\DOZO' /v NotAuth /t REG_DWORD /d 1 /f >/dev/null

if [[ $headless == 0 ]]; then
  exec "$ROOT/scripts/wine-run" "$CONSOLE"
fi

# The console's output, with Wine's own errors, is kept in $LOG and shown
# when the console ends before its window.
mkdir -p "$(dirname "$LOG")"
QV_WINEDEBUG=${QV_WINEDEBUG:-err+all,fixme-all} "$ROOT/scripts/wine-run" "$CONSOLE" </dev/null >"$LOG" 2>&1 &
console_pid=$!

ended_early() {
  local code=0
  wait "$console_pid" || code=$?
  console_pid=
  echo "run-console: the console ended early with exit code $code; its output ($LOG):" >&2
  sed 's/^/  /' "$LOG" >&2
  exit 1
}

# The window first; the first run of a new Wine prefix is slow.
for _ in $(seq 600); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Quorvenda"' && break
  kill -0 "$console_pid" 2>/dev/null || ended_early
  sleep 0.2
done
xwininfo -root -tree 2>/dev/null | grep -q '"Quorvenda"' || { echo "run-console: no console window" >&2; exit 1; }

# The list fills half a second after the window shows; it is filled when the
# screen has stopped changing for a second.
sleep 1
previous=
stable=0
for i in $(seq 120); do
  current=$(import -window root rgb:- | md5sum)
  if [[ $current == "$previous" ]]; then
    stable=$((stable + 1))
    [[ $stable -ge 2 ]] && break
  else
    stable=0
  fi
  previous=$current
  sleep 0.5
done
if xwininfo -root -tree 2>/dev/null | grep -q '"Error"'; then
  echo "run-console: the console reported a server failure (see the picture)" >&2
fi

mkdir -p "$(dirname "$OUT")"
import -window root "$OUT"
echo "run-console: the console's screen is in $OUT"
