# Cross build for powerpc64le-linux-gnu with Debian's g++-powerpc64le-linux-gnu, run under qemu-user.
set(vantorel_triple powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
