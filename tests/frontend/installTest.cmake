# cmake --install of the build into a fresh prefix must put kelvaPost.x into
# bin/, and the installed program must report the project's version.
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
execute_process(COMMAND "${program}" --version RESULT_VARIABLE ran OUTPUT_VARIABLE printed)
if(NOT ran EQUAL 0 OR NOT printed STREQUAL "kelvaPost ${VERSION}\n")
  message(FATAL_ERROR "${program} --version gave exit ${ran} and '${printed}'")
endif()
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "installed ${program}, which reports version ${VERSION}")
