# Cross build for arm-linux-gnueabihf with Debian's g++-arm-linux-gnueabihf, run under qemu-user.
set(vantorel_triple arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
