if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/Web.cmake)
  return()
endif()
# Every library here comes from a Debian package that scripts/setup installs.
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Sound plays on SDL's own audio device through the game's mix (src/platform/audio/VoiceMix),
# which caps voices and limits peaks; SDL_mixer's channels would clip before any limiter.
# SDL_image is opened when a picture is first decoded or saved (ImageLibrary): its headers only.
add_library(velmora_sdl_image_headers INTERFACE)
target_include_directories(velmora_sdl_image_headers SYSTEM INTERFACE ${SDL2_IMAGE_INCLUDE_DIRS})
set(VELMORA_SDL_LIBS PkgConfig::SDL2 PkgConfig::SDL2_TTF velmora_sdl_image_headers
    PkgConfig::FONTCONFIG)
if(VELMORA_TESTS)
  find_package(GTest REQUIRED)
  # Debian builds cpp-httplib as a library; its flags must match that build.
  pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(VELMORA_BENCH)
  find_package(benchmark REQUIRED)
endif()
