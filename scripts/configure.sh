# Sourced by test.sh and run.sh: makes the machine ready and configures and builds BUILD.
#   kv_build BUILD_DIR [cmake -D options...]
kv_build() {
  local build=$1 root
  shift
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  local vars
  vars=$(bash "$root/scripts/bootstrap.sh")
  eval "$vars"
  export KV_DEPS KV_WINE KV_WINESERVER KV_WINEARCH
  cmake -S "$root" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$KV_DEPS/toolchain-i686-w64-mingw32.cmake" \
    -DKV_WINE="$KV_WINE" -DKV_WINESERVER="$KV_WINESERVER" -DKV_WINEARCH="$KV_WINEARCH" \
    "$@" >/dev/null
  cmake --build "$build"
}
