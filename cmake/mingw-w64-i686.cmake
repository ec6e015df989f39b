# Cross build of the 32-bit Windows door (ZAB_KS32.EXE) with Debian's mingw-w64 for i686, the
# posix-threads flavour (std::thread and std::mutex need it).
#
# The target's own libraries (zlib, libzip, GoogleTest) are looked for below KESTROVA_WIN_DEPS
# (scripts/build-windows.sh builds them there) and in the compiler's own root. Everything is
# linked statically, so the exe needs no DLL but those that Windows itself ships.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(KESTROVA_MINGW i686-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTROVA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTROVA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTROVA_MINGW}-windres)

set(KESTROVA_WIN_DEPS "" CACHE PATH "Prefix holding the target's zlib, libzip and GoogleTest")
set(CMAKE_FIND_ROOT_PATH /usr/${KESTROVA_MINGW} ${KESTROVA_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# zlib as libz.a, not its DLL import library.
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine on the build machine (gtest discovery, ctest).
find_program(KESTROVA_WINE wine)
if(KESTROVA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTROVA_WINE})
endif()
