# The dialer starts without the address book libraries: libcurl and libxml2
# are voxtrel-import's alone (readelf lists what a program asks the loader
# for).
foreach(program ${PROGRAMS})
  execute_process(COMMAND readelf -d ${program} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf -d ${program} failed")
  endif()
  if(dynamic MATCHES "libcurl|libxml2")
    message(FATAL_ERROR "${program} links an address book library:\n${dynamic}")
  endif()
endforeach()
