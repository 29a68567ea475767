# Cross build for arm-linux-gnueabi with Debian's g++-arm-linux-gnueabi, run under qemu-user.
set(vantorel_triple arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
