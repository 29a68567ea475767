# Cross build for mipsel-linux-gnu with Debian's g++-mipsel-linux-gnu, run under qemu-user.
set(vantorel_triple mipsel-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
