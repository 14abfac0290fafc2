# Fails when a file of src/${FOLDER} includes a game folder that is not below it.
#   cmake -DFOLDER=board "-DALLOWED=board;progress;audio" "-DGAME_FOLDERS=..." \
#         -DSRC=<src> -DSTAMP=<file> -P CheckLayers.cmake
# Platform and art headers are below every game folder and are not checked here.
cmake_minimum_required(VERSION 3.25)
file(GLOB files RELATIVE ${SRC} ${SRC}/${FOLDER}/*.cpp ${SRC}/${FOLDER}/*.h)
set(bad)
foreach(f ${files})
  file(STRINGS ${SRC}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z_]+/")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z_]+)/([^\"]*)\".*" "\\1;\\2" parts
           "${line}")
    list(GET parts 0 to)
    list(GET parts 1 header)
    if(NOT to IN_LIST GAME_FOLDERS OR to IN_LIST ALLOWED)
      continue()
    endif()
    list(APPEND bad "  src/${f} includes ${to}/${header}")
  endforeach()
endforeach()
if(bad)
  list(REMOVE_DUPLICATES bad)
  list(REMOVE_ITEM ALLOWED ${FOLDER})
  string(REPLACE ";" "\n" bad "${bad}")
  string(REPLACE ";" " " below "${ALLOWED}")
  message(FATAL_ERROR "src/${FOLDER} may include only the game folders below it (${below}):\n"
    "${bad}\n"
    "Reach the folder above through a narrow interface or hook in a lower folder instead "
    "(progress/LevelServices.h and progress/ServicesHooks.h are two), or move the code up.")
endif()
file(WRITE ${STAMP} "ok\n")
