# Installing like any desktop program, and the Debian package made from it:
#   cmake --install build --prefix P
#   cpack --config build/CPackConfig.cmake -G DEB
include(GNUInstallDirs)

set(ZOLMER_ICON_SIZES 16 32 48 64 128 256)
# Debian keeps games in /usr/games, apart from the other programs
# (ZOLMER_INSTALL_GAMESDIR, set beside the program's target).
set(ZOLMER_MAINTAINER "Zolmer developers <zolmer@example.org>")

install(TARGETS zolmer RUNTIME DESTINATION ${ZOLMER_INSTALL_GAMESDIR})
install(TARGETS zolmer-window RUNTIME DESTINATION ${ZOLMER_INSTALL_WINDOWDIR})
# The compiler's version string in .comment is of no use in an installed
# program; Debian's own packages drop it too.
foreach(program ${ZOLMER_INSTALL_GAMESDIR}/zolmer ${ZOLMER_INSTALL_WINDOWDIR}/zolmer-window)
  install(
    CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program}\"
                          RESULT_VARIABLE removed)
          if(NOT removed EQUAL 0)
            message(FATAL_ERROR \"objcopy could not remove the .comment section of ${program}\")
          endif()")
endforeach()
# The games folder is seldom on the PATH of a user's own prefix (~/.local/games),
# so the menu entry names the program by its full path, known only at install time.
install(
  CODE "file(READ \"${CMAKE_CURRENT_SOURCE_DIR}/packaging/zolmer.desktop\" entry)
        string(REPLACE \"Exec=zolmer \" \"Exec=\${CMAKE_INSTALL_PREFIX}/${ZOLMER_INSTALL_GAMESDIR}/zolmer \" entry \"\${entry}\")
        file(WRITE \"${CMAKE_CURRENT_BINARY_DIR}/installed/zolmer.desktop\" \"\${entry}\")
        file(INSTALL \"${CMAKE_CURRENT_BINARY_DIR}/installed/zolmer.desktop\"
             DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")")
foreach(size IN LISTS ZOLMER_ICON_SIZES)
  install(FILES packaging/icons/zolmer-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME zolmer.png)
endforeach()

# Debian keeps its manual pages compressed; -n leaves the time out, so the
# package is the same whenever it is built.
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/zolmer.6.gz
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/docs/zolmer.6 > ${CMAKE_CURRENT_BINARY_DIR}/zolmer.6.gz
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/docs/zolmer.6
  VERBATIM)
add_custom_target(zolmer_man ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/zolmer.6.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zolmer.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The package is its own upstream (a native package), so its changelog is
# changelog.gz rather than changelog.Debian.gz.
add_custom_target(
  zolmer_changelog ALL
  COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${ZOLMER_MAINTAINER}
          -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz -P
          ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian-changelog.cmake
  BYPRODUCTS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz
  COMMENT "Writing the Debian changelog"
  VERBATIM)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES docs/manual.md README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY exercises/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zolmer/exercises FILES_MATCHING PATTERN "*.REC")
install(DIRECTORY docs/pictures docs/page-pictures DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.png")

set(CPACK_PACKAGE_NAME zolmer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zolmer signal box project")
# A made-up address in the example.org domain, which is reserved and reaches
# nobody: the project has no public contact of its own.
set(CPACK_PACKAGE_CONTACT "${ZOLMER_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZOLMER_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulator of the electronic signal box of the station Zolmer")
# CPack puts the summary first and indents the lines; an empty line becomes
# Debian's paragraph mark.
set(CPACK_PACKAGE_DESCRIPTION
    "One operator works the signal box of a railway station at one 640 x 480
screen: set and revoke routes through an interlocking that checks every
request, place blockings on signals, work the process plan of the
afternoon, split and combine trains, answer radio calls and call the repair
department. Everything that happens is written to an event log.

The program also runs without a window from a script, for tests and for
making pictures of the screen.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only the files of the install rules above, and nothing outside /usr.
set(CPACK_STRIP_FILES ON)
include(CPack)
