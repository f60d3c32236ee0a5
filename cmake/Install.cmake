# Installs the game like a desktop application (binary, assets, desktop entry, icons, metainfo,
# man page, documentation) and packages it for Debian with CPack. The installed binary finds its
# assets relative to itself (../share/korvan), so a prefix can be moved.
include(GNUInstallDirs)

set(KORVAN_APP_ID io.korvan.game)
set(KORVAN_RELEASE_DATE 2026-12-25)
set(KORVAN_RELEASE_DATE_RFC2822 "Fri, 25 Dec 2026 12:00:00 +0000")
set(KORVAN_SCREENSHOT_BASE_URL "https://korvan.io/screenshots" CACHE STRING
    "Where the published screenshots of the metainfo live")
set(KORVAN_DOC_DIR ${CMAKE_INSTALL_FULL_DOCDIR})

# The icons at the sizes desktops look for, drawn by the game's own painter at build time.
add_executable(korvan_app_icon tools/AppIconExport.cpp)
target_link_libraries(korvan_app_icon PRIVATE korvan_content)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_files)
foreach(size 48 128 256)
    set(png ${icon_dir}/${size}x${size}/apps/${KORVAN_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/${size}x${size}/apps
        COMMAND korvan_app_icon ${size} ${png}
        DEPENDS korvan_app_icon
        COMMENT "Drawing the ${size} px icon" VERBATIM)
    list(APPEND icon_files ${png})
endforeach()

set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/${KORVAN_APP_ID}.metainfo.xml.in ${packaging_out}/${KORVAN_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/korvan.6.in ${packaging_out}/korvan.6 @ONLY)
configure_file(packaging/changelog ${packaging_out}/changelog @ONLY)
# Debian wants man pages and changelogs compressed, reproducibly (no name, no time stamp).
foreach(file korvan.6 changelog)
    add_custom_command(OUTPUT ${packaging_out}/${file}.gz
        COMMAND gzip -9nkf ${packaging_out}/${file}
        DEPENDS ${packaging_out}/${file}
        COMMENT "Compressing ${file}" VERBATIM)
endforeach()
add_custom_target(korvan_install_files ALL DEPENDS ${icon_files} ${packaging_out}/korvan.6.gz ${packaging_out}/changelog.gz)

install(TARGETS korvan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
option(KORVAN_SYSTEM_FONT "Link the system's DejaVu Sans (fonts-dejavu-core) instead of installing a copy" OFF)
if(KORVAN_SYSTEM_FONT)
    install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/korvan PATTERN DejaVuSans.ttf EXCLUDE)
    # Relative, as Debian wants a link within /usr: share/korvan/fonts -> share/fonts.
    install(CODE "file(CREATE_LINK ../../fonts/truetype/dejavu/DejaVuSans.ttf
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/korvan/fonts/DejaVuSans.ttf\" SYMBOLIC)")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
else()
    install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/korvan)
endif()
# The glyph pictures the build made for the shipped font; a system font that differs makes its own.
install(FILES ${KORVAN_FONT_GLYPHS} DESTINATION ${CMAKE_INSTALL_DATADIR}/korvan/fonts)
# The icons the build drew.
install(FILES ${KORVAN_ICON_SPRITES} DESTINATION ${CMAKE_INSTALL_DATADIR}/korvan)
install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES packaging/korvan.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${KORVAN_APP_ID}.svg)
install(FILES packaging/${KORVAN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_out}/${KORVAN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_out}/korvan.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES docs/console.md packaging/copyright ${packaging_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Korvan developers")
set(CPACK_PACKAGE_CONTACT "The Korvan developers <developers@korvan.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade driving game on an endless highway")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Drive an endless highway through traffic in five game types: one-way and
two-way traffic, time attack, bomb attack and a duel against a rival. Earn
currency on the road and spend it on new cars and their upgrades.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://korvan.io")
# The dependencies are what the binary links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY korvan)
include(CPack)
