# The shared test suites in the browser build (included by tests/CMakeLists.txt
# when CYCLONE_BUILD_TESTS is on there, as `tools/web.sh --test` does): the
# same cyclone_test_suite() and source folders as the desktop, linked for node
# and run by web/run-wasm-tests.sh. GoogleTest and GoogleMock come from the
# web deps cache (web/fetch-deps.sh --gtest, found through GTest_DIR).
#
# Each program carries the shipped content folder and the font at the paths
# the build names, as cyclone-node does, in Emscripten's in-memory file
# system: temporary folders live there too (/tmp), so a test never needs a
# path that exists only on the build machine.

# Test files left out of the wasm programs, one line each with the reason.
# Single tests that need what wasm lacks are left out at run time instead
# (web/run-wasm-tests.sh, their GTEST_FILTER).
set(CYCLONE_WASM_LEFT_OUT
    # Forks writers and kills them mid-write; no fork() in wasm.
    "/platform/storage/PreferenceStoreTest\\.cpp$"
    # Mounts a small tmpfs for its full-disk cases; Emscripten has no mount().
    "/platform/storage/PreferenceStoreFaultTest\\.cpp$"
    # Starts threads that read the clock while another waits; wasm here has one thread.
    "/base/TimedDebugTest\\.cpp$"
    # Checks FloatText against the floating-point std::to_chars/from_chars,
    # which this libc++ lacks (FloatText is what stands in for them here).
    "/platform/core/FloatTextTest\\.cpp$")

set(_wasm_font "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
# The test sources at -O1 without debug information: they link and build in a
# fraction of -O2's time, and the libraries they test stay the game's own -O2.
function(cyclone_wasm_test_program name)
  target_compile_options(${name} PRIVATE -O1 -g0)
  # GoogleTest's and GoogleMock's headers, parsed once per suite, not per file.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  target_link_options(${name} PRIVATE ${CYCLONE_WEB_LINK_OPTIONS} -O1 -g0 -sENVIRONMENT=node
    "--preload-file=${CMAKE_SOURCE_DIR}/content/data@${CYCLONE_CONTENT_DIR}"
    "--preload-file=${_wasm_font}@${_wasm_font}")
  set_target_properties(${name} PROPERTIES SUFFIX ".js")
  set_property(GLOBAL APPEND PROPERTY CYCLONE_WASM_TESTS ${name})
endfunction()

# Every platform service that builds without a window: sdl/ is the SDL and GL
# backends' own suite (a display).
foreach(svc core storage sdk physics tween pool input camera ui render audio)
  cyclone_test_suite(platform_${svc}_tests ${CMAKE_CURRENT_SOURCE_DIR}/platform/${svc} platform_${svc})
endforeach()
target_include_directories(platform_physics_tests SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(platform_physics_tests PRIVATE ${BULLET_LIBRARIES})
cyclone_test_suite(framework_tests ${CMAKE_CURRENT_SOURCE_DIR}/framework cyclone_framework)
cyclone_test_suite(base_tests ${CMAKE_CURRENT_SOURCE_DIR}/base cyclone_base)
cyclone_test_suite(game_tests ${CMAKE_CURRENT_SOURCE_DIR}/game cyclone_game)
target_link_libraries(game_tests PRIVATE cyclone_content)
cyclone_test_suite(content_tests ${CMAKE_CURRENT_SOURCE_DIR}/content cyclone_content)
# Not here: app_tests (runs the built program as a child process),
# levelgen_tests (the level generator is a desktop tool, not in this build),
# the render window tests (a real window under Xvfb) and the shell-script
# tests (they start the desktop program).

# One target that builds every wasm suite; its list for the runner.
get_property(_wasm_tests GLOBAL PROPERTY CYCLONE_WASM_TESTS)
add_custom_target(wasm_tests DEPENDS ${_wasm_tests})
list(JOIN _wasm_tests "\n" _wasm_list)
file(WRITE "${CMAKE_BINARY_DIR}/wasm-tests.txt" "${_wasm_list}\n")
