# Shared by the Linux cross toolchains: Debian's cross compiler g++-<triple>, the target's
# libraries under /usr/<triple>, and qemu-user to run what it builds (tests included). The
# including file sets vantorel_triple; the processor and the emulator come from the table of
# platforms.
include(${CMAKE_CURRENT_LIST_DIR}/../platforms.cmake)
vantorel_platform(${vantorel_triple} processor vantorel_processor)
vantorel_platform(${vantorel_triple} runner vantorel_qemu)
if(NOT vantorel_processor)
  message(FATAL_ERROR "${vantorel_triple} is not in cmake/platforms.txt")
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${vantorel_processor})
# GoogleTest, built from its sources, enables C as well.
set(CMAKE_C_COMPILER ${vantorel_triple}-gcc)
set(CMAKE_CXX_COMPILER ${vantorel_triple}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${vantorel_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${vantorel_qemu} -L /usr/${vantorel_triple})
