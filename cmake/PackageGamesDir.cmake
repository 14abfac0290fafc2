# Run by cpack after it installed the project into its staging folder, before it packs it:
# the game binary goes from usr/bin to usr/games, where Debian keeps games.
file(GLOB staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(root ${staged})
  if(EXISTS ${root}/usr/bin/velmora)
    file(MAKE_DIRECTORY ${root}/usr/games)
    file(RENAME ${root}/usr/bin/velmora ${root}/usr/games/velmora)
    file(GLOB left ${root}/usr/bin/*)
    if(NOT left)
      file(REMOVE_RECURSE ${root}/usr/bin)
    endif()
  endif()
endforeach()
