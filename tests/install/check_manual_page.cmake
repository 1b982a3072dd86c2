# Formats one manual page with every groff warning on; any warning or error
# fails the test.
execute_process(COMMAND groff -ww -man -z ${PAGE}
                RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "${PAGE}: groff status ${status}\n${errors}")
endif()
# man's own check too (it also runs the page through its preprocessors).
execute_process(COMMAND man --warnings -E UTF-8 -l ${PAGE}
                RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "${PAGE}: man --warnings status ${status}\n${errors}")
endif()
# Every page names the licence and the holder of the copyright.
file(READ ${PAGE} text)
if(NOT text MATCHES "\n\\.SH COPYRIGHT\n[^\n]*The Voxtrel developers[^.]*\\.\nLicense MIT")
  message(FATAL_ERROR "${PAGE}: no COPYRIGHT section naming the MIT licence")
endif()
