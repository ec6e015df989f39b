# The Linux door for 32-bit ARM with hardware floating point (Raspberry Pi OS 32-bit, Debian armhf).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(KESTROVA_TRIPLET arm-linux-gnueabihf)
set(KESTROVA_QEMU_CPU arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
# 64-bit file offsets and inode numbers for what is built with this toolchain alone (the
# libraries of scripts/build-deps.sh); CMakeLists.txt sets them for the door in any 32-bit build.
set(CMAKE_C_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")
