# Cross build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64), run under
# wine. The C++ runtime is linked in, so that vantorel.exe runs on its own.
set(vantorel_triple x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/../platforms.cmake)
vantorel_platform(${vantorel_triple} processor vantorel_processor)
vantorel_platform(${vantorel_triple} runner vantorel_runner)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${vantorel_processor})
# The compilers with POSIX threads: GoogleTest needs std::mutex, which the Windows-threads
# variant lacks. GoogleTest, built from its sources, enables C as well.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CROSSCOMPILING_EMULATOR ${vantorel_runner})
