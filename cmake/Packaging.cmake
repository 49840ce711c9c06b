# Installation into the freedesktop places, and the Debian package made from it by CPack.
include(GNUInstallDirs)

install(TARGETS vantel RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${PROJECT_SOURCE_DIR}/res/linux/vantel.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

string(TIMESTAMP VANTEL_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file("${PROJECT_SOURCE_DIR}/res/linux/vantel.metainfo.xml"
               "${PROJECT_BINARY_DIR}/generated/org.vantel.Vantel.metainfo.xml" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/generated/org.vantel.Vantel.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

foreach(size 16 24 32 48 64 96 128 256)
    install(FILES "${PROJECT_SOURCE_DIR}/res/icon/vantel-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME vantel.png)
endforeach()

# The banner's Flash emulator, where the installed launcher looks for it (share/vantel/ruffle
# beside bin/). A build without it installs a launcher that shows no banner movie.
if(EXISTS "${VANTEL_EMULATOR_DIR}/ruffle.js")
    install(DIRECTORY "${VANTEL_EMULATOR_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/vantel/ruffle")
else()
    message(STATUS "Flash emulator not found in ${VANTEL_EMULATOR_DIR}: not packaged")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantel)
set(CPACK_PACKAGE_VENDOR "Vantel")
set(CPACK_PACKAGE_CONTACT "Vantel publisher <publisher@localhost>" CACHE STRING
    "Maintainer of the Debian package")
set(CPACK_PACKAGE_VERSION "${VANTEL_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Launcher for a browser game in its own window")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the executable links, as dpkg-shlibdeps finds them; libcurl, which it loads
# by name when a download first needs it; Qt's translations and fonts for the Chinese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcurl4 (>= 7.62), qt6-translations-l10n, fonts-noto-cjk | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
