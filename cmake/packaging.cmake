# Packages of the program, made by cpack in a build tree: a Debian package and an RPM on Linux
# (a cross build's .deb is for its target), a ZIP on Windows, and the source tarball.
set(vantorel_maintainer "Vantorel developers <dev@vantorel.invalid>")

# The Linux packages hold the program with their distributions' layout: the manual page
# gzipped; Debian's copyright file and changelog under share/doc, RPM's licence under
# share/licenses (its changelog goes in the package's header). A plain install leaves these
# out.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(package_dir ${CMAKE_BINARY_DIR}/packaging)
  add_custom_command(
    OUTPUT ${package_dir}/vantorel.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${vantorel_manual} ${package_dir}/vantorel.1
    COMMAND gzip -9nf ${package_dir}/vantorel.1
    DEPENDS ${vantorel_manual}
    VERBATIM)
  # Debian's changelog and RPM's, both from CHANGELOG.md.
  foreach(format debian rpm)
    set(changelog_${format} ${package_dir}/${format}-changelog)
    set(written ${changelog_${format}})
    if(format STREQUAL "debian")
      string(APPEND written .gz)
    endif()
    add_custom_command(
      OUTPUT ${written}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
      COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${CMAKE_SOURCE_DIR}/CHANGELOG.md -DFORMAT=${format}
              -DPACKAGE=vantorel "-DMAINTAINER=${vantorel_maintainer}"
              -DOUTPUT=${changelog_${format}} -P ${CMAKE_SOURCE_DIR}/cmake/package_changelog.cmake
      DEPENDS CHANGELOG.md cmake/package_changelog.cmake
      VERBATIM)
  endforeach()
  add_custom_target(package_files ALL DEPENDS ${package_dir}/vantorel.1.gz
                                              ${changelog_debian}.gz ${changelog_rpm})
  install(FILES ${package_dir}/vantorel.1.gz DESTINATION share/man/man1 COMPONENT packaged_manual
          EXCLUDE_FROM_ALL)
  install(FILES packaging/copyright DESTINATION share/doc/vantorel COMPONENT deb EXCLUDE_FROM_ALL)
  install(FILES ${changelog_debian}.gz DESTINATION share/doc/vantorel RENAME changelog.gz
          COMPONENT deb EXCLUDE_FROM_ALL)
  install(FILES LICENSE DESTINATION share/licenses/vantorel COMPONENT rpm EXCLUDE_FROM_ALL)
  set(CPACK_RPM_CHANGELOG_FILE ${changelog_rpm})
endif()

# Values reach CPack's configuration as they are written here.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME vantorel)
set(CPACK_PACKAGE_VENDOR "Vantorel developers")
set(CPACK_PACKAGE_CONTACT "${vantorel_maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "estimate the cost of one round of hand-loaded ammunition")
set(CPACK_PACKAGE_DESCRIPTION
    "An interactive console program: given the price and pack size of bullets,\n"
    "powder, primers and brass, the powder charge and the reloads a case gives,\n"
    "it prints the cost of one round in dollars.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Each generator packs the components of its layout; cmake/cpack_generator.cmake chooses them.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack_generator.cmake)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_RPM_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # The Debian architecture of the compiler's target, which a cross build does not share with
  # the machine that builds it.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine OUTPUT_VARIABLE target_triple
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND dpkg-architecture --host-type ${target_triple} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE debian_arch OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET RESULT_VARIABLE no_debian_arch)
  if(NOT no_debian_arch AND debian_arch)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${debian_arch})
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Read by cpack (so named CPACK_...): a cross build's dependencies come from Debian's
    # cross-toolchain libraries.
    set(CPACK_VANTOREL_CROSS_TRIPLE ${target_triple})
    set(CPACK_VANTOREL_BINARY ${CMAKE_BINARY_DIR}/vantorel)
    set(CPACK_VANTOREL_CXX_COMPILER ${CMAKE_CXX_COMPILER})
  endif()
endif()

# RPM: for the machine that builds it (cpack -G RPM, with rpmbuild). Its timestamps and build
# host come from SOURCE_DATE_EPOCH when that is set, so that a release is made alike twice.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_SUMMARY "Estimate the cost of one round of hand-loaded ammunition")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Productivity")
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1
                                                  /usr/share/licenses)
set(CPACK_RPM_SPEC_MORE_DEFINE
    "%define packager ${vantorel_maintainer}
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1")

# The release tarball: cpack --config CPackSourceConfig.cmake makes vantorel-VERSION.tar.gz of
# the sources alone.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME vantorel-${PROJECT_VERSION})
string(REGEX REPLACE "([][+.*()^$])" "\\\\\\1" source_dir_pattern "${CMAKE_SOURCE_DIR}")
# The browser tests' packages, installed by npm ci, are not sources.
set(CPACK_SOURCE_IGNORE_FILES "^${source_dir_pattern}/build" "/\\.git/" "/\\.git$" "~$"
                              "/node_modules/")
include(CPack)
