# Cross build for s390x-linux-gnu with Debian's g++-s390x-linux-gnu, run under qemu-s390x.
set(vantorel_triple s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(vantorel_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
