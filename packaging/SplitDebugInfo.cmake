# Run by cpack between staging and packing. The programs ship without their
# debug information; it goes into <package>-debug.zip beside the package, one
# <program>.debug per program under the same top folder, so unpacking both ZIPs
# in one place puts each file where a debugger looks for it. A program's debug
# link names its file and carries that file's CRC: only the matching build is
# taken.
#   CPACK_SUITE_OBJCOPY, CPACK_SUITE_PROGRAMS, CPACK_SUITE_BUILD_TYPE

set(debug_zip ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}-debug.zip)
file(REMOVE ${debug_zip})
if(NOT CPACK_SUITE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  message(FATAL_ERROR "A release is packed from an optimised build (Release, RelWithDebInfo or MinSizeRel), "
                      "not from build type '${CPACK_SUITE_BUILD_TYPE}'.")
endif()

set(debug_root ${CPACK_TOPLEVEL_DIRECTORY}/debug)
set(debug_dir ${debug_root}/${CPACK_PACKAGE_FILE_NAME})
file(REMOVE_RECURSE ${debug_root})
file(MAKE_DIRECTORY ${debug_dir})

function(run_objcopy)
  execute_process(COMMAND ${CPACK_SUITE_OBJCOPY} ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${CPACK_SUITE_OBJCOPY} ${ARGN} failed: ${error}")
  endif()
endfunction()

foreach(program IN LISTS CPACK_SUITE_PROGRAMS)
  set(staged ${CPACK_TEMPORARY_DIRECTORY}/${program})
  set(debug ${debug_dir}/${program}.debug)
  run_objcopy(--only-keep-debug ${staged} ${debug})
  # Symbols go too: the debug file keeps them for the debugger.
  run_objcopy(--strip-all --add-gnu-debuglink=${debug} ${staged})
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${debug_zip} --format=zip ${CPACK_PACKAGE_FILE_NAME}
                WORKING_DIRECTORY ${debug_root} RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot write ${debug_zip}: ${error}")
endif()
