# cmake --install puts the whole bundle in <prefix>/lib/lv2/Ambivell.lv2, and
# lilv's lv2ls finds the plug-in there.
#   cmake -DBUILD=... -DPREFIX=... -DLV2LS=... -P check_lv2_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status})")
endif()
set(bundle ${PREFIX}/lib/lv2/Ambivell.lv2)
foreach(file manifest.ttl ambivell.ttl presets.ttl ambivell_dsp.so ambivell_ui.so)
  if(NOT EXISTS ${bundle}/${file})
    message(FATAL_ERROR "${bundle}/${file} was not installed")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LV2_PATH=${PREFIX}/lib/lv2 ${LV2LS}
  OUTPUT_VARIABLE listed RESULT_VARIABLE status)
file(REMOVE_RECURSE ${PREFIX})
if(NOT status EQUAL 0 OR NOT listed STREQUAL "https://corvane.audio/lv2/ambivell\n")
  message(FATAL_ERROR "lv2ls in the installed folder lists: '${listed}'")
endif()
