#!/usr/bin/env bash
# Builds and installs the client into build/dist and starts KVL under Wine. On a desktop it runs
# until the user quits. With no display it runs under Xvfb: once the main window is up a
# screenshot is saved (the path is printed) and the client is ended. Where this machine cannot
# run 32-bit code, the 64-bit build of the same sources is installed into build/dist-x64 and run.
set -Eeuo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KV_BUILD:-$root/build}
dist=$build/dist
. "$root/scripts/configure.sh"
. "$root/scripts/wine-env.sh"
kv_build "$build" -DKV_TESTS=OFF -DKV_BENCH=OFF
cmake --install "$build" --prefix "$dist" >/dev/null
if [ "$KV_TEST_BUILD" != "$build" ]; then
  dist=$build/dist-x64
  cmake --install "$KV_TEST_BUILD" --prefix "$dist" >/dev/null
fi
headless=0
[ -z "${DISPLAY:-}" ] && headless=1
kv_wine_start "$KV_TEST_BUILD"
trap kv_wine_stop EXIT
echo "run: starting $dist/KVL.exe"
if [ $headless = 0 ]; then
  (cd "$dist" && env LC_ALL=zh_CN.UTF-8 "$KV_WINE" KVL.exe) || echo "run: KVL ended with exit code $?"
  exit 0
fi
(cd "$dist" && exec env LC_ALL=zh_CN.UTF-8 "$KV_WINE" KVL.exe) &
client=$!
shot=$build/kvl-screenshot.png
for _ in $(seq 600); do
  # the main window is up once X has a mapped top-level window with a title
  if xwininfo -root -children 2>/dev/null | grep -q '^ *0x[0-9a-f]* "[^"]'; then
    sleep 1
    import -window root "$shot"
    echo "run: the main window is up; screenshot saved to $shot"
    break
  fi
  kill -0 $client 2>/dev/null || break
  sleep 0.1
done
if kill -0 $client 2>/dev/null; then
  echo "run: ending the client"
  "$KV_WINESERVER" -k
else
  wait $client && rc=0 || rc=$?
  echo "run: KVL ended by itself with exit code $rc"
fi
