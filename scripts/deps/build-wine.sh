#!/usr/bin/env bash
# Builds Wine from Debian 12's source in the new WoW64 mode (--enable-archs=i386,x86_64): 32-bit
# Windows programs then run inside a 64-bit Linux process. Used only on machines whose kernel
# cannot execute 32-bit Linux programs, where Debian's wine32 cannot start.
#   ROOT=work-dir PREFIX=install-dir [JOBS=n] bash build-wine.sh
set -Eeuo pipefail
ROOT=${ROOT:?} PREFIX=${PREFIX:?}
JOBS=${JOBS:-$(nproc)}
export DEBIAN_FRONTEND=noninteractive
mkdir -p "$ROOT"
cd "$ROOT"

apt-get build-dep -y -qq wine >/dev/null || { apt-get update -qq && apt-get build-dep -y -qq wine >/dev/null; }
apt-get -o APT::Sandbox::User=root source --download-only wine >/dev/null
rm -rf src
dpkg-source --no-check -x "$(ls wine_*.dsc | sort -V | tail -n 1)" src >/dev/null
cd src
# Files Debian's repack leaves out and its build generates (as debian/rules does).
./debian/scripts/generate server/trace.generated make_requests
./debian/scripts/generate server/request.generated make_requests
./tools/make_unicode
./tools/make_requests
(cd dlls/dsound && ./make_fir)
(cd dlls/opengl32 && ./make_opengl)
(cd dlls/winevulkan && ./make_vulkan -x /usr/share/vulkan/registry/vk.xml)
ln -sf /usr/share/misc/config.sub tools
ln -sf /usr/share/misc/config.guess tools
for pair in dlls/user32/resources/oic_hand.svg:dlls/display.drv16/oic_hand.svg \
  dlls/user32/resources/oic_bang.svg:dlls/comctl32/idi_tt_warn_sm.svg \
  dlls/user32/resources/oic_note.svg:dlls/comctl32/idi_tt_info_sm.svg \
  dlls/user32/resources/oic_hand.svg:dlls/comctl32/idi_tt_error_sm.svg \
  dlls/shell32/resources/move.svg:dlls/comctl32/idi_dragarrow.svg \
  dlls/shell32/resources/image.svg:programs/regedit/bin.svg \
  dlls/shell32/resources/folder.svg:programs/regedit/folder.svg \
  dlls/shell32/resources/document.svg:programs/regedit/string.svg \
  dlls/shell32/resources/mycomputer.svg:programs/regedit/computer.svg \
  dlls/shell32/resources/folder_open.svg:programs/regedit/folderopen.svg \
  dlls/shell32/resources/window.svg:programs/taskmgr/window.svg \
  dlls/shell32/resources/window.svg:programs/taskmgr/windowsm.svg \
  dlls/shell32/resources/drive.svg:dlls/comdlg32/hdisk.svg \
  dlls/shell32/resources/folder.svg:dlls/comdlg32/folder.svg \
  dlls/shell32/resources/network.svg:dlls/comdlg32/network.svg \
  dlls/shell32/resources/folder_open.svg:dlls/comdlg32/folder2.svg \
  dlls/shell32/resources/disk_drive.svg:dlls/comdlg32/floppy.svg \
  dlls/shell32/resources/optical_drive.svg:dlls/comdlg32/cdrom.svg; do
  ln -sf "$(realpath --relative-to="$(dirname "${pair#*:}")" "${pair%%:*}")" "${pair#*:}"
done
rm -rf libs/zlib
# Maintainer mode turns warnings into errors, and a newer compiler than Wine 8.0 saw warns.
sed -i 's/^  enable_werror=yes$/  test "x$enable_werror" != x || enable_werror=yes/' configure.ac
autoreconf -f >/dev/null 2>&1 || autoconf
# Leave out what no program of the client uses (Direct3D and media, the many C++ run-times,
# 16-bit support, HTML and scripting, sample programs): it halves the build.
skip_dlls='^(d3d|d3dx|d3dcompiler|d3dim|d3drm|d3dxof|ddraw|dxgi|dxva2|wined3d|xaudio2|xactengine|x3daudio|xapofx|msvcr[0-9]|msvcp|msvcirt|mshtml|jscript|vbscript|mf|quartz|qedit|qcap|amstream|dsound|dinput|dmusic|dm[a-z]|dswave|dxdiag|winegstreamer|wmvcore|wmp|opencl|vulkan|winevulkan|windows\.|wpcap|xinput|dsdmo|evr|msmpeg2|d2d1|dwrite|dplay|dpnet|dpwsock|dpvoice|dpnhpast|dpnhupnp|ir50|mciavi|msvidc|msrle|iccvid|wmphoto|wmasf|dx8vb|ddrawex|mfplat|mfreadwrite|msdmo|l3codec|winealsa|wineoss|winepulse|winecoreaudio|xmllite|msxml[0-9]|msvfw32|avifil|dxcore|dcomp|hidclass|wineps|msi$|gameux|directmanipulation|mmdevapi|wow32|krnl386|system\.drv16|display\.drv16|win87em|winsock\.dll16|toolhelp|user\.exe16|gdi\.exe16|mmsystem\.dll16)'
skip_programs='^(winemine|notepad|wordpad|iexplore|winefile|taskmgr|winhlp32|hh|dxdiag|control|oleview|view|write|clock|winver|msiexec|winetest|wmplayer|dpvsetup|winemsibuilder|wmic|xpsprint|regedit|winecfg|progman|uninstaller|dplaysvr|mshta|msinfo32|cacls|eject|taskkill|fsutil|icinfo|wusa|whoami|winoldap\.mod16|winhelp\.exe16)$'
disable=$( (ls dlls | grep -E "$skip_dlls" | grep -v -E '^(mf3216|mfc)'; ls programs | grep -E "$skip_programs") | sed 's/^/--disable-/')
# In the source tree: maintainer mode (needed to draw the icons and fonts Debian's repack
# leaves out) does not build out of tree.
# shellcheck disable=SC2086
./configure --prefix="$PREFIX" --enable-archs=i386,x86_64 --enable-maintainer-mode --disable-werror --disable-tests $disable \
  --without-oss --without-alsa --without-pulse --without-cups --without-sane --without-gphoto \
  --without-v4l2 --without-gstreamer --without-krb5 --without-netapi --without-opencl \
  --without-pcap --without-usb --without-udev --without-dbus --without-capi --without-sdl \
  --without-wayland >configure.log 2>&1 || { tail -30 configure.log; exit 1; }
make -C include >/dev/null
make dlls/ntdll/unix/version.h >/dev/null   # not ordered before its users by the makefile
make -j"$JOBS" >make.log 2>&1 || { grep -m5 -B2 -A5 'error' make.log; exit 1; }
make -j"$JOBS" install >install.log 2>&1
