# What a newcomer and an operator meet first: the programs' command lines (--version,
# exit codes, no display), the manual pages against every --help, and the window's icon
# under Xvfb. The package itself is reviewed by the install test (scripts/test-install).
if(TARGET hexbreach AND TARGET hexbreach-server AND TARGET hexbreach-tool)
  set(HB_RELEASE_PROGRAMS $<TARGET_FILE:hexbreach> $<TARGET_FILE:hexbreach-server> $<TARGET_FILE:hexbreach-tool>)
  add_test(NAME release_programs
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/programs ${CMAKE_SOURCE_DIR} ${HB_RELEASE_PROGRAMS})
  add_test(NAME release_manuals COMMAND ${CMAKE_CURRENT_LIST_DIR}/manuals ${CMAKE_BINARY_DIR}/man ${HB_RELEASE_PROGRAMS})
  add_test(NAME release_window_icon
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/window-icon $<TARGET_FILE:hexbreach> ${PROJECT_VERSION})
  set_tests_properties(release_programs release_manuals release_window_icon PROPERTIES LABELS "release" TIMEOUT 120)
  set_tests_properties(release_window_icon PROPERTIES SKIP_RETURN_CODE 77)
endif()

# Every recipe of the READMEs and docs/ runs as written, or says why not (scripts/check-docs),
# against this build and a private PostgreSQL cluster of its own.
if(TARGET hexbreach-server AND TARGET hexbreach-tool)
  add_test(NAME docs COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-docs ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  set_tests_properties(docs PROPERTIES LABELS "docs" TIMEOUT 600)
endif()
