# lv2_validate (lv2-dev) on every Turtle file of the bundle: no error and no
# warning.   cmake -DVALIDATE=... -DBUNDLE=... -P check_lv2_validate.cmake
file(GLOB ttl_files ${BUNDLE}/*.ttl)
list(LENGTH ttl_files count)
if(count LESS 3)
  message(FATAL_ERROR "the bundle ${BUNDLE} has ${count} Turtle files, not 3")
endif()
execute_process(COMMAND ${VALIDATE} ${ttl_files}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lv2_validate failed (${status})")
endif()
if(NOT "${out}${err}" MATCHES "Found 0 errors")
  message(FATAL_ERROR "lv2_validate did not report 0 errors")
endif()
if("${out}${err}" MATCHES "[Ww]arning|error:")
  message(FATAL_ERROR "lv2_validate reported a problem")
endif()
