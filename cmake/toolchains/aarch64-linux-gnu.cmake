# Cross build for aarch64-linux-gnu with Debian's g++-aarch64-linux-gnu, run under qemu-aarch64.
set(vantorel_triple aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(vantorel_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
