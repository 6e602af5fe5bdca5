# The game's program end to end: the App loop with the SDL window back end on SDL's
# dummy video driver, fed real SDL finger and mouse events; and, when Xvfb is present,
# the built program under Xvfb clicked through by xdotool, and its window taken away under it.
file(GLOB HB_APP_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
if(HB_APP_TESTS AND TARGET hexbreach)
  add_executable(test_app ${HB_APP_TESTS} ${HB_TEST_ENVIRONMENT_SRC}
                 ${CMAKE_SOURCE_DIR}/app/App.cpp ${CMAKE_SOURCE_DIR}/app/SdlAppWindow.cpp)
  target_compile_options(test_app PRIVATE ${HB_WARNINGS})
  target_include_directories(test_app PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_app PRIVATE hexbreach_core SDL2::SDL2 GTest::gtest GTest::gtest_main)
  target_compile_definitions(test_app PRIVATE HB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(test_app DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "app")

  add_test(NAME app_xdotool_walk COMMAND ${CMAKE_SOURCE_DIR}/tests/app/xdotool-walk $<TARGET_FILE:hexbreach>)
  set_tests_properties(app_xdotool_walk PROPERTIES LABELS "app" SKIP_RETURN_CODE 77 TIMEOUT 90 RUN_SERIAL TRUE)

  # The window destroyed from outside, its client killed, the X server ended: each run has
  # an X server of its own, so it may run beside the rest.
  add_test(NAME app_window_gone COMMAND ${CMAKE_SOURCE_DIR}/tests/app/window-gone $<TARGET_FILE:hexbreach>)
  set_tests_properties(app_window_gone PROPERTIES LABELS "app" SKIP_RETURN_CODE 77 TIMEOUT 90)
endif()

# A run recorded in the window by xdotool clicks, played again headless by the tool.
if(TARGET hexbreach AND TARGET hexbreach-tool)
  add_test(NAME app_window_run_replay
           COMMAND ${CMAKE_SOURCE_DIR}/tests/app/window-run-replay $<TARGET_FILE:hexbreach> $<TARGET_FILE:hexbreach-tool>)
  set_tests_properties(app_window_run_replay PROPERTIES LABELS "app" SKIP_RETURN_CODE 77 TIMEOUT 90)
endif()
if(TARGET hexbreach AND TARGET hexbreach-server)
  add_test(NAME app_window_daily
           COMMAND ${CMAKE_SOURCE_DIR}/tests/app/window-daily $<TARGET_FILE:hexbreach> $<TARGET_FILE:hexbreach-server>)
  set_tests_properties(app_window_daily PROPERTIES LABELS "app" SKIP_RETURN_CODE 77 TIMEOUT 90)
endif()
