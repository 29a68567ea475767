# Included by cmake/cpack_generator.cmake for a cross build's Debian package. It sets the
# dependencies that dpkg-shlibdeps finds for the program, which needs the target's libraries
# and their shlibs. This machine has them as Debian's cross-toolchain packages
# (libc6-arm64-cross and the like: Debian's builds of the same sources, installed under
# /usr/TRIPLE/lib), whose shlibs and symbols files name the target's packages with an
# architecture qualifier (libc6:arm64) or a -ARCH-cross suffix. The dependencies are those
# names without it, as the target's own packages call themselves. libstdc++6's shlibs carry
# no version, so the program asks for the libstdc++6 of the compiler it was built with or
# later, whose symbols it may use.
set(work "${CPACK_TOPLEVEL_DIRECTORY}/cross-depends")
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "Source: vantorel\n\nPackage: vantorel\nArchitecture: any\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}
          dpkg-shlibdeps -O -l/usr/${CPACK_VANTOREL_CROSS_TRIPLE}/lib "${CPACK_VANTOREL_BINARY}"
  WORKING_DIRECTORY "${work}"
  OUTPUT_VARIABLE found
  ERROR_VARIABLE errors
  RESULT_VARIABLE failed
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(failed OR NOT found MATCHES "^shlibs:Depends=(.+)$")
  message(FATAL_ERROR "dpkg-shlibdeps found no dependencies for ${CPACK_VANTOREL_BINARY}: ${errors}")
endif()
set(depends "${CMAKE_MATCH_1}")
set(arch "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
string(REPLACE ":${arch}" "" depends "${depends}")
string(REPLACE "-${arch}-cross" "" depends "${depends}")
execute_process(COMMAND ${CPACK_VANTOREL_CXX_COMPILER} -dumpversion OUTPUT_VARIABLE gcc_major
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE "\\..*" "" gcc_major "${gcc_major}")
string(REGEX REPLACE "libstdc\\+\\+6(,|$)" "libstdc++6 (>= ${gcc_major})\\1" depends "${depends}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
