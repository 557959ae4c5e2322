# Warnings for every target of ours. CI turns them into errors.
function(cyclone_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    # Bullet's and SDL's headers use old-style casts and unused parameters;
    # they are included as system headers, so nothing else needs silencing.
  )
  if(CYCLONE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Collects a layer's sources. Each layer folder is one library; sub-folders are
# themes, so new files need no CMake edit.
function(cyclone_layer_sources out dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# A layer library: every .cpp under the folder.
function(cyclone_layer name dir)
  cyclone_layer_sources(srcs ${dir})
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC ${ARGN})
  cyclone_warnings(${name})
endfunction()
