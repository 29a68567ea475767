# Cross build for riscv64-linux-gnu with Debian's g++-riscv64-linux-gnu, run under qemu-user.
set(vantorel_triple riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
