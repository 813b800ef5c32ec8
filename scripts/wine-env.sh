# Sourced by the build scripts: the Wine environment the client runs and is tested in.
#   kv_wine_start BUILD_DIR   prefix inside the build folder, Xvfb when there is no display,
#                             one persistent wineserver
#   kv_wine_stop              ends the wineserver and the Xvfb started here
#   kv_test_env BUILD_DIR     builds with tests and benchmarks, then kv_wine_start; stopped at exit
# Needs KV_WINE, KV_WINESERVER and KV_WINEARCH (from scripts/bootstrap.sh).

kv_wine_start() {
  export WINEPREFIX="$1/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export WINESERVER="$KV_WINESERVER" LC_ALL=zh_CN.UTF-8
  [ "$KV_WINEARCH" = win32 ] && export WINEARCH=win32
  KV_XVFB_PID=
  local managed=Y
  if [ -z "${DISPLAY:-}" ]; then
    managed=N
    local fd
    exec {fd}< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & echo "pid $!")
    read -r _ KV_XVFB_PID <&$fd
    local n
    read -r -t 20 n <&$fd || { echo "Xvfb did not start" >&2; return 1; }
    exec {fd}<&-
    export DISPLAY=":$n"
  fi
  if [ ! -f "$WINEPREFIX/.kv-ready" ]; then
    echo "wine: making the prefix $WINEPREFIX" >&2
    rm -rf "$WINEPREFIX"
    "$KV_WINE" wineboot -i >/dev/null 2>&1
    # The skin's two font names map to the installed CJK font.
    local font name
    for name in "微软雅黑" "宋体"; do
      "$KV_WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' \
        /v "$name" /t REG_SZ /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
    done
    "$KV_WINESERVER" -w
    touch "$WINEPREFIX/.kv-ready"
  fi
  "$KV_WINESERVER" -p
  # Under our own Xvfb no window manager answers, and Wine waits about two seconds for one at
  # every managed window's show and destroy: let Wine place the windows itself there.
  if [ "$(cat "$WINEPREFIX/.kv-managed" 2>/dev/null)" != $managed ]; then
    if [ $managed = N ]; then
      "$KV_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    else
      "$KV_WINE" reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1 || true
    fi
    echo $managed >"$WINEPREFIX/.kv-managed"
  fi
  # The first program after a fresh wineserver starts Wine's own services, which keep its
  # output pipes open: start them here, not under the test runner.
  "$KV_WINE" wineboot </dev/null >/dev/null 2>&1
}

kv_wine_stop() {
  "$KV_WINESERVER" -k 2>/dev/null || true
  [ -n "${KV_XVFB_PID:-}" ] && kill "$KV_XVFB_PID" 2>/dev/null
  KV_XVFB_PID=
  return 0
}

# Builds the client with its tests and benchmarks (kv_build of configure.sh) and starts the
# Wine environment of the build whose programs run, ended when the calling script exits.
kv_test_env() {
  kv_build "$1" -DKV_TESTS=ON -DKV_BENCH=ON
  kv_wine_start "$KV_TEST_BUILD"
  trap kv_wine_stop EXIT
}
