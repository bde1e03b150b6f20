# What `cmake --install` puts where: the program in bin/, its resources (skin, pointers, samples)
# in share/quorrelin/, and for the desktop a menu entry, the icon at the theme's sizes and AppStream
# metadata, all named by the product's id.

include(GNUInstallDirs)

set(QUORRELIN_APP_ID com.vendrake.Quorrelin)
set(QUORRELIN_EXECUTABLE quorrelin)
set(QUORRELIN_VENDOR Vendrake)
set(QUORRELIN_HOMEPAGE "https://www.vendrake.com/quorrelin" CACHE STRING
    "Home page named by the package and the metadata")
set(QUORRELIN_SCREENSHOT "${QUORRELIN_HOMEPAGE}/screenshot.png" CACHE STRING
    "Address of the screenshot (docs/screenshot.png) that software centres show")
set(QUORRELIN_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX expression of the program's licence")
set(QUORRELIN_RESOURCE_DIR ${CMAKE_INSTALL_DATADIR}/quorrelin)

# An installed program finds its resources from its own folder by this relative path; beside the
# program file (the build tree) is tried first.
file(RELATIVE_PATH QUORRELIN_INSTALLED_RESOURCES ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${QUORRELIN_RESOURCE_DIR})
target_compile_definitions(quorrelin PRIVATE QUORRELIN_APP_ID="${QUORRELIN_APP_ID}"
                                             QUORRELIN_INSTALLED_RESOURCES="${QUORRELIN_INSTALLED_RESOURCES}")

install(TARGETS quorrelin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${QUORRELIN_RESOURCE_DIR}
        PATTERN .gitattributes EXCLUDE)

configure_file(${CMAKE_SOURCE_DIR}/app/desktop/quorrelin.desktop.in
               ${CMAKE_BINARY_DIR}/desktop/${QUORRELIN_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/app/desktop/quorrelin.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${QUORRELIN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${QUORRELIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${QUORRELIN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Made by tools/make_resources.py from the drawing of the window's icon, one quorrelin-N.png a size.
file(GLOB theme_icons CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/icons/hicolor/quorrelin-*.png)
foreach(icon IN LISTS theme_icons)
  string(REGEX REPLACE ".*quorrelin-([0-9]+)\\.png$" "\\1" size ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUORRELIN_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/app/icons/hicolor/quorrelin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${QUORRELIN_APP_ID}.svg)

# The manual page (docs/quorrelin.1, read in the tree with `man ./docs/quorrelin.1`) and the bash
# completion of the options.
install(FILES ${CMAKE_SOURCE_DIR}/docs/quorrelin.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/quorrelin.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${QUORRELIN_EXECUTABLE})
