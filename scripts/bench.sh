#!/usr/bin/env bash
# Builds the benchmark programs and runs them under Wine:
#   scripts/bench.sh [PROGRAM] [benchmark arguments...]
# PROGRAM (e.g. nordal_pack_bench) runs that program alone, otherwise every program runs; the
# other arguments go to each program (e.g. --benchmark_filter=Load).
set -Eeuo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KV_BUILD:-$root/build}
only=
if [ $# -gt 0 ] && [[ $1 != -* ]]; then
  only=${1%.exe}
  shift
fi
. "$root/scripts/configure.sh"
. "$root/scripts/wine-env.sh"
kv_test_env "$build"
cd "$KV_TEST_BUILD/bin"
if [ -n "$only" ] && [ ! -e "$only.exe" ]; then
  echo "no benchmark program $only.exe; there are:" $(ls *_bench.exe 2>/dev/null) >&2
  exit 2
fi
programs=(*_bench.exe)
[ -n "$only" ] && programs=("$only.exe")
for exe in "${programs[@]}"; do
  [ -e "$exe" ] || { echo "no benchmark programs built"; exit 0; }
  echo "== $exe"
  env LC_ALL=zh_CN.UTF-8 "$KV_WINE" "$exe" "$@"
done
