# What every program of the release carries: a version resource, the suite's
# application manifest and its icon. Each program's CMakeLists.txt asks for its own.
enable_language(RC)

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
