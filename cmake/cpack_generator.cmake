# Read by cpack before each package it makes (CPACK_PROJECT_CONFIG_FILE): the components of
# each layout, and a cross build's Debian dependencies.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL program packaged_manual deb)
elseif(CPACK_GENERATOR STREQUAL "RPM")
  set(CPACK_COMPONENTS_ALL program packaged_manual rpm)
endif()
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_VANTOREL_CROSS_TRIPLE)
  include(${CMAKE_CURRENT_LIST_DIR}/cross_debian_depends.cmake)
endif()
