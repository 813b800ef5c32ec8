#!/usr/bin/env bash
# Cross-builds the client's third-party libraries as static Windows libraries from Debian 12
# source packages with MinGW-w64 (posix threads) into one prefix.
#   ROOT=work-dir PREFIX=install-dir [HOST=i686-w64-mingw32|x86_64-w64-mingw32] [JOBS=n] \
#     bash build-deps.sh
set -Eeuo pipefail

ROOT=${ROOT:?} PREFIX=${PREFIX:?}
JOBS=${JOBS:-$(nproc)}
HOST=${HOST:-i686-w64-mingw32}
case $HOST in i686-*) ARCH=x86 BITS=32 ;; *) ARCH=x86_64 BITS=64 ;; esac
SYSROOT=/usr/$HOST
DL=$ROOT/dl SRC=$ROOT/src BLD=$ROOT/build LOGS=$ROOT/logs
TC=$PREFIX/toolchain-$HOST.cmake
ZLIB_ARGS=(-DZLIB_LIBRARY=$SYSROOT/lib/libz.a -DZLIB_INCLUDE_DIR=$SYSROOT/include)
PKGS=(libpng1.6 minizip curl libjpeg-turbo tiff openjpeg2 libmng boost1.81 benchmark)

# step NAME CMD...: run CMD, output to $LOGS/NAME.log; on failure show its end.
step() {
  local name=$1 start=$SECONDS
  shift
  if ! ("$@") >"$LOGS/$name.log" 2>&1; then
    echo "FAILED: $name, end of $LOGS/$name.log:" >&2
    tail -n 30 "$LOGS/$name.log" >&2
    return 1
  fi
  echo "  $name: $((SECONDS - start)) s"
}

mkdir -p "$DL" "$SRC" "$BLD" "$LOGS" "$PREFIX/lib/pkgconfig" "$PREFIX/include"
cat >"$TC" <<TCEOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR $ARCH)
set(CMAKE_C_COMPILER   $HOST-gcc-posix)
set(CMAKE_CXX_COMPILER $HOST-g++-posix)
set(CMAKE_RC_COMPILER  $HOST-windres)
set(CMAKE_FIND_ROOT_PATH $PREFIX $SYSROOT)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TCEOF

download() {
  cd "$DL"
  apt-get -o APT::Sandbox::User=root source --download-only "${PKGS[@]}" ||
    { apt-get update && apt-get -o APT::Sandbox::User=root source --download-only "${PKGS[@]}"; }
}
extract() {   # unpack PKG's .dsc, Debian's patches applied, into $SRC/PKG
  dpkg-source --no-check -x "$(ls "$DL/$1"_*.dsc | sort -V | tail -n 1)" "$SRC/$1"
  rm -f "$SRC/$1"_*
}
cm_cfg() {
  local name=$1 src=$2
  shift 2
  cmake -S "$src" -B "$BLD/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TC" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@"
}
cm_install() { ninja -C "$BLD/$1" -j "$JOBS" install; }

lib_jpeg() {
  step jpeg.extract extract libjpeg-turbo
  step jpeg.configure cm_cfg jpeg "$SRC/libjpeg-turbo" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
  step jpeg.build cm_install jpeg
}
lib_png() {
  step png.extract extract libpng1.6
  step png.configure cm_cfg png "$SRC/libpng1.6" "${ZLIB_ARGS[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
  step png.build cm_install png
}
lib_tiff() {   # after lib_jpeg
  step tiff.extract extract tiff
  step tiff.configure cm_cfg tiff "$SRC/tiff" "${ZLIB_ARGS[@]}" \
    -DJPEG_LIBRARY="$PREFIX/lib/libjpeg.a" -DJPEG_INCLUDE_DIR="$PREFIX/include" \
    -DBUILD_SHARED_LIBS=OFF -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
    -Dcxx=OFF -Djpeg=ON -Dzlib=ON -Dlibdeflate=OFF -Djbig=OFF -Dlerc=OFF -Dlzma=OFF -Dwebp=OFF \
    -Dzstd=OFF -Djpeg12=OFF -Dtiff-opengl=OFF
  step tiff.build cm_install tiff
}
lib_openjpeg() {
  step openjpeg.extract extract openjpeg2
  step openjpeg.configure cm_cfg openjpeg "$SRC/openjpeg2" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF -DBUILD_DOC=OFF
  step openjpeg.build cm_install openjpeg
}
curl_seed() {   # results of curl's configure checks for this toolchain (30 s of checks -> 1 s)
  tr ' ' '\n' <<'SEED' | sed -E '/^$/d; s/^([^=]+)=(.*)$/set(\1 "\2" CACHE INTERNAL "")/' >"$BLD/curl-seed.cmake"
HAVE_ALARM= HAVE_ARPA_TFTP_H= HAVE_ATOMIC=1 HAVE_BASENAME=1 HAVE_BOOL_T=1
HAVE_BUILTIN_AVAILABLE= HAVE_CLOCK_GETTIME_MONOTONIC=1 HAVE_FCHMOD= HAVE_FCNTL_O_NONBLOCK=
HAVE_FILE_OFFSET_BITS=1 HAVE_FREEADDRINFO=1 HAVE_FSETXATTR= HAVE_FTRUNCATE=1 HAVE_GETADDRINFO=1
HAVE_GETPEERNAME=1 HAVE_GETPPID= HAVE_GETPWUID_R= HAVE_GETRLIMIT= HAVE_GETSOCKNAME=1
HAVE_GLIBC_STRERROR_R= HAVE_IDN2_H= HAVE_IFADDRS_H= HAVE_IF_NAMETOINDEX= HAVE_INET_NTOP=1
HAVE_INET_PTON=1 HAVE_IOCTLSOCKET=1 HAVE_IOCTLSOCKET_CAMEL= HAVE_IOCTLSOCKET_CAMEL_FIONBIO=
HAVE_IOCTLSOCKET_FIONBIO=1 HAVE_IOCTL_FIONBIO= HAVE_IOCTL_SIOCGIFADDR= HAVE_LIBGEN_H=1
HAVE_LIBWINMM=1 HAVE_LIBWS2_32=1 HAVE_LINUX_TCP_H= HAVE_LOCALE_H=1 HAVE_MACH_ABSOLUTE_TIME=
HAVE_MINGW_ORIGINAL= HAVE_MSG_NOSIGNAL= HAVE_NETINET_TCP_H= HAVE_PIPE= HAVE_POLL_H=
HAVE_POSIX_STRERROR_R= HAVE_RECV=1 HAVE_SEND=1 HAVE_SENDMSG= HAVE_SETLOCALE=1 HAVE_SETMODE=1
HAVE_SETRLIMIT= HAVE_SETSOCKOPT_SO_NONBLOCK= HAVE_SIGINTERRUPT=
HAVE_SIZEOF_ADDRESS_FAMILY=FALSE HAVE_SIZEOF_CURL_OFF_T=TRUE HAVE_SIZEOF_INT=TRUE
HAVE_SIZEOF_LONG=TRUE HAVE_SIZEOF_LONG_LONG=TRUE HAVE_SIZEOF_OFF_T=TRUE
HAVE_SIZEOF_SA_FAMILY_T=FALSE HAVE_SIZEOF_SIZE_T=TRUE HAVE_SIZEOF_SSIZE_T=TRUE
HAVE_SIZEOF_STRUCT_SOCKADDR_STORAGE=TRUE HAVE_SIZEOF_TIME_T=TRUE HAVE_SIZEOF___INT64=TRUE
HAVE_SNPRINTF=1 HAVE_SOCKETPAIR= HAVE_SSL_H= HAVE_STDATOMIC_H=1 HAVE_STDBOOL_H=1
HAVE_STDDEF_H=1 HAVE_STRCASECMP=1 HAVE_STRERROR_R= HAVE_STROPTS_H= HAVE_STRTOK_R=1
HAVE_STRTOLL=1 HAVE_STRUCT_TIMEVAL=1 HAVE_SYS_FILIO_H= HAVE_SYS_IOCTL_H= HAVE_SYS_RESOURCE_H=
HAVE_SYS_UN_H= HAVE_SYS_UTSNAME_H= HAVE_SYS_XATTR_H= HAVE_UNISTD_H=1 HAVE_UTIMES=
HAVE_VARIADIC_MACROS_C99=1 HAVE_VARIADIC_MACROS_GCC=1 HAVE_WINCRYPT_H=1 HAVE_WINDOWS_H=1
HAVE_WINSOCK2_H=1 HAVE_WS2TCPIP_H=1 HAVE__STRTOI64=1 SIZEOF_ADDRESS_FAMILY= SIZEOF_CURL_OFF_T=8
SIZEOF_INT=4 SIZEOF_LONG=4 SIZEOF_LONG_LONG=8 SIZEOF_OFF_T=8 SIZEOF_SA_FAMILY_T=
SIZEOF_SIZE_T=4 SIZEOF_SSIZE_T=4 SIZEOF_STRUCT_SOCKADDR_STORAGE=128 SIZEOF_TIME_T=4
SIZEOF___INT64=8 USE_WINCRYPT=1
SEED
}
lib_curl() {
  step curl.extract extract curl
  curl_seed
  step curl.configure cm_cfg curl "$SRC/curl" -C "$BLD/curl-seed.cmake" "${ZLIB_ARGS[@]}" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
    -DPICKY_COMPILER=OFF -DHTTP_ONLY=ON -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF \
    -DCURL_ZLIB=ON -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF \
    -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF \
    -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON -DENABLE_UNIX_SOCKETS=OFF
  step curl.build cm_install curl
}
minizip_make() {   # Debian's minizip is autotools-only: compile its five files directly
  local s=$SRC/minizip f
  mkdir -p "$BLD/minizip" "$PREFIX/include/minizip"
  for f in ioapi unzip zip mztools iowin32; do
    $HOST-gcc-posix -O2 -I$SYSROOT/include -c "$s/$f.c" -o "$BLD/minizip/$f.o"
  done
  $HOST-ar rcs "$PREFIX/lib/libminizip.a" "$BLD"/minizip/*.o
  cp "$s"/{crypt.h,ioapi.h,iowin32.h,mztools.h,unzip.h,zip.h} "$PREFIX/include/minizip/"
}
lib_minizip() {
  step minizip.extract extract minizip
  step minizip.build minizip_make
}
mng_make() {   # libmng's makefiles are for native builds; jpeglib.h needs stdio.h first
  local s=$SRC/libmng
  mkdir -p "$BLD/mng"
  printf '%s\n' "$s"/libmng_*.c | xargs -P "$JOBS" -I{} sh -c \
    "$HOST-gcc-posix -O2 -include stdio.h -I$PREFIX/include -I$SYSROOT/include -c {} -o $BLD/mng/\$(basename {} .c).o"
  [ "$(ls "$BLD"/mng/*.o | wc -l)" -eq 19 ]
  $HOST-ar rcs "$PREFIX/lib/libmng.a" "$BLD"/mng/*.o
  cp "$s"/{libmng.h,libmng_conf.h,libmng_types.h} "$PREFIX/include/"
}
lib_mng() {   # after lib_jpeg
  step mng.extract extract libmng
  step mng.build mng_make
}
boost_b2() {
  echo "using gcc : mingw : $HOST-g++-posix ;" >"$BLD/boost-user-config.jam"
  cd "$SRC/boost1.81"
  b2 --user-config="$BLD/boost-user-config.jam" --build-dir="$BLD/boost" \
    --stagedir="$BLD/boost/stage" -j "$JOBS" -q --layout=system \
    toolset=gcc-mingw target-os=windows architecture=x86 address-model=$BITS binary-format=pe \
    abi=ms threadapi=win32 threading=multi link=static variant=release \
    --with-thread --with-chrono --with-date_time --with-system headers stage
}
boost_copy() {   # far faster than 'b2 install'; the staged CMake configs point at the sources
  cp -rL "$SRC/boost1.81/boost" "$PREFIX/include/"
  cp "$BLD"/boost/stage/lib/*.a "$PREFIX/lib/"
  cp -r "$BLD/boost/stage/lib/cmake" "$PREFIX/lib/"
  sed -i 's|^get_filename_component(_BOOST_INCLUDEDIR .*|get_filename_component(_BOOST_INCLUDEDIR "${_BOOST_CMAKEDIR}/../../include/" ABSOLUTE)|' \
    "$PREFIX"/lib/cmake/*/*-config.cmake
}
lib_boost() {
  step boost.extract extract boost1.81
  step boost.b2 boost_b2
  step boost.copy boost_copy
}
lib_benchmark() {
  step benchmark.extract extract benchmark
  step benchmark.configure cm_cfg benchmark "$SRC/benchmark" -DGIT_VERSION=0.0.0 \
    -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
    -DBENCHMARK_ENABLE_INSTALL=ON -DBUILD_SHARED_LIBS=OFF
  step benchmark.build cm_install benchmark
}

step download download
pids=()
(lib_boost) & pids+=($!)
(lib_curl) & pids+=($!)
(lib_jpeg; lib_tiff; lib_mng) & pids+=($!)
(lib_png; lib_openjpeg; lib_minizip; lib_benchmark) & pids+=($!)
fail=0
for p in "${pids[@]}"; do wait "$p" || fail=1; done
[ $fail -eq 0 ] || { echo "a library build failed" >&2; exit 1; }
