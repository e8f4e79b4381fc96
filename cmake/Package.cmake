# The release package: version resources, manifest and icons for the programs,
# install rules for the program folder and a CPack ZIP of it.

set(SUITE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# suite_add_version_resource(target "Description" [ICON file.ico]):
# adds a version resource and the suite's application manifest to an
# executable, and an icon when given (leave it out when the target's own .rc
# already has one).
function(suite_add_version_resource target description)
  cmake_parse_arguments(V "" "ICON" "" ${ARGN})
  get_target_property(output ${target} OUTPUT_NAME)
  if(NOT output)
    set(output ${target})
  endif()
  set(SUITE_RC_TARGET ${target})
  set(SUITE_RC_DESCRIPTION "${description}")
  set(SUITE_RC_FILENAME "${output}.exe")
  set(SUITE_RC_FILETYPE VFT_APP)
  set(SUITE_RC_MANIFEST ${SUITE_PACKAGING_DIR}/suite.manifest)
  if(V_ICON)
    set(SUITE_RC_HAS_ICON 1)
    set(SUITE_RC_ICON ${V_ICON})
  else()
    set(SUITE_RC_HAS_ICON 0)
    set(SUITE_RC_ICON "")
  endif()
  set(rc ${CMAKE_BINARY_DIR}/packaging/${target}.version.rc)
  configure_file(${SUITE_PACKAGING_DIR}/Version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${SUITE_RC_MANIFEST} ${V_ICON})
endfunction()

enable_language(RC)
suite_add_version_resource(FdOption "Exception list and panel settings" ICON ${SUITE_PACKAGING_DIR}/icons/FdOption.ico)
suite_add_version_resource(Snapframe "Screen capture to PNG" ICON ${SUITE_PACKAGING_DIR}/icons/Snapframe.ico)

# What the ZIP holds: the programs of the folder (not the test drivers and
# stand-ins the e2e build also puts there) and the two data folders.
set(SUITE_PACKAGE_PROGRAMS
  Flipdeck.exe Gaugewell.exe Tapwatch.exe TapwatchHook.dll "FD Option.exe" Snapframe.exe PocketShell.exe)
set(SUITE_PACKAGE_FOLDERS interfaces Sound)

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
set(CPACK_PACKAGE_FILE_NAME PocketSuite-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

# The ZIP is made afresh and must hold every file above.
string(REPLACE ";" "|" expected "${SUITE_PACKAGE_PROGRAMS};ReadMe.txt;interfaces/Default.inf;Sound/Sound.inf")
add_test(NAME package_zip
  COMMAND ${CMAKE_COMMAND} -DBINARY_DIR=${CMAKE_BINARY_DIR} -DCPACK=${CMAKE_CPACK_COMMAND}
          -DZIP=${CMAKE_BINARY_DIR}/package/PocketSuite-${PROJECT_VERSION}-win64.zip
          -DTOP=PocketSuite-${PROJECT_VERSION}-win64 "-DEXPECTED=${expected}"
          -P ${PROJECT_SOURCE_DIR}/cmake/CheckPackage.cmake)

# The other programs' resources, added here so their folders stay as they are.
# Tapwatch's own .rc already carries its icon.
if(TARGET Flipdeck)
  suite_add_version_resource(Flipdeck "Task switcher" ICON ${SUITE_PACKAGING_DIR}/icons/Flipdeck.ico)
endif()
if(TARGET Gaugewell)
  suite_add_version_resource(Gaugewell "Process monitor" ICON ${SUITE_PACKAGING_DIR}/icons/Gaugewell.ico)
endif()
if(TARGET Tapwatch)
  suite_add_version_resource(Tapwatch "Taskbar hook")
endif()
