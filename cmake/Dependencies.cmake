# zlib, libpng 1.6 and GoogleTest for whichever build this is.
# Each becomes an imported target: suite_zlib, suite_png, suite_gtest (with main).

if(SUITE_WIN32)
  set(default_prefix "$ENV{SUITE_MINGW_PREFIX}")
  if(NOT default_prefix)
    set(default_prefix "$ENV{HOME}/.cache/pocketsuite/mingw")
  endif()
  set(SUITE_MINGW_PREFIX "${default_prefix}" CACHE PATH "Where the mingw build of libpng was installed")
  if(NOT EXISTS ${SUITE_MINGW_PREFIX}/lib/libpng16.a)
    message(FATAL_ERROR "libpng for mingw not found in ${SUITE_MINGW_PREFIX}: run scripts/setup.sh first")
  endif()
  add_library(suite_zlib STATIC IMPORTED GLOBAL)
  set_target_properties(suite_zlib PROPERTIES
    IMPORTED_LOCATION /usr/x86_64-w64-mingw32/lib/libz.a
    INTERFACE_INCLUDE_DIRECTORIES /usr/x86_64-w64-mingw32/include)
  add_library(suite_png STATIC IMPORTED GLOBAL)
  set_target_properties(suite_png PROPERTIES
    IMPORTED_LOCATION ${SUITE_MINGW_PREFIX}/lib/libpng16.a
    INTERFACE_INCLUDE_DIRECTORIES ${SUITE_MINGW_PREFIX}/include
    INTERFACE_LINK_LIBRARIES suite_zlib)
else()
  find_package(ZLIB REQUIRED)
  find_package(PNG REQUIRED)
  add_library(suite_zlib INTERFACE IMPORTED GLOBAL)
  target_link_libraries(suite_zlib INTERFACE ZLIB::ZLIB)
  add_library(suite_png INTERFACE IMPORTED GLOBAL)
  target_link_libraries(suite_png INTERFACE PNG::PNG ZLIB::ZLIB)
endif()

# GoogleTest from the machine's sources, built for this target.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
add_library(suite_gtest INTERFACE)
target_link_libraries(suite_gtest INTERFACE gtest gmock gtest_main)
