# Writes the page into the site folder with the sizes of the game's two downloads, so
# that its progress bar knows the whole before the first byte arrives (a compressed
# transfer tells only the compressed size), and their compressed copies. Run after every link:
#   cmake -DPAGE=index.html -DSITE=build/web/site -P WritePage.cmake
file(SIZE "${SITE}/hexbreach.wasm" HB_WASM_BYTES)
file(SIZE "${SITE}/hexbreach.data" HB_DATA_BYTES)
configure_file("${PAGE}" "${SITE}/index.html" @ONLY)

# The compressed copies a web server hands to a browser that takes gzip (hexbreach-server
# does): a third of the bytes over the network, compressed once here instead of per request.
foreach(file hexbreach.wasm hexbreach.data hexbreach.js index.html)
  execute_process(COMMAND gzip -9 -n -k -f "${SITE}/${file}" RESULT_VARIABLE gzipped)
  if(NOT gzipped EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${SITE}/${file}")
  endif()
endforeach()
