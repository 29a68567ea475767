# Cross build for aarch64-linux-gnu with Debian's g++-aarch64-linux-gnu, run under qemu-user.
set(vantorel_triple aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
