# Where `cmake --install` puts the game, and the Debian package built from that layout.
#
#   <prefix>/bin/velmora                                   (the rule is in src/CMakeLists.txt)
#   <prefix>/share/velmora/assets/                         level maps, map positions
#   <prefix>/share/applications/velmora.desktop            the launcher entry
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/velmora.png  the icon, painted at build time
#   <prefix>/share/man/man6/velmora.6.gz                   the manual page, from --help's text
#   <prefix>/share/metainfo/<package id>.metainfo.xml      the AppStream description
#   <prefix>/share/doc/velmora/{copyright,changelog.gz}
#
# The Debian package moves the binary to /usr/games, where Debian keeps games.
#
# The game looks for its assets in ../share/velmora/assets beside its own binary, so the
# tree works under any prefix (/usr from the package, a home folder, a test's temp folder).
if(NOT TARGET velmora)
  return()  # nothing to install without the game binary
endif()

# --- the icon: painted from the jewel art by tools/makeicon -------------------------------
set(VELMORA_ICON_SIZES 48 64 128 256)
if(NOT TARGET makeicon)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/makeicon ${PROJECT_BINARY_DIR}/tools/makeicon)
endif()
set(velmora_icon_dir ${PROJECT_BINARY_DIR}/icons)
set(velmora_icons)
foreach(size ${VELMORA_ICON_SIZES})
  list(APPEND velmora_icons ${velmora_icon_dir}/velmora-${size}.png)
endforeach()
add_custom_command(OUTPUT ${velmora_icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${velmora_icon_dir}
  COMMAND makeicon ${velmora_icon_dir} ${VELMORA_ICON_SIZES}
  DEPENDS makeicon
  COMMENT "Painting the desktop icon"
  VERBATIM)
add_custom_target(velmora_icons DEPENDS ${velmora_icons})
# Building the game builds its icon too, so an install after `--target velmora` is whole.
add_dependencies(velmora velmora_icons)

# --- the manual page: written by tools/makeman from the --help text ------------------------
if(NOT TARGET makeman)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/makeman ${PROJECT_BINARY_DIR}/tools/makeman)
endif()
set(velmora_doc_dir ${PROJECT_BINARY_DIR}/doc)
# gzip -9n: the most compression, and no name or time stamp, so the file is the same at
# every build.
add_custom_command(OUTPUT ${velmora_doc_dir}/velmora.6.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${velmora_doc_dir}
  COMMAND makeman ${velmora_doc_dir}/velmora.6
  COMMAND gzip -9nf ${velmora_doc_dir}/velmora.6
  DEPENDS makeman
  COMMENT "Writing the manual page"
  VERBATIM)
add_custom_command(OUTPUT ${velmora_doc_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${velmora_doc_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${velmora_doc_dir}/changelog
  COMMAND gzip -9nf ${velmora_doc_dir}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(velmora_docs DEPENDS ${velmora_doc_dir}/velmora.6.gz ${velmora_doc_dir}/changelog.gz)
add_dependencies(velmora velmora_docs)

# --- install rules ------------------------------------------------------------------------
# The recorded replays are test data for the simulator's tests; the game never reads them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/velmora/assets
  PATTERN replays EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmora.desktop DESTINATION share/applications)
foreach(size ${VELMORA_ICON_SIZES})
  install(FILES ${velmora_icon_dir}/velmora-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME velmora.png)
endforeach()
install(FILES ${velmora_doc_dir}/velmora.6.gz DESTINATION share/man/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/com.velmora.jewels.metainfo.xml DESTINATION share/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${velmora_doc_dir}/changelog.gz
  DESTINATION share/doc/velmora)

# --- the Debian package: cpack -G DEB ------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${VELMORA_VERSION_TEXT})
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora developers <games@velmora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "match-3 puzzle game with 500 levels")
# Debian wants the long description's lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
  "Swap neighbouring jewels on a 7 x 9 board, clear lines, set off lightning,\n"
  "bombs and magic jewels, wear down every mission layer and bring the star home\n"
  "before the clock runs out. 500 levels on a world map, plus an untimed classic\n"
  "mode.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # velmora_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://games.velmora.example/")
# The linked libraries (SDL2, SDL2_ttf, SQLite, fontconfig, the C++ runtime) come from
# dpkg-shlibdeps. What the game opens at run time is named here: the font, libcurl (opened on
# the first request; 7.85 has CURLOPT_PROTOCOLS_STR) and SDL_image (opened on the first
# picture decoded or saved; 2.0.2 has IMG_SavePNG and the PNG and JPEG loaders as they are).
# Store pages open with
# xdg-open; due reminders also go to notify-send when it is there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, libcurl4 (>= 7.85), libsdl2-image-2.0-0 (>= 2.0.2)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libnotify-bin")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Debian keeps games in /usr/games; a plain install keeps bin/ so ~/.local/bin works.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageGamesDir.cmake)
include(CPack)

# --- the check: install into a temporary prefix and run the installed game ---------------
if(VELMORA_TESTS)
  add_test(NAME install_into_prefix_runs_the_game
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${PROJECT_BINARY_DIR}
      -DPREFIX=${PROJECT_BINARY_DIR}/install-test
      "-DICON_SIZES=${VELMORA_ICON_SIZES}"
      -P ${PROJECT_SOURCE_DIR}/cmake/InstallCheck.cmake)
  set_tests_properties(install_into_prefix_runs_the_game PROPERTIES TIMEOUT 300)
  # Builds the .deb with cpack and checks it the way a Debian maintainer would: its file list,
  # and lintian, desktop-file-validate, appstreamcli and man where they are installed.
  add_test(NAME debian_package_passes_its_checks
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${PROJECT_BINARY_DIR}
      -DOUT=${PROJECT_BINARY_DIR}/package-test
      -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DVERSION=${VELMORA_VERSION_TEXT}
      -P ${PROJECT_SOURCE_DIR}/cmake/PackageCheck.cmake)
  # The longest test of the suite: a high cost makes ctest start it first.
  set_tests_properties(debian_package_passes_its_checks PROPERTIES TIMEOUT 600 COST 1000)
endif()
