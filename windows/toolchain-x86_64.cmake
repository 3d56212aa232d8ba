# Cross-build for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads
# flavour: std::thread and std::mutex need it with GCC 12).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ADSR555_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${ADSR555_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ADSR555_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ADSR555_MINGW_TRIPLET}-windres)

# Only the libraries built for this target, never the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${ADSR555_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One file per program: the C and C++ run-times and winpthread go in whole;
# no debugging information in it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -s")

# The libraries that tools/build-windows.sh built from Debian's sources:
# libopenmpt and SDL2 linked statically, with everything they need.
if(ADSR555_WINDOWS_LIBS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${ADSR555_WINDOWS_LIBS})
  set(ENV{PKG_CONFIG_LIBDIR} ${ADSR555_WINDOWS_LIBS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(PKG_CONFIG_ARGN --static --define-prefix)
endif()

# Test programs run under Wine, through the project's launcher; CTest lists
# the tests when they run, so that the build itself needs no Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
