# Cross build of the Linux door for another processor with Debian's cross compilers, included by
# the toolchain files of the targets (cmake/aarch64-linux-gnu.cmake, cmake/arm-linux-gnueabihf.cmake),
# which set KESTROVA_TRIPLET and KESTROVA_QEMU_CPU first.
#
# The target's own libraries are looked for below KESTROVA_CROSS_DEPS (scripts/build-deps.sh
# builds libzip and GoogleTest there) and in Debian's multiarch folders (/usr/lib/<triplet>,
# from packages such as zlib1g-dev:arm64). Test programs run under qemu-user, called directly
# with the cross compiler's C library as its root (no binfmt registration needed).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${KESTROVA_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KESTROVA_TRIPLET}-g++)
set(CMAKE_STRIP ${KESTROVA_TRIPLET}-strip CACHE FILEPATH "")
set(CMAKE_LIBRARY_ARCHITECTURE ${KESTROVA_TRIPLET})

set(KESTROVA_CROSS_DEPS "" CACHE PATH "Prefix holding the target's libzip and GoogleTest")
set(CMAKE_FIND_ROOT_PATH /usr/${KESTROVA_TRIPLET} ${KESTROVA_CROSS_DEPS} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config answers for the target's multiarch packages, not the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${KESTROVA_TRIPLET}/pkgconfig:/usr/share/pkgconfig)

find_program(KESTROVA_QEMU qemu-${KESTROVA_QEMU_CPU})
if(KESTROVA_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTROVA_QEMU} -L /usr/${KESTROVA_TRIPLET})
endif()
