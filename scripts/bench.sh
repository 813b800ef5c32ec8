#!/usr/bin/env bash
# Builds the benchmark programs and runs each under Wine; extra arguments go to every program
# (e.g. --benchmark_filter=Load).
set -Eeuo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KV_BUILD:-$root/build}
. "$root/scripts/configure.sh"
. "$root/scripts/wine-env.sh"
kv_test_env "$build"
cd "$KV_TEST_BUILD/bin"
for exe in *_bench.exe; do
  [ -e "$exe" ] || { echo "no benchmark programs built"; exit 0; }
  echo "== $exe"
  env LC_ALL=zh_CN.UTF-8 "$KV_WINE" "$exe" "$@"
done
