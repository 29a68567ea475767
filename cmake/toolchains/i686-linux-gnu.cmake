# Cross build for i686-linux-gnu with Debian's g++-i686-linux-gnu, run under qemu-user.
set(vantorel_triple i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
