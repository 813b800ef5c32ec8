#!/usr/bin/env bash
# Builds the client with its tests and runs every test under Wine (Xvfb when there is no
# display). Extra arguments go to ctest, e.g. -R Caption.
set -Eeuo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KV_BUILD:-$root/build}
. "$root/scripts/configure.sh"
. "$root/scripts/wine-env.sh"
kv_test_env "$build"
ctest --test-dir "$KV_TEST_BUILD" --output-on-failure --timeout 300 -j "$(nproc)" "$@"
