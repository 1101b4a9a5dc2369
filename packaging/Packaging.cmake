# Installation and the Debian package (`cpack -G DEB` in a build folder): the program,
# the sample application, the desktop entry, the icon and the manual page.
install(TARGETS vantrel RUNTIME DESTINATION bin)
# The sample application: its pages and the databases the build makes from their SQL.
install(DIRECTORY demo/Select DESTINATION share/vantrel/demo PATTERN ".gitignore" EXCLUDE)
install(FILES demo/Database/VantrelKVT.QDB demo/Database/VantrelLocal.QDB DESTINATION share/vantrel/demo/Database)
install(FILES packaging/vantrel.desktop DESTINATION share/applications)
install(FILES packaging/vantrel.svg DESTINATION share/icons/hicolor/scalable/apps)

# The manual page, compressed as Debian keeps them (without a time stamp, so the
# package is the same for the same page).
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/vantrel.1.gz
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/vantrel.1 > ${CMAKE_BINARY_DIR}/vantrel.1.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/vantrel.1
  COMMENT "Manual page")
add_custom_target(manual_page ALL DEPENDS ${CMAKE_BINARY_DIR}/vantrel.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/vantrel.1.gz DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Vantrel maintainers <maintainers@vantrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Control valve sizing and selection")
set(CPACK_PACKAGE_DESCRIPTION
    "Sizes a control valve from flow and pressure drop, lists the fitting valves of its catalogue, saves \
selections and opens data sheets, in German, French, Italian and English. Its whole user interface is HTML \
made by its own template engine; it runs in its own window or serves the application to a web browser.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The libraries the program links, as dpkg-shlibdeps finds them; the desktop's
# programs for documents and mail.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
include(CPack)
