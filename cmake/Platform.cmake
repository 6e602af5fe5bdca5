# The game builds for two platforms from one source tree: the Linux desktop and the web
# browser (emscripten). Where they differ, a header declares the one interface and each
# platform has its own implementation file:
#
#   the browser's files live in a web/ folder beside the header's folder (engine/web/,
#   engine/base/web/);
#   the desktop's files are named below, next to what replaces each in the browser.
#
# hb_platform_sources(<list variable>) keeps the files of the platform being built.
set(HB_DESKTOP_ONLY_SOURCES
  engine/http/HttpClient.cpp            # engine/web/WebHttpClient.cpp (the Fetch API)
  engine/platform/MainLoop.cpp          # engine/web/WebMainLoop.cpp (the page's animation frames)
  engine/platform/DesktopServices.cpp   # engine/web/WebServices.cpp (window.open, no programs)
  engine/base/FilesSync.cpp             # engine/base/web/WebFilesSync.cpp (IndexedDB)
  engine/sdl/SystemFonts.cpp            # engine/web/WebSystemFonts.cpp (the preloaded font)
  engine/platform/Worker.cpp            # engine/web/WebWorker.cpp (jobs run one a frame)
)

function(hb_platform_sources list_var)
  set(kept)
  foreach(src IN LISTS ${list_var})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    if(EMSCRIPTEN)
      if(rel IN_LIST HB_DESKTOP_ONLY_SOURCES)
        continue()
      endif()
    elseif(rel MATCHES "(^|/)web/")
      continue()
    endif()
    list(APPEND kept ${src})
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
endfunction()
