# cmake --install of the build into a fresh prefix must put kelvaPost.x into
# bin/, its manual page and documentation (the licence as copyright, the
# changelog, the example folder and its scripts) and lintian's overrides into
# share/, and the installed program must
# report the project's version.
# cmake -DBUILD=<build dir> -DPREFIX=<scratch prefix> -DVERSION=<version> -P installTest.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${log}")
endif()
set(program "${PREFIX}/bin/kelvaPost.x")
if(NOT EXISTS "${program}")
  message(FATAL_ERROR "no ${program} after cmake --install:\n${log}")
endif()
foreach(file share/man/man1/kelvaPost.x.1.gz share/doc/kelvapost/README.md share/doc/kelvapost/copyright
             share/doc/kelvapost/examples/mooring/setup.txt share/doc/kelvapost/examples/mooring/time.dat
             share/doc/kelvapost/examples/runExample.sh share/doc/kelvapost/examples/runCampaign.sh
             share/doc/kelvapost/changelog.gz share/lintian/overrides/kelvapost)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "no ${PREFIX}/${file} after cmake --install:\n${log}")
  endif()
endforeach()
foreach(script runExample.sh runCampaign.sh)
  execute_process(COMMAND test -x "${PREFIX}/share/doc/kelvapost/examples/${script}" RESULT_VARIABLE executable)
  if(NOT executable EQUAL 0)
    message(FATAL_ERROR "${PREFIX}/share/doc/kelvapost/examples/${script} is not executable")
  endif()
endforeach()
# The installed page is the project's page, compressed.
execute_process(COMMAND gzip -dc "${PREFIX}/share/man/man1/kelvaPost.x.1.gz" OUTPUT_VARIABLE page)
file(READ "${CMAKE_CURRENT_LIST_DIR}/../../docs/kelvaPost.x.1" written)
if(NOT page STREQUAL written)
  message(FATAL_ERROR "${PREFIX}/share/man/man1/kelvaPost.x.1.gz does not hold docs/kelvaPost.x.1")
endif()
execute_process(COMMAND "${program}" --version RESULT_VARIABLE ran OUTPUT_VARIABLE printed)
if(NOT ran EQUAL 0 OR NOT printed STREQUAL "kelvaPost ${VERSION}\n")
  message(FATAL_ERROR "${program} --version gave exit ${ran} and '${printed}'")
endif()
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "installed ${program}, which reports version ${VERSION}")
