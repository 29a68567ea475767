# Cross build for riscv64-linux-gnu with Debian's g++-riscv64-linux-gnu, run under qemu-riscv64.
set(vantorel_triple riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(vantorel_qemu qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
