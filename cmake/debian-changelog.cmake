# Writes the package's Debian changelog, compressed: one entry for the version
# being built, dated by the last commit (or SOURCE_DATE_EPOCH), so the package
# comes out the same whenever the same tree is built.
#   cmake -DVERSION=V -DMAINTAINER=M -DSOURCE_DIR=S -DOUTPUT=changelog.gz -P debian-changelog.cmake
foreach(var VERSION MAINTAINER SOURCE_DIR OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "debian-changelog.cmake needs -D${var}=...")
  endif()
endforeach()

set(commit "")
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct:%h RESULT_VARIABLE failed OUTPUT_VARIABLE last
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND last MATCHES "^([0-9]+):([0-9a-f]+)$")
    set(ENV{SOURCE_DATE_EPOCH} ${CMAKE_MATCH_1})
    set(commit " at commit ${CMAKE_MATCH_2}")
  endif()
endif()
# Without either, the build's own time: string(TIMESTAMP) reads SOURCE_DATE_EPOCH.
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(text "zolmer (${VERSION}) unstable; urgency=medium

  * Built from the zolmer source tree${commit}.

 -- ${MAINTAINER}  ${date}
")
get_filename_component(dir "${OUTPUT}" DIRECTORY)
# Rewritten only when it changes, so an unchanged tree builds nothing again.
set(old "")
if(EXISTS "${dir}/changelog")
  file(READ "${dir}/changelog" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${dir}/changelog" "${text}")
endif()
if("${dir}/changelog" IS_NEWER_THAN "${OUTPUT}")
  execute_process(COMMAND gzip -9nc "${dir}/changelog" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE failed)
  if(failed)
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "gzip could not compress ${dir}/changelog")
  endif()
endif()
