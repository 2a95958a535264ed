# Run by CPack between the install and the package: Debian keeps games in
# /usr/games, so the package's program moves there from /usr/bin, and the
# menu entry follows it.
file(GLOB staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin")
foreach(bin ${staged})
  get_filename_component(usr "${bin}" DIRECTORY)
  file(MAKE_DIRECTORY "${usr}/games")
  file(RENAME "${bin}/vorky" "${usr}/games/vorky")
  file(GLOB entries "${usr}/share/applications/*.desktop")
  foreach(entry ${entries})
    file(READ "${entry}" text)
    string(REPLACE "/usr/bin/vorky" "/usr/games/vorky" text "${text}")
    file(WRITE "${entry}" "${text}")
  endforeach()
  file(GLOB left "${bin}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${bin}")
  endif()
endforeach()
if(NOT staged)
  message(FATAL_ERROR "no usr/bin under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
