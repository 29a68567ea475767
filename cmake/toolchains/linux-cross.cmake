# Shared by the Linux cross toolchains: Debian's cross compiler g++-<triple>, the target's
# libraries under /usr/<triple>, and qemu-user to run what it builds (tests included).
# The including file sets vantorel_triple, CMAKE_SYSTEM_PROCESSOR and vantorel_qemu.
set(CMAKE_SYSTEM_NAME Linux)
# GoogleTest, built from its sources, enables C as well.
set(CMAKE_C_COMPILER ${vantorel_triple}-gcc)
set(CMAKE_CXX_COMPILER ${vantorel_triple}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${vantorel_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${vantorel_qemu} -L /usr/${vantorel_triple})
