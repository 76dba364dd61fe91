# The product's version, from project(... VERSION ...) alone: every format
# reports it to hosts and every package carries it. ambivell_version gives a
# target the header ambivell_version.h.
#   AMBIVELL_VERSION_TEXT  "1.0.0"   CLAP, VST3 and the packages
#   AMBIVELL_VST_VERSION   1000      VST 2.4 vendor version: major, minor and
#                                    patch as 1000 * major + 100 * minor + patch
#   AMBIVELL_LV2_MINOR/MICRO         LV2 has no major: it lives in the URI
if(PROJECT_VERSION_MINOR GREATER 9 OR PROJECT_VERSION_PATCH GREATER 99)
  message(FATAL_ERROR "version ${PROJECT_VERSION} does not fit the VST 2.4 vendor version (minor 0-9, patch 0-99)")
endif()
math(EXPR AMBIVELL_VST_VERSION
  "${PROJECT_VERSION_MAJOR} * 1000 + ${PROJECT_VERSION_MINOR} * 100 + ${PROJECT_VERSION_PATCH}")
set(AMBIVELL_VERSION_TEXT ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})

configure_file(${CMAKE_CURRENT_LIST_DIR}/ambivell_version.h.in
  ${CMAKE_BINARY_DIR}/generated/ambivell_version.h @ONLY)
add_library(ambivell_version INTERFACE)
target_include_directories(ambivell_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
