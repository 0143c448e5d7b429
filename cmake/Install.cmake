# Installation in the standard places (cmake --install) and the Debian package (cpack).
include(GNUInstallDirs)

set(QORDA_DIST ${CMAKE_SOURCE_DIR}/dist)
set(QORDA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/qorda)

# Installed programs find their read-only data from their own folder, wherever the prefix is.
file(RELATIVE_PATH QORDA_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/qorda)
# The folder finder (UCVFichiers) is in the widget-free part of the utility library.
target_compile_definitions(cvlib_core PRIVATE QORDA_DONNEES_INSTALLEES="${QORDA_DATA_FROM_BIN}")

foreach(program Qorda vidoraplayer vidorashow qorda-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# Installation data: the template made at build time and whatever data/ holds (as beside the built
# programs).
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fc.new DESTINATION ${QORDA_INSTALL_DATADIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${QORDA_INSTALL_DATADIR}
        REGEX "/data/README\\.md$" EXCLUDE REGEX "/data/modeles/[^/]+(/.*)?$" EXCLUDE)
# The office templates as zipped at build time.
install(FILES ${QORDA_MODELES_PRODUITS} DESTINATION ${QORDA_INSTALL_DATADIR}/modeles)

# Desktop integration: menu entries, software-centre data, file types, icons.
set(QORDA_APP_IDS com.corvanta.qorda com.corvanta.vidoraplayer com.corvanta.vidorashow)
foreach(id ${QORDA_APP_IDS})
  install(FILES ${QORDA_DIST}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${QORDA_DIST}/icons/${id}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()
install(FILES ${QORDA_DIST}/com.corvanta.qorda.metainfo.xml
              ${QORDA_DIST}/com.corvanta.vidoraplayer.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QORDA_DIST}/qorda.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# PNG sizes of the icons, for menus and themes that do not draw SVG.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(QORDA_ICON_SIZES 16 22 24 32 48 64 128 256)
set(QORDA_ICON_PNGS)
foreach(size ${QORDA_ICON_SIZES})
  foreach(id ${QORDA_APP_IDS})
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/${id}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${QORDA_DIST}/icons/${id}.svg
      DEPENDS ${QORDA_DIST}/icons/${id}.svg
      VERBATIM)
    list(APPEND QORDA_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endforeach()

# Manual pages, compressed as Debian wants them.
set(QORDA_MAN_PAGES)
foreach(page qorda-cli Qorda vidoraplayer vidorashow)
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${QORDA_DIST}/${page}.1 ${gz}
    DEPENDS ${QORDA_DIST}/${page}.1
    VERBATIM)
  list(APPEND QORDA_MAN_PAGES ${gz})
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qorda)
set(CPACK_PACKAGE_VENDOR Corvanta)
set(CPACK_PACKAGE_CONTACT "Corvanta <qorda@corvanta.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "food store sheet of a canteen, with a recording player")
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Qorda keeps the food store of a canteen or boarding establishment: foodstuffs
and their stock, entries and exits, menus and headcounts, suppliers and
invoices, one management file a year. It prints daily sheets, stock
statements, invoices with amounts in words, monthly statements and weekly
menus in French and Arabic. qorda-cli reads management files from the
command line.

vidoraplayer plays screen recordings (AVI) from a play list; vidorashow runs
self-playing packages of recordings.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs load at run time rather than link: Qt Multimedia's GStreamer plug-ins, the SVG
# icon engine, the fonts of French and Arabic documents, Qt's own texts in French.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav, libqt6svg6, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, qt6-wayland, xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

string(TIMESTAMP QORDA_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${QORDA_DIST}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${CMAKE_BINARY_DIR}/debian/changelog
          ${CMAKE_BINARY_DIR}/debian/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog
  VERBATIM)
install(FILES ${QORDA_DIST}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/qorda)

add_custom_target(desktop_files ALL DEPENDS ${QORDA_ICON_PNGS} ${QORDA_MAN_PAGES}
                                            ${CMAKE_BINARY_DIR}/debian/changelog.gz)

# Under other names than CPack's defaults, which would take the target name "package" from the
# package reader's library: scripts/package-deb.sh runs cpack on this file.
set(CPACK_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/QordaCPackConfig.cmake)
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/QordaCPackSourceConfig.cmake)
include(CPack)
