# What `cmake --install` puts in place and `cpack` (run in the build folder)
# packs: the program, the README and the examples. A Windows build (MinGW)
# gives a zip with quorvet.exe at its top, which needs nothing but Windows
# (it is linked statically, see mingw-w64.cmake); a Linux build gives a
# Debian package, whose dependencies dpkg-shlibdeps (package dpkg-dev) reads
# from the program.
include(GNUInstallDirs)

if(WIN32)
  set(QUORVET_PROGRAM_DIR .)
  set(QUORVET_DOC_DIR .)
else()
  set(QUORVET_PROGRAM_DIR ${CMAKE_INSTALL_BINDIR})
  set(QUORVET_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
endif()
install(TARGETS quorvet RUNTIME DESTINATION ${QUORVET_PROGRAM_DIR})
install(FILES README.md DESTINATION ${QUORVET_DOC_DIR})
install(DIRECTORY examples DESTINATION ${QUORVET_DOC_DIR})

set(CPACK_PACKAGE_NAME quorvet)
set(CPACK_PACKAGE_VENDOR quorvet)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Converts hydrograph results of catchment and drainage models into time-series tables")
set(CPACK_PACKAGE_CONTACT "${QUORVET_SUPPORT_EMAIL}")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "quorvet <${QUORVET_SUPPORT_EMAIL}>")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
