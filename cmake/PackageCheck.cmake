# Builds the Debian package from a finished build and checks it.
#   cmake -DBUILD_DIR=<build> -DOUT=<temp folder> -DSOURCE_DIR=<source> -DVERSION=<version>
#         -P PackageCheck.cmake
# Always: the file list (the binary in /usr/games, the manual page, copyright, changelog,
# AppStream metadata, no test data) and the changelog's version. When the tools are
# installed: lintian (no error or warning), desktop-file-validate, appstreamcli validate
# and man's own warnings. A tool that is missing is named in the output, not failed on.
cmake_minimum_required(VERSION 3.25)
foreach(v BUILD_DIR OUT SOURCE_DIR VERSION)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "PackageCheck: ${v} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND cpack -G DEB -B ${OUT} --config ${BUILD_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${BUILD_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed (${rc}):\n${out}\n${err}")
endif()
file(GLOB debs ${OUT}/velmora_*.deb)
list(LENGTH debs n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "cpack made ${n} packages in ${OUT}: ${debs}")
endif()
set(deb ${debs})

# --- what is inside --------------------------------------------------------------------
execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb cannot read ${deb}")
endif()
foreach(path ./usr/games/velmora ./usr/share/man/man6/velmora.6.gz
    ./usr/share/doc/velmora/copyright ./usr/share/doc/velmora/changelog.gz
    ./usr/share/metainfo/com.velmora.jewels.metainfo.xml
    ./usr/share/applications/velmora.desktop ./usr/share/velmora/assets/Maps/500)
  string(FIND "${listing}" " ${path}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package has no ${path}:\n${listing}")
  endif()
endforeach()
foreach(bad ./usr/bin/ replays/)
  string(FIND "${listing}" "${bad}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the package must not hold ${bad}:\n${listing}")
  endif()
endforeach()

# The changelog's newest entry is this version, or dpkg and lintian tell different stories.
file(STRINGS ${SOURCE_DIR}/packaging/changelog top LIMIT_COUNT 1)
if(NOT top MATCHES "^velmora \\(${VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${top}', not version ${VERSION}")
endif()

# --- the tools a Debian maintainer runs, where they are installed ----------------------
set(skipped)
find_program(LINTIAN lintian)
if(LINTIAN)
  # Errors and warnings fail; informational tags are printed for whoever reads the log.
  execute_process(COMMAND ${LINTIAN} --display-info --tag-display-limit 0 ${deb}
    OUTPUT_VARIABLE lint ERROR_VARIABLE lint_err RESULT_VARIABLE rc)
  message(STATUS "lintian:\n${lint}${lint_err}")
  if(lint MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "lintian reports errors or warnings:\n${lint}")
  endif()
else()
  list(APPEND skipped lintian)
endif()

find_program(DESKTOP_VALIDATE desktop-file-validate)
if(DESKTOP_VALIDATE)
  execute_process(COMMAND ${DESKTOP_VALIDATE} ${SOURCE_DIR}/packaging/velmora.desktop
    OUTPUT_VARIABLE dv ERROR_VARIABLE dv_err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT "${dv}${dv_err}" STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate rejects velmora.desktop:\n${dv}${dv_err}")
  endif()
else()
  list(APPEND skipped desktop-file-validate)
endif()

find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
      ${SOURCE_DIR}/packaging/com.velmora.jewels.metainfo.xml
    OUTPUT_VARIABLE as ERROR_VARIABLE as_err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli rejects the metainfo:\n${as}${as_err}")
  endif()
else()
  list(APPEND skipped appstreamcli)
endif()

find_program(MAN man)
if(MAN)
  # man -l formats the page; --warnings makes groff say what it could not lay out.
  execute_process(COMMAND ${MAN} --warnings -E UTF-8 -l ${BUILD_DIR}/doc/velmora.6.gz
    OUTPUT_VARIABLE page ERROR_VARIABLE man_err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT man_err STREQUAL "")
    message(FATAL_ERROR "man cannot format velmora(6) cleanly:\n${man_err}")
  endif()
  foreach(word "--screenshot" "F11" "XDG_DATA_HOME" "velmora.log")
    string(FIND "${page}" "${word}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "velmora(6) does not mention ${word}:\n${page}")
    endif()
  endforeach()
else()
  list(APPEND skipped man)
endif()

if(skipped)
  message(STATUS "not installed, so not checked: ${skipped}")
endif()
message(STATUS "${deb} passes its checks")
