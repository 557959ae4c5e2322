# Installed like a desktop game: `cmake --install build/dev --prefix /usr`
# puts the program in bin/, its content in share/cyclone-city/data (found
# there by the program itself, see app/InstalledContent.hpp), a desktop entry
# in share/applications and its icon, drawn by tools/icon at build time, in
# share/icons/hicolor/256x256/apps. `cpack -G DEB` (in the build folder)
# makes a .deb that depends on the Debian packages the program links and on
# the font it draws with.
include(GNUInstallDirs)

add_executable(cyclone-icon ${CMAKE_SOURCE_DIR}/tools/icon/IconMaker.cpp)
target_link_libraries(cyclone-icon PRIVATE platform_render)
cyclone_warnings(cyclone-icon)
set(CYCLONE_ICON ${CMAKE_BINARY_DIR}/cyclone-city.png)
add_custom_command(OUTPUT ${CYCLONE_ICON} COMMAND cyclone-icon ${CYCLONE_ICON}
                   DEPENDS cyclone-icon COMMENT "Drawing the desktop icon")
add_custom_target(cyclone-icon-png ALL DEPENDS ${CYCLONE_ICON})

install(TARGETS cyclone RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/data/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/cyclone-city/data)
install(FILES ${CMAKE_SOURCE_DIR}/tools/desktop/cyclone-city.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CYCLONE_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME "cyclone-city")
set(CPACK_PACKAGE_VENDOR "Cyclone City")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Steer a tornado through a city and tear it down")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Cyclone City developers <cyclone-city@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the program links (SDL2, libepoxy, Bullet, SQLite, OpenAL,
# the C++ runtime) are found by dpkg-shlibdeps; the font is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)

if(CYCLONE_BUILD_TESTS)
  # Installs into a fresh prefix and plays one level with the installed
  # program, which must read its content from there.
  add_test(NAME Install.TheInstalledProgramPlaysALevel
           COMMAND bash ${CMAKE_SOURCE_DIR}/tools/install-test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(Install.TheInstalledProgramPlaysALevel PROPERTIES TIMEOUT 300)
endif()
