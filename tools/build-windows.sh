#!/bin/bash
# Cross-builds the Windows programs with Debian's MinGW-w64 toolchain:
#
#   tools/build-windows.sh            build-windows/adsr555.exe and adsr555-calc.exe
#   tools/build-windows.sh --check    the same, then the zip, then their tests under Wine
#   tools/build-windows.sh --zip      the same, then build-windows/adsr555-VERSION-windows-x86_64.zip
#   tools/build-windows.sh --screenshots   the same, then the dialogs under Wine
#                                     into docs/screenshots/windows/ (and at 144 dpi
#                                     into docs/screenshots/windows/144dpi/)
#   tools/build-windows.sh --deps     only the libraries (see below)
#
# The programs need no DLL beside them: the C and C++ run-times, winpthread,
# libopenmpt, SDL2, libngspice, libzip and zlib are linked in. The first four
# are built from Debian's own source packages (apt-get source, through an apt
# configuration of this script's own with a deb-src entry for Debian's mirror),
# and GoogleTest from Debian's googletest package, for the tests; zlib is
# Debian's own build for MinGW-w64 (libz-mingw-w64-dev). They are built once and kept
# in a cache folder outside the clone, one folder per set of source versions
# and way of building them (libngspice and libzip in folders of their own):
#   ${ADSR555_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/adsr555-windows}
# A first build takes about 15 minutes on 2 cores (see docs/windows.md); later ones
# only build the programs. Building libngspice needs autoconf, automake,
# libtool, bison and flex; libzip needs libz-mingw-w64-dev. Env: ADSR555_WINDOWS_MIRROR (default: the Debian
# mirror this machine's apt configuration names for its suite),
# ADSR555_WINDOWS_SUITE (default: this machine's Debian suite, bookworm).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=build
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  --zip) mode=zip ;;
  --deps) mode=deps ;;
  --screenshots) mode=screenshots ;;
  -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
  *) echo "build-windows.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
esac

triplet=x86_64-w64-mingw32
jobs=$(nproc 2>/dev/null || echo 2)
cache=${ADSR555_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/adsr555-windows}
suite=${ADSR555_WINDOWS_SUITE:-$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")}
say() { echo "build-windows: $*" >&2; }
# The machine's own Debian mirror, as its apt configuration names it for its
# suite: the sources come from where its packages come from.
machine_mirror() {
  apt-get indextargets --no-release-info --format '$(SITE) $(RELEASE)' 'Identifier: Packages' \
    2>/dev/null | awk -v suite="$suite" '$2 == suite { print $1; exit }'
}
mirror=${ADSR555_WINDOWS_MIRROR:-$(machine_mirror)}

# --- what the build needs ------------------------------------------------------
missing=()
for tool in $triplet-gcc-posix:gcc-mingw-w64-x86-64-posix \
  $triplet-g++-posix:g++-mingw-w64-x86-64-posix \
  $triplet-windres:binutils-mingw-w64-x86-64 \
  cmake:cmake make:make pkg-config:pkg-config dpkg-source:dpkg-dev \
  autoreconf:autoconf automake:automake libtoolize:libtool bison:bison flex:flex; do
  command -v "${tool%%:*}" >/dev/null 2>&1 || missing+=("${tool#*:}")
done
[ -d /usr/src/googletest/googletest ] || missing+=(googletest)
[ -f /usr/$triplet/lib/libz.a ] || missing+=(libz-mingw-w64-dev)
if [ ${#missing[@]} -gt 0 ]; then
  say "missing Debian packages: ${missing[*]} (tools/install-deps.sh installs them)"
  exit 1
fi

# --- libopenmpt and SDL2 from Debian's source packages, GoogleTest ----------------
apt_dir=$cache/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o Debug::NoLocking=1 -o APT::Sandbox::User=root)

source_version() { # the version apt would fetch of a source package, empty if none
  { apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null || true; } \
    | awk '/^Version:/ { print $2; exit }'
}

fetch_sources() {
  [ -n "$mirror" ] || {
    say "apt names no Debian mirror for $suite on this machine: set ADSR555_WINDOWS_MIRROR"
    exit 1
  }
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  echo "deb-src $mirror $suite main" >"$apt_dir/sources.list"
  if ! apt-get "${apt_opts[@]}" -q update >"$apt_dir/update.log" 2>&1; then
    say "cannot read the source index of $mirror ($suite): see $apt_dir/update.log"
    return 1
  fi
}

build_libraries() { # $1: where to install them
  local prefix=$1 work=$cache/work
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix"
  local log=$work/build.log
  say "building libopenmpt $openmpt_version, SDL2 $sdl_version and GoogleTest $gtest_version for $triplet (log: $log)"
  (cd "$work" && apt-get "${apt_opts[@]}" -q source libopenmpt="$openmpt_version" libsdl2="$sdl_version") >>"$log" 2>&1 \
    || { say "apt-get source failed: see $log"; return 1; }
  local toolchain=$root/windows/toolchain-x86_64.cmake
  local started=$SECONDS

  # libopenmpt: its own autotools build, the decoder alone (no optional codecs:
  # the program's modules need none, and nothing else gets linked in).
  (
    cd "$work"/libopenmpt-*/
    ./configure --host=$triplet --prefix="$prefix" --enable-static --disable-shared \
      CC=$triplet-gcc-posix CXX=$triplet-g++-posix CXXFLAGS="-O2" CFLAGS="-O2" \
      --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
      --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
      --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile \
      --without-flac --without-sdl2
    make -j"$jobs"
    make install
  ) >>"$log" 2>&1 || { say "libopenmpt failed: see $log"; return 1; }

  # SDL2 as Debian builds it for Linux, statically: Windows' audio outputs,
  # and the dummy and disk drivers that the tests use. (Its subsystems cannot
  # be left out one by one: the rest of SDL still refers to them.)
  (
    cd "$work"/libsdl2-*/
    cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
      -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_CCACHE=OFF
    cmake --build build -j"$jobs"
    cmake --install build
  ) >>"$log" 2>&1 || { say "SDL2 failed: see $log"; return 1; }

  # GoogleTest, from the sources Debian installs with libgtest-dev.
  (
    cmake -S /usr/src/googletest -B "$work/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF
    cmake --build "$work/googletest" -j"$jobs"
    cmake --install "$work/googletest"
  ) >>"$log" 2>&1 || { say "GoogleTest failed: see $log"; return 1; }

  # Their licences travel with the programs that contain them.
  mkdir -p "$prefix/share/licences"
  cp "$work"/libopenmpt-*/LICENSE "$prefix/share/licences/libopenmpt.txt"
  cp "$work"/libsdl2-*/LICENSE.txt "$prefix/share/licences/SDL2.txt"
  cp "$log" "$prefix/build.log"
  say "libraries built in $((SECONDS - started)) s"
  rm -rf "$work"
}

# libngspice, the circuit simulator's library, from Debian's ngspice source
# package: its static archive and its header, in a folder of its own (its own
# version and recipe in the name), so that a cache made before it keeps its
# other libraries and only gains this one. No XSPICE code models, no CIDER, no
# OSDI: the circuit uses ngspice's built-in elements only, as with Debian's
# Linux library. configure would find the build machine's /proc/meminfo,
# which Windows has not. About 5 minutes on 2 cores.
build_ngspice() { # $1: where to install it
  local prefix=$1 work=$cache/work-ngspice
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix"
  local log=$work/build.log
  say "building libngspice $ngspice_version for $triplet, about 5 minutes (log: $log)"
  (cd "$work" && apt-get "${apt_opts[@]}" -q source ngspice="$ngspice_version") >>"$log" 2>&1 \
    || { say "apt-get source ngspice failed: see $log"; return 1; }
  local started=$SECONDS
  # Each step only after the one before it: set -e does not hold on the left
  # of ||.
  (
    cd "$work"/ngspice-*/ && ./autogen.sh && mkdir build && cd build \
      && ../configure --host=$triplet --with-ngshared --disable-debug --without-x \
        --disable-openmp --enable-cider=no --enable-xspice=no --disable-osdi \
        CC=$triplet-gcc-posix CXX=$triplet-g++-posix CFLAGS="-O2" CXXFLAGS="-O2" \
        ac_cv_header__proc_meminfo=no \
      && make -j"$jobs" \
      && mkdir -p "$prefix/lib" "$prefix/include/ngspice" \
      && cp src/.libs/libngspice.a "$prefix/lib/" \
      && cp ../src/include/ngspice/sharedspice.h "$prefix/include/ngspice/"
  ) >>"$log" 2>&1 || { say "libngspice failed: see $log"; return 1; }
  mkdir -p "$prefix/share/licences"
  cp "$work"/ngspice-*/COPYING "$prefix/share/licences/ngspice.txt"
  cp "$log" "$prefix/build.log"
  say "libngspice built in $((SECONDS - started)) s"
  rm -rf "$work"
}

# libzip, which opens a sigrok session's zip for the capture importer, from
# Debian's libzip source package: static, on zlib as Debian builds it for
# MinGW-w64 (libz-mingw-w64-dev), and nothing else: no bzip2, LZMA or
# encryption (a scope's session is deflated at most), no tools, tests,
# examples or manual pages. In a folder of its own named by both versions
# and its recipe, as libngspice's. Under a minute on 2 cores.
build_libzip() { # $1: where to install it
  local prefix=$1 work=$cache/work-libzip
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix"
  local log=$work/build.log
  say "building libzip $libzip_version for $triplet (log: $log)"
  (cd "$work" && apt-get "${apt_opts[@]}" -q source libzip="$libzip_version") >>"$log" 2>&1 \
    || { say "apt-get source libzip failed: see $log"; return 1; }
  local started=$SECONDS
  (
    cd "$work"/libzip-*/ \
      && cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE="$root/windows/toolchain-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DZLIB_INCLUDE_DIR=/usr/$triplet/include -DZLIB_LIBRARY=/usr/$triplet/lib/libz.a \
        -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF \
        -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
      && cmake --build build -j"$jobs" \
      && cmake --install build
  ) >>"$log" 2>&1 || { say "libzip failed: see $log"; return 1; }
  mkdir -p "$prefix/share/licences"
  cp "$work"/libzip-*/LICENSE "$prefix/share/licences/libzip.txt"
  cp /usr/share/doc/libz-mingw-w64-dev/copyright "$prefix/share/licences/zlib.txt"
  cp "$log" "$prefix/build.log"
  say "libzip built in $((SECONDS - started)) s"
  rm -rf "$work"
}

gtest_version=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo unknown)
if fetch_sources; then
  openmpt_version=$(source_version libopenmpt)
  sdl_version=$(source_version libsdl2)
  [ -n "$openmpt_version" ] && [ -n "$sdl_version" ] \
    || { say "libopenmpt or libsdl2 missing from the source index of $mirror ($suite)"; exit 1; }
  # A change to how they are built makes a new folder too.
  recipe=$(declare -f build_libraries | sha256sum | cut -c1-8)
  libs=$cache/$triplet/libopenmpt-${openmpt_version}_libsdl2-${sdl_version}_googletest-${gtest_version}_$recipe
  # One build at a time: a second run waits for the first one's libraries.
  mkdir -p "$cache/$triplet"
  exec 8>"$cache/$triplet/.lock"
  flock 8
  if [ ! -f "$libs/.complete" ]; then
    build_libraries "$libs"
    touch "$libs/.complete"
  fi
  ngspice_version=$(source_version ngspice)
  [ -n "$ngspice_version" ] || { say "ngspice missing from the source index of $mirror ($suite)"; exit 1; }
  ngspice=$cache/$triplet/ngspice-${ngspice_version}_$(declare -f build_ngspice | sha256sum | cut -c1-8)
  if [ ! -f "$ngspice/.complete" ]; then
    build_ngspice "$ngspice"
    touch "$ngspice/.complete"
  fi
  libzip_version=$(source_version libzip)
  [ -n "$libzip_version" ] || { say "libzip missing from the source index of $mirror ($suite)"; exit 1; }
  zlib_version=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)
  libzip=$cache/$triplet/libzip-${libzip_version}_zlib-${zlib_version}_$(declare -f build_libzip | sha256sum | cut -c1-8)
  if [ ! -f "$libzip/.complete" ]; then
    build_libzip "$libzip"
    touch "$libzip/.complete"
  fi
  exec 8>&-
else
  # Offline: the newest libraries already built will do.
  newest() { ls -dt "$cache/$triplet"/$1*/.complete 2>/dev/null | head -n 1 | xargs -r dirname; }
  libs=$(newest libopenmpt-)
  ngspice=$(newest ngspice-)
  libzip=$(newest libzip-)
  [ -n "$libs" ] && [ -n "$ngspice" ] && [ -n "$libzip" ] || exit 1
  say "using the libraries already built in $libs, $ngspice and $libzip"
fi
[ "$mode" = deps ] && { echo "$libs"; echo "$ngspice"; echo "$libzip"; exit 0; }

# --- the programs -------------------------------------------------------------------
build=build-windows
launcher=()
command -v ccache >/dev/null 2>&1 \
  && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Other libraries: a fresh configuration (CMake keeps what pkg-config found).
if [ -f "$build/CMakeCache.txt" ] \
  && ! { grep -qxF "ADSR555_WINDOWS_LIBS:PATH=$libs" "$build/CMakeCache.txt" \
    && grep -qxF "ADSR555_WINDOWS_NGSPICE:PATH=$ngspice" "$build/CMakeCache.txt" \
    && grep -qxF "ADSR555_WINDOWS_LIBZIP:PATH=$libzip" "$build/CMakeCache.txt"; }; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
# Built as the Linux programs are (-O2), without the debugging information.
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/windows/toolchain-x86_64.cmake" \
  -DADSR555_WINDOWS_LIBS:PATH="$libs" -DADSR555_WINDOWS_NGSPICE:PATH="$ngspice" \
  -DADSR555_WINDOWS_LIBZIP:PATH="$libzip" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
targets=(adsr555 adsr555-calc)
case "$mode" in
  check) targets+=(engine_tests documents_tests codepage_tests wording_tests simulator_tests capture_tests diagnosis_tests calc_tests windows_shell_tests exit_status control_text) ;;
  screenshots) targets+=(exit_status control_text) ;;
esac
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

# Nothing but Windows' own DLLs: each program is a single file.
for program in adsr555.exe adsr555-calc.exe; do
  needed=$($triplet-objdump -p "$build/$program" | awk '/DLL Name:/ { print tolower($3) }')
  for dll in $needed; do
    case "$dll" in
      kernel32.dll | user32.dll | gdi32.dll | comdlg32.dll | comctl32.dll | advapi32.dll | \
        shell32.dll | ole32.dll | oleaut32.dll | imm32.dll | winmm.dll | version.dll | \
        setupapi.dll | msvcrt.dll | windowscodecs.dll | shlwapi.dll | psapi.dll | gdiplus.dll | \
        api-ms-win-*.dll) ;;
      *) say "$program needs $dll, which Windows does not provide"; exit 1 ;;
    esac
  done
done
say "built: $build/adsr555.exe $build/adsr555-calc.exe"

case "$mode" in
  check)
    zip=$(windows/make-zip.sh "$build" "$libs" "$ngspice" "$libzip")
    exec tests/windows/check.sh "$build" "$zip"
    ;;
  zip) exec windows/make-zip.sh "$build" "$libs" "$ngspice" "$libzip" ;;
  screenshots)
    # At 96 dpi, and at 144 dpi (a screen scaled to 150 %) in a prefix of its own.
    for dpi in 96 144; do
      shots=docs/screenshots/windows
      [ "$dpi" = 96 ] || shots=$shots/${dpi}dpi
      ADSR555_WINE_DPI=$dpi xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/windows/end_to_end.py \
        --screenshots "$shots" "$build/adsr555.exe" "$build/exit_status.exe"
      ADSR555_WINE_DPI=$dpi windows/wine-run --stop
    done
    ;;
esac
