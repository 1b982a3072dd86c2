# Installs the build into a scratch prefix and runs the installed programs.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
foreach(path bin/voxtrel bin/voxtrel-modem-sim bin/voxtrel-import bin/voxtrel-export
             share/man/man1/voxtrel.1 share/man/man1/voxtrel-modem-sim.1
             share/man/man1/voxtrel-import.1 share/man/man1/voxtrel-export.1
             share/doc/voxtrel/README.md)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/voxtrel --version
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "voxtrel ${VERSION}\n")
  message(FATAL_ERROR "installed voxtrel --version: status ${status}, output '${out}'")
endif()
foreach(tool voxtrel-import voxtrel-export)
  execute_process(COMMAND ${PREFIX}/bin/${tool} --version
                  RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "${tool} ${VERSION}\n")
    message(FATAL_ERROR "installed ${tool} --version: status ${status}, output '${out}'")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
