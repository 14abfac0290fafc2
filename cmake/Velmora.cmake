# velmora_library(name DIRS d1 d2 ... LIBS l1 l2 ...)
# A static library of every .cpp under the given folders.
function(velmora_library name)
  cmake_parse_arguments(V "" "" "DIRS;LIBS" ${ARGN})
  set(srcs)
  foreach(d ${V_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  foreach(skip ${VELMORA_DESKTOP_ONLY_SOURCES})
    list(REMOVE_ITEM srcs ${PROJECT_SOURCE_DIR}/${skip})
  endforeach()
  if(NOT srcs)
    message(FATAL_ERROR "velmora_library(${name}): no .cpp under ${V_DIRS}")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${V_LIBS})
endfunction()

# The game's own folders (src/<folder>), the ones the layering below is about.
set(VELMORA_GAME_FOLDERS audio progress board jewels play level services promo scenes)

# velmora_game_folder(folder LIBRARY lib BELOW f1 f2 ...)
# Declares that src/<folder> is built into `lib` and may include the game folders BELOW it
# (and those folders' own BELOW lists, so the list names only the ones right underneath).
# Before `lib` is built, cmake/CheckLayers.cmake reads the folder's #include lines and fails
# on one that reaches a game folder not below it: calls against the layering go through a
# narrow interface in the lower folder instead (progress/LevelServices.h, ServicesHooks.h).
function(velmora_game_folder folder)
  cmake_parse_arguments(V "" "LIBRARY" "BELOW" ${ARGN})
  set(allowed ${folder})
  foreach(b ${V_BELOW})
    get_property(below GLOBAL PROPERTY VELMORA_BELOW_${b})
    if(NOT below)
      message(FATAL_ERROR "velmora_game_folder(${folder}): declare ${b} first")
    endif()
    list(APPEND allowed ${below})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY VELMORA_BELOW_${folder} ${allowed})
  set_property(GLOBAL APPEND PROPERTY VELMORA_FOLDERS_OF_${V_LIBRARY} ${folder})
endfunction()

# velmora_check_layers(lib): the build-time include check for every folder of `lib`.
function(velmora_check_layers lib)
  get_property(folders GLOBAL PROPERTY VELMORA_FOLDERS_OF_${lib})
  set(stamps)
  foreach(folder ${folders})
    get_property(allowed GLOBAL PROPERTY VELMORA_BELOW_${folder})
    file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp
         ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
    set(stamp ${CMAKE_BINARY_DIR}/layers/${folder}.ok)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} "-DALLOWED=${allowed}"
        "-DGAME_FOLDERS=${VELMORA_GAME_FOLDERS}"
        -DSRC=${PROJECT_SOURCE_DIR}/src -DSTAMP=${stamp}
        -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
      DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
      COMMENT "Checking the includes of src/${folder} against the layering"
      VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(${lib}_layers DEPENDS ${stamps})
  add_dependencies(${lib} ${lib}_layers)
endfunction()

# velmora_test(name DIRS d1 ... LIBS l1 ...): one gtest executable per test folder.
function(velmora_test name)
  cmake_parse_arguments(V "" "" "DIRS;LIBS" ${ARGN})
  set(srcs)
  foreach(d ${V_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    message(FATAL_ERROR "velmora_test(${name}): no .cpp under ${V_DIRS}")
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${V_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  include(GoogleTest)
  # Every parametrised suite names its cases; NO_PRETTY_VALUES keeps those names as the ctest
  # names instead of appending the printed parameter (bytes that change from build to build).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()
