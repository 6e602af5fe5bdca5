# Every run record kept in tests/replay/runs plays again to its outcome (hexbreach-tool
# replay): the bot's runs of each ending and one recorded in the window by xdotool clicks.
if(TARGET hexbreach-tool)
  file(GLOB HB_TEST_RUNS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/runs/*.json)
  add_test(NAME replay_recorded_runs
           COMMAND $<TARGET_FILE:hexbreach-tool> replay --content ${CMAKE_SOURCE_DIR}/content ${HB_TEST_RUNS})
  set_tests_properties(replay_recorded_runs PROPERTIES LABELS "replay")
endif()
