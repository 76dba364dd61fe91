# The format adapters stay thin: no source under formats/ reaches into host/
# or sees a window system's header, through any chain of includes, and no
# shared file there chooses code by system (that goes in the platform/
# folders' <job>_<system> files, picked by CMake). The interface records in
# abi/, which describe each target's calling convention and sizes, are no
# part of formats/.
#
#   cmake -DSOURCE=<tree> -DBUILD=<build folder> -P check_format_sources.cmake
#
# Every include of every formats/ source is found by running its own compile
# command from compile_commands.json with the preprocessor's dependency
# output instead of the compilation.

file(READ ${BUILD}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
set(problems "")
set(checked 0)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  string(FIND "${file}" "${SOURCE}/formats/" at)
  if(NOT at EQUAL 0)
    continue()
  endif()
  string(JSON directory GET "${commands}" ${i} directory)
  string(JSON command GET "${commands}" ${i} command)
  separate_arguments(arguments UNIX_COMMAND "${command}")
  # The same flags, without the object, its dependency file and -c.
  set(preprocess "")
  set(skip_next FALSE)
  foreach(argument IN LISTS arguments)
    if(skip_next)
      set(skip_next FALSE)
    elseif(argument MATCHES "^-(o|MF|MT|MQ)$")
      set(skip_next TRUE)
    elseif(NOT argument MATCHES "^-(c|MD|MMD)$")
      list(APPEND preprocess "${argument}")
    endif()
  endforeach()
  execute_process(COMMAND ${preprocess} -M WORKING_DIRECTORY ${directory}
    OUTPUT_VARIABLE dependencies ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    string(APPEND problems "${file}: the preprocessor failed: ${errors}\n")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  string(REPLACE "\\\n" " " dependencies "${dependencies}")
  separate_arguments(dependencies UNIX_COMMAND "${dependencies}")
  foreach(header IN LISTS dependencies)
    get_filename_component(header "${header}" ABSOLUTE BASE_DIR ${directory})
    if(header MATCHES "^${SOURCE}/host/")
      string(APPEND problems "${file} includes ${header}, from the hosts\n")
    elseif(header MATCHES "/X11/[^/]+$" OR header MATCHES "/(windows|windowsx|winuser|windef|winbase)\\.h$")
      string(APPEND problems "${file} includes ${header}, a window system's header\n")
    endif()
  endforeach()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no source under formats/ in ${BUILD}/compile_commands.json")
endif()

file(GLOB_RECURSE shared ${SOURCE}/formats/*.h ${SOURCE}/formats/*.cpp)
foreach(file IN LISTS shared)
  if(file MATCHES "/platform/[^/]+_(win32|x11|posix|headless|none)\\.(h|cpp)$")
    continue()
  endif()
  file(STRINGS ${file} conditions REGEX "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif)[ \t]")
  foreach(condition IN LISTS conditions)
    if(condition MATCHES "_WIN32|_WIN64|__linux__|__unix__|__APPLE__|__MINGW|_MSC_VER")
      string(APPEND problems "${file} chooses by system: ${condition}\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
