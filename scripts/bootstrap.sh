#!/usr/bin/env bash
# Makes a Debian 12 machine ready to build and test the client: Debian packages, then the
# third-party libraries cross-built for Windows into a cache keyed on their recipe's hash.
# Idempotent and quick once done. Prints the KV_* assignments the build scripts read.
set -Eeuo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# One bootstrap at a time on a machine (apt and the caches are shared).
mkdir -p "${KV_CACHE:-/var/cache/kv-client}"
exec 9>"${KV_CACHE:-/var/cache/kv-client}/.lock"
flock 9

PKGS=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64-dev
      libc6:i386 wine wine64 libwine-dev xvfb xauth x11-apps cmake ninja-build googletest
      dpkg-dev libboost1.81-tools-dev fonts-wqy-microhei imagemagick python3 ca-certificates
      locales ccache curl unzip)

need=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
sources_changed=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  sources_changed=1
fi
if ! grep -rqs -E '^(Types:.*deb-src|deb-src .*bookworm main)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo 'deb-src http://deb.debian.org/debian bookworm main' >/etc/apt/sources.list.d/bookworm-src.list
  sources_changed=1
fi
if [ ${#need[@]} -gt 0 ] || [ $sources_changed = 1 ]; then
  echo "bootstrap: installing ${need[*]:-(package lists only)}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  [ ${#need[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${need[@]}" >&2
fi

# Wine converts Unix file names in the locale's charset: without a generated zh_CN.UTF-8 it
# still answers code page 936 but cannot create a file with a CJK name.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  echo "bootstrap: generating the zh_CN.UTF-8 locale" >&2
  localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi

# cached NAME HOST: builds the libraries for HOST once per version of the recipe into a cache
# folder, keeping only the newest; prints the folder.
cached() {
  local name=$1 host=$2
  local key cache prefix
  key=$(sha256sum <"$here/deps/build-deps.sh" | cut -c1-16)
  cache=${KV_CACHE:-/var/cache/kv-client}/$name
  prefix=$cache/$key
  if [ ! -f "$prefix/.done" ]; then
    echo "bootstrap: building the third-party libraries for $host into $prefix (about a minute)" >&2
    rm -rf "$prefix" "$cache/work-$key"
    mkdir -p "$cache"
    ROOT="$cache/work-$key" PREFIX="$prefix" HOST="$host" bash "$here/deps/build-deps.sh" >&2
    rm -rf "$cache/work-$key"
    touch "$prefix/.done"
    find "$cache" -mindepth 1 -maxdepth 1 -not -name "$key" -exec rm -rf {} +
  fi
  echo "$prefix"
}

install_packages() {
  local need=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
  done
  [ ${#need[@]} -eq 0 ] && return 0
  echo "bootstrap: installing ${need[*]}" >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >&2 ||
    { apt-get update -qq >&2 &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >&2; }
}

# The client itself is always built for 32-bit Windows.
echo "KV_DEPS=$(cached deps i686-w64-mingw32)"

# Where this kernel runs 32-bit code, the tests run that build under Debian's wine32. Where it
# runs none (no 32-bit code segment at all, so no Wine can run 32-bit Windows code natively), the
# same sources are also built for 64-bit Windows and the tests run that build under wine64; the
# 32-bit build is still compiled in full, tests included.
if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  install_packages wine32:i386
  echo "KV_TEST_ARCH=i686"
  echo "KV_TEST_DEPS="
  echo "KV_WINE=/usr/bin/wine"
  echo "KV_WINESERVER=/usr/lib/wine/wineserver"
  echo "KV_WINEARCH=win32"
else
  install_packages g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  echo "KV_TEST_ARCH=x86_64"
  echo "KV_TEST_DEPS=$(cached deps-x64 x86_64-w64-mingw32)"
  echo "KV_WINE=/usr/lib/wine/wine64"
  echo "KV_WINESERVER=/usr/lib/wine/wineserver64"
  echo "KV_WINEARCH=win64"
fi
