# Google Test for our test programs. Native builds use the installed package;
# cross builds compile Debian's googletest sources with the cross compiler.

set(AMBIVELL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "Google Test sources for cross builds")

if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  return()
endif()

if(NOT EXISTS ${AMBIVELL_GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "Google Test sources not found in ${AMBIVELL_GTEST_SOURCE_DIR} (Debian package googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${AMBIVELL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

foreach(lib gtest gtest_main gmock gmock_main)
  if(TARGET ${lib} AND NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()
