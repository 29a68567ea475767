# Cross build for arm-linux-gnueabi with Debian's g++-arm-linux-gnueabi, run under qemu-arm.
set(vantorel_triple arm-linux-gnueabi)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(vantorel_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
