# The game's programs in the browser build (included by app/CMakeLists.txt).
#
# cyclone-node: the game without a window, run by node; it prints the same
# lines as the desktop's `cyclone --headless` (web/compare-headless.sh checks
# that). Its content folder and font are packed beside it (cyclone-node.data)
# at the paths the desktop build names, so the same defaults find them.
cyclone_layer_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
list(FILTER srcs EXCLUDE REGEX "/(main|WindowSession)\\.cpp$")
# The program's parts, built once for both programs; each program adds its
# own window session (the node one has none).
add_library(cyclone_app_common STATIC ${srcs})
target_link_libraries(cyclone_app_common PUBLIC cyclone_content cyclone_platform)
cyclone_warnings(cyclone_app_common)

set(CYCLONE_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
set(CYCLONE_WEB_PACKAGE
    "--preload-file=${CMAKE_SOURCE_DIR}/content/data@${CYCLONE_CONTENT_DIR}"
    "--preload-file=${CYCLONE_WEB_FONT}@${CYCLONE_WEB_FONT}")

add_executable(cyclone-node main.cpp ${CMAKE_SOURCE_DIR}/web/src/NoWindowSession.cpp)
target_link_libraries(cyclone-node PRIVATE cyclone_app_common)
target_link_options(cyclone-node PRIVATE ${CYCLONE_WEB_LINK_OPTIONS} ${CYCLONE_WEB_PACKAGE}
                    -sENVIRONMENT=node -sNODERAWFS=0)
set_target_properties(cyclone-node PROPERTIES SUFFIX ".js")
cyclone_warnings(cyclone-node)

# cyclone-page: the game in the page (build/web/page: index.html, page.js,
# cyclone.js/.wasm/.data). Linked to .js with our own page: Emscripten's own
# .html output goes through a minifier that fails in Debian's package.
set(_page "${CMAKE_BINARY_DIR}/page")
add_executable(cyclone-page main.cpp ${CMAKE_SOURCE_DIR}/web/src/PageWindowSession.cpp
               ${CMAKE_SOURCE_DIR}/web/src/PageVibration.cpp)
target_link_libraries(cyclone-page PRIVATE cyclone_app_common cyclone_platform_web)
target_link_options(cyclone-page PRIVATE ${CYCLONE_WEB_LINK_OPTIONS} ${CYCLONE_WEB_PACKAGE}
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -lidbfs.js --profiling-funcs -sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency)
set_target_properties(cyclone-page PROPERTIES OUTPUT_NAME cyclone SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY "${_page}")
cyclone_warnings(cyclone-page)
set(_page_files)
foreach(file index.html page.js)
  add_custom_command(OUTPUT "${_page}/${file}"
                     COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${file}" "${_page}/${file}"
                     DEPENDS "${CMAKE_SOURCE_DIR}/web/${file}")
  list(APPEND _page_files "${_page}/${file}")
endforeach()
add_custom_target(cyclone-page-files ALL DEPENDS ${_page_files})

# The page's frame loop never returns to the program (Run hands the loop to
# the browser by unwinding with a JavaScript exception, leaving the stack as
# it is, so the World and all the program made stay alive). The call sites
# that could catch C++ exceptions restore the stack pointer on the way out and
# give the caller's frames free to be overwritten; the two files on that path,
# which catch nothing, are built ignoring them (throws stay, cleanups on
# the way of one do not) so that no such call site exists.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/CycloneProgram.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp PROPERTIES COMPILE_OPTIONS -fignore-exceptions)
