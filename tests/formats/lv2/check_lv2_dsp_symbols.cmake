# The DSP library of the bundle carries the effect only: no editor, toolkit
# or window system in its symbols, and no X library among what it loads.
#   cmake -DDSP=<ambivell_dsp.so> -DNM=<nm> -DOBJDUMP=<objdump> -P check_lv2_dsp_symbols.cmake
execute_process(COMMAND ${NM} -C ${DSP} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR symbols STREQUAL "")
  message(FATAL_ERROR "nm could not read the symbols of ${DSP}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(found "")
foreach(line IN LISTS lines)
  # "address type name" or, undefined, "type name".
  string(REGEX REPLACE "^[0-9a-f]* *[A-Za-z] " "" name "${line}")
  if(name MATCHES "SDEditor|CFrame|AEffGUIEditor|^platform::" OR name MATCHES "^X[A-Z][A-Za-z]+$" OR
     name MATCHES "^_X[A-Za-z]+")
    list(APPEND found "${name}")
  endif()
endforeach()
if(found)
  list(JOIN found "\n  " found)
  message(FATAL_ERROR "${DSP} carries what only the UI needs:\n  ${found}")
endif()

execute_process(COMMAND ${OBJDUMP} -p ${DSP} OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump could not read ${DSP}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
foreach(library IN LISTS needed)
  if(library MATCHES "libX|libxcb|freetype|fontconfig")
    message(FATAL_ERROR "${DSP} loads ${library}")
  endif()
endforeach()
