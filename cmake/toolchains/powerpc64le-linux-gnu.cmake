# Cross build for powerpc64le-linux-gnu with Debian's g++-powerpc64le-linux-gnu, run under qemu-ppc64le.
set(vantorel_triple powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(vantorel_qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
