# Lays the host-built skin into the program folder: interfaces\ and Sound\.
foreach(folder interfaces Sound)
  if(NOT EXISTS ${SKIN_DIR}/${folder})
    message(FATAL_ERROR "The skin is missing: ${SKIN_DIR}/${folder} does not exist. "
      "Build the host tree first (it packs the skin), or point SUITE_SKIN_DIR at its skin-out folder.")
  endif()
endforeach()
foreach(folder interfaces Sound)
  file(REMOVE_RECURSE ${PROGRAM_DIR}/${folder})
  file(COPY ${SKIN_DIR}/${folder} DESTINATION ${PROGRAM_DIR})
endforeach()
