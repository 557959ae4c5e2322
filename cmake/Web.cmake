# The browser build's libraries, in place of the desktop's find_package()
# calls: the same targets and variables, made from what tools/web.sh built
# for WebAssembly (Bullet, the SQLite amalgamation, both from Debian's source
# packages) and from the header-only Debian packages (GLM, nlohmann-json,
# stb), whose folders are linked in alone so that no host header of
# /usr/include reaches the wasm compiler.
set(CYCLONE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix"
    CACHE PATH "Bullet and SQLite built for WebAssembly (web/fetch-deps.sh)")
if(NOT EXISTS "${CYCLONE_WEB_DEPS}/.bullet" OR NOT EXISTS "${CYCLONE_WEB_DEPS}/.sqlite")
  message(FATAL_ERROR "No wasm Bullet/SQLite in ${CYCLONE_WEB_DEPS}: run tools/web.sh")
endif()

set(_web_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${_web_headers}")
foreach(dir glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} missing: run tools/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${_web_headers}/${dir}" SYMBOLIC)
endforeach()

# <coroutine>, which Emscripten's libc++ lacks, for every target.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${_web_headers}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${_web_headers}")
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(cyclone_web_stb STATIC "${CMAKE_SOURCE_DIR}/web/src/StbParts.c")
target_include_directories(cyclone_web_stb SYSTEM PUBLIC "${_web_headers}")
target_compile_options(cyclone_web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS cyclone_web_stb)

# SQLite single-threaded: the page has one thread.
add_library(cyclone_web_sqlite STATIC "${CYCLONE_WEB_DEPS}/sqlite/sqlite3.c")
target_include_directories(cyclone_web_sqlite SYSTEM PUBLIC "${CYCLONE_WEB_DEPS}/sqlite")
target_compile_definitions(cyclone_web_sqlite PRIVATE SQLITE_THREADSAFE=0
                           SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
target_compile_options(cyclone_web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS cyclone_web_sqlite)

set(BULLET_INCLUDE_DIRS "${CYCLONE_WEB_DEPS}/include/bullet")
set(BULLET_LIBRARIES "${CYCLONE_WEB_DEPS}/lib/libBulletDynamics.a"
    "${CYCLONE_WEB_DEPS}/lib/libBulletCollision.a" "${CYCLONE_WEB_DEPS}/lib/libLinearMath.a")

# Options every wasm program of the build links with.
set(CYCLONE_WEB_LINK_OPTIONS -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sDISABLE_EXCEPTION_CATCHING=0)
# The game throws and catches (stored texts, content files): wasm exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
