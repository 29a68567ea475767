# WebAssembly with Debian's emscripten (package emscripten). Its programs are console programs
# under node, which runs the tests as an emulator would (src/web/web.cmake); the page is
# linked from the same objects for browsers.
set(vantorel_triple wasm32-unknown-emscripten)
include(${CMAKE_CURRENT_LIST_DIR}/../platforms.cmake)
vantorel_platform(${vantorel_triple} processor EMSCRIPTEN_SYSTEM_PROCESSOR)
vantorel_platform(${vantorel_triple} runner vantorel_runner)
if(NOT vantorel_runner)
  message(FATAL_ERROR "${vantorel_triple} is not in cmake/platforms.txt")
endif()
find_program(vantorel_node ${vantorel_runner} REQUIRED)
# emcmake would add a flag that node 20 refuses.
set(CMAKE_CROSSCOMPILING_EMULATOR ${vantorel_node})
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# A node from elsewhere than Debian does not look in Debian's folder of node modules, where the
# optimizer that emscripten runs at link time finds acorn.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
