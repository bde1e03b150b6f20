# `cpack` in the build folder makes a Debian package of what cmake/Install.cmake installs, under
# /usr; its dependencies are read from the libraries the program links.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorrelin)
set(CPACK_PACKAGE_VENDOR ${QUORRELIN_VENDOR})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vendrake <quorrelin@vendrake.com>" CACHE STRING "Maintainer of the package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "measure the length of every line of text files")
# Lines for the package's long description, which Debian shows as they are.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quorrelin measures the length, in characters, of the lines of text files.\n"
    "Gather files into the file list (by dialog, a folder scan, drag and drop,\n"
    "or the bundled samples), optionally keep only the lines that contain or do\n"
    "not contain a text, and count: every non-empty line becomes a row with its\n"
    "length and its text. Sort the rows either way and save them as TAB-separated\n"
    "text. It handles logs of hundreds of megabytes.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUORRELIN_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's fonts are Arial; Liberation Sans has its metrics, so captions fit their controls.
# Open Containing Folder hands the folder to xdg-open (without it, it says so).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, xdg-utils")

include(CPack)
