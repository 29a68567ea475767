# Cross build for i686-linux-gnu with Debian's g++-i686-linux-gnu, run under qemu-i386.
set(vantorel_triple i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(vantorel_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
