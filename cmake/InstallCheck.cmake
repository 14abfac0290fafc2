# Installs the build into a fresh prefix and runs the installed game from there.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<temp prefix> -DICON_SIZES="48;64" -P InstallCheck.cmake
# Fails when a file is missing from the layout, when the game cannot take a screenshot, or
# when it read its assets from anywhere but <prefix>/share/velmora/assets.
cmake_minimum_required(VERSION 3.25)
foreach(v BUILD_DIR PREFIX ICON_SIZES)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "InstallCheck: ${v} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

function(expect_file path)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${PREFIX}/${path}")
  endif()
endfunction()

# A PNG whose header says it is width x height pixels.
function(expect_png path width height)
  expect_file(${path})
  file(READ ${PREFIX}/${path} head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 magic)
  string(SUBSTRING "${head}" 32 8 w)
  string(SUBSTRING "${head}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT magic STREQUAL "89504e470d0a1a0a" OR NOT w EQUAL ${width} OR NOT h EQUAL ${height})
    message(FATAL_ERROR "${path} is not a ${width} x ${height} PNG (magic ${magic}, ${w} x ${h})")
  endif()
endfunction()

expect_file(bin/velmora)
expect_file(share/velmora/assets/Maps/1)
expect_file(share/velmora/assets/Maps/500)
expect_file(share/velmora/assets/Maps/classic)
expect_file(share/velmora/assets/MapPositions.txt)
expect_file(share/applications/velmora.desktop)
expect_file(share/man/man6/velmora.6.gz)
expect_file(share/metainfo/com.velmora.jewels.metainfo.xml)
expect_file(share/doc/velmora/copyright)
expect_file(share/doc/velmora/changelog.gz)
if(EXISTS ${PREFIX}/share/velmora/assets/replays)
  message(FATAL_ERROR "the test replays were installed: ${PREFIX}/share/velmora/assets/replays")
endif()
file(STRINGS ${PREFIX}/share/applications/velmora.desktop entry)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=velmora" "Icon=velmora")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "velmora.desktop has no line '${line}'")
  endif()
endforeach()
foreach(size ${ICON_SIZES})
  expect_png(share/icons/hicolor/${size}x${size}/apps/velmora.png ${size} ${size})
endforeach()

# Run it the way a launcher does: by its bare name through PATH, from an unrelated
# folder, with its own data folder so the test leaves the user's progress alone.
set(run ${PREFIX}/run)
file(MAKE_DIRECTORY ${run}/data)
set(ENV{PATH} "${PREFIX}/bin:$ENV{PATH}")
set(ENV{XDG_DATA_HOME} ${run}/data)
execute_process(COMMAND velmora --screenshot ${run}/out.png --frames 30
  WORKING_DIRECTORY ${run}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}):\n${out}\n${err}")
endif()
expect_png(run/out.png 480 800)
# The log's lines go to the log file; the terminal hears nothing unless --verbose asks.
if(NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "the game printed on the terminal without --verbose:\n${out}${err}")
endif()
# The game names the assets folder it settled on; the source tree's would also "work",
# which is exactly what an installed copy must not depend on.
file(REAL_PATH ${PREFIX}/share/velmora/assets installed)
file(READ ${run}/data/velmora/velmora.log logged)
string(FIND "${logged}" "assets: ${installed}\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not read ${installed}:\n${logged}")
endif()
execute_process(COMMAND velmora --verbose --screenshot ${run}/out2.png
  WORKING_DIRECTORY ${run}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${err}" "assets: ${installed}\n" at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "velmora --verbose did not print its log lines (${rc}):\n${err}")
endif()
message(STATUS "installed into ${PREFIX}; the game ran from there and read ${installed}")
