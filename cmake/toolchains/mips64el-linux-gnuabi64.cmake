# Cross build for mips64el-linux-gnuabi64 with Debian's g++-mips64el-linux-gnuabi64, run under qemu-user.
set(vantorel_triple mips64el-linux-gnuabi64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
