# The Linux door for 64-bit ARM (Raspberry Pi OS 64-bit, Debian arm64).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KESTROVA_TRIPLET aarch64-linux-gnu)
set(KESTROVA_QEMU_CPU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
