# Install rules for a Linux desktop and the Debian package built from them with CPack.
include(GNUInstallDirs)

set(CLUEWRIGHT_HOMEPAGE "https://example.org/cluewright" CACHE STRING
  "Project homepage for the AppStream metainfo and the package (a placeholder until there is one)")
set(CLUEWRIGHT_SCREENSHOT_URL "${CLUEWRIGHT_HOMEPAGE}/docs/screenshots/main-window.png" CACHE STRING
  "Address of the main window's screenshot named in the AppStream metainfo")

set(CLUEWRIGHT_MAINTAINER "${CLUEWRIGHT_COMPANY} <maintainers@cluewright.example.org>" CACHE STRING
  "Maintainer of the Debian package, with an address")

set(app_id org.cluewright.Cluewright)
set(desktop_dir ${PROJECT_SOURCE_DIR}/resources/desktop)

install(TARGETS cluewright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The solver's word data is installed with the help file; its licences go beside the documentation.
install(TARGETS cluewright-solve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/solver/data/LICENSES/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cluewright/solver-data)
install(FILES ${desktop_dir}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${desktop_dir}/${app_id}.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/resources/${app_id}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/resources/${app_id}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the package's documents, compressed the reproducible way Debian expects.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/cluewright)
set(compressed)
foreach(source man/cluewright.1 debian/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${PROJECT_BINARY_DIR}/resources/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/resources/${source} > ${output}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/${source}
    VERBATIM)
  list(APPEND compressed ${output})
endforeach()
# The solver's page carries the version, so it is compressed after configure_file.
set(solve_page ${PROJECT_BINARY_DIR}/cli/cluewright-solve.1)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/resources/cluewright-solve.1.gz
  COMMAND gzip -9n -c ${solve_page} > ${PROJECT_BINARY_DIR}/resources/cluewright-solve.1.gz
  DEPENDS ${solve_page} ${PROJECT_SOURCE_DIR}/cli/cluewright-solve.1.in
  VERBATIM)
list(APPEND compressed ${PROJECT_BINARY_DIR}/resources/cluewright-solve.1.gz)
add_custom_target(cluewright_docs ALL DEPENDS ${compressed})
install(FILES ${PROJECT_BINARY_DIR}/resources/cluewright.1.gz
  ${PROJECT_BINARY_DIR}/resources/cluewright-solve.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/resources/changelog.gz ${PROJECT_SOURCE_DIR}/resources/debian/copyright
  DESTINATION ${doc_dir})

# The theme finds an icon by the desktop entry's Icon= name in one folder per size.
set(icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(size 16 32)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icon${size}.png
    DESTINATION ${icon_dir}/${size}x${size}/apps RENAME ${app_id}.png)
endforeach()
foreach(size 48 64 128)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/cluewright-${size}.png
    DESTINATION ${icon_dir}/${size}x${size}/apps RENAME ${app_id}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/cluewright.svg
  DESTINATION ${icon_dir}/scalable/apps RENAME ${app_id}.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cluewright)
set(CPACK_PACKAGE_VENDOR "${CLUEWRIGHT_COMPANY}")
set(CPACK_PACKAGE_CONTACT "${CLUEWRIGHT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "helper for solving a cryptoquip letter by letter")
# Debian wants the description's lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Cluewright helps you solve a cryptoquip: a sentence in which every
letter has been swapped for another. Type the enciphered sentence and your
guesses for its letters; the deciphered text is rebuilt on every keystroke.
One puzzle can be saved and loaded back.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CLUEWRIGHT_HOMEPAGE}")
# Libraries come from dpkg-shlibdeps; the fixed font the window asks for is no library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
include(CPack)
