# test_grid also builds the step-by-step reference generator of bench/grid, so that
# the equivalence suite can run both on the same draws.
if(TARGET test_grid)
  file(GLOB HB_GRID_REFERENCE_SRCS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/grid/*.cpp)
  target_sources(test_grid PRIVATE ${HB_GRID_REFERENCE_SRCS})
  target_include_directories(test_grid PRIVATE ${CMAKE_SOURCE_DIR}/bench)
endif()

# The maze command's suite runs the tool itself.
if(TARGET test_grid AND TARGET hexbreach-tool)
  add_dependencies(test_grid hexbreach-tool)
endif()
