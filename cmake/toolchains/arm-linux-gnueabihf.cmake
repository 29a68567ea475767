# Cross build for arm-linux-gnueabihf with Debian's g++-arm-linux-gnueabihf, run under qemu-arm.
set(vantorel_triple arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(vantorel_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
