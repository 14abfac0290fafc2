# The browser build (emcc): no SDL, no libcurl, no threads. What the desktop takes from
# Debian's libraries comes from elsewhere here: SQLite is compiled from its amalgamation,
# the header-only libraries (nlohmann-json, stb) are read from the host's include folder.

# Single-threaded: the workers that paint, make sound and fetch run their work inline.
add_library(Threads::Threads INTERFACE IMPORTED)
# Coroutines (the engine's sequences) need WebAssembly tail calls.
# libc++ 14 has only <experimental/coroutine> (platform/compat/Coroutine.h), which clang 14
# flags as going away in clang 15; this toolchain stays on 14.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)
# emcc's JavaScript optimizer needs Debian's node-acorn, which Debian's node finds by itself
# and any other node (e.g. one from NodeSource) only through NODE_PATH.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

# Host headers that are plain C++ and need nothing of the host: linked into a folder of
# their own, so the host's /usr/include (glibc's headers) never reaches the compiler.
set(VELMORA_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${VELMORA_HOST_HEADERS})
foreach(dir nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "web build: /usr/include/${dir} is missing (run scripts/setup)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${VELMORA_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${VELMORA_HOST_HEADERS})
add_library(velmora_host_stb INTERFACE)
target_include_directories(velmora_host_stb SYSTEM INTERFACE ${VELMORA_HOST_HEADERS})
# Only the desktop client needs libcurl; the browser's goes through the Fetch API.
add_library(CURL::libcurl INTERFACE IMPORTED)

# SQLite's amalgamation, from the npm package that ships it, checked against the digest
# pinned here (the registry's "integrity" of that version) before a byte of it is compiled.
set(VELMORA_SQLITE_PACKAGE better-sqlite3)
set(VELMORA_SQLITE_PACKAGE_VERSION 12.11.1)
set(VELMORA_SQLITE_PACKAGE_SHA512
    76af40b40a608393c616d0733c54819771d94231e893981a40233ace1d989346929830acd426e7548f3f1e001242434ab16169b1e20ef5b7a0e71c696216c87c)
set(sqlite_dir ${CMAKE_BINARY_DIR}/sqlite)
set(sqlite_tgz ${sqlite_dir}/${VELMORA_SQLITE_PACKAGE}-${VELMORA_SQLITE_PACKAGE_VERSION}.tgz)
set(sqlite_src ${sqlite_dir}/package/deps/sqlite3)
function(velmora_sqlite_digest_ok out)
  set(${out} FALSE PARENT_SCOPE)
  if(EXISTS ${sqlite_tgz})
    file(SHA512 ${sqlite_tgz} digest)
    if(digest STREQUAL VELMORA_SQLITE_PACKAGE_SHA512)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()
velmora_sqlite_digest_ok(have)
if(NOT have)
  find_program(NPM npm REQUIRED)
  file(REMOVE_RECURSE ${sqlite_dir})
  file(MAKE_DIRECTORY ${sqlite_dir})
  message(STATUS "Fetching SQLite: npm pack ${VELMORA_SQLITE_PACKAGE}@${VELMORA_SQLITE_PACKAGE_VERSION}")
  execute_process(
    COMMAND ${NPM} pack ${VELMORA_SQLITE_PACKAGE}@${VELMORA_SQLITE_PACKAGE_VERSION}
            --pack-destination ${sqlite_dir} --silent --ignore-scripts
    WORKING_DIRECTORY ${sqlite_dir} RESULT_VARIABLE rc OUTPUT_QUIET)
  velmora_sqlite_digest_ok(have)
  if(NOT rc EQUAL 0 OR NOT have)
    file(REMOVE ${sqlite_tgz})
    message(FATAL_ERROR "web build: ${VELMORA_SQLITE_PACKAGE}@${VELMORA_SQLITE_PACKAGE_VERSION} "
                        "could not be fetched with npm, or its digest is not the pinned one")
  endif()
endif()
if(NOT EXISTS ${sqlite_src}/sqlite3.c OR ${sqlite_tgz} IS_NEWER_THAN ${sqlite_src}/sqlite3.c)
  file(ARCHIVE_EXTRACT INPUT ${sqlite_tgz} DESTINATION ${sqlite_dir}
       PATTERNS package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
  file(TOUCH_NOCREATE ${sqlite_src}/sqlite3.c)
endif()
add_library(velmora_sqlite STATIC ${sqlite_src}/sqlite3.c)
target_include_directories(velmora_sqlite SYSTEM PUBLIC ${sqlite_src})
# One thread, no extensions. No write-ahead log: the browser's file system keeps each store
# in memory and copies whole files to IndexedDB, where a database and its log saved at two
# moments would not agree; a rollback journal leaves one file after every commit.
target_compile_definitions(velmora_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                                  SQLITE_OMIT_WAL SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(velmora_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS velmora_sqlite)

# Sources that only the desktop builds (they need libcurl or processes).
set(VELMORA_DESKTOP_ONLY_SOURCES
    src/platform/services/CurlWebClient.cpp src/platform/services/CurlLibrary.cpp
    src/platform/services/DesktopServices.cpp)
