# The platform layer in the browser build (included by platform/CMakeLists.txt
# instead of the SDL library): the Sdl*/Gl* files are already out of the
# service libraries. cyclone_platform_web is the page's window (WebWindow,
# the only file that uses Emscripten's html5.h) and the GL backend on WebGL 2;
# the OpenAL backend stays in platform_audio, since Emscripten implements
# OpenAL itself over Web Audio.
target_link_options(platform_audio INTERFACE -lopenal)
set(_web_srcs ${_all_sdl_srcs})
list(FILTER _web_srcs INCLUDE REGEX "/Gl[^/]*\\.cpp$")
# The minimal-cubes demo draws with desktop GL only.
list(FILTER _web_srcs EXCLUDE REGEX "/GlMinimalCubes\\.cpp$")
list(APPEND _web_srcs ${CMAKE_CURRENT_SOURCE_DIR}/window/WebWindow.cpp)
add_library(cyclone_platform_web STATIC ${_web_srcs})
target_link_libraries(cyclone_platform_web PUBLIC cyclone_platform)
cyclone_warnings(cyclone_platform_web)
