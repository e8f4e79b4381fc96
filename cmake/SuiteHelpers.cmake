# suite_core_library(name): a static library of every .cpp in the calling folder,
# with the repository root as include root ("kit/core/RegistryStore.h").
function(suite_core_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# suite_e2e_test(name SOURCES files... [SCREEN WxH] [LIBS libs...]):
# a Win32 test driver run under Wine (tests/e2e/wine-run.sh) on a virtual
# screen of the given size, with the program folder in SUITE_DIR.
function(suite_e2e_test name)
  cmake_parse_arguments(E "" "SCREEN;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT E_SCREEN)
    set(E_SCREEN 240x320)
  endif()
  if(NOT E_TIMEOUT)
    set(E_TIMEOUT 300)
  endif()
  foreach(src ${E_SOURCES})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src})
      message(WARNING "e2e test ${name}: ${src} is missing; the test is not built")
      return()
    endif()
  endforeach()
  add_executable(${name} ${E_SOURCES})
  target_link_libraries(${name} PRIVATE e2e_harness ${E_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/e2e)
  add_dependencies(${name} suite_programs)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${E_TIMEOUT}
    RUN_SERIAL TRUE
    ENVIRONMENT "SUITE_SCREEN=${E_SCREEN};SUITE_DIR=${SUITE_PROGRAM_DIR}")
endfunction()
