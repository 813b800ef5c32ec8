# Sourced by test.sh, run.sh and bench.sh: makes the machine ready, then configures and builds.
#   kv_build BUILD_DIR [cmake -D options...]
# builds the 32-bit client in BUILD_DIR and, where the tests run a 64-bit build (see
# bootstrap.sh), that build in BUILD_DIR-x64 too. Sets KV_TEST_BUILD to the build whose
# programs run under Wine.
kv_build() {
  local build=$1 root vars
  shift
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  vars=$(bash "$root/scripts/bootstrap.sh")
  eval "$vars"
  export KV_DEPS KV_TEST_ARCH KV_TEST_DEPS KV_WINE KV_WINESERVER KV_WINEARCH
  kv_ccache "$root"
  kv_configure_one "$root" "$build" "$KV_DEPS/toolchain-i686-w64-mingw32.cmake" "$@"
  KV_TEST_BUILD=$build
  if [ "$KV_TEST_ARCH" = x86_64 ]; then
    KV_TEST_BUILD=$build-x64
    kv_configure_one "$root" "$KV_TEST_BUILD" "$KV_TEST_DEPS/toolchain-x86_64-w64-mingw32.cmake" "$@"
  fi
  export KV_TEST_BUILD
}

# The compiler cache lives beside the third-party builds. Paths below the checkout's parent are
# hashed relative to the build folder, so another clone of the same sources hits the same
# entries. Only an accelerator: without ccache the build is the same.
kv_ccache() {
  KV_LAUNCHER=
  command -v ccache >/dev/null 2>&1 || return 0
  KV_LAUNCHER=ccache
  export CCACHE_DIR=${KV_CACHE:-/var/cache/kv-client}/ccache
  export CCACHE_BASEDIR
  CCACHE_BASEDIR=$(dirname "$1")
  export CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
  mkdir -p "$CCACHE_DIR"
}

kv_configure_one() {
  local root=$1 build=$2 toolchain=$3
  shift 3
  # A new dependency prefix means a new toolchain file, which an existing cache cannot take.
  if [ "$(cat "$build/.kv-toolchain" 2>/dev/null)" != "$toolchain" ]; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
    mkdir -p "$build"
    echo "$toolchain" >"$build/.kv-toolchain"
  fi
  cmake -S "$root" -B "$build" -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_C_COMPILER_LAUNCHER="${KV_LAUNCHER:-}" -DCMAKE_CXX_COMPILER_LAUNCHER="${KV_LAUNCHER:-}" \
    -DKV_WINE="$KV_WINE" -DKV_WINESERVER="$KV_WINESERVER" -DKV_WINEARCH="$KV_WINEARCH" \
    "$@" >/dev/null
  cmake --build "$build"
}
