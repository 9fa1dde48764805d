#!/usr/bin/env bash
# Builds the benchmark tree (build/bench: native, Release, no sanitizers) and
# runs every benchmark program in it (targets named *_bench), then builds the
# Windows benchmark programs in build/win and runs them under Wine, pinned to
# one CPU with their own wine server and Xvfb (any Wine programs of this
# checkout still running are ended first). Not part of the test command:
# figures depend on the machine.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BENCH=$ROOT/build/bench

"$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$BENCH" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Release -DQV_SANITIZE=OFF
cmake --build "$BENCH" -j "$(nproc)"

# storage_gif_bench puts Debian's giflib beside our GIF decoder when
# libgif-dev is installed (found when the tree is configured).
mapfile -t programs < <(find "$BENCH" -path "$BENCH/googletest" -prune -o \
  -path '*/CMakeFiles' -prune -o -type f -executable -name '*_bench' -print | sort)
for p in "${programs[@]}"; do
  echo "== ${p#"$ROOT"/}"
  (cd "$(dirname "$p")" && "$p" "$@")
done

# The Windows programs (the tree control, the server connection, the whole
# program, a group's sessions). Wine wakes its threads across CPUs, and their
# figures then swing 3-4x with the machine's load: Wine, the wine server and
# Xvfb run pinned to one CPU (QV_BENCH_CPU, default the last), set on this
# shell so that every process started from here on inherits it.
WIN=$ROOT/build/win
cmake -S "$ROOT" -B "$WIN" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake"
cmake --build "$WIN" -j "$(nproc)" --target lazytree_bench lazytree_stream_bench lazytree_paint_bench console_connection_bench \
  console_startup_bench console_sessions_bench \
  console_logform_bench console_arrears_bench console_restart_bench console_mainform_bench skin_fade_bench

CPU=${QV_BENCH_CPU:-$(($(nproc) - 1))}
command -v taskset >/dev/null || { echo "bench: 'taskset' is missing (package util-linux)" >&2; exit 1; }
taskset -cp "$CPU" $$ >/dev/null
# A wine server started before would not be pinned: end it, and start one
# here that is.
"$ROOT/scripts/wine-run" --stop
PRIVATE_XVFB_PID=
cleanup() {
  "$ROOT/scripts/wine-run" --stop
  if [[ -n $PRIVATE_XVFB_PID ]]; then kill "$PRIVATE_XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT
# The paint benchmark opens a window: a private Xvfb, pinned with the rest.
source "$ROOT/scripts/private-display.sh"
start_private_display bench
"$ROOT/scripts/wine-run" --start
echo "bench: the Windows benchmarks run with Wine, the wine server and Xvfb pinned to CPU $CPU"

for p in "$WIN/tree/lazytree_bench.exe" "$WIN/tree/lazytree_stream_bench.exe" "$WIN/tree/lazytree_paint_bench.exe" \
         "$WIN/console/console_connection_bench.exe" "$WIN/console/console_startup_bench.exe" \
         "$WIN/console/console_sessions_bench.exe" "$WIN/console/console_logform_bench.exe" \
         "$WIN/console/console_arrears_bench.exe" "$WIN/console/console_restart_bench.exe" \
         "$WIN/console/console_mainform_bench.exe" \
         "$WIN/skin/controls/skin_fade_bench.exe"; do
  echo "== ${p#"$ROOT"/}"
  (cd "$(dirname "$p")" && "$ROOT/scripts/wine-run" "$p")
done
