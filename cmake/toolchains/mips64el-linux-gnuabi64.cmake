# Cross build for mips64el-linux-gnuabi64 with Debian's g++-mips64el-linux-gnuabi64, run under qemu-mips64el.
set(vantorel_triple mips64el-linux-gnuabi64)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(vantorel_qemu qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
