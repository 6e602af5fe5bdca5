# test_server: the game server over real HTTP on loopback, against a real hexbreach-server
# process, with SQLite and with PostgreSQL. The run starts its own PostgreSQL cluster on a
# free loopback port (fixture server_pg) and stops it afterwards; a cluster that cannot
# start fails the run: nothing is skipped.
if(NOT TARGET hexbreach-server)
  return()
endif()

set(HB_PG_TEST_STATE ${CMAKE_BINARY_DIR}/pg-test-cluster)

file(GLOB HB_SERVER_TEST_SRCS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(test_server ${HB_SERVER_TEST_SRCS} ${CMAKE_SOURCE_DIR}/tests/support/RulesPlayer.cpp)
target_compile_options(test_server PRIVATE ${HB_WARNINGS})
target_include_directories(test_server PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(test_server PRIVATE hb_server PkgConfig::HTTPLIB GTest::gtest GTest::gmock GTest::gtest_main)
target_compile_definitions(test_server PRIVATE
  HB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" HB_BINARY_DIR="${CMAKE_BINARY_DIR}"
  HB_SERVER_BINARY="$<TARGET_FILE:hexbreach-server>")
add_dependencies(test_server hexbreach-server)

add_test(NAME server_pg_cluster_start
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/pg-test-cluster start ${HB_PG_TEST_STATE})
set_tests_properties(server_pg_cluster_start PROPERTIES FIXTURES_SETUP server_pg LABELS server TIMEOUT 120)
add_test(NAME server_pg_cluster_stop
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/pg-test-cluster stop ${HB_PG_TEST_STATE})
set_tests_properties(server_pg_cluster_stop PROPERTIES FIXTURES_CLEANUP server_pg LABELS server TIMEOUT 120)

gtest_discover_tests(test_server DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS server FIXTURES_REQUIRED server_pg TIMEOUT 300
             ENVIRONMENT "HB_PG_URL_FILE=${HB_PG_TEST_STATE}/url")
