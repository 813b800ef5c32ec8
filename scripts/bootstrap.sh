#!/usr/bin/env bash
# Makes a Debian 12 machine ready to build and test the client: Debian packages, then the
# third-party libraries cross-built for i686 Windows into a cache keyed on this script's hash.
# Idempotent and quick once done. Prints KV_DEPS, KV_WINE, KV_WINESERVER and KV_WINEARCH
# assignments for the build scripts.
set -Eeuo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# One bootstrap at a time on a machine (apt and the caches are shared).
mkdir -p "${KV_CACHE:-/var/cache/kv-client}"
exec 9>"${KV_CACHE:-/var/cache/kv-client}/.lock"
flock 9

PKGS=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64-dev
      libc6:i386 wine wine64 libwine-dev xvfb xauth x11-apps cmake ninja-build googletest
      dpkg-dev libboost1.81-tools-dev fonts-wqy-microhei imagemagick python3 ca-certificates)

need=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
sources_changed=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  sources_changed=1
fi
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src .*bookworm main' /etc/apt/sources.list; then
  echo 'deb-src http://deb.debian.org/debian bookworm main' >/etc/apt/sources.list.d/bookworm-src.list
  sources_changed=1
fi
if [ ${#need[@]} -gt 0 ] || [ $sources_changed = 1 ]; then
  echo "bootstrap: installing ${need[*]:-(package lists only)}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  [ ${#need[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${need[@]}" >&2
fi

# cached NAME SCRIPT WHAT: runs SCRIPT once per version of it into a cache
# folder, keeping only the newest; prints the folder.
cached() {
  local name=$1 script=$2 what=$3
  local key cache prefix
  key=$(sha256sum <"$script" | cut -c1-16)
  cache=${KV_CACHE:-/var/cache/kv-client}/$name
  prefix=$cache/$key
  if [ ! -f "$prefix/.done" ]; then
    echo "bootstrap: building $what into $prefix" >&2
    rm -rf "$prefix" "$cache/work-$key"
    mkdir -p "$cache"
    ROOT="$cache/work-$key" PREFIX="$prefix" bash "$script" >&2
    rm -rf "$cache/work-$key"
    touch "$prefix/.done"
    find "$cache" -mindepth 1 -maxdepth 1 -not -name "$key" -exec rm -rf {} +
  fi
  echo "$prefix"
}

deps=$(cached deps "$here/deps/build-deps.sh" "the third-party libraries (about a minute)")
echo "KV_DEPS=$deps"

# Wine: Debian's wine32 where this kernel runs 32-bit Linux programs; elsewhere a Wine built in
# its WoW64 mode, which runs 32-bit Windows programs in a 64-bit process.
if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends wine32:i386 >&2
  fi
  echo "KV_WINE=/usr/bin/wine"
  echo "KV_WINESERVER=/usr/lib/wine/wineserver"
  echo "KV_WINEARCH=win32"
else
  wine=$(cached wine "$here/deps/build-wine.sh" "Wine in WoW64 mode (this kernel runs no 32-bit Linux programs; 15 to 60 minutes, once)")
  echo "KV_WINE=$wine/bin/wine"
  echo "KV_WINESERVER=$wine/bin/wineserver"
  echo "KV_WINEARCH=win64"
fi
