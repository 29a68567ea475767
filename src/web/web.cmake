# The WebAssembly build (cmake/toolchains/wasm32-unknown-emscripten.cmake): the program and its
# tests as console programs under node, and the page, vantorel-VERSION-web.html, made of the
# same objects.
set(vantorel_web_dir ${CMAKE_CURRENT_LIST_DIR})

# Every program of the build but the page is a console program under node. There its files
# and standard streams are the system's own (through the runtime's own files, reads of
# standard input fail or lose the last prompt); the module is inline, as this emscripten loads
# a separate one with fetch, which node cannot do from a path; the exit status is the
# program's.
set(vantorel_node_options -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1 "SHELL:--pre-js ${vantorel_web_dir}/node_console.js")
function(vantorel_node_programs dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" AND NOT target STREQUAL "vantorel_page")
      target_link_options(${target} PRIVATE ${vantorel_node_options})
      # Linked again when the script put into the glue changes.
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${vantorel_web_dir}/node_console.js)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    vantorel_node_programs(${subdir})
  endforeach()
endfunction()
vantorel_node_programs(${PROJECT_SOURCE_DIR})

# This emscripten leaves the catching of exceptions out unless asked, and the program is
# smaller without it: none of its streams throws (the page's and node's do not). The unit
# tests' failing stream throws, as a stream may elsewhere, and the dialogue cannot catch it
# here: the dialogue's test of such a stream leaves that case out.
if(TARGET unit_tests)
  target_compile_options(unit_tests PRIVATE -fexceptions)
  target_link_options(unit_tests PRIVATE -fexceptions)
  target_compile_definitions(unit_tests PRIVATE VANTOREL_DIALOGUE_CATCHES_NOTHING)
endif()

# The page: the dialogue in a module that the page's script instantiates afresh for each
# dialogue (a factory, with no program to start, that the glue exports as an ES module), whose
# reads wait for a line typed through Asyncify. It is sized for a download: optimized for size, with the smaller allocator.
add_executable(vantorel_page ${vantorel_web_dir}/page.cpp)
target_link_libraries(vantorel_page PRIVATE vantorel_dialogue)
target_link_options(vantorel_page PRIVATE -Oz --no-entry -sENVIRONMENT=web -sMODULARIZE=1
  -sEXPORT_NAME=createVantorel -sEXPORT_ES6=1 -sASYNCIFY=1 -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc
  -sEXPORTED_RUNTIME_METHODS=ccall)
# The page as one file, and the web folder for a static host (the page as index.html with its
# manifest, icons and service worker).
set(vantorel_page_file ${CMAKE_BINARY_DIR}/vantorel-${PROJECT_VERSION}-web.html)
set(vantorel_web_folder ${CMAKE_BINARY_DIR}/vantorel-${PROJECT_VERSION}-web)
add_custom_command(
  OUTPUT ${vantorel_page_file} ${vantorel_web_folder}/index.html ${vantorel_web_folder}/sw.js
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${vantorel_web_dir}/make_page.mjs
          $<TARGET_FILE:vantorel_page> ${PROJECT_VERSION} ${vantorel_page_file} ${vantorel_web_folder}
  DEPENDS vantorel_page ${vantorel_web_dir}/make_page.mjs ${vantorel_web_dir}/page.html
          ${vantorel_web_dir}/page.js ${vantorel_web_dir}/start.js ${vantorel_web_dir}/sw.js ${vantorel_web_dir}/icon-192.png
          ${vantorel_web_dir}/icon-512.png
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${vantorel_page_file} ${vantorel_web_folder}/index.html)

# The page in real browsers (tests/browser/), driven through their automation protocols. Where a
# browser is not found, or the tests' packages are not installed (the test exits 77), the test
# is skipped and says what it needs; in CI it fails (tests/support/skip.sh).
if(BUILD_TESTING)
  set(VANTOREL_BROWSER_PACKAGES ${PROJECT_SOURCE_DIR}/tests/browser CACHE PATH
      "Where npm ci installed the browser tests' packages")
  set(VANTOREL_SCREENSHOTS ${CMAKE_BINARY_DIR}/screenshots CACHE PATH
      "Where the browser tests keep their screenshots of the page")
  set(vantorel_chromium_names chromium chromium-browser)
  set(vantorel_firefox_names firefox-esr firefox)
  foreach(browser chromium firefox)
    find_program(vantorel_${browser} NAMES ${vantorel_${browser}_names} NO_CMAKE_FIND_ROOT_PATH)
    if(vantorel_${browser})
      add_test(NAME browser.${browser}
               COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/skip.sh --run
                       ${CMAKE_CROSSCOMPILING_EMULATOR} ${PROJECT_SOURCE_DIR}/tests/browser/page.test.mjs
                       ${browser} ${vantorel_${browser}} ${vantorel_page_file} $<TARGET_FILE:vantorel>
                       ${PROJECT_SOURCE_DIR}/tests/end_to_end/transcripts ${VANTOREL_SCREENSHOTS}
                       ${VANTOREL_BROWSER_PACKAGES})
      set_tests_properties(browser.${browser} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
    else()
      vantorel_skipped_test(browser.${browser} ${browser})
    endif()
  endforeach()
endif()
