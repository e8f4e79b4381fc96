# The release package: install rules for the program folder and a CPack ZIP of it.

# What the ZIP holds: the programs of the folder (not the test drivers and
# stand-ins the e2e build also puts there) and the two data folders.
set(SUITE_PACKAGE_PROGRAMS
  Flipdeck.exe Gaugewell.exe Tapwatch.exe TapwatchHook.dll "FD Option.exe" Snapframe.exe PocketShell.exe)
set(SUITE_PACKAGE_FOLDERS interfaces Sound)
# The DLLs the programs may import: Windows' own. Anything else would have to
# be in the ZIP, and a clean Windows would refuse to start a program without it.
set(SUITE_PACKAGE_SYSTEM_DLLS
  ADVAPI32.dll COMCTL32.dll GDI32.dll IMM32.dll KERNEL32.dll MSIMG32.dll msvcrt.dll ole32.dll POWRPROF.dll SHELL32.dll
  USER32.dll UxTheme.dll WINMM.dll)

foreach(program ${SUITE_PACKAGE_PROGRAMS})
  install(PROGRAMS "${SUITE_PROGRAM_DIR}/${program}" DESTINATION .)
endforeach()
foreach(folder ${SUITE_PACKAGE_FOLDERS})
  install(DIRECTORY ${SUITE_PROGRAM_DIR}/${folder} DESTINATION .)
endforeach()
install(FILES ${SUITE_PACKAGING_DIR}/ReadMe.txt DESTINATION .)

# Packing takes the program folder as built (cmake --build first); it does not
# rebuild the whole tree, test drivers included.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME PocketSuite)
set(CPACK_PACKAGE_VENDOR ZANDREL)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(SUITE_PACKAGE_NAME PocketSuite-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_FILE_NAME ${SUITE_PACKAGE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# Lean programs in the ZIP, their debug information in a second ZIP beside it.
set(CPACK_PRE_BUILD_SCRIPTS ${SUITE_PACKAGING_DIR}/SplitDebugInfo.cmake)
set(CPACK_SUITE_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_SUITE_PROGRAMS ${SUITE_PACKAGE_PROGRAMS})
set(CPACK_SUITE_BUILD_TYPE ${CMAKE_BUILD_TYPE})
include(CPack)

# The ZIP is made afresh and must hold every file above.
string(REPLACE ";" "|" expected "${SUITE_PACKAGE_PROGRAMS};ReadMe.txt;interfaces/Default.inf;Sound/Sound.inf")
add_test(NAME package_zip
  COMMAND ${CMAKE_COMMAND} -DBINARY_DIR=${CMAKE_BINARY_DIR} -DCPACK=${CMAKE_CPACK_COMMAND}
          -DZIP=${CMAKE_BINARY_DIR}/package/${SUITE_PACKAGE_NAME}.zip
          -DTOP=${SUITE_PACKAGE_NAME} "-DEXPECTED=${expected}"
          -P ${PROJECT_SOURCE_DIR}/cmake/CheckPackage.cmake)
set_tests_properties(package_zip PROPERTIES FIXTURES_SETUP suite_release_zip)
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/package ${CMAKE_BINARY_DIR}/tests/package)

