# Cross build for s390x-linux-gnu with Debian's g++-s390x-linux-gnu, run under qemu-user.
set(vantorel_triple s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
