# The game in a web browser: the web build (build/web/site, `make web`) served by the game
# server and loaded in Debian's Chromium through playwright-core. Skipped where no web
# build exists.
set(HB_WEB_SITE "${CMAKE_SOURCE_DIR}/build/web/site" CACHE PATH "The web build the browser checks load")
if(TARGET hexbreach-server)
  foreach(check main-menu exit survival-saves walk daily)
    string(REPLACE "-" "_" name "web_${check}")
    add_test(NAME ${name}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/browser-check ${check} ${HB_WEB_SITE} $<TARGET_FILE:hexbreach-server>)
    # Alone: a browser is several processes and a software GPU, and beside a loaded machine's
    # other tests its timings (compiling the wasm, the first frames) stretch past any bound.
    set_tests_properties(${name} PROPERTIES LABELS "web" SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE)
  endforeach()
endif()
