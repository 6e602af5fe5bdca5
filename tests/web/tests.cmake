# The game in a web browser: the web build (build/web/site, `make web`) loaded in Debian's
# Chromium through playwright-core. Skipped where no web build exists.
set(HB_WEB_SITE "${CMAKE_SOURCE_DIR}/build/web/site" CACHE PATH "The web build the browser checks load")
add_test(NAME web_main_menu COMMAND ${CMAKE_CURRENT_LIST_DIR}/browser-check main-menu ${HB_WEB_SITE})
set_tests_properties(web_main_menu PROPERTIES LABELS "web" SKIP_RETURN_CODE 77 TIMEOUT 120)
add_test(NAME web_exit COMMAND ${CMAKE_CURRENT_LIST_DIR}/browser-check exit ${HB_WEB_SITE})
set_tests_properties(web_exit PROPERTIES LABELS "web" SKIP_RETURN_CODE 77 TIMEOUT 120)
if(TARGET hexbreach-server)
  add_test(NAME web_survival_saves
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/browser-check survival-saves ${HB_WEB_SITE} $<TARGET_FILE:hexbreach-server>)
  set_tests_properties(web_survival_saves PROPERTIES LABELS "web" SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
