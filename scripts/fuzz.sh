#!/usr/bin/env bash
# Builds the client with its tests and runs the decoder fuzzer under Wine for a long run:
#   scripts/fuzz.sh [INPUTS] [SECONDS] [SEED]
# stops after INPUTS inputs (default 10000000) or SECONDS seconds (default 0, no bound),
# whichever comes first. A fault prints the target and the input, saves the input to
# nordal_fuzz_fault.bin in the test build's bin folder and ends with exit code 3; replay it
# with: <build>/winerun <build>/bin/nordal_fuzz.exe --replay nordal_fuzz_fault.bin
set -Eeuo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KV_BUILD:-$root/build}
inputs=${1:-10000000}
seconds=${2:-0}
seed=${3:-0}
. "$root/scripts/configure.sh"
. "$root/scripts/wine-env.sh"
kv_test_env "$build"
cd "$KV_TEST_BUILD/bin"
"$KV_TEST_BUILD/winerun" ./nordal_fuzz.exe --inputs "$inputs" --seconds "$seconds" --seed "$seed"
