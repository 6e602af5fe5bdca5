# The crash test's writer: a separate program, killed with SIGKILL while it saves.
if(TARGET test_persistence)
  add_executable(persistence_crash_writer ${CMAKE_CURRENT_LIST_DIR}/helpers/crash_writer.cc)
  target_compile_options(persistence_crash_writer PRIVATE ${HB_WARNINGS})
  target_include_directories(persistence_crash_writer PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(persistence_crash_writer PRIVATE hexbreach_core)
  add_dependencies(test_persistence persistence_crash_writer hexbreach-tool)
  target_compile_definitions(test_persistence PRIVATE
    HB_CRASH_WRITER="$<TARGET_FILE:persistence_crash_writer>"
    HB_TOOL_PATH="$<TARGET_FILE:hexbreach-tool>")
endif()
