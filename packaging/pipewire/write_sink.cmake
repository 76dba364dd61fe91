# Writes the desktop sink with the built host, finding only the built LV2
# bundle, and replaces OUT only when that worked.
#   cmake -DHOST=... -DLV2_FOLDER=... -DPROGRAM=... -DOUT=... -P write_sink.cmake
get_filename_component(folder ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${CMAKE_COMMAND} -E env LV2_PATH=${LV2_FOLDER} ${HOST} desktop --program ${PROGRAM} --print
  OUTPUT_FILE ${OUT}.part ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT}.part)
  message(FATAL_ERROR "ambivell-host desktop --program ${PROGRAM} --print failed (${status}): ${errors}")
endif()
file(RENAME ${OUT}.part ${OUT})
