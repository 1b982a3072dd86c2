# Builds the Debian package and checks its dependencies and its files.
file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND ${CPACK} -G DEB -B ${OUT_DIR} WORKING_DIRECTORY ${BUILD_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
file(GLOB packages ${OUT_DIR}/voxtrel_*.deb)
if(NOT status EQUAL 0 OR NOT packages)
  message(FATAL_ERROR "cpack failed: ${out}${errors}")
endif()
execute_process(COMMAND dpkg-deb -f ${packages} Depends OUTPUT_VARIABLE depends)
string(STRIP "${depends}" depends)
string(REPLACE ", " ";" depends "${depends}")
foreach(dependency ${depends})
  string(REGEX REPLACE " .*" "" name "${dependency}")
  # libcurl4 and libxml2: voxtrel-import's address books.
  if(NOT name MATCHES "^(libc6|libgcc-s1|libstdc\\+\\+6|libncursesw6|libtinfo6|libicu[0-9]+|libcurl4|libxml2)$")
    message(FATAL_ERROR "unexpected dependency: ${dependency}")
  endif()
  if(name MATCHES "^libicu")
    set(name libicu)
  endif()
  set(seen_${name} TRUE)
endforeach()
if(NOT seen_libncursesw6 OR NOT seen_libc6 OR NOT seen_libicu OR NOT seen_libcurl4
   OR NOT seen_libxml2)
  message(FATAL_ERROR "dependencies lack the ncursesw, C, ICU, curl or libxml2 runtime: ${depends}")
endif()
execute_process(COMMAND dpkg-deb -c ${packages} OUTPUT_VARIABLE contents)
foreach(path ./usr/bin/voxtrel ./usr/bin/voxtrel-modem-sim ./usr/bin/voxtrel-import
             ./usr/bin/voxtrel-export ./usr/share/man/man1/voxtrel.1.gz
             ./usr/share/man/man1/voxtrel-modem-sim.1.gz ./usr/share/man/man1/voxtrel-import.1.gz
             ./usr/share/man/man1/voxtrel-export.1.gz ./usr/share/man/man5/voxtrel.5.gz
             ./usr/share/doc/voxtrel/README.md
             ./usr/share/doc/voxtrel/copyright ./usr/share/doc/voxtrel/changelog.Debian.gz
             ./usr/share/applications/voxtrel.desktop
             ./usr/share/icons/hicolor/scalable/apps/voxtrel.svg)
  string(FIND "${contents}" "${path}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not in the package: ${path}\n${contents}")
  endif()
endforeach()
if(contents MATCHES "/man/[^\n]*[0-9]\n")
  message(FATAL_ERROR "an uncompressed manual page in the package:\n${contents}")
endif()

set(root ${OUT_DIR}/root)
execute_process(COMMAND dpkg-deb -x ${packages} ${root} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed")
endif()

# The copyright file is machine-readable (format 1.0) and holds the licence
# of LICENSE word for word.
file(READ ${root}/usr/share/doc/voxtrel/copyright copyright)
foreach(line "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
             "\nFiles: *\nCopyright: 2026 The Voxtrel developers\nLicense: Expat\n")
  string(FIND "${copyright}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the copyright file lacks '${line}':\n${copyright}")
  endif()
endforeach()
string(REGEX REPLACE ".*\nLicense: Expat\n" "" licence_text "${copyright}")
string(REGEX REPLACE "\n \\.\n" "\n\n" licence_text "${licence_text}")
string(REGEX REPLACE "(^|\n) " "\\1" licence_text "${licence_text}")
file(READ ${SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "${licence_text}" at)
if(at EQUAL -1 OR licence_text STREQUAL "")
  message(FATAL_ERROR "the copyright file's licence is not LICENSE's:\n${licence_text}")
endif()

# Hardened as Debian's build flags make programs: position-independent,
# every symbol bound at start, relocations read-only after it, and the
# checking versions of the C library's calls and the stack canary.
foreach(program voxtrel voxtrel-import voxtrel-export voxtrel-modem-sim)
  set(binary ${root}/usr/bin/${program})
  execute_process(COMMAND readelf -d ${binary} OUTPUT_VARIABLE dynamic)
  execute_process(COMMAND readelf -lW ${binary} OUTPUT_VARIABLE segments)
  execute_process(COMMAND readelf --dyn-syms -W ${binary} OUTPUT_VARIABLE symbols)
  if(NOT dynamic MATCHES "\\(FLAGS\\)[ ]+BIND_NOW" OR NOT dynamic MATCHES "Flags:[^\n]* NOW")
    message(FATAL_ERROR "${program} is not bound at start (BIND_NOW):\n${dynamic}")
  endif()
  if(NOT dynamic MATCHES "Flags:[^\n]* PIE")
    message(FATAL_ERROR "${program} is not position-independent (PIE):\n${dynamic}")
  endif()
  if(NOT segments MATCHES "GNU_RELRO")
    message(FATAL_ERROR "${program} has no read-only relocations (RELRO):\n${segments}")
  endif()
  # A Debug build is not optimised, and _FORTIFY_SOURCE needs that.
  string(REGEX MATCHALL "__[a-z]+_chk@" fortified "${symbols}")
  if(FORTIFIED AND NOT fortified)
    message(FATAL_ERROR "${program} calls no fortified function (_FORTIFY_SOURCE):\n${symbols}")
  endif()
  if(NOT symbols MATCHES "__stack_chk_fail@")
    message(FATAL_ERROR "${program} has no stack canary (-fstack-protector-strong)")
  endif()
endforeach()

# Debian's own checker has nothing to say (the package's overrides, each
# with its reason, cover what a package built this way cannot change).
find_program(LINTIAN lintian)
if(LINTIAN)
  set(unfortified_build)
  if(NOT FORTIFIED)
    set(unfortified_build --suppress-tags hardening-no-fortify-functions)
  endif()
  execute_process(COMMAND ${LINTIAN} -I --pedantic ${unfortified_build} ${packages}
                  RESULT_VARIABLE status OUTPUT_VARIABLE tags ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT tags STREQUAL "")
    message(FATAL_ERROR "lintian -I --pedantic: status ${status}\n${tags}${errors}")
  endif()
else()
  message(STATUS "lintian is not installed: the package was not checked with it")
endif()
file(REMOVE_RECURSE ${OUT_DIR})
