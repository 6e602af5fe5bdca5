# The libraries of the browser build (emscripten), standing in for the desktop's
# find_package calls in the top-level CMakeLists.txt:
#
#   SDL2, SDL2_ttf, SDL2_image, SDL2_mixer and freetype: built static for emscripten by
#     scripts/bootstrap-web into HB_WEB_DEPS/prefix;
#   nlohmann-json, spdlog, fmt and CLI11: the machine's own headers, header-only. Only
#     their folders are put on the include path (never /usr/include as a whole: its C
#     library headers are the desktop's, not emscripten's);
#   web/compat/include: what emscripten's C++ library (libc++ 13) lacks of C++20.
#
# No HTTP library, fontconfig, X11, SQLite or PostgreSQL: the game server and the tool
# are not built for the browser, and the engine's web/ files replace what used them.
set(HB_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Where scripts/bootstrap-web built the web libraries")
if(NOT EXISTS "${HB_WEB_DEPS}/prefix/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${HB_WEB_DEPS}: run scripts/bootstrap-web (make web does)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${HB_WEB_DEPS}/prefix")
list(APPEND CMAKE_PREFIX_PATH "${HB_WEB_DEPS}/prefix")

find_package(SDL2 2.26 REQUIRED CONFIG)
find_package(SDL2_ttf 2.20 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer 2.6 REQUIRED CONFIG)
# The static packages name their targets *-static; the game links the plain names.
foreach(lib SDL2_ttf SDL2_image SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static SDL2::SDL2)
  endif()
endforeach()
set(THREADS_PREFER_PTHREAD_FLAG OFF)
find_package(Threads REQUIRED)

set(HB_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${HB_HOST_HEADERS}")
foreach(dir nlohmann spdlog fmt CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/bootstrap")
  endif()
  if(NOT EXISTS "${HB_HOST_HEADERS}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${HB_HOST_HEADERS}/${dir}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${HB_HOST_HEADERS}")
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_include_directories(spdlog::spdlog SYSTEM INTERFACE "${HB_HOST_HEADERS}")
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${HB_HOST_HEADERS}")

# Every file of the game: the C++20 pieces libc++ 13 lacks, exceptions (the game
# catches what bad data throws), and tail calls, which the coroutines' symmetric
# transfer needs (a chain of co_awaits would otherwise grow the stack). Only the
# coroutines' own tail calls, which the compiler must make: clang 14 also turns an
# ordinary call in tail position into one, and when that call passes a struct by value
# (a std::string_view is passed through a copy on the caller's stack) the callee's frame
# overwrites the copy before it is read: a raised event's name arrives as garbage and no
# listener hears it. -fno-optimize-sibling-calls leaves the required ones alone.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/web/compat/include")
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls)
add_link_options(-fexceptions -mtail-call)
