# Installation and the .deb package. The installed layout mirrors the build tree's:
# programs in bin/, their read-only files in share/hexbreach/{content,assets}
# (engine/base/InstallLayout.h finds them from the program's own folder).
include(GNUInstallDirs)
# `make install` / cpack take what is built (make package builds first): they do not
# rebuild every test and benchmark on the way.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(HB_INSTALL_SHARE ${CMAKE_INSTALL_DATADIR}/hexbreach)
set(HB_PROGRAMS hexbreach hexbreach-server hexbreach-tool)

foreach(program IN LISTS HB_PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# Installed into /usr (the .deb), the game itself goes to /usr/games as Debian wants a
# game; it still finds /usr/share/hexbreach and /usr/bin/hexbreach-server from there.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}/usr/games\")
    file(RENAME \"\$ENV{DESTDIR}/usr/${CMAKE_INSTALL_BINDIR}/hexbreach\" \"\$ENV{DESTDIR}/usr/games/hexbreach\")
  endif()
")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${HB_INSTALL_SHARE}/content)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${HB_INSTALL_SHARE}/assets)
# The game for web browsers (`make web`; `make package` builds it first), which the installed
# server serves at / by default. A build tree without it installs without it.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/build/web/site/ DESTINATION ${HB_INSTALL_SHARE}/web OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/hexbreach.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/hexbreach.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/hexbreach.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME invalid.hexbreach.Hexbreach.metainfo.xml)

# The server's unit names the programs' folder of the prefix being installed into, which
# is known only then (`cmake --install --prefix P`, cpack's /usr): written at install time.
set(HB_UNIT_TEMPLATE ${CMAKE_SOURCE_DIR}/packaging/hexbreach-server.service.in)
install(CODE "
  set(HB_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  configure_file(\"${HB_UNIT_TEMPLATE}\" \"${CMAKE_BINARY_DIR}/packaging/hexbreach-server.service\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/system\" TYPE FILE
       FILES \"${CMAKE_BINARY_DIR}/packaging/hexbreach-server.service\")
")

# The manual pages, written by hand in packaging/man (the release number filled in),
# installed compressed; with them the documentation folder: the copyright file and the
# changelog, as Debian expects them.
find_program(HB_GZIP gzip REQUIRED)
set(HB_MAN_PAGES hexbreach.6 hexbreach-server.8 hexbreach-tool.1)
set(HB_DOC_OUTPUTS "")
foreach(page IN LISTS HB_MAN_PAGES)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${page})
  set(HB_VERSION ${PROJECT_VERSION})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${HB_GZIP} -9 -n -f -k ${CMAKE_BINARY_DIR}/man/${page}
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
    VERBATIM)
  list(APPEND HB_DOC_OUTPUTS ${CMAKE_BINARY_DIR}/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
set(HB_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/hexbreach)
# A native package's changelog.gz is in Debian's format: made from CHANGELOG.md.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(HB_PACKAGE_CONTACT "Hexbreach developers <dev@hexbreach.invalid>")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/debian-changelog ${CMAKE_SOURCE_DIR}/CHANGELOG.md
          "${HB_PACKAGE_CONTACT}" ${CMAKE_BINARY_DIR}/doc/changelog
  COMMAND ${HB_GZIP} -9 -n -f ${CMAKE_BINARY_DIR}/doc/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/scripts/debian-changelog
  VERBATIM)
list(APPEND HB_DOC_OUTPUTS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_target(docs ALL DEPENDS ${HB_DOC_OUTPUTS})
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${HB_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hexbreach)
set(CPACK_PACKAGE_VENDOR "The Hexbreach studio")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hacking game on hex-grid networks, with its survival game server")
# CPack puts one space before each line of the long description itself: the lines
# here start with none, or apt shows them unwrapped.
set(CPACK_PACKAGE_DESCRIPTION "Hexbreach: your virus breaks into procedurally generated hex-grid networks.
Connect nodes, hack them, dodge security, beat the alert and hack the core.
A story campaign in three acts (English and Russian) and an online survival
mode against the bundled game server (hexbreach-server, a systemd unit on
loopback, not enabled until the administrator enables it).")
set(CPACK_PACKAGE_CONTACT "${HB_PACKAGE_CONTACT}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Library dependencies are read off the linked libraries; the fonts are found at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-jetbrains-mono")
# The maintainer scripts: the server is stopped and disabled on removal, its database
# removed on purge; nothing is enabled on installation.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/debian/postinst
    ${CMAKE_SOURCE_DIR}/packaging/debian/prerm ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
