# The presentation suite: the SDL back ends (offscreen, no display), the level display,
# the screen effects and the screenshot checks of every scene.
file(GLOB HB_PRESENTATION_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
if(HB_PRESENTATION_TESTS)
  add_executable(test_presentation ${HB_PRESENTATION_TESTS} ${HB_TEST_ENVIRONMENT_SRC})
  target_compile_options(test_presentation PRIVATE ${HB_WARNINGS})
  target_include_directories(test_presentation PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  # The tests feed SDL events and read SDL surfaces directly.
  target_link_libraries(test_presentation PRIVATE hexbreach_core SDL2_image::SDL2_image SDL2::SDL2
                        GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_presentation PRIVATE
    HB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" HB_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(test_presentation DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "presentation")
endif()
