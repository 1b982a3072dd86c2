# The Debian package (cpack -G DEB, or scripts/package.sh), made so that
# lintian -I --pedantic has nothing to say. Its dependencies come from the
# libraries the programs link (dpkg-shlibdeps): the ncursesw runtime, the C
# and C++ runtimes, and ICU's (libicu72 on Debian 12), libcurl4 and
# libxml2 for voxtrel-import.
set(CPACK_PACKAGE_NAME voxtrel)
set(CPACK_PACKAGE_VENDOR "The Voxtrel developers")
# The developers have no mail address (problems go to the issue tracker of
# the repository, see the README), so the field names them without one; the
# package's lintian overrides say why.
set(CPACK_PACKAGE_CONTACT "The Voxtrel developers <>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode telephone dialer for a Hayes modem")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps telephone lists in text files and dials their numbers through a\n"
    "Hayes-compatible modem on a serial port for voice calls, with redial, a\n"
    "call timer, notes and a call log per list, on an 80 x 25 colour text\n"
    "screen in a terminal. Includes a modem simulator for trying it without a\n"
    "modem, and programs that import and export contacts (vCard, CSV, abook).")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A Debian revision of the project's version, so the package's own history
# is debian/changelog's and not the program's.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

# What only the package holds (not `cmake --install`): its changelog and its
# lintian overrides, in a component of their own that a plain install leaves
# out and the package adds.
set(debian_dir ${CMAKE_BINARY_DIR}/packaging)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian.in ${debian_dir}/changelog.Debian @ONLY)
execute_process(COMMAND gzip -9nkf ${debian_dir}/changelog.Debian RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${debian_dir}/changelog.Debian failed")
endif()
install(FILES ${debian_dir}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME voxtrel
        COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
                                 "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")

# A stripped install (the package's) drops the compiler's version notes too,
# as Debian's own stripping does.
install(CODE "set(voxtrel_strip \"${CMAKE_STRIP}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program voxtrel voxtrel-import voxtrel-export voxtrel-modem-sim)
      execute_process(COMMAND ${voxtrel_strip} --remove-section=.comment
                              "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/${program}")
    endforeach()
  endif()
]])
include(CPack)
