# CYCLONE_CONTENT_DIR, the content folder the game reads by default, reaches
# only the source files that name it rather than every compile command, so
# pointing it at a designer's folder (-DCYCLONE_CONTENT_DIR=/path) rebuilds
# those few files, not the tree.
#
# A file gets the definition when a code line of it (not a // comment) names
# the macro, or when it includes one of our headers that does. The scan runs
# when CMake configures: adding a file re-configures by itself; a file edited
# to start naming the macro builds after the next `cmake --preset ...`.

# True when a line of `file` names the macro before any '/', i.e. outside a
# line comment.
function(_cyclone_names_content_dir file out)
  file(STRINGS "${file}" hits REGEX "^[^/]*CYCLONE_CONTENT_DIR")
  if(hits)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Every library and program target defined in `dir` and below.
function(_cyclone_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _cyclone_targets_below("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(cyclone_define_content_dir)
  # The headers that name it, as an include-line pattern.
  file(GLOB_RECURSE headers "${CMAKE_SOURCE_DIR}/*.hpp")
  list(FILTER headers EXCLUDE REGEX "^${CMAKE_BINARY_DIR}/")
  set(names)
  foreach(h ${headers})
    _cyclone_names_content_dir("${h}" named)
    if(named)
      get_filename_component(base "${h}" NAME)
      string(REPLACE "." "\\." base "${base}")
      list(APPEND names "${base}")
    endif()
  endforeach()
  list(JOIN names "|" alternatives)
  set(include_pattern "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*/)?(${alternatives})\"")

  _cyclone_targets_below("${CMAKE_SOURCE_DIR}" targets)
  set(users)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(srcs ${target} SOURCES)
    get_target_property(src_dir ${target} SOURCE_DIR)
    foreach(src ${srcs})
      if(NOT src MATCHES "\\.cpp$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE "${src}")
        set(src "${src_dir}/${src}")
      endif()
      _cyclone_names_content_dir("${src}" named)
      if(NOT named AND alternatives)
        file(STRINGS "${src}" hits REGEX "${include_pattern}")
        if(hits)
          set(named TRUE)
        endif()
      endif()
      if(named)
        set_property(SOURCE "${src}" TARGET_DIRECTORY ${target} APPEND PROPERTY
                     COMPILE_DEFINITIONS "CYCLONE_CONTENT_DIR=\"${CYCLONE_CONTENT_DIR}\"")
        list(APPEND users "${src}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES users)
  list(LENGTH users count)
  message(STATUS "CYCLONE_CONTENT_DIR is defined for ${count} source files")
endfunction()
