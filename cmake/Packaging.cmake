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
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${HB_INSTALL_SHARE}/content)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${HB_INSTALL_SHARE}/assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/hexbreach.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/hexbreach.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/hexbreach-server.service DESTINATION lib/systemd/system)

# One manual page per program, made from the same text as its --help.
find_program(HB_HELP2MAN help2man)
if(HB_HELP2MAN)
  set(HB_MAN_PAGES "")
  set(HB_MAN_NAME_hexbreach "a hacking game on hex-grid networks")
  set(HB_MAN_NAME_hexbreach-server "the Hexbreach survival game server")
  set(HB_MAN_NAME_hexbreach-tool "check, edit and play-test Hexbreach content")
  foreach(program IN LISTS HB_PROGRAMS)
    if(TARGET ${program})
      set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
      add_custom_command(OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                ${HB_HELP2MAN} --no-info --no-discard-stderr --version-string=${PROJECT_VERSION}
                "--name=${HB_MAN_NAME_${program}}" --output=${page} $<TARGET_FILE:${program}>
        DEPENDS ${program}
        COMMENT "Manual page of ${program}"
        VERBATIM)
      list(APPEND HB_MAN_PAGES ${page})
    endif()
  endforeach()
  add_custom_target(man ALL DEPENDS ${HB_MAN_PAGES})
  install(FILES ${HB_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hexbreach)
set(CPACK_PACKAGE_VENDOR "Hexbreach")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hacking game on hex-grid networks, with its survival game server")
set(CPACK_PACKAGE_DESCRIPTION "Hexbreach: your virus breaks into procedurally generated hex-grid networks.
 Connect nodes, hack them, dodge security, beat the alert and hack the core.
 A story campaign in three acts (English and Russian) and an online survival mode
 against the bundled game server (hexbreach-server, a systemd unit on loopback).")
set(CPACK_PACKAGE_CONTACT "Hexbreach developers <dev@hexbreach.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Library dependencies are read off the linked libraries; the fonts are found at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-jetbrains-mono")
include(CPack)
