# Each layer includes only what it stands on: every include is by its path
# from the root, so a file's head says which layers it reaches, and this
# holds them to the table below. A layer is the longest folder of the table
# that holds the file; it may include its own files, those of the folders
# and the single headers after its name, and the generated version header.
#
#   cmake -DSOURCE=<tree> -P check_layers.cmake

set(layers
  "abi:"
  "framework: abi toolkit/cframe.h toolkit/cframeeditor.h toolkit/cinput.h toolkit/platform.h"
  "effect: abi framework"
  "toolkit: resources/bitmap_ids.h resources/resource_lookup.h"
  "editor: effect/editor_factory.h framework resources toolkit"
  "resources: framework/platform/module_handle.h"
  "resources/generator: resources/art pictures"
  "pictures:"
  "formats/core: abi framework toolkit/platform.h toolkit/cinput.h"
  "formats/clap: abi framework formats/core toolkit/platform.h"
  "formats/vst3: abi framework formats/core toolkit/platform.h"
  "formats/lv2: abi framework formats/core toolkit/platform.h"
  "host/module:"
  "host/vst2: abi host/module"
  "host/clap: abi host/module"
  "host/vst3: abi host/module"
  "host/cli: abi host pictures framework/editor_scale_request.h toolkit/platform/parent_headless.h")

set(problems "")
set(checked 0)
foreach(entry IN LISTS layers)
  string(REGEX REPLACE ":.*" "" layer "${entry}")
  file(GLOB_RECURSE sources ${SOURCE}/${layer}/*.h ${SOURCE}/${layer}/*.cpp)
  foreach(file IN LISTS sources)
    file(RELATIVE_PATH path ${SOURCE} ${file})
    # The file's own layer: the longest of the table that holds it.
    set(own "")
    foreach(other IN LISTS layers)
      string(REGEX REPLACE ":.*" "" name "${other}")
      string(LENGTH "${name}" length)
      string(LENGTH "${own}" own_length)
      string(FIND "${path}" "${name}/" at)
      if(at EQUAL 0 AND length GREATER own_length)
        set(own "${name}")
        string(REGEX REPLACE "^[^:]*: *" "" allowed "${other}")
      endif()
    endforeach()
    if(NOT own STREQUAL layer)
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    separate_arguments(allowed)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(header STREQUAL "ambivell_version.h")
        continue()
      endif()
      if(NOT EXISTS ${SOURCE}/${header} AND NOT EXISTS ${SOURCE}/${header}.in)
        string(APPEND problems "${path} includes \"${header}\", which is no path from the root\n")
        continue()
      endif()
      set(fine FALSE)
      foreach(prefix IN ITEMS ${layer} ${allowed})
        if(prefix MATCHES "[.]h$")
          if(header STREQUAL prefix)
            set(fine TRUE)
          endif()
        else()
          string(APPEND prefix "/")
          string(FIND "${header}" "${prefix}" at)
          if(at EQUAL 0)
            set(fine TRUE)
          endif()
        endif()
      endforeach()
      if(NOT fine)
        string(APPEND problems "${path} includes ${header}, past its layer ${layer}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no source found under ${SOURCE}")
endif()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
