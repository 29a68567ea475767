# Cross build for mipsel-linux-gnu with Debian's g++-mipsel-linux-gnu, run under qemu-mipsel.
set(vantorel_triple mipsel-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(vantorel_qemu qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
