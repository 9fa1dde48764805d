#!/usr/bin/env bash
# Builds the benchmark tree (build/bench: native, Release, no sanitizers) and
# runs every benchmark program in it (targets named *_bench). Not part of the
# test command: figures depend on the machine.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BENCH=$ROOT/build/bench

"$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$BENCH" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Release -DQV_SANITIZE=OFF
cmake --build "$BENCH" -j "$(nproc)"

mapfile -t programs < <(find "$BENCH" -path "$BENCH/googletest" -prune -o \
  -path '*/CMakeFiles' -prune -o -type f -executable -name '*_bench' -print | sort)
if ((${#programs[@]} == 0)); then
  echo "bench: no benchmark programs built yet"
  exit 0
fi
for p in "${programs[@]}"; do
  echo "== ${p#"$ROOT"/}"
  (cd "$(dirname "$p")" && "$p" "$@")
done
