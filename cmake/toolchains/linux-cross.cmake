# Shared by the Linux cross toolchains: Debian's cross compiler g++-<triple>, the target's
# libraries under /usr/<triple>, and qemu-user to run what it builds (tests included). The
# including file sets vantorel_triple; the processor and the emulator come from the table of
# platforms.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../platforms.txt vantorel_platforms REGEX "^${vantorel_triple}[|]")
if(NOT vantorel_platforms)
  message(FATAL_ERROR "${vantorel_triple} is not in cmake/platforms.txt")
endif()
string(REPLACE "|" ";" vantorel_platform_row "${vantorel_platforms}")
list(GET vantorel_platform_row 2 vantorel_processor)
list(GET vantorel_platform_row 3 vantorel_qemu)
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
