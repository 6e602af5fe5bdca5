# Writes the page into the site folder with the sizes of the game's two downloads, so
# that its progress bar knows the whole before the first byte arrives (a compressed
# transfer tells only the compressed size). Run after every link:
#   cmake -DPAGE=index.html -DSITE=build/web/site -P WritePage.cmake
file(SIZE "${SITE}/hexbreach.wasm" HB_WASM_BYTES)
file(SIZE "${SITE}/hexbreach.data" HB_DATA_BYTES)
configure_file("${PAGE}" "${SITE}/index.html" @ONLY)
