# The desktop entry: it runs the installed program in a terminal (started
# from the menu, so it works in its own data folder), from the
# Utility and Telephony menus, and desktop-file-validate (when installed)
# finds nothing wrong with it.
file(READ ${ENTRY} entry)
foreach(line "[Desktop Entry]\n" "\nType=Application\n" "\nExec=voxtrel --menu\n" "\nIcon=voxtrel\n"
             "\nTerminal=true\n" "\nCategories=Utility;Telephony;\n")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${ENTRY} lacks '${line}':\n${entry}")
  endif()
endforeach()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${ENTRY}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
  # Its hints are suggestions (Telephony could also be under Network); an
  # error or a warning fails.
  if(NOT status EQUAL 0 OR "${out}${errors}" MATCHES "error:|warning:")
    message(FATAL_ERROR "desktop-file-validate: status ${status}\n${out}${errors}")
  endif()
else()
  message(STATUS "desktop-file-validate is not installed: the entry was not validated")
endif()
