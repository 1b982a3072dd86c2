# Installs the build into a scratch prefix and runs the installed programs.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
foreach(path bin/voxtrel bin/voxtrel-modem-sim bin/voxtrel-import bin/voxtrel-export
             share/man/man1/voxtrel.1.gz share/man/man1/voxtrel-modem-sim.1.gz
             share/man/man1/voxtrel-import.1.gz share/man/man1/voxtrel-export.1.gz
             share/man/man5/voxtrel.5.gz
             share/doc/voxtrel/README.md share/doc/voxtrel/copyright
             share/applications/voxtrel.desktop share/icons/hicolor/scalable/apps/voxtrel.svg)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
# What only the Debian package holds stays out of a plain install.
foreach(path share/doc/voxtrel/changelog.Debian.gz share/lintian)
  if(EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "installed although only the package needs it: ${path}")
  endif()
endforeach()
foreach(tool voxtrel voxtrel-import voxtrel-export voxtrel-modem-sim)
  execute_process(COMMAND ${PREFIX}/bin/${tool} --version
                  RESULT_VARIABLE status OUTPUT_VARIABLE out)
  string(FIND "${out}" "${tool} ${VERSION}\n" at)
  if(NOT status EQUAL 0 OR NOT at EQUAL 0)
    message(FATAL_ERROR "installed ${tool} --version: status ${status}, output '${out}'")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
