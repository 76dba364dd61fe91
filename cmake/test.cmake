# Declares one test, the one way every test of ours is declared.
#
#   ambivell_test(<name> [SOURCES more.cpp...] [LIBS target...] [DEPENDS target...]
#                 [PLUGIN target] [ENVIRONMENT VAR=value...] [NATIVE_ENVIRONMENT VAR=value...]
#                 [LABELS label...] [SERIAL] [XLIB] [TIMEOUT seconds])
#   ambivell_test(<name> COMMAND command args... [WINE_PREFIX dir] [ENVIRONMENT ...] [LABELS ...] ...)
#
# The first form builds the test program <name> from <name>.cpp in the
# current folder and SOURCES, with our warnings, linked to LIBS and
# GTest::gtest_main, built after DEPENDS, and runs it. The second runs a
# command and builds nothing.
#
# PLUGIN names the library the test loads through its exported entry: it is
# built first, and the test finds it in AMBIVELL_PLUGIN. NATIVE_ENVIRONMENT
# (and AMBIVELL_PLUGIN) is set only where the test runs on this machine: a
# cross-built program finds the files beside itself, and a host path means
# nothing to it under the emulator. SERIAL runs the test alone (it moves the
# one pointer, or reads the screen back); XLIB gives ThreadSanitizer builds
# the suppressions for Xlib's own races.
#
# In the Windows builds a test program runs under wine in the build folder's
# prefix, which a test of its own makes first (ambivell_wine_prefix). A
# COMMAND that runs wine in a prefix of its own names it in WINE_PREFIX (a
# folder name in the build folder): that prefix is made first too, and its
# tests run one at a time, since they change its settings.
#
# Each test carries its folder under tests/ as a label (for example
# "formats/clap", so `ctest -L clap` runs those) besides its LABELS. Tests
# labelled "slow" (fuzzing, valgrind, long runs) stay out of the inner loop:
# `ctest --preset linux -LE slow`.
function(ambivell_test name)
  cmake_parse_arguments(PARSE_ARGV 1 test "SERIAL;XLIB" "PLUGIN;TIMEOUT;WINE_PREFIX"
    "SOURCES;LIBS;DEPENDS;ENVIRONMENT;NATIVE_ENVIRONMENT;LABELS;COMMAND")
  if(test_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ambivell_test(${name}): unknown arguments ${test_UNPARSED_ARGUMENTS}")
  endif()

  if(test_COMMAND)
    add_test(NAME ${name} COMMAND ${test_COMMAND})
  else()
    add_executable(${name} ${name}.cpp ${test_SOURCES})
    ambivell_warnings(${name})
    target_link_libraries(${name} PRIVATE ${test_LIBS} GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
  endif()

  set(depends ${test_DEPENDS})
  set(native_environment ${test_NATIVE_ENVIRONMENT})
  if(test_PLUGIN)
    list(APPEND depends ${test_PLUGIN})
    list(PREPEND native_environment "AMBIVELL_PLUGIN=$<TARGET_FILE:${test_PLUGIN}>")
  endif()
  if(depends)
    if(test_COMMAND)
      message(FATAL_ERROR "ambivell_test(${name}): a command builds nothing to depend on")
    endif()
    add_dependencies(${name} ${depends})
  endif()

  set(environment ${test_ENVIRONMENT})
  if(NOT CMAKE_CROSSCOMPILING)
    list(PREPEND environment ${native_environment})
  endif()
  if(test_XLIB AND CMAKE_CXX_FLAGS MATCHES "sanitize=thread")
    list(APPEND environment
      "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${PROJECT_SOURCE_DIR}/tests/support/tsan_xlib.supp")
  endif()
  if(environment)
    set_property(TEST ${name} PROPERTY ENVIRONMENT ${environment})
  endif()

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder STREQUAL "" OR folder MATCHES "^[.][.]")
    message(FATAL_ERROR "ambivell_test(${name}): tests live in a folder under tests/")
  endif()
  set_property(TEST ${name} PROPERTY LABELS ${folder} ${test_LABELS})
  if(test_SERIAL)
    set_property(TEST ${name} PROPERTY RUN_SERIAL TRUE)
  endif()
  if(test_TIMEOUT)
    set_property(TEST ${name} PROPERTY TIMEOUT ${test_TIMEOUT})
  endif()

  if(test_WINE_PREFIX)
    ambivell_wine_prefix(${test_WINE_PREFIX} ${CMAKE_BINARY_DIR}/${test_WINE_PREFIX})
    set_property(TEST ${name} PROPERTY FIXTURES_REQUIRED ${test_WINE_PREFIX})
    set_property(TEST ${name} PROPERTY RESOURCE_LOCK ${test_WINE_PREFIX})
  elseif(CMAKE_CROSSCOMPILING_EMULATOR AND NOT test_COMMAND)
    # The emulator is wine-run.sh and the prefix it runs in.
    list(GET CMAKE_CROSSCOMPILING_EMULATOR 1 prefix)
    ambivell_wine_prefix(wineprefix ${prefix})
    set_property(TEST ${name} PROPERTY FIXTURES_REQUIRED wineprefix)
  endif()
endfunction()

# A Windows test program that checks the editor at the desktop's DPI, with
# no scale from the host: run_at_dpi.sh runs it under wine with LogPixels at
# 120, 144 and 192 in turn, in the prefix the DPI tests share, one test at a
# time. Built from <name>.cpp, linked to LIBS, after DEPENDS.
#   ambivell_dpi_test(<name> LIBS target... DEPENDS target...)
function(ambivell_dpi_test name)
  cmake_parse_arguments(PARSE_ARGV 1 dpi "" "" "LIBS;DEPENDS")
  add_executable(${name}_program ${name}.cpp)
  set_target_properties(${name}_program PROPERTIES OUTPUT_NAME ${name})
  ambivell_warnings(${name}_program)
  target_link_libraries(${name}_program PRIVATE ${dpi_LIBS} GTest::gtest_main)
  add_dependencies(${name}_program ${dpi_DEPENDS})
  ambivell_test(${name} TIMEOUT 900
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/toolkit/run_at_dpi.sh ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh
      ${CMAKE_BINARY_DIR}/wineprefix-dpi $<TARGET_FILE:${name}_program> 120 144 192
    WINE_PREFIX wineprefix-dpi)
endfunction()

# The test that makes the wine prefix at <path>, declared once, as the
# fixture <name> the tests that run in it require: wine's first
# start in a prefix is the heaviest thing it does, so it is done alone and
# reported as a result of its own, not inside whichever test came first.
function(ambivell_wine_prefix name path)
  get_property(declared GLOBAL PROPERTY ambivell_wine_prefix_${name})
  if(declared)
    return()
  endif()
  set_property(GLOBAL PROPERTY ambivell_wine_prefix_${name} TRUE)
  add_test(NAME prepare_${name}
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${path} --prepare)
  set_tests_properties(prepare_${name} PROPERTIES FIXTURES_SETUP ${name} LABELS wine TIMEOUT 900)
endfunction()
