# Draws the bitmaps and the manifest afresh and requires the committed files to be exactly
# the generator's output.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GENERATOR} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the bitmap generator failed (${status})")
endif()
foreach(name panel.bmp fader_body.bmp fader_handle.bmp ambivell.manifest)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${COMMITTED}/${name} RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "resources/${name} differs from the generator's output ${OUT}/${name}: "
                        "redraw with: cmake --build <build> --target bitmaps (the lettering depends on "
                        "the FreeType and fonts-liberation2 versions; the committed files come from Debian 12's)")
  endif()
endforeach()
message(STATUS "the committed bitmaps are the generator's output")
