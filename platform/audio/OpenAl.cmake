# The audio service's OpenAL backend: like the Sdl*/Gl* files, the Al*.cpp
# files leave platform_audio (which builds and tests without any sound
# library) for cyclone_platform_sdl, which links OpenAL.
find_package(OpenAL REQUIRED)
get_target_property(_audio_srcs platform_audio SOURCES)
set(_al_srcs ${_audio_srcs})
list(FILTER _al_srcs INCLUDE REGEX "/Al[^/]*\\.cpp$")
list(FILTER _audio_srcs EXCLUDE REGEX "/Al[^/]*\\.cpp$")
set_property(TARGET platform_audio PROPERTY SOURCES ${_audio_srcs})
target_sources(cyclone_platform_sdl PRIVATE ${_al_srcs})
target_link_libraries(cyclone_platform_sdl PUBLIC OpenAL::OpenAL)
